#!/bin/bash
# Help, About and the companion programs as a player meets them: F8 starts a stand-in for the
# companion browser from a folder whose name is full of blanks, quotes and shell characters
# (started literally, never through a shell); F1 opens the help; the About box's link starts the
# same stand-in; System Info with no tool installed says so; and a folder without the program
# gives the browser's own message.
E2E_BIN=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
. "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_start_sound
e2e_fresh_config
shots=$(e2e_tempdir)
work=$(e2e_tempdir)
cwd=$(e2e_tempdir)

# The stand-in notes each start beside itself, using nothing but the shell's own commands.
web="$work/"'Vendel Web '"'"'x'"'"' "y"; touch pwned; $(touch pwned2) `touch pwned3` |&'
mkdir -p "$web"
printf '#!/bin/sh\necho started >> "${0%%/*}/started.txt"\n' >"$web/vendelgames"
chmod +x "$web/vendelgames"
ini="$XDG_CONFIG_HOME/vendelgames.ini"
printf '[VENDEL GAMES - Web Browser]\r\nPath=%s\r\n' "$web" >"$ini"

starts() { [ -f "$web/started.txt" ] && wc -l <"$web/started.txt" || echo 0; }
wait_starts() {
    local _
    for _ in $(seq 50); do
        [ "$(starts)" -ge "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
# Visible windows with exactly this title.
count_windows() {
    xdotool search --onlyvisible --name "^${1//./\\.}\$" 2>/dev/null | wc -l
}
wait_gone() {
    local _
    for _ in $(seq 50); do
        [ "$(e2e_map_state "$1")" != "IsViewable" ] && return 0
        sleep 0.1
    done
    return 1
}

# No system-information tool can be found: the game runs with an empty search path.
E2E_LOG=$shots/game.log
(cd "$cwd" && exec env PATH="$work/no-programs" XDG_CURRENT_DESKTOP=KDE "$E2E_BIN") >"$E2E_LOG" 2>&1 &
E2E_GAME=$!
E2E_PIDS+=("$E2E_GAME")
e2e_window Rillowen 10 >/dev/null || e2e_fail "the splash did not show"
xdotool key space
main=$(e2e_window "Vendel Games - Rillowen" 10) || e2e_fail "the main window did not show"
sleep 0.5

# Options -> Vendel Games Web.
xdotool key F8
wait_starts 1 || e2e_fail "F8 did not start the companion stand-in"

# F1: the help's contents.
xdotool key F1
help=$(e2e_window "Rillowen Help" 10) || e2e_fail "F1 did not open the help"
read -r _ _ hw hh <<<"$(e2e_geometry "$help")"
[ "$hw" -ge 400 ] && [ "$hh" -ge 300 ] || e2e_fail "the help window is only $hw x $hh"
sleep 0.5
e2e_screenshot "$shots/help.png"
xdotool key Escape
wait_gone "$help" || e2e_fail "Escape did not close the help"
sleep 0.3

# Help -> Search For Help On...: the search page; "basin" finds the basin topic.
xdotool key alt+h
sleep 0.3
xdotool key s
search=$(e2e_window "Rillowen Help - Search" 10) || e2e_fail "the search command did not open the search page"
sleep 0.3
xdotool type --delay 30 basin
xdotool key Return
e2e_window "Rillowen Help - Basins" 10 >/dev/null || e2e_fail "searching for basin did not lead to the basin topic"
xdotool key Escape
wait_gone "$search" || e2e_fail "Escape did not close the help"
sleep 0.3

# F12: the About box; its link starts the stand-in once more.
xdotool key F12
about=$(e2e_window "About Vendel Games - Rillowen" 10) || e2e_fail "F12 did not open the About box"
read -r ax ay aw ah <<<"$(e2e_geometry "$about")"
[ "$aw $ah" = "480 292" ] || e2e_fail "the About box is $aw x $ah, expected 480 x 292"
sleep 0.5
e2e_screenshot "$shots/about.png"
convert "$shots/about.png" -crop "64x64+$((ax + 16))+$((ay + 16))" +repage "$shots/emblem.png"
colours=$(convert "$shots/emblem.png" -format '%k' info:)
[ "$colours" -gt 20 ] || e2e_fail "the About box's emblem holds only $colours colours"
# The address, in blue, at (96, 160) inside the box.
blue=$(convert "$shots/about.png" -crop "150x18+$((ax + 96))+$((ay + 160))" +repage \
    -fill white +opaque "rgb(0,0,255)" -format '%[fx:int(w*h*(1-mean)+.5)]' info:)
[ "$blue" -gt 20 ] || e2e_fail "the web address is not blue ($blue blue pixels)"
xdotool mousemove $((ax + 136)) $((ay + 169)) click 1
wait_starts 2 || e2e_fail "the About box's link did not start the companion stand-in"

# System Info with no tool anywhere: the message, and the About box stays.
xdotool mousemove $((ax + 418)) $((ay + 249)) click 1
for _ in $(seq 50); do
    [ "$(count_windows "Vendel Games - Rillowen")" -ge 2 ] && break
    sleep 0.1
done
[ "$(count_windows "Vendel Games - Rillowen")" -ge 2 ] || e2e_fail "System Info showed no message"
sleep 0.3
e2e_screenshot "$shots/sysinfo.png"
xdotool key Return
for _ in $(seq 50); do
    [ "$(count_windows "Vendel Games - Rillowen")" = 1 ] && break
    sleep 0.1
done
[ "$(e2e_map_state "$about")" = "IsViewable" ] || e2e_fail "the About box closed with the message"
xdotool mousemove $((ax + 418)) $((ay + 215)) click 1
wait_gone "$about" || e2e_fail "OK did not close the About box"
sleep 0.3

# A folder without the program: the browser's own message.
empty=$(e2e_tempdir)
awk -v p="$empty" '/^\[/ { s = $0 } s ~ /Web Browser/ && /^Path=/ { print "Path=" p "\r"; next } { print }' \
    "$ini" >"$ini.new" && mv "$ini.new" "$ini"
xdotool key F8
e2e_window "Vendel Games Web Browser" 10 >/dev/null || e2e_fail "no message for a folder without the program"
xdotool key Return
[ "$(starts)" = 2 ] || e2e_fail "the stand-in ran $(starts) times, expected 2"

for f in pwned pwned2 pwned3; do
    [ -e "$cwd/$f" ] || [ -e "$web/$f" ] || [ -e "$work/$f" ] && e2e_fail "a shell interpreted the folder name ($f)"
done
kill -0 "$E2E_GAME" 2>/dev/null || e2e_fail "the game ended by itself: $(cat "$E2E_LOG")"
echo "PASS: F8 and the About link started the stand-in literally, help on F1, System Info message, missing program message"
