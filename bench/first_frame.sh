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
for f in "$game" "$tool"; do
    [ -x "$f" ] || { echo "not built: $f (cmake --build $build --target rillowen rillowen_first_frame)"; exit 1; }
done
for t in Xvfb pulseaudio pactl; do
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

# -noreset: the server must outlive each launch of the game.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$scratch/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.05; done
[ -s "$scratch/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$scratch/display")"

export XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME=$scratch/config
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER
pulseaudio -D --exit-idle-time=-1 -n --load="module-null-sink sink_name=bench" \
    --load=module-native-protocol-unix >/dev/null 2>&1 || { echo "pulseaudio did not start"; exit 1; }
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done

# One launch first, not counted: it fills the settings file and the system's file caches.
"$tool" --launches 1 "$game" >/dev/null || exit 1
"$tool" --launches "$launches" "$game"
