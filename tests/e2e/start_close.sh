#!/bin/bash
# The real program started and closed a few times, as a player does: splash, main window, a
# level begun (sounds, music, timers), then the end of the session. Every start must end
# cleanly; under ThreadSanitizer (scripts/test.sh) any race it reports fails the test.
#
#   start_close.sh BINARY [STARTS]
E2E_BIN=$1
starts=${2:-3}
. "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_start_sound
e2e_fresh_config

for n in $(seq "$starts"); do
    e2e_start_game
    # A sanitized program starts several times slower: the limits are generous.
    e2e_window Rillowen 60 >/dev/null || e2e_fail "start $n: the splash did not show: $(cat "$E2E_LOG")"
    xdotool key space
    e2e_window "Vendel Games - Rillowen" 60 >/dev/null ||
        e2e_fail "start $n: the main window did not show: $(cat "$E2E_LOG")"
    xdotool key F2
    sleep 2
    e2e_end_game 60 "start $n"
done
echo "PASS: $starts starts, each closed cleanly"
