#!/bin/bash
# The game as a native Wayland client, in two compositors.
# Under a headless weston: it starts, the X11-only paths say nothing, the window's size is kept
# apart from X11's place, and SIGTERM saves the settings.
# Under weston drawing into a private X server, played through that server's input: the board
# shows the same pixels as the same program under plain X11, with a six-digit High Score; a click
# lays a piece; the pause box shows its whole title; the About box opened and closed (Help menu
# and Return, F12 and Escape) brings no pause box after it; a second copy on the same display is
# refused while the first runs on; SIGTERM saves.
# It skips only when weston or Qt's Wayland support is missing.
E2E_BIN=$1
. "$(dirname "$0")/lib.sh"
e2e_need weston
# Everything else is this test's own equipment: missing, it is a fault, not a skip.
for tool in weston-debug Xvfb xdotool xwininfo import convert compare python3 pulseaudio pactl; do
    command -v "$tool" >/dev/null 2>&1 || e2e_fail "$tool is not installed"
done
title="Vendel Games - Rillowen"
work=$(e2e_tempdir)
# The sound server's runtime folder is the compositors' too.
e2e_start_sound

# Starts weston with the arguments given on socket $1 and waits for it; its PID is $WESTON.
start_weston() {
    local socket=$1 _
    shift
    weston --socket="$socket" --idle-time=0 --no-config "$@" >"$work/weston-$socket.log" 2>&1 &
    WESTON=$!
    E2E_PIDS+=("$WESTON")
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/$socket" ] && return 0
        kill -0 "$WESTON" 2>/dev/null || break
        sleep 0.1
    done
    e2e_fail "weston did not start: $(tail -n5 "$work/weston-$socket.log")"
}

# Starts the game as a client of the Wayland display $1, with no X server in reach.
start_wayland_game() {
    E2E_LOG=$(e2e_tempdir)/game.log
    env -u DISPLAY WAYLAND_DISPLAY="$1" QT_QPA_PLATFORM=wayland "$E2E_BIN" >"$E2E_LOG" 2>&1 &
    E2E_GAME=$!
    E2E_PIDS+=("$E2E_GAME")
}

# A game that ended at once because Qt cannot speak Wayland here is a skip.
skip_without_wayland_support() {
    if grep -q "Wayland support is not installed" "$E2E_LOG"; then
        echo "SKIP: $(cat "$E2E_LOG")"
        exit 77
    fi
}

# SIGTERM ends the game $E2E_GAME with status 0 and the game's settings file written.
stop_game() {
    e2e_end_game 10 "$1"
    grep -qa '^\[VENDEL GAMES - Rillowen\]' "$XDG_CONFIG_HOME/vendelgames.ini" 2>/dev/null ||
        e2e_fail "$1: the settings file was not written"
}

# Under Wayland the window's size goes to its own key, and no place is saved; the early splash
# and the direct blit are X11's alone, so nothing of them shows in the output.
check_wayland_settings() {
    local conf=$XDG_CONFIG_HOME/rillowen/rillowen.conf
    grep -q '^waylandGeometry=' "$conf" 2>/dev/null ||
        e2e_fail "$1: the main window's size was not saved: $(cat "$conf" 2>&1) $(cat "$E2E_LOG")"
    grep -q '^geometry=' "$conf" && e2e_fail "$1: a place saved under Wayland would pin the window under X11"
    grep -iE 'xcb|x11|DISPLAY' "$E2E_LOG" && e2e_fail "$1: an X11 path spoke under Wayland"
    return 0
}

# --- Headless ---
e2e_fresh_config
start_weston rillowen-headless-$$ --backend=headless-backend.so
headless=$WESTON
start_wayland_game rillowen-headless-$$
# The main window follows the splash by itself; once shown, its size is written to Qt's settings.
conf=$XDG_CONFIG_HOME/rillowen/rillowen.conf
for _ in $(seq 300); do
    grep -q '^waylandGeometry=' "$conf" 2>/dev/null && break
    kill -0 "$E2E_GAME" 2>/dev/null || break
    sleep 0.1
done
skip_without_wayland_support
kill -0 "$E2E_GAME" 2>/dev/null || e2e_fail "headless: the game ended: $(cat "$E2E_LOG")"
stop_game headless
check_wayland_settings headless
kill "$headless"
wait "$headless" 2>/dev/null
echo "PASS: headless: a Wayland client that starts, keeps its size apart and saves on SIGTERM"

# --- The same program under plain X11, for the pixels of its first screen ---
e2e_start_x
# The screenshots outlive a failure, to be looked at.
shots=$(mktemp -d)
trap 'e2e_cleanup; [ -d "$shots" ] && echo "(screenshots kept in $shots)" >&2' EXIT
# Board pixels that differ from one start to the next: the queue of coming pieces (x 9 to 58,
# y 99 to 348 of the board) is dealt at random.
compare_boards() {
    { convert "$1" -depth 8 rgb:- && convert "$2" -depth 8 rgb:-; } | python3 -c '
import sys
d = sys.stdin.buffer.read()
if len(d) != 2 * 587 * 414 * 3:
    sys.exit("the board images are not both 587 x 414")
a, b = d[:len(d) // 2], d[len(d) // 2:]
bad = [(i // 3 % 587, i // 3 // 587) for i in range(0, len(a), 3)
       if a[i:i + 3] != b[i:i + 3]]
bad = [(x, y) for x, y in bad if not (9 <= x <= 58 and 99 <= y <= 348)]
if bad:
    xs = [x for x, _ in bad]
    ys = [y for _, y in bad]
    sys.exit("%d pixels differ, within x %d..%d, y %d..%d" % (len(bad), min(xs), max(xs), min(ys), max(ys)))
'
}
# Screenshots into $1 until the board shows on it (up to 10 s); sets BX, BY.
find_board_until() {
    local _ at
    for _ in $(seq 40); do
        e2e_screenshot "$1"
        at=$(e2e_find_board "$1") && { read -r BX BY <<<"$at"; return 0; }
        sleep 0.25
    done
    return 1
}
# The High Score's digits (dark red, right of board x 480 in the top bar) in board image $1:
# "LEFT RIGHT STROKES", the columns they span and the runs of columns they fill; each 0 is two
# strokes, so a fresh High Score of 000000 is 12.
high_score_digits() {
    convert "$1" -crop 107x22+480+0 +repage -depth 8 rgb:- | python3 -c '
import sys
d = sys.stdin.buffer.read()
xs = {i // 3 % 107 for i in range(0, len(d), 3) if d[i:i + 3] == b"\x80\x00\x00"}
print(min(xs), max(xs), sum(1 for x in xs if x - 1 not in xs)) if xs else print("none")'
}

e2e_fresh_config
E2E_LOG=$shots/x11.log
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$E2E_BIN" >"$E2E_LOG" 2>&1 &
E2E_GAME=$!
E2E_PIDS+=("$E2E_GAME")
# The splash leaves by itself; no key is pressed, so no keyboard cursor shows.
e2e_window "$title" 20 >/dev/null || e2e_fail "X11: the main window did not show: $(cat "$E2E_LOG")"
xdotool mousemove 0 0
sleep 1
find_board_until "$shots/x11.png" || e2e_fail "X11: no board on the screen"
convert "$shots/x11.png" -crop "587x414+$BX+$BY" +repage "$shots/x11-board.png"
x11_digits=$(high_score_digits "$shots/x11-board.png")
stop_game X11

# --- Under weston's X11 output, played through the X server's pointer and keyboard ---
read -r screen_w screen_h <<<"$(xwininfo -root | awk '/^ *Width:/{w=$NF} /^ *Height:/{h=$NF} END{print w, h}')"
socket=rillowen-test-$$
start_weston "$socket" --backend=x11-backend.so --use-pixman --debug \
    --width="$screen_w" --height="$screen_h"
for _ in $(seq 50); do
    output=$(xdotool search --classname '^weston' 2>/dev/null | head -n1)
    [ -n "$output" ] && break
    sleep 0.1
done
[ -n "$output" ] || e2e_fail "weston opened no window on the X server: $(tail -n5 "$work/weston-$socket.log")"
read -r wx wy _ <<<"$(e2e_geometry "$output")"
[ "$wx $wy" = "0 0" ] || e2e_fail "weston's output is at $wx, $wy, not at the screen's corner"

# The compositor's top-level windows, one a line: "PID TITLE".
toplevels() {
    WAYLAND_DISPLAY=$socket timeout 5 weston-debug scene-graph 2>/dev/null |
        sed -n "s/.*role xdg_toplevel, PID \([0-9]*\),.* top-level window '\(.*\)' of .*/\1 \2/p"
}
# The number of top-level windows titled $1, once it is $2 (waiting up to $3 seconds, 10 unless
# given).
windows_until() {
    local n _
    for _ in $(seq $((${3:-10} * 4))); do
        n=$(toplevels | grep -c " $1\$")
        [ "$n" = "$2" ] && break
        sleep 0.25
    done
    echo "$n"
}

# Presses the keys of $1 ("alt+h") and lets them go 0.15 s later, as a hand does. Qt opens a
# menu's pop-up with the serial of the latest key event; when the release has come in by then,
# weston refuses the pop-up, and xdotool's own presses are short enough for that now and then.
press() {
    local keys reversed=() k
    IFS=+ read -ra keys <<<"$1"
    for k in "${keys[@]}"; do reversed=("$k" "${reversed[@]}"); done
    xdotool keydown "${keys[@]}"
    sleep 0.15
    xdotool keyup "${reversed[@]}"
}

e2e_fresh_config
start_wayland_game "$socket"
n=$(windows_until "$title" 1 20)
skip_without_wayland_support
[ "$n" = 1 ] || e2e_fail "the main window did not show ($n windows titled '$title'): $(cat "$E2E_LOG")"
# The pointer rests on weston's panel, away from the game; the keyboard goes to weston's window.
xdotool mousemove $((screen_w / 2)) 16
xdotool windowfocus "$output" 2>/dev/null
sleep 1
find_board_until "$shots/wayland.png" || e2e_fail "no board in weston's output"
convert "$shots/wayland.png" -crop "587x414+$BX+$BY" +repage "$shots/wayland-board.png"
export E2E_OX=$BX E2E_OY=$BY

failures=()
# A failure after which the game still serves the checks that follow: told at once, counted at
# the end.
soft_fail() {
    echo "FAIL: $1" >&2
    failures+=("$1")
}
# The first screen, pixel for pixel as under X11 but for the random queue.
why=$(compare_boards "$shots/wayland-board.png" "$shots/x11-board.png" 2>&1) ||
    soft_fail "the board differs from X11's: $why"
digits=$(high_score_digits "$shots/wayland-board.png")
read -r _ _ strokes <<<"$digits"
[ "$digits" = "$x11_digits" ] && [ "${strokes:-0}" = 12 ] ||
    soft_fail "the High Score's digits (left, right, strokes) are $digits, under X11 $x11_digits; six zeros are 12 strokes"

# A click on the status bar gives the game the keyboard, whatever the compositor made of the
# splash's leaving; then a new game, and a piece laid by a click on the top-left cell.
xdotool mousemove $((BX + 300)) $((BY + 403)) click 1
sleep 0.5
press F2
sleep 1
e2e_lay_piece 100 55 "a click on the board"
# The level runs: its number in the top bar (board x 130 to 170) is no longer 00.
e2e_screenshot "$shots/level.png"
convert "$shots/level.png" -crop "40x22+$((BX + 130))+$BY" +repage "$shots/level-now.png"
convert "$shots/wayland-board.png" -crop 40x22+130+0 +repage "$shots/level-first.png"
[ "$(compare -metric AE "$shots/level-now.png" "$shots/level-first.png" null: 2>&1)" != 0 ] ||
    e2e_fail "F2 started no level: the top bar still shows level 00"

# Where the game's windows titled $1 are, one a line: "LEFT TOP RIGHT BOTTOM", frame included.
frames() {
    WAYLAND_DISPLAY=$socket timeout 5 weston-debug scene-graph 2>/dev/null |
        awk -v pid="PID $E2E_GAME," -v name="top-level window '$1' of" '
            /role xdg_toplevel/ { want = index($0, pid) && index($0, name) }
            want && /position:/ { gsub(/->|[(),]/, " "); print $2, $3, $4, $5; want = 0 }'
}
# The columns the title spans in the title bar of the frame "LEFT TOP RIGHT BOTTOM" ($2) in
# screenshot $1: "FIRST LAST", from the first to the last column that differs from the bar's
# own colour, between the window's icon and its three buttons.
title_columns() {
    convert "$1" -depth 8 rgb:- | python3 -c '
import sys
from collections import Counter
left, top, right, bottom, width = map(int, sys.argv[1:6])
d = sys.stdin.buffer.read()
x0, x1 = left + 31, right - 73
px = lambda x, y: d[(y * width + x) * 3:(y * width + x) * 3 + 3]
rows = range(top + 4, top + 26)
bar = Counter(px(x, y) for y in rows for x in range(x0, x1)).most_common(1)[0][0]
ink = [x for x in range(x0, x1) if any(max(abs(a - b) for a, b in zip(px(x, y), bar)) > 16 for y in rows)]
print(min(ink), max(ink)) if ink else print("none")' $2 "$(identify -format %w "$1")"
}

# The pause box (F3) shows the whole caption in its title bar: its title spans as many columns
# as the game window's own, which is wide enough for it. Both are measured while they have the
# keys, so that the title is drawn in the same colour.
read -r main_frame <<<"$(frames "$title")"
e2e_screenshot "$shots/before-pause.png"
read -r first last <<<"$(title_columns "$shots/before-pause.png" "$main_frame")"
press F3
[ "$(windows_until "$title" 2)" = 2 ] || e2e_fail "F3 did not open the pause box"
sleep 0.5
box_frame=$(frames "$title" | grep -vx "$main_frame" | head -n1)
e2e_screenshot "$shots/pause.png"
read -r box_first box_last <<<"$(title_columns "$shots/pause.png" "$box_frame")"
if ! [[ "$first $last $box_first $box_last" =~ ^[0-9]+\ [0-9]+\ [0-9]+\ [0-9]+$ ]]; then
    soft_fail "no title found in the title bars (game window $main_frame, pause box $box_frame)"
elif [ $((box_last - box_first)) != $((last - first)) ]; then
    soft_fail "the pause box ($box_frame) shows its title over $((box_last - box_first + 1)) columns, the game window over $((last - first + 1)): the title is cut"
else
    echo "ok: the pause box ($box_frame) shows its whole title, $((last - first + 1)) columns as in the game window"
fi
press Return
[ "$(windows_until "$title" 1)" = 1 ] || e2e_fail "Return did not close the pause box"
sleep 1

# The number of the game's open menus (pop-ups in the compositor), once it is $1 (up to 10 s).
menus_until() {
    local n _
    for _ in $(seq 40); do
        n=$(WAYLAND_DISPLAY=$socket timeout 5 weston-debug scene-graph 2>/dev/null |
            grep -c "role xdg_popup, PID $E2E_GAME,")
        [ "$n" = "$1" ] && break
        sleep 0.25
    done
    echo "$n"
}
# The About box opened and closed while the level runs: the game gets the focus back, and no
# pause box follows, for the player never left. Opened from the Help menu ($1 = menu) or by F12
# ($1 = F12), closed by the key $2.
about_and_back() {
    local n _
    if [ "$1" = menu ]; then
        press alt+h
        [ "$(menus_until 1)" = 1 ] || e2e_fail "Alt+H did not open the Help menu"
        press a
    else
        press "$1"
    fi
    [ "$(windows_until "About $title" 1)" = 1 ] ||
        e2e_fail "$1 did not open the About box; windows: $(toplevels | tr "\n" ";")"
    sleep 0.5
    press "$2"
    [ "$(windows_until "About $title" 0)" = 0 ] || e2e_fail "$2 did not close the About box"
    n=1
    for _ in $(seq 8); do
        n=$(toplevels | grep -c " $title\$")
        [ "$n" = 1 ] || break
        sleep 0.25
    done
    [ "$n" = 1 ] && return 0
    e2e_screenshot "$shots/after-about-$2.png"
    soft_fail "$n windows titled '$title' within 2 s of closing the About box ($1, $2): a pause box followed"
    # The box goes on Return, and the game runs on for the checks below once it has the focus.
    press Return
    windows_until "$title" 1 >/dev/null
    sleep 1
}
# Both long before the level, left alone, ends (some 20 s after it starts).
about_and_back menu Return
about_and_back F12 Escape

# A second copy on the same display is refused; the first runs on with its one window.
# With a launcher's activation token it hands that on and ends by itself, showing nothing; without
# one the compositor would leave the first copy where it is, so it says the game is already
# running, and ends once that box is closed.
first=$E2E_GAME
for token in rillowen-test-token ""; do
    log=$shots/second-${token:-bare}.log
    env -u DISPLAY ${token:+XDG_ACTIVATION_TOKEN=$token} WAYLAND_DISPLAY="$socket" \
        QT_QPA_PLATFORM=wayland "$E2E_BIN" >"$log" 2>&1 &
    second=$!
    E2E_PIDS+=("$second")
    status='' shown=''
    for _ in $(seq 100); do
        if ! kill -0 "$second" 2>/dev/null; then
            wait "$second"
            status=$?
            break
        fi
        shown=$(toplevels | sed -n "s/^$second //p")
        [ -n "$shown" ] && break
        sleep 0.1
    done
    if [ -n "$token" ]; then
        [ -z "$shown" ] || e2e_fail "with a token, the second copy showed a window: $shown"
    else
        [ "$shown" = Rillowen ] || e2e_fail "without a token, the second copy showed '$shown', not its box"
        press Return
        for _ in $(seq 100); do
            kill -0 "$second" 2>/dev/null || break
            sleep 0.1
        done
        kill -0 "$second" 2>/dev/null && e2e_fail "the second copy's box did not end it on Return"
        [ "$(toplevels | grep -c "^$second ")" = 0 ] || e2e_fail "the second copy showed more windows"
        wait "$second"
        status=$?
    fi
    what="the second copy ${token:+with a token}${token:-without a token}"
    [ -n "$status" ] || e2e_fail "$what is still running after 10 s"
    [ "$status" = 0 ] || e2e_fail "$what ended with status $status: $(cat "$log")"
    kill -0 "$first" 2>/dev/null || e2e_fail "the first copy ended with $what: $(cat "$E2E_LOG")"
    n=$(toplevels | grep -c " $title\$")
    [ "$n" = 1 ] || soft_fail "$n windows titled '$title' after $what"
done

stop_game weston
check_wayland_settings weston
if [ ${#failures[@]} -gt 0 ]; then
    echo "FAIL: ${#failures[@]} of the checks above" >&2
    exit 1
fi
rm -rf "$shots"
echo "PASS: under weston: X11's pixels and six-digit High Score, a piece by click, the pause box's whole title, no pause after About, second copy refused, saved on SIGTERM"
