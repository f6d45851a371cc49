#!/bin/bash
# A level lost as a new player loses it: New Game, no pieces laid, the water spills, the desert
# spreads, a life icon goes, the interlude shows the same level's number over its picture, and a
# click on it starts that level again.
E2E_BIN=$1
. "$(dirname "$0")/lib.sh"
e2e_start_x
# A window manager gives the game the keyboard and places its windows, as on a desktop.
e2e_start_wm
e2e_start_sound
e2e_fresh_config
shots=$(e2e_tempdir)

e2e_start_game
e2e_window Rillowen 10 >/dev/null || e2e_fail "the splash did not show"
xdotool key space
main=$(e2e_window "Vendel Games - Rillowen" 10) || e2e_fail "the main window did not show"
sleep 0.5
read -r mx my mw mh <<<"$(e2e_geometry "$main")"
ox=$mx oy=$((my + mh - 414))
bar_top=$oy  # the top bar lies over the first 22 rows of the drawing surface
# The menus take their keys once the window has settled after the splash.
sleep 2
xdotool key F2
sleep 1
e2e_screenshot "$shots/start.png"

# Life icons: columns of the top bar's left end that are not its grey background.
icon_columns() {
    convert "$1" -crop "66x22+${ox}+${bar_top}" +repage -fill black -opaque "rgb(192,192,192)" \
        -fill white +opaque black -scale 66x1! -depth 8 txt:- |
        awk -F'[(,)]' '/^[0-9]/ { if ($3 + 0 > 0) n++ } END { print n + 0 }'
}
before=$(icon_columns "$shots/start.png")
[ "$before" -gt 10 ] || e2e_fail "no life icons at the start of the game ($before columns)"

# Level 1 waits 19 seconds; with no piece laid the water spills at once, the splash takes a
# second and the desert two more.
interlude=""
for _ in $(seq 60); do
    interlude=$(xdotool search --onlyvisible --name '^Rillowen - Level$' 2>/dev/null | head -n1)
    [ -n "$interlude" ] && break
    sleep 0.5
done
[ -n "$interlude" ] || e2e_fail "the interlude did not show after the level"
sleep 0.5
read -r ix iy iw ih <<<"$(e2e_geometry "$interlude")"
[ "$iw $ih" = "407 307" ] || e2e_fail "interlude is $iw x $ih, expected 407 x 307"
dx=$(((ix + iw / 2) - (mx + mw / 2)))
dy=$(((iy + ih / 2) - (my + mh / 2)))
[ "${dx#-}" -le 4 ] && [ "${dy#-}" -le 40 ] || e2e_fail "interlude not centred on the game ($dx, $dy)"
e2e_screenshot "$shots/interlude.png"
convert "$shots/interlude.png" -crop "${iw}x${ih}+${ix}+${iy}" +repage "$shots/area.png"
colours=$(convert "$shots/area.png" -format '%k' info:)
[ "$colours" -gt 500 ] || e2e_fail "the interlude holds only $colours colours: no picture"
# The yellow number " 01 " over its red shadow, right of the middle at y 152.
yellow=$(convert "$shots/area.png" -crop "120x50+195+150" +repage -fill white -opaque "rgb(255,255,0)" \
    -fill black +opaque white -format '%[fx:int(mean*6000)]' info:)
[ "$yellow" -gt 30 ] || e2e_fail "no yellow number on the interlude ($yellow pixels)"
after=$(icon_columns "$shots/interlude.png")
[ "$after" -lt "$before" ] || e2e_fail "no life icon went ($before columns before, $after after)"
# The board behind it turned to sand: its bottom-right cell's centre is the sand's grey pebble.
e2e_expect_pixel "$shots/interlude.png" $((ox + 550)) $((oy + 355)) "189,189,189" "a desert cell"

xdotool mousemove $((ix + 60)) $((iy + 250)) click 1
for _ in $(seq 30); do
    [ "$(e2e_map_state "$interlude")" != "IsViewable" ] && break
    sleep 0.1
done
[ "$(e2e_map_state "$interlude")" != "IsViewable" ] || e2e_fail "a click did not close the interlude"
sleep 0.5
e2e_screenshot "$shots/again.png"
e2e_expect_pixel "$shots/again.png" $((ox + 550)) $((oy + 355)) "0,128,0" "fresh grass for the level again"
kill -0 "$E2E_GAME" 2>/dev/null || e2e_fail "the game ended by itself: $(cat "$E2E_LOG")"
echo "PASS: desert, a life lost (icon columns $before -> $after), interlude centred with its number, a click starts the level again"
