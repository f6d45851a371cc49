#!/bin/bash
# Start-up with no sound device, the player slow to answer: the set-up's box stays in view in
# front of the splash well past the splash's seven seconds, and once it is answered the main
# window shows complete.
E2E_BIN=$1
. "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_fresh_config
# No sound server anywhere: a runtime folder of our own, and a server address that leads nowhere.
XDG_RUNTIME_DIR=$(e2e_tempdir)
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR PULSE_SERVER=unix:$XDG_RUNTIME_DIR/no-such-socket
shots=$(e2e_tempdir)

e2e_start_game
splash=$(e2e_window Rillowen 10) || e2e_fail "the splash did not show: $(cat "$E2E_LOG")"
box=$(e2e_window "Vendel Games - Rillowen" 10) || e2e_fail "no box about the sound device"
sleep 10
kill -0 "$E2E_GAME" 2>/dev/null || e2e_fail "the game ended: $(cat "$E2E_LOG")"
[ "$(e2e_map_state "$splash")" = IsViewable ] || e2e_fail "the splash went while the box waited"
[ "$(e2e_map_state "$box")" = IsViewable ] || e2e_fail "the box is not in view"
read -r bx by bw bh <<<"$(e2e_geometry "$box")"
[ "$bw" -lt 587 ] || e2e_fail "the window titled like the game is $bw wide: the main window, not the box"
# In front: the box comes before the splash in the stacking order of the screen's windows
# (xwininfo lists the top one first), and its area shows no pixel of the splash picture.
order=$(xwininfo -root -children | awk '/^ +0x/ {print $1}')
pos() { printf '%s\n' "$order" | grep -nx "$(printf '0x%x' "$1")" | cut -d: -f1; }
sp=$(pos "$splash") bp=$(pos "$box")
[ -n "$sp" ] && [ -n "$bp" ] || e2e_fail "the splash ($sp) or the box ($bp) is not a window of the screen"
[ "$bp" -lt "$sp" ] || e2e_fail "the box lies behind the splash"
e2e_screenshot "$shots/box.png"
# The box's left margin is one plain colour; the splash picture there would show many.
colours=$(convert "$shots/box.png" -crop "8x$((bh - 4))+$((bx + 2))+$((by + 2))" +repage -format '%k' info:)
[ "$colours" = 1 ] || e2e_fail "the box's margin holds $colours colours: the splash picture shows there"

xdotool key Return
main=""
for _ in $(seq 50); do
    for id in $(xdotool search --onlyvisible --name '^Vendel Games - Rillowen$' 2>/dev/null); do
        read -r _ _ w _ <<<"$(e2e_geometry "$id")"
        [ "$w" = 587 ] && main=$id
    done
    [ -n "$main" ] && break
    sleep 0.1
done
[ -n "$main" ] || e2e_fail "the main window did not show after the box was answered"
for _ in $(seq 50); do
    [ "$(e2e_map_state "$splash")" != IsViewable ] && break
    sleep 0.1
done
[ "$(e2e_map_state "$splash")" != IsViewable ] || e2e_fail "the splash stayed over the main window"
sleep 0.5
e2e_screenshot "$shots/main.png"
read -r mx my mw mh <<<"$(e2e_geometry "$main")"
ox=$mx oy=$((my + mh - 414))
# Complete: grass in the corner cells, a piece in the queue, the navy surround, the status bar.
e2e_expect_pixel "$shots/main.png" $((ox + 100)) $((oy + 55)) "0,128,0" "grass, top-left cell"
e2e_expect_pixel "$shots/main.png" $((ox + 549)) $((oy + 354)) "0,128,0" "grass, bottom-right cell"
e2e_expect_pixel "$shots/main.png" $((ox + 9)) $((oy + 99)) "255,255,255" "the queue's top piece"
e2e_expect_pixel "$shots/main.png" $((ox + 65)) $((oy + 200)) "0,0,128" "the surround"
e2e_expect_pixel "$shots/main.png" $((ox + 300)) $((oy + 413)) "192,192,192" "the status bar"
echo "PASS: the sound box stayed in front of the splash; the main window showed complete"
