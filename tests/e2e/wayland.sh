#!/bin/bash
# The game as a native Wayland client under a headless weston: it starts, the X11-only paths say
# nothing, the window's size is kept apart from X11's place, and SIGTERM saves the settings.
E2E_BIN=$1
. "$(dirname "$0")/lib.sh"
e2e_need weston
e2e_fresh_config
# The sound server's runtime folder is the compositor's too.
e2e_start_sound
work=$(e2e_tempdir)

socket=rillowen-test-$$
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --no-config \
    >"$work/weston.log" 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { echo "SKIP: weston did not start: $(tail -n3 "$work/weston.log")"; exit 77; }

export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
unset DISPLAY
e2e_start_game
# The main window follows the splash by itself; once shown, its size is written to Qt's settings.
conf=$XDG_CONFIG_HOME/rillowen/rillowen.conf
for _ in $(seq 300); do
    grep -q '^waylandGeometry=' "$conf" 2>/dev/null && break
    kill -0 "$E2E_GAME" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$E2E_GAME" 2>/dev/null || e2e_fail "the game ended: $(cat "$E2E_LOG")"
if grep -q "Wayland support is not installed" "$E2E_LOG"; then
    echo "SKIP: $(cat "$E2E_LOG")"
    exit 77
fi
grep -q '^waylandGeometry=' "$conf" 2>/dev/null ||
    e2e_fail "the main window's size was not saved: $(cat "$conf" 2>&1) $(cat "$E2E_LOG")"
grep -q '^geometry=' "$conf" && e2e_fail "a place saved under Wayland would pin the window under X11"

kill -TERM "$E2E_GAME"
for _ in $(seq 100); do
    kill -0 "$E2E_GAME" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$E2E_GAME" 2>/dev/null && e2e_fail "SIGTERM did not end the game"
wait "$E2E_GAME"
status=$?
[ "$status" = 0 ] || e2e_fail "the game ended with status $status: $(cat "$E2E_LOG")"
grep -qa '^\[VENDEL GAMES - Rillowen\]' "$XDG_CONFIG_HOME/vendelgames.ini" 2>/dev/null ||
    e2e_fail "the settings file was not written"
# The early splash and the direct blit are X11's alone: nothing of them shows here.
grep -iE 'xcb|x11|DISPLAY' "$E2E_LOG" && e2e_fail "an X11 path spoke under Wayland"
echo "PASS: a Wayland client that starts, keeps its size apart and saves on SIGTERM"
