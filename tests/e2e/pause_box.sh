#!/bin/bash
# The pause box at super speed, as a player meets it: a channel laid from the source, the water
# sent on with ">>>" and F3 pressed while it races. Without a window manager and again under
# openbox, the box is on screen and painted within a second (its light face, neither black nor
# the board showing through), the water has not reached the channel's end, the board stands
# still behind the box, and once Return closes it the board moves again.
E2E_BIN=$1
. "$(dirname "$0")/lib.sh"
e2e_need python3
e2e_start_x
e2e_start_sound
shots=$(e2e_tempdir)
readonly caption="Vendel Games - Rillowen"

# Lays a channel of up to three cells from the water source, starting on the board whose drawing
# pixel (0, 0) is at screen ($1, $2): each cell is clicked (a click on a laid piece blasts it and
# lays the next) until its piece opens towards the water and onwards into a free cell. Prints
# "CELLS EXIT_X EXIT_Y": the cells laid, and the drawing pixel where the water leaves the last.
lay_channel() {
    python3 - "$1" "$2" "$shots" <<'EOF'
import subprocess, sys, time
ox, oy, folder = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]

def board():
    shot = folder + "/channel.png"
    subprocess.run(["import", "-window", "root", shot], check=True)
    raw = subprocess.run(["convert", shot, "-crop", "587x414+%d+%d" % (ox, oy), "+repage",
                          "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return lambda x, y: tuple(raw[(y * 587 + x) * 3:(y * 587 + x) * 3 + 3])

# A side's channel mouth inside a 50 x 50 cell, and the step to the neighbour on that side.
SIDES = {"E": (47, 25, 50, 0), "W": (2, 25, -50, 0), "S": (25, 47, 0, 50), "N": (25, 2, 0, -50)}
OPPOSITE = {"E": "W", "W": "E", "S": "N", "N": "S"}
BLACK, BLUE = (0, 0, 0), (0, 0, 255)

def on_board(x, y):
    return 75 <= x <= 525 and 30 <= y <= 330

px = board()
source = None
for y in range(80, 331, 50):
    for x in range(125, 476, 50):
        if px(x + 25, y + 25) == BLUE:
            outlets = [s for s, (mx, my, _, _) in SIDES.items() if px(x + mx, y + my) == BLACK]
            if outlets:
                source = (x, y, outlets[0])
if source is None:
    sys.exit("no water source on the board")
x, y, out = source
used, laid = {(x, y)}, 0
while laid < 3:
    cx, cy = x + SIDES[out][2], y + SIDES[out][3]
    if not on_board(cx, cy) or (cx, cy) in used:
        break
    onward = None
    for _ in range(8):
        subprocess.run(["xdotool", "mousemove", str(ox + cx + 25), str(oy + cy + 25), "click", "1"],
                       check=True)
        time.sleep(1.0)
        px = board()
        opens = [s for s, (mx, my, _, _) in SIDES.items() if px(cx + mx, cy + my) == BLACK]
        if OPPOSITE[out] not in opens:
            continue
        # A cross carries the water straight on; any other piece to its one other mouth.
        exits = [out] if len(opens) == 4 else [s for s in opens if s != OPPOSITE[out]]
        free = [s for s in exits if on_board(cx + SIDES[s][2], cy + SIDES[s][3])
                and (cx + SIDES[s][2], cy + SIDES[s][3]) not in used]
        if free:
            onward = free[0]
            break
    if onward is None:
        break
    used.add((cx, cy))
    x, y, out, laid = cx, cy, onward, laid + 1
print(laid, x + SIDES[out][0], y + SIDES[out][1])
EOF
}

# Whether the inside of the window at "X Y W H" ($2) is painted in screenshot $1: most of it one
# light neutral colour (a box's face) and little of it black. Prints what it found.
box_painted() {
    convert "$1" -depth 8 rgb:- | python3 -c '
import sys
from collections import Counter
bx, by, bw, bh, width = map(int, sys.argv[1:6])
d = sys.stdin.buffer.read()
pixels = Counter()
for y in range(by, by + bh):
    row = (y * width + bx) * 3
    for i in range(row, row + bw * 3, 3):
        pixels[d[i:i + 3]] += 1
total = bw * bh
black = sum(n for c, n in pixels.items() if max(c) < 24)
face, count = pixels.most_common(1)[0]
print("face %s on %d%%, black on %d%%" % (tuple(face), 100 * count // total, 100 * black // total))
neutral = face[0] == face[1] == face[2] and face[0] >= 160
sys.exit(0 if neutral and 2 * count >= total and 4 * black < total else 1)' \
        $2 "$(identify -format %w "$1")"
}

# The other shown window titled like the game window: the pause box.
pause_box() {
    xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null | grep -vx "$main" | head -n1
}

# The board's drawing area in screenshot $1 with the box ($2: "X Y W H", widened by 40 pixels
# for a frame) blacked out, into $3.
board_around_box() {
    local x y w h
    read -r x y w h <<<"$2"
    convert "$1" -fill black -draw "rectangle $((x - 40)),$((y - 40)) $((x + w + 40)),$((y + h + 40))" \
        -crop "587x414+${ox}+${oy}" +repage "$3"
}

pause_at_super_speed() {
    local where=$1 channel laid exit_x exit_y box geometry found _ moved
    e2e_fresh_config
    e2e_start_game
    e2e_window Rillowen 10 >/dev/null || e2e_fail "$where: the splash did not show: $(cat "$E2E_LOG")"
    sleep 0.5
    xdotool key space
    main=$(e2e_window "$caption" 10) || e2e_fail "$where: the main window did not show"
    sleep 1.5
    e2e_board_origin "$main"
    ox=$E2E_OX oy=$E2E_OY
    xdotool key F2
    sleep 1
    channel=$(lay_channel "$ox" "$oy") || e2e_fail "$where: $channel"
    read -r laid exit_x exit_y <<<"$channel"
    [ "$laid" -ge 1 ] || e2e_fail "$where: no piece of the channel could be laid"
    echo "ok: $where: $laid cells laid from the source"

    # At super speed the water crosses a cell in a quarter of a second: F3 follows at once.
    xdotool mousemove $((ox + 34)) $((oy + 377)) click 1
    sleep 0.05
    xdotool key F3
    found=""
    for _ in $(seq 10); do
        sleep 0.1
        box=$(pause_box)
        [ -n "$box" ] || continue
        geometry=$(e2e_geometry "$box")
        e2e_screenshot "$shots/paused.png"
        if found=$(box_painted "$shots/paused.png" "$geometry"); then
            found="painted: $found"
            break
        fi
    done
    [ -n "$box" ] || e2e_fail "$where: F3 at super speed showed no pause box"
    [[ "$found" == painted:* ]] ||
        e2e_fail "$where: the pause box at $geometry is not painted a second after F3 ($found)"
    echo "ok: $where: pause box $found"

    # The water was still in the channel: its far end shows black (unless the box covers it).
    # Two cells and more take it over half a second at super speed, far longer than F3 takes.
    local bx by bw bh
    read -r bx by bw bh <<<"$geometry"
    local sx=$((ox + exit_x)) sy=$((oy + exit_y))
    if [ "$laid" -ge 2 ] && { [ "$sx" -lt $((bx - 40)) ] || [ "$sx" -gt $((bx + bw + 40)) ] ||
        [ "$sy" -lt $((by - 40)) ] || [ "$sy" -gt $((by + bh + 40)) ]; }; then
        e2e_expect_pixel "$shots/paused.png" "$sx" "$sy" "0,0,0" \
            "$where: the end of the channel (the water had run through before the pause)"
    fi

    # Paused: nothing moves behind the box; closed: the game runs on.
    board_around_box "$shots/paused.png" "$geometry" "$shots/still-a.png"
    sleep 0.5
    e2e_screenshot "$shots/later.png"
    board_around_box "$shots/later.png" "$geometry" "$shots/still-b.png"
    moved=$(compare -metric AE "$shots/still-a.png" "$shots/still-b.png" null: 2>&1)
    [ "$moved" = 0 ] || e2e_fail "$where: the board moved behind the pause box ($moved pixels)"
    box_painted "$shots/later.png" "$geometry" >/dev/null ||
        e2e_fail "$where: the pause box lost its picture while it stayed up"
    xdotool key Return
    for _ in $(seq 50); do
        [ -z "$(pause_box)" ] && break
        sleep 0.1
    done
    [ -z "$(pause_box)" ] || e2e_fail "$where: Return did not close the pause box"
    # The whole board now, the box's place too (the water may run only there): the water, the
    # desert after a spill or the interlude after it moves on within moments.
    sleep 0.2
    e2e_screenshot "$shots/resumed-a.png"
    sleep 0.4
    e2e_screenshot "$shots/resumed-b.png"
    moved=$(compare -metric AE "$shots/resumed-a.png" "$shots/resumed-b.png" null: 2>&1)
    [ "$moved" != 0 ] || e2e_fail "$where: nothing moved on the screen after the pause box closed"
    echo "ok: $where: the board stood still behind the box and ran on after it"
    e2e_end_game 5 "$where"
}

pause_at_super_speed "without a window manager"
e2e_start_wm
pause_at_super_speed "under openbox"
echo "PASS: the pause box paints at once at super speed, with and without a window manager"
