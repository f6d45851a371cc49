#!/bin/bash
# The music's stream as the sound server sees it: the title song plays from its rendition without
# the synthesiser loaded, its stream is gone as soon as the music is switched off, and a piece
# that must be synthesised live loads the synthesiser module, from the build tree and from an
# installed tree moved elsewhere; a broken or missing module leaves the music silent.
E2E_BIN=$1
BUILD_DIR=$2
. "$(dirname "$0")/lib.sh"
e2e_need pactl cmake
[ -f "$BUILD_DIR/data/Rillowen.mid.pcm" ] || { echo "SKIP: the build made no renditions"; exit 77; }
e2e_start_x
e2e_start_sound

# How many music streams the sound server has.
music_streams() {
    pactl list sink-inputs 2>/dev/null | grep -c 'media.name = "Music"'
}
# Waits up to $2 tenths of a second until the count command after them gives $1.
wait_count() {
    local want=$1 tries=$2 _
    shift 2
    for _ in $(seq "$tries"); do
        [ "$("$@")" -eq "$want" ] && return 0
        sleep 0.1
    done
    return 1
}
wait_streams() { wait_count "$1" "$2" music_streams; }
# How many streams of the running game the sound server has, whatever their names.
game_streams() {
    pactl list sink-inputs 2>/dev/null | grep -c "application.process.id = \"$E2E_GAME\""
}
wait_game_streams() { wait_count "$1" "$2" game_streams; }
# Starts the game at $1 (with the environment given after it) up to its idle main window.
start_to_main() {
    E2E_BIN=$1
    e2e_fresh_config
    e2e_start_game
    e2e_window Rillowen 10 >/dev/null || e2e_fail "the splash did not show: $(cat "$E2E_LOG")"
    xdotool key space
    e2e_window "Vendel Games - Rillowen" 10 >/dev/null || e2e_fail "the main window did not show"
}
maps_of_game() { cat "/proc/$E2E_GAME/maps"; }
stop_game() {
    kill "$E2E_GAME"
    wait "$E2E_GAME" 2>/dev/null
}

# From the rendition: one stream, no synthesiser in the process.
start_to_main "$E2E_BIN"
wait_streams 1 50 || e2e_fail "no music stream for the title song"
maps_of_game | grep -q -e libfluidsynth -e rillowen-synth &&
    e2e_fail "the synthesiser was loaded for a song that has its rendition"
xdotool key F6  # Music off: the stream goes at once
wait_streams 0 3 || e2e_fail "the music stream outlived the music by 0.3 s"
sleep 1
[ "$(music_streams)" -eq 0 ] || e2e_fail "a music stream came back with the music off"
stop_game
echo "rendition: one stream while the song plays, none with the music off, no synthesiser"

# Another SoundFont chosen: the song is synthesised live by the module beside the program.
RILLOWEN_SOUNDFONT=$(readlink -f /usr/share/sounds/sf2/default-GM.sf2)
export RILLOWEN_SOUNDFONT
start_to_main "$E2E_BIN"
for _ in $(seq 50); do
    maps_of_game | grep -q rillowen-synth && break
    sleep 0.1
done
maps_of_game | grep -q "$(dirname "$E2E_BIN")/rillowen-synth.so" ||
    e2e_fail "the live song did not load the module beside the program"
wait_game_streams 1 30 || e2e_fail "the live song has no stream"
stop_game
echo "live: the module beside the program was loaded"

# The installed tree, moved elsewhere, finds its module in its own library folder.
stage=$(e2e_tempdir)
DESTDIR="$stage" cmake --install "$BUILD_DIR" --prefix /opt/rillowen >"$stage.log" 2>&1 ||
    e2e_fail "cmake --install failed: $(cat "$stage.log")"
moved=$(e2e_tempdir)/elsewhere
mv "$stage/opt/rillowen" "$moved"
module=$(find "$moved" -name rillowen-synth.so | head -n1)
[ -n "$module" ] || e2e_fail "the module is not installed"
start_to_main "$moved/bin/rillowen"
for _ in $(seq 50); do
    maps_of_game | grep -q rillowen-synth && break
    sleep 0.1
done
maps_of_game | grep -q "$module" || e2e_fail "the moved tree did not load its own module $module"
stop_game
echo "installed: the moved tree loaded $module"

# A broken module, then none at all: the live song stays silent and the game plays on.
for damage in broken missing; do
    if [ "$damage" = broken ]; then
        echo "not a library" >"$module"
    else
        rm -f "$module"
    fi
    start_to_main "$moved/bin/rillowen"
    sleep 2
    kill -0 "$E2E_GAME" 2>/dev/null || e2e_fail "the game ended with a $damage module: $(cat "$E2E_LOG")"
    [ "$(game_streams)" -eq 0 ] || e2e_fail "a stream plays with a $damage module"
    maps_of_game | grep -q libfluidsynth && e2e_fail "the synthesiser library came in with a $damage module"
    stop_game
done
echo "PASS: renditions stream without the synthesiser; the live module is found in both trees;" \
    "a broken or missing module leaves the music silent"
