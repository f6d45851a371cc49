#!/bin/bash
# A second start while the game runs: the new process ends at once with status 0 and maps no
# window, and the running copy comes back from the task bar to the front. A copy killed hard
# leaves its socket behind; the next start must still run.
E2E_BIN=$1
. "$(dirname "$0")/lib.sh"
e2e_need xev
e2e_start_x
# Minimising needs a window manager; a plain X server ignores the request.
e2e_start_wm
e2e_start_sound
e2e_fresh_config

e2e_start_game
first=$E2E_GAME
e2e_window Rillowen 10 >/dev/null || e2e_fail "the splash did not show"
xdotool key space
main=$(e2e_window "Vendel Games - Rillowen" 10) || e2e_fail "the main window did not show"

xdotool windowminimize "$main"
for _ in $(seq 50); do
    [ "$(e2e_map_state "$main")" = "IsUnMapped" ] && break
    sleep 0.1
done
[ "$(e2e_map_state "$main")" = "IsUnMapped" ] || e2e_fail "could not minimise the main window"

# Every window mapped from now on is recorded.
events=$(e2e_tempdir)/events
xev -root -event substructure >"$events" 2>&1 &
xev=$!
E2E_PIDS+=("$xev")
sleep 0.3

"$E2E_BIN" >"$(dirname "$events")/second.log" 2>&1 &
second=$!
status=
for _ in $(seq 100); do
    if ! kill -0 "$second" 2>/dev/null; then
        wait "$second"
        status=$?
        break
    fi
    sleep 0.1
done
[ -n "$status" ] || { kill "$second"; e2e_fail "the second copy is still running after 10 s"; }
[ "$status" = 0 ] || e2e_fail "the second copy ended with status $status"
sleep 0.5
kill "$xev" 2>/dev/null

# A window the second copy mapped is gone with it; all mapped windows must still exist.
mapped=$(awk '/^MapNotify/ { getline; for (i = 1; i <= NF; i++) if ($i == "window") print $(i + 1) }' "$events" | tr -d ',' | sort -u)
for w in $mapped; do
    xwininfo -id "$w" >/dev/null 2>&1 || e2e_fail "the second copy mapped window $w"
done

for _ in $(seq 50); do
    [ "$(e2e_map_state "$main")" = "IsViewable" ] && break
    sleep 0.1
done
[ "$(e2e_map_state "$main")" = "IsViewable" ] || e2e_fail "the running copy was not restored"
active=$(xdotool getactivewindow 2>/dev/null)
[ "$active" = "$main" ] || e2e_fail "the running copy is not the active window ($active, not $main)"
kill -0 "$first" 2>/dev/null || e2e_fail "the first copy ended"
echo "PASS: second copy refused (status 0, no window), first copy restored and active"

# A copy killed without warning leaves its socket file; the next copy takes over.
kill -KILL "$first"
wait "$first" 2>/dev/null
e2e_start_game
e2e_window Rillowen 10 >/dev/null || e2e_fail "after a crashed copy, a new start was refused: $(cat "$E2E_LOG")"
kill -0 "$E2E_GAME" 2>/dev/null || e2e_fail "the new copy ended"
echo "PASS: a start after a crashed copy runs"
