#!/bin/bash
# The window right after start-up, before any level: presses on the board and on ">>>" change
# nothing a player can see; the score stays "000000" and the board stays grass.
E2E_BIN=$1
. "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_start_sound
e2e_fresh_config
shots=$(e2e_tempdir)

e2e_start_game
e2e_window Rillowen 10 >/dev/null || e2e_fail "the splash did not show: $(cat "$E2E_LOG")"
xdotool key space
main=$(e2e_window "Vendel Games - Rillowen" 10) || e2e_fail "the main window did not show: $(cat "$E2E_LOG")"
e2e_board_origin "$main"
ox=$E2E_OX oy=$E2E_OY
sleep 0.5
e2e_screenshot "$shots/before.png"

# The board's corners and middle, then the speed button under the queue (5..62, 365..389).
for spot in "100 55" "549 354" "300 205" "75 30" "574 379"; do
    read -r x y <<<"$spot"
    xdotool mousemove $((ox + x)) $((oy + y)) click 1
    sleep 0.1
done
for _ in 1 2; do
    xdotool mousemove $((ox + 33)) $((oy + 377)) click 1
    sleep 0.1
done
# Long enough for a queue scroll, a blast or a second of super speed to show.
sleep 1.5
e2e_screenshot "$shots/after.png"
kill -0 "$E2E_GAME" 2>/dev/null || e2e_fail "the game ended: $(cat "$E2E_LOG")"

# The whole drawing surface, the top bar with the score label "000000" included.
crop="587x414+$ox+$oy"
convert "$shots/before.png" -crop "$crop" +repage "$shots/before-window.png"
convert "$shots/after.png" -crop "$crop" +repage "$shots/after-window.png"
changed=$(compare -metric AE "$shots/before-window.png" "$shots/after-window.png" null: 2>&1)
[ "$changed" = 0 ] || e2e_fail "$changed pixels of the idle window changed after the presses"
echo "PASS: the idle window took no move and no speed press"
