#!/bin/bash
# The window right after start-up, before any level: presses on the board and on ">>>" change
# nothing a player can see; the score stays "000000" and the board stays grass. The same press
# on the board lays a piece once New Game has begun a level.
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

# Presses placed as above do reach the board: after New Game (F2: level 1, a grass board with only
# the water's source on it, never on the rim) a press on the first spot lays a piece.
xdotool key F2
begun=""
for _ in $(seq 50); do
    e2e_screenshot "$shots/level.png"
    convert "$shots/level.png" -crop "$crop" +repage "$shots/level-window.png"
    [ "$(compare -metric AE "$shots/after-window.png" "$shots/level-window.png" null: 2>&1)" != 0 ] &&
        { begun=1; break; }
    sleep 0.1
done
[ -n "$begun" ] || e2e_fail "New Game did not begin a level"
# The press lays the piece the queue offers next (its lowest place, 9..58 x 299..348) on the
# first cell (75..124 x 30..79), grass until then. Nothing but that piece matches it exactly: not
# the grass, nor the desert or water the level turns to when its time runs out.
e2e_expect_pixel "$shots/level.png" $((ox + 100)) $((oy + 55)) "0,128,0" "the first spot of the new level"
cell="50x50+$((ox + 75))+$((oy + 30))"
convert "$shots/level.png" -crop "50x50+$((ox + 9))+$((oy + 299))" +repage "$shots/next.png"
convert "$shots/level.png" -crop "$cell" +repage "$shots/grass.png"
[ "$(compare -metric AE "$shots/next.png" "$shots/grass.png" null: 2>&1)" != 0 ] ||
    e2e_fail "the queue's next piece looks like the grass of the first cell"
xdotool mousemove $((ox + 100)) $((oy + 55)) click 1
laid=""
for _ in $(seq 50); do
    e2e_screenshot "$shots/laid.png"
    convert "$shots/laid.png" -crop "$cell" +repage "$shots/cell.png"
    [ "$(compare -metric AE "$shots/next.png" "$shots/cell.png" null: 2>&1)" = 0 ] && { laid=1; break; }
    sleep 0.1
done
[ -n "$laid" ] || e2e_fail "a press on the first spot after New Game did not lay the queue's next piece there"
kill -0 "$E2E_GAME" 2>/dev/null || e2e_fail "the game ended: $(cat "$E2E_LOG")"
echo "PASS: the idle window took no move and no speed press; after New Game a press lays a piece"
