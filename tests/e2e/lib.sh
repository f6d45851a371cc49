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
    e2e_run_sound_server
}

# (Re)starts the sound server of e2e_start_sound in the same runtime folder, so clients find it at
# the same place.
e2e_run_sound_server() {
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

# Ends the game with SIGTERM and waits up to $1 seconds for it; see e2e_expect_end.
e2e_end_game() {
    kill -TERM "$E2E_GAME"
    e2e_expect_end "$@"
}

# Waits up to $1 seconds for the game to end. Fails, naming $2, when it does not end in time (it is
# killed then, so the clean-up cannot wait on it for ever), when a thread sanitizer reported races,
# or when it ends with a status other than 0.
e2e_expect_end() {
    local limit=$1 what=$2 _ status
    for _ in $(seq $((limit * 10))); do
        kill -0 "$E2E_GAME" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$E2E_GAME" 2>/dev/null; then
        kill -KILL "$E2E_GAME"
        e2e_fail "$what: the game did not end within $limit s"
    fi
    wait "$E2E_GAME"
    status=$?
    if grep -q 'ThreadSanitizer' "$E2E_LOG"; then
        cat "$E2E_LOG" >&2
        e2e_fail "$what: ThreadSanitizer reported races"
    fi
    [ "$status" = 0 ] || e2e_fail "$what: the game ended with status $status: $(cat "$E2E_LOG")"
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

# The board's top-left corner on the screen, for the main window $1: E2E_OX, E2E_OY.
e2e_board_origin() {
    local x y h
    read -r x y _ h <<<"$(e2e_geometry "$1")"
    E2E_OX=$x E2E_OY=$((y + h - 414))
}

# The board's top-left corner in screenshot $1 at scale 1, found by the white rim line above the
# cells (509 pixels from board x 71 on board y 24): prints "X Y", or fails when there is none.
# For windows the X server cannot name (those of a Wayland compositor's output).
e2e_find_board() {
    convert "$1" -depth 8 -format '%w %h\n' -write info:- rgb:- | python3 -c '
import sys
w, h = map(int, sys.stdin.buffer.readline().split())
d = sys.stdin.buffer.read()
run = b"\xff\xff\xff" * 509
for y in range(h):
    row = d[y * w * 3:(y + 1) * w * 3]
    at = row.find(run)
    while at >= 0 and at % 3:
        at = row.find(run, at + 1)
    if at < 0:
        continue
    x = at // 3
    # Exactly 509: the run must end in a pixel that is not white.
    if x + 509 < w and row[(x + 509) * 3:(x + 510) * 3] == b"\xff\xff\xff":
        continue
    print(x - 71, y - 24)
    sys.exit(0)
sys.exit(1)'
}

# Clicks board point ($1, $2) (see e2e_board_origin) and waits at most 5 s for a piece to show
# there; fails naming $3 otherwise.
e2e_lay_piece() {
    local shot _
    shot=$(e2e_tempdir)/board.png
    xdotool mousemove $((E2E_OX + $1)) $((E2E_OY + $2)) click 1
    for _ in $(seq 50); do
        e2e_screenshot "$shot"
        [ "$(e2e_pixel "$shot" $((E2E_OX + $1)) $((E2E_OY + $2)))" != "0,128,0" ] && return 0
        sleep 0.1
    done
    e2e_fail "$3: the laid piece did not show within 5 s"
}

e2e_map_state() {
    xwininfo -id "$1" 2>/dev/null | sed -n 's/^ *Map State: //p'
}


# True once process $1 holds open a file whose path starts with $2 (within 5 s): the title song
# streams from its file for as long as it plays.
e2e_opens_from() {
    local fd
    for _ in $(seq 50); do
        for fd in /proc/"$1"/fd/*; do
            case $(readlink "$fd" 2>/dev/null) in "$2"*) return 0 ;; esac
        done
        sleep 0.1
    done
    return 1
}
# Geometry of a window on the screen: "X Y WIDTH HEIGHT" of its inside.
e2e_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /^ *Width:/{w=$NF} /^ *Height:/{h=$NF} END{print x, y, w, h}'
}

# Always the whole screen. A capture of one window (import -window ID) holds nothing where
# another window lies over it: the X server keeps no hidden pixels, so a box over the game
# window comes out as a black hole in the game window's picture, painted or not.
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

# Records the null sink's monitor into $1 (raw 16-bit little-endian samples) while the test goes
# on, at $2 frames a second (22050 unless given) and $3 channels (1 unless given);
# e2e_record_stop N ends it N seconds later.
e2e_record_start() {
    # A file left by an earlier recording would pass for this one running.
    rm -f "$1"
    parec -d test.monitor --raw --format=s16le --rate="${2:-22050}" --channels="${3:-1}" \
        --latency-msec=20 "$1" &
    E2E_RECORDER=$!
    E2E_PIDS+=("$E2E_RECORDER")
    # The monitor streams silence too: the first bytes mean the recording is running.
    local _
    for _ in $(seq 100); do
        [ -s "$1" ] && break
        sleep 0.05
    done
    [ -s "$1" ] || e2e_fail "parec records nothing"
    sleep 0.1
}
e2e_record_stop() {
    sleep "$1"
    kill -INT "$E2E_RECORDER" 2>/dev/null
    wait "$E2E_RECORDER" 2>/dev/null
}
# The peak of a recording made by e2e_record_start, in 16-bit sample units.
e2e_peak() {
    python3 -c '
import sys, array
a = array.array("h"); data = open(sys.argv[1], "rb").read()
a.frombytes(data[: len(data) // 2 * 2])
print(max((abs(x) for x in a), default=0))' "$1"
}

# A copy of the program ($E2E_BIN), its modules and the build's media ($1/data) in an installed
# layout, whose effects and title-song rendition are a low, smooth tone: 80 Hz at 0.4 of full
# scale, so that neighbouring samples never differ by more than about 0.01 of full scale. Each
# effect lasts $2 seconds and opens with 0.1 s of silence: a stream that starts while the sink has
# mixed ahead is mixed in from the sample being played, but the monitor has already handed out
# those few tens of milliseconds, so a recording joins a new stream a little way in.
# E2E_BIN is the copy afterwards.
e2e_stage_tones() {
    local stage
    stage=$(e2e_tempdir)
    mkdir -p "$stage/bin" "$stage/share"
    cp "$E2E_BIN" "$(dirname "$E2E_BIN")"/rillowen-*.so "$stage/bin/" || e2e_fail "no program to copy"
    cp -r "$1/data" "$stage/share/rillowen" || e2e_fail "no media to copy"
    python3 - "$stage/share/rillowen" "$2" <<'EOF' || e2e_fail "the tones were not written"
import array, math, os, struct, sys
folder, seconds = sys.argv[1], float(sys.argv[2])

def tone(frames, rate, channels, ends):
    """With `ends`, rising from and falling to silence over 20 ms."""
    out = array.array("h")
    edge = int(0.02 * rate)
    for i in range(frames):
        gain = 1.0
        if ends and i < edge:
            gain = 0.5 - 0.5 * math.cos(math.pi * i / edge)
        elif ends and frames - i < edge:
            gain = 0.5 - 0.5 * math.cos(math.pi * (frames - i) / edge)
        v = int(round(0.4 * gain * math.sin(2 * math.pi * 80 * i / rate) * 32767))
        out.extend([v] * channels)
    return out.tobytes()

pcm = bytes(2 * 2205) + tone(int(seconds * 22050) - 2205, 22050, 1, True)
wave = (b"RIFF" + struct.pack("<I", 36 + len(pcm)) + b"WAVE" +
        b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, 22050, 44100, 2, 16) +
        b"data" + struct.pack("<I", len(pcm)) + pcm)
for name in os.listdir(folder):
    if name.endswith(".wav"):
        open(os.path.join(folder, name), "wb").write(wave)

# The rendition keeps its header, which names the song's very bytes.
path = os.path.join(folder, "Rillowen.mid.pcm")
head = open(path, "rb").read(32)
rate, channels = struct.unpack_from("<IH", head, 16)
frames = struct.unpack_from("<Q", head, 24)[0]
open(path, "wb").write(head + tone(frames, rate, channels, False))
EOF
    E2E_BIN="$stage/bin/rillowen"
}
