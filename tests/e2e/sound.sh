#!/bin/bash
# Sound as a player hears it, recorded from the monitor of a private null sink: the start-up
# music, the sing-along, a laid piece, a blast, and the Sound and Music switches.
E2E_BIN=$1
. "$(dirname "$0")/lib.sh"
e2e_need parec python3
e2e_start_x
e2e_start_sound
e2e_fresh_config
rec=$(e2e_tempdir)

# The loudness of a recording: its root mean square and its peak, in 16-bit sample units.
loudness() {
    python3 -c '
import sys, array
a = array.array("h"); data = open(sys.argv[1], "rb").read()
a.frombytes(data[: len(data) // 2 * 2])
n = max(1, len(a))
print(int((sum(x * x for x in a) / n) ** 0.5), max((abs(x) for x in a), default=0))' "$1"
}
expect_sound() {
    read -r rms peak <<<"$(loudness "$1")"
    [ "$rms" -ge 60 ] && [ "$peak" -ge 1000 ] || e2e_fail "$2: nothing heard (rms $rms, peak $peak)"
    echo "heard $2: rms $rms, peak $peak"
}
expect_silence() {
    read -r rms peak <<<"$(loudness "$1")"
    [ "$peak" -le 8 ] || e2e_fail "$2: sound where there should be none (rms $rms, peak $peak)"
    echo "silent $2: peak $peak"
}

e2e_start_game
e2e_window Rillowen 10 >/dev/null || e2e_fail "the splash did not show"
xdotool key space
main=$(e2e_window "Vendel Games - Rillowen" 10) || e2e_fail "the main window did not show"
e2e_board_origin "$main"
ox=$E2E_OX oy=$E2E_OY
at() { echo $((ox + $1)) $((oy + $2)); }

e2e_record_start "$rec/music.raw"
e2e_record_stop 2.5
expect_sound "$rec/music.raw" "the start-up music"

xdotool key F6  # Music off: the song ends at once
sleep 0.3
e2e_record_start "$rec/music-off.raw"
e2e_record_stop 1.5
expect_silence "$rec/music-off.raw" "music switched off"

# The sing-along while no level runs: a level's start delay, once over, would start the music.
xdotool key F6  # Music on again; the sing-along plays the song while its words are shown
sleep 0.3
xdotool key F9
e2e_window "Sing Along with ''Rillowen''" 10 >/dev/null || e2e_fail "no sing-along box"
e2e_record_start "$rec/sing.raw"
e2e_record_stop 2.5
expect_sound "$rec/sing.raw" "the sing-along song"
xdotool key Return
sleep 0.5
e2e_record_start "$rec/sing-closed.raw"
e2e_record_stop 1.0
expect_silence "$rec/sing-closed.raw" "after the sing-along box closed"
# A click on the idle board makes the game's window the active one again, for the keys.
xdotool mousemove $(at 300 200) click 1
sleep 0.3
xdotool key F6  # Music off again: only the effects are heard from here on

xdotool key F2  # a new game: the level waits for its start delay, in silence
sleep 1
e2e_record_start "$rec/click.raw"
xdotool mousemove $(at 100 55) click 1
e2e_record_stop 0.8
expect_sound "$rec/click.raw" "a laid piece"

sleep 0.5
e2e_record_start "$rec/blast.raw"
xdotool mousemove $(at 100 55) click 1  # the same dry piece again: it is blasted
e2e_record_stop 1.5
expect_sound "$rec/blast.raw" "a blast"

xdotool key F5  # Sound off
sleep 0.3
e2e_record_start "$rec/sound-off.raw"
xdotool mousemove $(at 150 105) click 1
e2e_record_stop 1.0
expect_silence "$rec/sound-off.raw" "a piece laid with sound switched off"


kill -0 "$E2E_GAME" 2>/dev/null || e2e_fail "the game ended by itself: $(cat "$E2E_LOG")"
echo "PASS: music, effects and both switches heard on the null sink"
