#!/bin/bash
# The game on a 2x screen, as a player sees it: every pixel of the board an exact 2 x 2 block, a
# click at a cell's scaled centre lays a piece there, the keyboard lays one too, F11 fills the
# screen at a whole scale, minimising a running level pauses it, and the window's place and the
# Auto Pause choice land in Qt's own settings file, never in the game's.
E2E_BIN=$1
. "$(dirname "$0")/lib.sh"
e2e_need python3
E2E_SCREEN=1600x1200x24 e2e_start_x
e2e_start_wm
e2e_start_sound
e2e_fresh_config
shots=$(e2e_tempdir)
export QT_SCALE_FACTOR=2
title="Vendel Games - Rillowen"

e2e_start_game
e2e_window Rillowen 10 >/dev/null || e2e_fail "the splash did not show"
xdotool key space
main=$(e2e_window "$title" 10) || e2e_fail "the main window did not show"
sleep 1

# Finds the drawing surface on a screenshot by its top rim line (drawing x 71 to 579 on y 24,
# white) and checks that each drawing pixel of the board and its surround is a solid block of
# scale x scale screen pixels. Prints "ORIGIN_X ORIGIN_Y" of drawing pixel (0, 0).
blocks() {
    convert "$1" -depth 8 rgb:- | python3 -c '
import sys
w, h, scale = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
d = sys.stdin.buffer.read()
def px(x, y):
    i = (y * w + x) * 3
    return d[i:i + 3]
white = b"\xff\xff\xff"
origin = None
for y in range(h):
    x = 0
    while x < w and origin is None:
        if px(x, y) == white:
            s = x
            while x < w and px(x, y) == white: x += 1
            if x - s == 509 * scale: origin = (s - 71 * scale, y - 24 * scale)
        else:
            x += 1
    if origin: break
if origin is None: sys.exit("no rim line of %d white pixels" % (509 * scale))
ox, oy = origin
bad = 0
for y in range(22, 392):  # right of the ">>>" button, between the top bar and status bar
    for x in range(64, 587):
        c = px(ox + x * scale, oy + y * scale)
        for dy in range(scale):
            for dx in range(scale):
                if px(ox + x * scale + dx, oy + y * scale + dy) != c: bad += 1
if bad: sys.exit("%d screen pixels differ from their block" % bad)
print(ox, oy)' "$2" "$3" "$4"
}
# Screenshots into $1 until pixel ($2, $3) is $4, for up to 10 seconds (a loaded machine paints
# late); false if it never is.
shot_until() {
    local _
    for _ in $(seq 40); do
        e2e_screenshot "$1"
        [ "$(e2e_pixel "$1" "$2" "$3")" = "$4" ] && return 0
        sleep 0.25
    done
    return 1
}
# The number of shown windows with the game's title, once it is $1 (up to 10 seconds).
windows_until() {
    local _ n
    for _ in $(seq 40); do
        n=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | wc -l)
        [ "$n" = "$1" ] && break
        sleep 0.25
    done
    echo "$n"
}

for _ in $(seq 10); do
    e2e_screenshot "$shots/start.png"
    origin=$(blocks "$shots/start.png" 1600 1200 2) && break
    sleep 0.5
done
read -r ox oy <<<"$origin" || true
[ -n "${oy:-}" ] || e2e_fail "board at 2x: $origin"

# A new game, then a click at the scaled centre of the cell in column 2, row 1 (x 175, y 80).
xdotool key F2
sleep 1
xdotool mousemove $((ox + 2 * 200)) $((oy + 2 * 105)) click 1
shot_until "$shots/clicked.png" $((ox + 2 * 175)) $((oy + 2 * 80)) "255,255,255"
e2e_expect_pixel "$shots/clicked.png" $((ox + 2 * 175)) $((oy + 2 * 80)) "255,255,255" "piece laid by the click"
e2e_expect_pixel "$shots/clicked.png" $((ox + 2 * 175 + 1)) $((oy + 2 * 80 + 1)) "255,255,255" "same drawing pixel"
blocks "$shots/clicked.png" 1600 1200 2 >/dev/null || e2e_fail "after the click the board is not in 2 x 2 blocks"

# The keyboard: the first key shows the cursor on column 4, row 3; one right, Space, and on.
# (The queue scrolls for a moment after each piece; presses meanwhile are refused by the game.)
sleep 1
xdotool key Right Right space
sleep 1
xdotool key Right
shot_until "$shots/keys.png" $((ox + 2 * 375)) $((oy + 2 * 180)) "255,230,0"
e2e_expect_pixel "$shots/keys.png" $((ox + 2 * 375)) $((oy + 2 * 180)) "255,230,0" "keyboard cursor on column 6, row 3"
e2e_expect_pixel "$shots/keys.png" $((ox + 2 * 325)) $((oy + 2 * 180)) "255,255,255" "piece laid by Space on column 5, row 3"

# Minimised while the start delay counts: on return the pause box is there, and while it was
# away nothing moved (the status bar still shows the level's opening message, not the water's).
convert "$shots/keys.png" -crop "$((2 * 587))x$((2 * 22))+$ox+$((oy + 2 * 392))" +repage "$shots/status-before.png"
xdotool windowminimize "$main"
# Longer than the level's whole start delay: without the pause the water would be running.
sleep 20
boxes=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | wc -l)
[ "$boxes" = 0 ] || e2e_fail "a box showed while the window was minimised"
# Back to the game: a second start brings the running copy back from the task bar.
"$E2E_BIN" >/dev/null 2>&1
boxes=$(windows_until 2)
sleep 0.5
[ "$boxes" -ge 2 ] || e2e_fail "no pause box after minimising a running level ($boxes windows titled '$title')"
e2e_screenshot "$shots/paused.png"
convert "$shots/paused.png" -crop "$((2 * 587))x$((2 * 22))+$ox+$((oy + 2 * 392))" +repage "$shots/status-after.png"
changed=$(compare -metric AE "$shots/status-before.png" "$shots/status-after.png" null: 2>&1)
[ "$changed" = 0 ] || e2e_fail "the status bar changed while the game was minimised ($changed pixels)"
xdotool key Return
boxes=$(windows_until 1)
[ "$boxes" = 1 ] || e2e_fail "the pause box did not close on Return ($boxes windows)"

# F11: the window fills the 1600 x 1200 screen and shows the board at a whole scale (3 does not
# fit 1200 - menu bar at this ratio, so 2 again, centred).
xdotool windowactivate "$main" 2>/dev/null
xdotool key F11
for _ in $(seq 40); do
    read -r _ _ fw fh <<<"$(e2e_geometry "$main")"
    [ "$fw" = 1600 ] && break
    sleep 0.25
done
sleep 0.5
[ "$fw" = 1600 ] || e2e_fail "full screen window is $fw wide"
e2e_screenshot "$shots/full.png"
blocks "$shots/full.png" 1600 1200 2 >/dev/null || e2e_fail "full screen board is not in whole 2 x 2 blocks"
xdotool key F11
sleep 1

conf="$XDG_CONFIG_HOME/rillowen/rillowen.conf"
for _ in $(seq 30); do
    grep -q '^geometry=' "$conf" 2>/dev/null && break
    sleep 0.1
done
grep -q '^geometry=' "$conf" 2>/dev/null || e2e_fail "the window's place was not kept in $conf"
if grep -qi 'geometry\|autopause' "$XDG_CONFIG_HOME/vendelgames.ini"; then
    e2e_fail "desktop settings leaked into the game's settings file"
fi
kill -0 "$E2E_GAME" 2>/dev/null || e2e_fail "the game ended by itself: $(cat "$E2E_LOG")"
echo "PASS: 2x blocks at origin $ox,$oy, click and key laid pieces, pause box after minimising, F11 at 2x"
