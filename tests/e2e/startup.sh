#!/bin/bash
# Start-up as a player sees it: the splash, a key to dismiss it, then the main window's real
# pixels (surround, rim line, grass, queue) and the settings file with the program's folder.
E2E_BIN=$1
. "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_start_sound
e2e_fresh_config
shots=$(e2e_tempdir)

e2e_start_game
splash=$(e2e_window Rillowen 10) || e2e_fail "the splash did not show"
read -r sx sy sw sh <<<"$(e2e_geometry "$splash")"
[ "$sw $sh" = "407 307" ] || e2e_fail "splash is $sw x $sh, expected 407 x 307"
# Centred on the 1024 x 768 screen.
[ "$sx $sy" = "308 230" ] || e2e_fail "splash at $sx,$sy, expected 308,230"
# The picture shown before the toolkit started has made way for the splash window itself.
sleep 0.5
others=$(xwininfo -root -children | grep -v "$(printf '0x%x' "$splash")" | grep -c ' 407x307+308+230 ')
[ "$others" = 0 ] || e2e_fail "$others other windows still lie where the splash is"
e2e_screenshot "$shots/splash.png"
convert "$shots/splash.png" -crop "${sw}x${sh}+${sx}+${sy}" +repage "$shots/splash-area.png"
colours=$(convert "$shots/splash-area.png" -format '%k' info:)
[ "$colours" -gt 200 ] || e2e_fail "the splash area holds only $colours colours: no picture"
e2e_expect_pixel "$shots/splash.png" $((sx - 2)) "$sy" "0,0,0" "outside the splash"

xdotool key space
main=$(e2e_window "Vendel Games - Rillowen" 10) || e2e_fail "the main window did not show after a key"
for _ in $(seq 50); do
    [ "$(e2e_map_state "$splash")" != "IsViewable" ] && break
    sleep 0.1
done
[ "$(e2e_map_state "$splash")" != "IsViewable" ] || e2e_fail "the splash stayed after the key"

read -r mx my mw mh <<<"$(e2e_geometry "$main")"
[ "$mw" = 587 ] || e2e_fail "main window is $mw wide, expected 587"
[ "$mh" -gt 414 ] || e2e_fail "main window is $mh high: no room for the menu bar over 414 pixels"
# The drawing surface is the bottom 587 x 414 of the window, under the menu bar.
ox=$mx oy=$((my + mh - 414))
sleep 0.5
e2e_screenshot "$shots/main.png"
at() { echo $((ox + $1)) $((oy + $2)); }

navy="0,0,128" white="255,255,255" grey="128,128,128" black="0,0,0"
# Navy surround: between the queue's frame and the rim, and right of the rim.
e2e_expect_pixel "$shots/main.png" $(at 65 200) "$navy" "surround left of the board"
e2e_expect_pixel "$shots/main.png" $(at 584 200) "$navy" "surround right of the board"
e2e_expect_pixel "$shots/main.png" $(at 70 27) "$navy" "top rim"
# The white top rim line runs from x 71 to 579 on y 24, and stops there.
line=$(convert "$shots/main.png" -crop "509x1+$((ox + 71))+$((oy + 24))" +repage -format '%k %[fx:minima.r] %[fx:minima.g] %[fx:minima.b]' info:)
[ "$line" = "1 1 1 1" ] || e2e_fail "the top rim line is not all white (colours, minima: $line)"
e2e_expect_pixel "$shots/main.png" $(at 580 24) "$navy" "right of the top rim line"

# Grass: in every one of the 70 cells most pixels are exactly grass green (box averages of the
# green mask over 50 x 50 blocks).
convert "$shots/main.png" -crop "500x350+$((ox + 75))+$((oy + 30))" +repage \
    -fill white -opaque "rgb(0,128,0)" -fill black +opaque white -colorspace gray \
    -scale 10x7 -depth 8 txt:- >"$shots/grass.txt"
cells=$(grep -c '^[0-9]' "$shots/grass.txt")
[ "$cells" = 70 ] || e2e_fail "expected 70 board cells, measured $cells"
bare=$(awk -F'[(,)]' '/^[0-9]/ { if ($3 + 0 < 128) n++ } END { print n + 0 }' "$shots/grass.txt")
[ "$bare" = 0 ] || e2e_fail "$bare board cells are not mostly grass green"

# Five raised pieces in the queue at (9, 99): white top-left, grey bottom-right, black middle.
for n in 0 1 2 3 4; do
    top=$((99 + 50 * n))
    e2e_expect_pixel "$shots/main.png" $(at 9 "$top") "$white" "queue slot $n top-left"
    e2e_expect_pixel "$shots/main.png" $(at 58 $((top + 49))) "$grey" "queue slot $n bottom-right"
    e2e_expect_pixel "$shots/main.png" $(at 34 $((top + 25))) "$black" "queue slot $n channel"
done

ini="$XDG_CONFIG_HOME/vendelgames.ini"
[ -f "$ini" ] || e2e_fail "no settings file was written"
path=$(awk '/^\[/{s=$0} s=="[VENDEL GAMES - Rillowen]" && /^Path=/{sub(/^Path=/,""); sub(/\r$/,""); print; exit}' "$ini")
[ -n "$path" ] || e2e_fail "no Path key in the game's section: $(cat "$ini")"
[ -d "$path" ] || e2e_fail "Path names no folder: $path"
kill -0 "$E2E_GAME" 2>/dev/null || e2e_fail "the game ended by itself: $(cat "$E2E_LOG")"
echo "PASS: splash, key, main window pixels, settings Path=$path"
