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
. "$root/bench/lib.sh"
bench_need_built "$game" "$tool"
bench_need Xvfb pulseaudio pactl xdotool
bench_start_desktop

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
