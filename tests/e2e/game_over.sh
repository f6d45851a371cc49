#!/bin/bash
# The windows around a game over, as a player meets them. Without a window manager: a box that
# closes gives the keys back to the game (its keys work, Auto Pause shows no pause box). Under
# openbox: level 1 on Hard with one piece laid where the water runs, so the score is above 0;
# the GAME OVER banner stands over the game window's middle, and a click on the game window
# (which the window manager gives the focus) and F2 reach nothing of the game; a name is
# entered; while the Top Ten window shows it, centred on the game window, SIGTERM ends the game
# and the entry is in the settings file. Then the About box and the Top Ten window open centred
# on the game window, and Return in the About box closes it without starting the companion
# browser the settings name.
E2E_BIN=$1
. "$(dirname "$0")/lib.sh"
e2e_need python3
e2e_start_x
e2e_start_sound
shots=$(e2e_tempdir)
readonly caption="Vendel Games - Rillowen"

# Every visible window titled exactly $1.
windows_named() {
    xdotool search --onlyvisible --name "^${1//./\\.}\$" 2>/dev/null
}
count_named() {
    windows_named "$1" | grep -c . || true
}
# Waits up to $2 seconds until `count_named "$1"` is $3.
wait_count() {
    local _
    for _ in $(seq $(($2 * 10))); do
        [ "$(count_named "$1")" = "$3" ] && return 0
        sleep 0.1
    done
    return 1
}
# "X Y" of the game window's drawing surface (the board's pixel 0,0) on the screen.
surface_origin() {
    local x y w h
    read -r x y w h <<<"$(e2e_geometry "$main")"
    echo "$x $((y + h - 414))"
}
# The colour "r,g,b" of drawing pixel ($1, $2) in screenshot $3.
drawing_pixel() {
    e2e_pixel "$3" $((ox + $1)) $((oy + $2))
}
centre_of() {
    local x y w h
    read -r x y w h <<<"$(e2e_geometry "$1")"
    echo "$((x + w / 2)) $((y + h / 2))"
}
expect_centred() {
    local what=$1 id=$2 limit=$3 wx wy mx my
    read -r wx wy <<<"$(centre_of "$id")"
    read -r mx my <<<"$(centre_of "$main")"
    local dx=$((wx - mx)) dy=$((wy - my))
    [ "${dx#-}" -le "$limit" ] && [ "${dy#-}" -le "$limit" ] ||
        e2e_fail "$what is not centred on the game window (off by $dx, $dy)"
    echo "ok: $what centred on the game window (off by $dx, $dy)"
}

start_game() {
    e2e_start_game
    e2e_window Rillowen 10 >/dev/null || e2e_fail "the splash did not show: $(cat "$E2E_LOG")"
    sleep 0.5
    xdotool key space
    main=$(e2e_window "$caption" 10) || e2e_fail "the main window did not show"
    sleep 1.5
    read -r ox oy <<<"$(surface_origin)"
}

# ---- Without a window manager: a box closed gives the keys back -------------------------
e2e_fresh_config
start_game
xdotool key F2
sleep 1
xdotool key F3
wait_count "$caption" 5 2 || e2e_fail "F3 did not open the pause box"
sleep 0.3
xdotool key Return
wait_count "$caption" 5 1 || e2e_fail "Return did not close the pause box"
sleep 1
[ "$(xdotool getwindowfocus)" = "$main" ] ||
    e2e_fail "the game window does not have the keys after the pause box closed"
# Had Auto Pause taken the program for left, its pause box would be up again by now.
[ "$(count_named "$caption")" = 1 ] || e2e_fail "a box opened again after the pause box closed"
xdotool key F12
e2e_window "About $caption" 5 >/dev/null || e2e_fail "F12 does nothing after the About box closed"
xdotool key Escape
wait_count "About $caption" 5 0 || e2e_fail "Escape did not close the About box"
echo "ok: the keys are back with the game after a box closed without a window manager"
e2e_end_game 5 "after the boxes without a window manager"

# ---- Under a window manager: a game lost on Hard ---------------------------------------------
e2e_start_wm
e2e_fresh_config
start_game
xdotool windowactivate --sync "$main" 2>/dev/null
sleep 0.5
xdotool key alt+o d h # Options > Difficulty > Hard: one life
sleep 0.5
xdotool key F2
sleep 1

# Where the water goes first: the source cell (its middle is water blue) and its outlet.
e2e_screenshot "$shots/level.png"
convert "$shots/level.png" -crop "587x414+${ox}+${oy}" +repage -depth 8 rgb:"$shots/surface.rgb"
read -r target_x target_y entry_x entry_y <<<"$(python3 - "$shots/surface.rgb" <<'EOF'
import sys
d = open(sys.argv[1], "rb").read()
def px(x, y):
    i = (y * 587 + x) * 3
    return tuple(d[i:i + 3])
for y in range(80, 331, 50):
    for x in range(125, 476, 50):
        if px(x + 25, y + 25) != (0, 0, 255):
            continue
        # The outlet's short black channel, and the neighbour's edge the water enters by.
        for ex, ey, nx, ny, ix, iy in ((47, 25, 50, 0, 2, 25), (2, 25, -50, 0, 47, 25),
                                       (25, 47, 0, 50, 25, 2), (25, 2, 0, -50, 25, 47)):
            if px(x + ex, y + ey) == (0, 0, 0):
                print(x + nx, y + ny, x + nx + ix, y + ny + iy)
                sys.exit(0)
sys.exit(1)
EOF
)" || e2e_fail "no water source found on the board"
echo "ok: the water leaves its source into the cell at ($target_x, $target_y)"

# Lay pieces on that cell (a click on a laid piece blasts it and lays the next) until one has
# a channel on the side the water comes from.
laid=""
for _ in $(seq 10); do
    xdotool mousemove $((ox + target_x + 25)) $((oy + target_y + 25)) click 1
    sleep 1.2
    e2e_screenshot "$shots/laid.png"
    if [ "$(drawing_pixel "$entry_x" "$entry_y" "$shots/laid.png")" = "0,0,0" ]; then
        laid=yes
        break
    fi
done
[ -n "$laid" ] || e2e_fail "no piece with a channel towards the source came in ten tries"
xdotool mousemove $((ox + 300)) $((oy + 400))

# The water starts 19 s into the level, fills the piece and spills; the desert follows. The
# level's first best score is congratulated in a box of its own before the banner.
banner="" congratulated=""
for _ in $(seq 90); do
    banner=$(windows_named Rillowen | head -n1)
    [ -n "$banner" ] && break
    if [ -z "$congratulated" ] && [ "$(count_named "$caption")" = 2 ]; then
        congratulated=yes
        sleep 0.5
        xdotool key Return
    fi
    sleep 0.5
done
[ -n "$banner" ] || e2e_fail "no GAME OVER banner: $(cat "$E2E_LOG")"
sleep 0.5
# The banner stands over the middle of the game window's frame, where the game put it.
read -r bx by bw bh <<<"$(e2e_geometry "$banner")"
read -r fx fy fw fh <<<"$(e2e_geometry "$main")"
# The frame the window manager put round the game window: left, right, top, bottom.
IFS=', ' read -r el er et eb <<<"$(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //')"
fx=$((fx - el)) fy=$((fy - et)) fw=$((fw + el + er)) fh=$((fh + et + eb))
[ "$bx $by" = "$((fx + (fw - bw) / 2)) $((fy + (fh - bh) / 2))" ] ||
    e2e_fail "the banner is at $bx,$by, not over the middle of the game window ($fx,$fy ${fw}x$fh)"
echo "ok: the GAME OVER banner stands over the middle of the game window"
e2e_screenshot "$shots/banner.png"
# Behind the banner: a left and a right click on a board cell it does not cover (the window
# manager gives the game window the focus), then F2. A click that reached the board would pop
# up the Game menu; F2 that reached the game would ask whether to start a new game.
shown_windows() {
    xdotool search --onlyvisible --pid "$E2E_GAME" 2>/dev/null | sort | tr '\n' ' '
}
before=$(shown_windows)
xdotool mousemove $((ox + 550)) $((oy + 355)) click 1 click 3
sleep 1
[ "$(shown_windows)" = "$before" ] || e2e_fail "a click behind the banner opened a window"
[ "$(e2e_map_state "$banner")" = IsViewable ] || e2e_fail "a click on the game window took the banner away"
e2e_screenshot "$shots/behind.png"
for area in "66x22+${ox}+${oy}" "50x250+$((ox + 9))+$((oy + 99))" "50x300+$((ox + 525))+$((oy + 80))"; do
    a=$(convert "$shots/banner.png" -crop "$area" +repage -format '%#' info:)
    b=$(convert "$shots/behind.png" -crop "$area" +repage -format '%#' info:)
    [ "$a" = "$b" ] || e2e_fail "the game window changed behind the banner ($area)"
done
# F2 goes to the banner, which any key takes away; the game over goes on with the name box.
xdotool key F2
for _ in $(seq 30); do
    [ "$(e2e_map_state "$banner")" != IsViewable ] && break
    sleep 0.1
done
[ "$(e2e_map_state "$banner")" != IsViewable ] || e2e_fail "F2 reached the game window, not the banner"
wait_count "$caption" 10 2 || e2e_fail "no name box after the banner"
echo "ok: a click and F2 behind the banner reached nothing of the game"

# The name box asks for the Top Ten name.
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 20 "Tess Tester"
xdotool key Return
table=$(e2e_window "$caption Hall of Fame!!!" 10) || e2e_fail "the Top Ten window did not show"
sleep 0.5
e2e_screenshot "$shots/table.png"
expect_centred "the Top Ten window" "$table" 2
# Behind it, a right click on the board pops up nothing.
before=$(shown_windows)
xdotool mousemove $((ox + 550)) $((oy + 355)) click 3
sleep 1
[ "$(shown_windows)" = "$before" ] || e2e_fail "a click behind the Top Ten window opened a window"
xdotool windowactivate --sync "$table" 2>/dev/null

# The desktop ends the game while the new entry is on view.
e2e_end_game 5 "Top Ten window up"
ini="$XDG_CONFIG_HOME/vendelgames.ini"
grep -qaE $'^Player 1=Tess Tester\r?$' "$ini" || e2e_fail "no Player 1 entry: $(cat -A "$ini")"
score=$(tr -d '\r' <"$ini" | sed -n 's/^Score 1=\([0-9]*\)$/\1/p')
[ -n "$score" ] && [ "$score" -gt 0 ] || e2e_fail "no Score 1 above 0: $(cat -A "$ini")"
grep -qa '^Player 2=\.\.\.' "$ini" || e2e_fail "the other places were not written"
echo "ok: SIGTERM with the Top Ten window up kept Player 1=Tess Tester, Score 1=$score"

# ---- Under a window manager: About and Top Ten ----------------------------------------------
e2e_fresh_config
web=$(e2e_tempdir)
printf '#!/bin/sh\necho started >>"%s/started.txt"\n' "$web" >"$web/vendelgames"
chmod +x "$web/vendelgames"
printf '[VENDEL GAMES - Web Browser]\r\nPath=%s\r\n' "$web" >"$XDG_CONFIG_HOME/vendelgames.ini"
start_game
xdotool windowactivate --sync "$main" 2>/dev/null
sleep 0.5
xdotool key F12
about=$(e2e_window "About $caption" 5) || e2e_fail "F12 did not open the About box"
sleep 0.5
expect_centred "the About box" "$about" 2
xdotool key Return
wait_count "About $caption" 5 0 || e2e_fail "Return did not close the About box"
sleep 1
[ ! -e "$web/started.txt" ] || e2e_fail "Return in the About box started the companion browser"
echo "ok: Return closed the About box and started nothing"
xdotool key F4
table=$(e2e_window "$caption Hall of Fame!!!" 5) || e2e_fail "F4 did not open the Top Ten window"
sleep 0.5
expect_centred "the Top Ten window" "$table" 2
xdotool key Escape
wait_count "$caption Hall of Fame!!!" 5 0 || e2e_fail "Escape did not close the Top Ten window"
kill -0 "$E2E_GAME" 2>/dev/null || e2e_fail "the game ended by itself: $(cat "$E2E_LOG")"
echo "PASS: game over held the game window, the entry survived SIGTERM, boxes centred and keyed"
