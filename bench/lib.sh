# Shared start-up of the on-demand benchmark scripts: a private Xvfb without a window manager, a
# private PulseAudio null sink (so a sound device exists as on a desktop) and fresh settings and
# home folders, all gone when the script ends. Source it; then call bench_need_built,
# bench_need and bench_start_desktop.

bench_scratch=$(mktemp -d)
bench_xvfb=
bench_cleanup() {
    [ -n "$bench_xvfb" ] && kill "$bench_xvfb" 2>/dev/null && wait "$bench_xvfb" 2>/dev/null
    [ -n "${XDG_RUNTIME_DIR:-}" ] && pulseaudio --kill 2>/dev/null
    rm -rf "$bench_scratch"
}
trap bench_cleanup EXIT

# Stops with a message unless every program named is built.
bench_need_built() {
    local f
    for f in "$@"; do
        [ -x "$f" ] || { echo "not built: $f (cmake --build BUILD_DIR --target $(basename "$f"))"; exit 1; }
    done
}

# Stops with a message unless every tool named is installed.
bench_need() {
    local t
    for t in "$@"; do
        command -v "$t" >/dev/null || { echo "$t is not installed"; exit 1; }
    done
}

bench_start_desktop() {
    # -noreset: the server must outlive each start of the program measured.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$bench_scratch/display" \
        >/dev/null 2>&1 &
    bench_xvfb=$!
    local _
    for _ in $(seq 100); do [ -s "$bench_scratch/display" ] && break; sleep 0.05; done
    [ -s "$bench_scratch/display" ] || { echo "Xvfb did not start"; exit 1; }
    export DISPLAY=":$(head -n1 "$bench_scratch/display")"

    export XDG_RUNTIME_DIR=$bench_scratch/run XDG_CONFIG_HOME=$bench_scratch/config
    export HOME=$bench_scratch/home
    mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$HOME"
    chmod 700 "$XDG_RUNTIME_DIR"
    unset PULSE_SERVER
    pulseaudio -D --exit-idle-time=-1 -n --load="module-null-sink sink_name=bench" \
        --load=module-native-protocol-unix >/dev/null 2>&1 || { echo "pulseaudio did not start"; exit 1; }
    for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
}
