#!/bin/bash
# How evenly the water moves in the real window, on demand: a private Xvfb without a window
# manager, a private PulseAudio null sink and a fresh settings folder; then, ROUNDS times and
# interleaved, the game's water at super speed (timer 25 ms) with the machine idle and with a
# busy loop beside it, and the same for a peer program when one is given.
#
#   bash bench/water_pacing.sh [BUILD_DIR] [ROUNDS] [PEER_PROGRAM]     (defaults: build/ci, 3)
#
# Each line gives the intervals between the moments the water's front moved on screen (1 ms
# polling): count, median, 95th percentile and largest, in ms; and the program's processor time
# per move and as a share of a core. Last, the floor under a move on this machine: a bare Qt
# program's timer tick, empty and drawing a box at once (rillowen_tick_floor). Not part of the
# pass/fail of the test run: the figures depend on the machine and its load; compare within one
# run.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/ci}" && pwd) || exit 1
rounds=${2:-3}
peer=${3:-}
game=$build/desktop/rillowen
tool=$build/bench/rillowen_water_pacing
for f in "$game" "$tool"; do
    [ -x "$f" ] || { echo "not built: $f (cmake --build $build --target rillowen rillowen_water_pacing)"; exit 1; }
done
for t in Xvfb pulseaudio pactl xdotool; do
    command -v "$t" >/dev/null || { echo "$t is not installed"; exit 1; }
done

scratch=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    [ -n "${XDG_RUNTIME_DIR:-}" ] && pulseaudio --kill 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

# -noreset: the server must outlive each start of the game.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$scratch/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.05; done
[ -s "$scratch/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$scratch/display")"

export XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME=$scratch/config HOME=$scratch/home
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER
pulseaudio -D --exit-idle-time=-1 -n --load="module-null-sink sink_name=bench" \
    --load=module-native-protocol-unix >/dev/null 2>&1 || { echo "pulseaudio did not start"; exit 1; }
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done

for round in $(seq "$rounds"); do
    for load in idle busy; do
        flag=()
        [ "$load" = busy ] && flag=(--busy)
        echo "round $round, game, $load: $("$tool" game "$game" "${flag[@]}" 2>&1)"
        [ -n "$peer" ] && echo "round $round, peer, $load: $("$tool" peer "$peer" "${flag[@]}" 2>&1)"
    done
done
floor=$build/bench/qt/rillowen_tick_floor
if [ -x "$floor" ]; then
    for mode in empty paint; do echo "floor, Qt timer tick, $(QT_XCB_NO_MITSHM=1 "$floor" "$mode" 2>&1)"; done
fi
