#!/bin/bash
# Launch to first painted frame of the game, on demand: a private Xvfb, a private PulseAudio
# null sink (so a sound device exists as on a desktop) and a fresh settings folder, then
# rillowen_first_frame launches the game several times and prints each time and the median.
#
#   bash bench/first_frame.sh [BUILD_DIR] [LAUNCHES]      (defaults: build/ci, 7)
#
# Not part of the pass/fail of the test run: the figure depends on the machine and its load.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/ci}" && pwd) || exit 1
launches=${2:-7}
game=$build/desktop/rillowen
tool=$build/bench/rillowen_first_frame
. "$root/bench/lib.sh"
bench_need_built "$game" "$tool"
bench_need Xvfb pulseaudio pactl
bench_start_desktop

# One launch first, not counted: it fills the settings file and the system's file caches.
"$tool" --launches 1 "$game" >/dev/null || exit 1
"$tool" --launches "$launches" "$game"
