# Shared helpers of the end-to-end tests: a private X server, a private sound server, a fresh
# settings folder, and a clean-up that stops exactly what the test started.
# Source it; then call e2e_start_x (and e2e_start_sound where the game needs a sound device).

set -u
E2E_PIDS=()
E2E_DIRS=()

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null; done
    if [ -n "${E2E_PULSE:-}" ]; then
        pulseaudio --kill 2>/dev/null
    fi
    local dir
    for dir in "${E2E_DIRS[@]}"; do rm -rf "$dir"; done
}
trap e2e_cleanup EXIT

e2e_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Exit code 77 tells CTest the test was skipped (scripts/test.sh installs all of these).
e2e_need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
    done
}

e2e_tempdir() {
    local dir
    dir=$(mktemp -d)
    E2E_DIRS+=("$dir")
    echo "$dir"
}

# Starts Xvfb on a display number it picks itself (-displayfd), so tests can run side by side.
# -noreset: without it the server resets when its last client leaves and the next start fails.
e2e_start_x() {
    e2e_need Xvfb xdotool xwininfo import convert
    local dir
    dir=$(e2e_tempdir)
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768x24}" -nolisten tcp -noreset 3>"$dir/display" >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    local _
    for _ in $(seq 100); do
        [ -s "$dir/display" ] && break
        sleep 0.05
    done
    [ -s "$dir/display" ] || e2e_fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$dir/display")"
    for _ in $(seq 100); do
        xwininfo -root >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    e2e_fail "Xvfb on $DISPLAY does not answer"
}

# A window manager on the test's X server (openbox, without a session manager), for what only a
# desktop does: the keyboard focus of new windows, minimising, the close box.
e2e_start_wm() {
    e2e_need openbox xprop
    openbox --sm-disable >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    local _
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    e2e_fail "openbox did not start"
}

# A PulseAudio server with one null sink, in a runtime folder of its own.
e2e_start_sound() {
    e2e_need pulseaudio pactl
    XDG_RUNTIME_DIR=$(e2e_tempdir)
    chmod 700 "$XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR
    unset PULSE_SERVER
    pulseaudio -D --exit-idle-time=-1 -n --load="module-null-sink sink_name=test" \
        --load=module-native-protocol-unix >/dev/null 2>&1 || e2e_fail "pulseaudio did not start"
    E2E_PULSE=1
    local _
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    e2e_fail "pulseaudio does not answer"
}

e2e_fresh_config() {
    XDG_CONFIG_HOME=$(e2e_tempdir)
    export XDG_CONFIG_HOME
}

# Starts the game in the background; its output goes to $E2E_LOG.
e2e_start_game() {
    E2E_LOG=$(e2e_tempdir)/game.log
    "$E2E_BIN" >"$E2E_LOG" 2>&1 &
    E2E_GAME=$!
    E2E_PIDS+=("$E2E_GAME")
}

# The id of the visible window whose title is exactly $1, waiting up to $2 seconds.
e2e_window() {
    local title=$1 limit=${2:-10} _ id
    for _ in $(seq $((limit * 10))); do
        id=$(xdotool search --onlyvisible --name "^${title//./\\.}\$" 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

e2e_map_state() {
    xwininfo -id "$1" 2>/dev/null | sed -n 's/^ *Map State: //p'
}

# Geometry of a window on the screen: "X Y WIDTH HEIGHT" of its inside.
e2e_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /^ *Width:/{w=$NF} /^ *Height:/{h=$NF} END{print x, y, w, h}'
}

e2e_screenshot() {
    import -window root "$1" 2>/dev/null || e2e_fail "screenshot failed"
}

# The colour of one pixel of an image as "r,g,b" in 0..255.
e2e_pixel() {
    convert "$1" -crop "1x1+$2+$3" +repage -depth 8 -format '%[fx:int(255*r+.5)],%[fx:int(255*g+.5)],%[fx:int(255*b+.5)]' info:
}

e2e_expect_pixel() {
    local image=$1 x=$2 y=$3 want=$4 what=$5 got
    got=$(e2e_pixel "$image" "$x" "$y")
    [ "$got" = "$want" ] || e2e_fail "$what: pixel ($x, $y) is $got, expected $want"
}
