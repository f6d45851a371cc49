#!/bin/bash
# A sound server that takes the connection and never answers cannot hold the game up: with a
# socket that accepts and stays silent, and with a real server stopped by SIGSTOP, the main
# window shows about when it does with a working server, pieces are laid at once (their effects
# silent), the game ends when asked; once the stopped server goes on, effects sound again.
#
# The times are measured against a start with a working server in the same run, with a margin of
# 3 s for a loaded machine: a game that waits for the server's answer on its own thread is held
# up 30 s or more (the client library's own reply limit), so it cannot pass; the figures are
# printed for the record.
E2E_BIN=$1
. "$(dirname "$0")/lib.sh"
e2e_need parec python3
e2e_start_x
e2e_start_sound
run=$(e2e_tempdir)

now() { date +%s%N; }
seconds() { python3 -c 'import sys; print(f"{(int(sys.argv[2]) - int(sys.argv[1])) / 1e9:.2f}")' "$@"; }

# Starts the game, dismisses the splash as soon as it shows, and waits for the main window at
# most $2 seconds; $took is then the seconds from the start to the main window on screen.
start_to_main() {
    local what=$1 limit=$2 t0 main
    e2e_fresh_config
    t0=$(now)
    e2e_start_game
    e2e_window Rillowen 20 >/dev/null || e2e_fail "$what: the splash did not show"
    xdotool key space
    main=$(e2e_window "Vendel Games - Rillowen" "$limit") ||
        e2e_fail "$what: no main window within $limit s of the start"
    took=$(seconds "$t0" "$(now)")
    e2e_board_origin "$main"
}

new_game() {
    xdotool key F2
    sleep 1  # the level waits for its start delay
}

check_time() {
    python3 -c 'import sys; sys.exit(0 if float(sys.argv[1]) <= float(sys.argv[2]) + 3 else 1)' \
        "$2" "$normal" || e2e_fail "$1: the main window took $2 s, $normal s with a working server"
}

# A working server: the reference.
start_to_main "a working server" 20
normal=$took
new_game
e2e_lay_piece 100 55 "a working server"
e2e_end_game 5 "a working server"
limit=$(python3 -c 'import math, sys; print(math.ceil(float(sys.argv[1])) + 3)' "$normal")

# A socket that accepts every connection and never says a word.
silent="$run/silent"
python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(64)
held = []
while True:
    held.append(s.accept()[0])' "$silent" &
E2E_PIDS+=($!)
for _ in $(seq 50); do [ -S "$silent" ] && break; sleep 0.1; done
[ -S "$silent" ] || e2e_fail "the silent socket did not open"
export PULSE_SERVER="unix:$silent"
start_to_main "a silent socket" "$limit"
quiet=$took
check_time "a silent socket" "$quiet"
new_game
# Each laid piece plays an effect: a game that waited for the server on its own thread would show
# nothing for 30 s or more.
e2e_lay_piece 100 55 "a silent socket"
e2e_lay_piece 150 105 "a silent socket"
kill -0 "$E2E_GAME" 2>/dev/null || e2e_fail "a silent socket: the game ended: $(cat "$E2E_LOG")"
e2e_end_game 5 "a silent socket"
unset PULSE_SERVER

# The real server, stopped.
server=$(cat "$XDG_RUNTIME_DIR/pulse/pid") || e2e_fail "no pid of the sound server"
# A stopped process takes no SIGTERM: it goes on before the clean-up ends it.
trap 'kill -CONT "$server" 2>/dev/null; e2e_cleanup' EXIT
# The recorder joins before the stop: one that joins only once the server goes on can take seconds
# on a busy machine. Nothing sounds on this server until then: the games before have ended.
e2e_record_start "$run/after.raw"
kill -STOP "$server"
start_to_main "a stopped server" "$limit"
stopped=$took
check_time "a stopped server" "$stopped"
# Music off (F6), so that whatever is heard once the server goes on is an effect; the saved
# settings show at the end that the key was taken.
xdotool key F6
new_game
e2e_lay_piece 100 55 "a stopped server"
e2e_lay_piece 150 105 "a stopped server"
kill -CONT "$server"
went_on=$(now)
# Going on, the server answers again and effects sound. It first works through what waited for
# it, a game that gave up waiting connects anew at its next effect, and an effect that cannot
# start within a second of being asked for is dropped: on a busy machine the first effects may
# go unheard. So a piece is asked for every 1.5 s, on fresh cells of the rim (the source is never
# there), until an effect is heard or 25 s have passed. Once the water has spilled the clicks lay
# nothing, but the spill and the desert sound effects of their own.
e2e_lay_piece 200 155 "a stopped server, going on again"
spots=()
for x in 150 200 250 300 350 400 450 500 550; do spots+=("$x 55"); done
for y in 105 155 205 255 305 355; do spots+=("550 $y"); done
for x in 500 450 400 350 300 250 200 150 100; do spots+=("$x 355"); done
for y in 305 255 205 155 105; do spots+=("100 $y"); done
listen_end=$((went_on + 25000000000))
next_piece=$(($(now) + 1500000000))
asked=1 heard="" peak=0
while :; do
    peak=$(e2e_peak "$run/after.raw")
    [ "$peak" -ge 1000 ] && { heard=$(now); break; }
    [ "$(now)" -lt "$listen_end" ] || break
    if [ "$(now)" -ge "$next_piece" ] && [ "$asked" -le "${#spots[@]}" ]; then
        read -r x y <<<"${spots[asked - 1]}"
        xdotool mousemove $((E2E_OX + x)) $((E2E_OY + y)) click 1
        asked=$((asked + 1))
        next_piece=$(($(now) + 1500000000))
    fi
    sleep 0.2
done
e2e_record_stop 0
[ -n "$heard" ] || e2e_fail "a stopped server, going on again: no effect was heard within" \
    "$(seconds "$went_on" "$(now)") s (pieces asked for: $asked, peak $peak)"
echo "a stopped server, going on again: an effect heard $(seconds "$went_on" "$heard") s after it went on (pieces asked for: $asked)"
e2e_end_game 5 "a stopped server"
grep -q '^Music On=False' "$XDG_CONFIG_HOME/vendelgames.ini" ||
    e2e_fail "a stopped server: the music was not switched off, so what was heard may have been music"

echo "main window after: working server $normal s, silent socket $quiet s, stopped server $stopped s"
echo "PASS: a silent or stopped sound server holds nothing up; effects come back with the server"
