#!/bin/bash
# Without any sound server the game says there is no sound card once, then plays on in silence:
# a level starts, pieces are laid and blasted, and the game runs until it is closed.
E2E_BIN=$1
. "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_fresh_config
# A runtime folder with no server in it, and no server started on demand.
XDG_RUNTIME_DIR=$(e2e_tempdir)
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
conf=$(e2e_tempdir)
echo "autospawn = no" >"$conf/client.conf"
export PULSE_CLIENTCONFIG="$conf/client.conf" PULSE_SERVER="unix:$XDG_RUNTIME_DIR/none"

e2e_start_game
box=$(e2e_window "Vendel Games - Rillowen" 15) || e2e_fail "no box about the missing sound card"
sleep 0.3
xdotool key Return
splash=$(e2e_window Rillowen 10) || e2e_fail "the splash did not show after the box"
xdotool key space
main=$(e2e_window "Vendel Games - Rillowen" 10) || e2e_fail "the main window did not show"
[ "$main" != "$box" ] || e2e_fail "the sound-card box is still the only window"
e2e_board_origin "$main"
ox=$E2E_OX oy=$E2E_OY
xdotool key F2
sleep 1
for cell in "100 55" "100 55" "150 105" "200 155"; do
    read -r x y <<<"$cell"
    xdotool mousemove $((ox + x)) $((oy + y)) click 1
    sleep 0.4
done
xdotool key F9
e2e_window "Sing Along with ''Rillowen''" 10 >/dev/null || e2e_fail "no sing-along box"
xdotool key Return
sleep 0.5
kill -0 "$E2E_GAME" 2>/dev/null || e2e_fail "the game ended by itself: $(cat "$E2E_LOG")"
echo "PASS: no sound server: the box, then a silent game"
