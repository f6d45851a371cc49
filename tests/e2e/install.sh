#!/bin/bash
# The installed tree: cmake --install with a prefix and DESTDIR lays out the program, its data
# folder, menu entry, icons, metainfo and manual; the entry and metainfo validate; and a tree
# moved elsewhere still starts and finds its data folder beside the program.
E2E_BIN=$1
BUILD_DIR=$2
. "$(dirname "$0")/lib.sh"
e2e_need cmake desktop-file-validate appstreamcli identify
stage=$(e2e_tempdir)
DESTDIR="$stage" cmake --install "$BUILD_DIR" --prefix /opt/rillowen >"$stage.log" 2>&1 ||
    e2e_fail "cmake --install failed: $(cat "$stage.log")"
root="$stage/opt/rillowen"
[ -x "$root/bin/rillowen" ] || e2e_fail "no bin/rillowen"
[ -d "$root/share/rillowen" ] || e2e_fail "no share/rillowen data folder"
module=$(ls "$root"/lib*/rillowen/rillowen-audio.so 2>/dev/null | head -n1)
[ -n "$module" ] || e2e_fail "no sound module in the library folder"
[ -f "$root/share/man/man6/rillowen.6" ] || e2e_fail "no manual page"
desktop-file-validate "$root/share/applications/rillowen.desktop" || e2e_fail "desktop entry does not validate"
grep -q '^Categories=Game;LogicGame;$' "$root/share/applications/rillowen.desktop" || e2e_fail "desktop entry categories"
metainfo=$(ls "$root"/share/metainfo/*.metainfo.xml 2>/dev/null | head -n1)
[ -n "$metainfo" ] || e2e_fail "no metainfo file"
appstreamcli validate --no-net "$metainfo" || e2e_fail "metainfo does not validate"
grep -q '<release version="1.0"' "$metainfo" || e2e_fail "metainfo names no release 1.0"
for size in 16 32 48 64 128 256; do
    icon="$root/share/icons/hicolor/${size}x${size}/apps/rillowen.png"
    [ -f "$icon" ] || e2e_fail "no ${size}x${size} icon"
    got=$(identify -format '%wx%h' "$icon")
    [ "$got" = "${size}x${size}" ] || e2e_fail "the ${size}x${size} icon is $got"
done
grep -q '<svg' "$root/share/icons/hicolor/scalable/apps/rillowen.svg" || e2e_fail "no scalable icon"
# Nothing of the build itself is shipped in the data folder.
stray=$(find "$root/share/rillowen" -name '*.o' -o -name 'cmake_install.cmake' -o -name 'CMakeFiles' | head -n1)
[ -z "$stray" ] || e2e_fail "build files in the data folder: $stray"

# Moved to another place, the tree still finds its own data folder.
moved=$(e2e_tempdir)/elsewhere
mv "$root" "$moved"
e2e_start_x
e2e_start_sound
e2e_fresh_config
E2E_BIN="$moved/bin/rillowen"
e2e_start_game
e2e_window Rillowen 10 >/dev/null || e2e_fail "the installed game did not show its splash: $(cat "$E2E_LOG")"
xdotool key space
e2e_window "Vendel Games - Rillowen" 10 >/dev/null || e2e_fail "the installed game's window did not show"
# The sound is a module the program loads once the splash is up: the moved tree finds its own.
for _ in $(seq 30); do grep -q "$moved/lib.*/rillowen-audio.so" "/proc/$E2E_GAME/maps" && break; sleep 0.1; done
grep -q "$moved/lib.*/rillowen-audio.so" "/proc/$E2E_GAME/maps" || e2e_fail "the moved tree did not load its sound module"
ini="$XDG_CONFIG_HOME/vendelgames.ini"
for _ in $(seq 30); do [ -f "$ini" ] && break; sleep 0.1; done
path=$(awk '/^\[/{s=$0} s=="[VENDEL GAMES - Rillowen]" && /^Path=/{sub(/^Path=/,""); sub(/\r$/,""); print; exit}' "$ini")
[ "$path" = "$moved/bin" ] || e2e_fail "the moved tree names '$path' as its program folder, not $moved/bin"
# The title song streams from the data folder beside the program.
e2e_opens_from "$E2E_GAME" "$moved/share/rillowen/" || e2e_fail "the moved tree reads no file of its data folder"
echo "PASS: installed tree validates; moved tree runs from $path with its data folder and its sound module"
