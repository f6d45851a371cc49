#!/bin/bash
# No clicks: the music switched off while it plays, and an effect cut by the next one, end their
# sound over a few milliseconds instead of with a step. The program runs from a copy whose effects
# and title-song rendition are a low, smooth tone (80 Hz at 0.4 of full scale): its neighbouring
# samples differ by well under 0.02 of full scale, while a hard stop or cut jumps by up to 0.4.
# The sink's monitor is recorded at the sink's own rate, so nothing is resampled.
E2E_BIN=$1
BUILD_DIR=$2
. "$(dirname "$0")/lib.sh"
e2e_need parec python3
[ -f "$BUILD_DIR/data/Rillowen.mid.pcm" ] || { echo "SKIP: the build made no renditions"; exit 77; }
e2e_start_x
e2e_start_sound
e2e_fresh_config
rec=$(e2e_tempdir)
rate=$(pactl list short sinks | awk '$2 == "test" { for (i = 1; i <= NF; i++) if ($i ~ /Hz$/) { sub("Hz", "", $i); print $i } }')
[ -n "$rate" ] || e2e_fail "no rate for the null sink"

# The largest step between neighbouring samples of the recording $1, as a fraction of full scale,
# and where; its peak; and the peak of its last 0.3 s. The first 20 ms are left out: on a busy
# machine the recording's first samples need not join up.
steps() {
    python3 - "$1" "$rate" <<'EOF'
import array, sys
data = open(sys.argv[1], "rb").read()
rate = int(sys.argv[2])
a = array.array("h")
a.frombytes(data[: len(data) // 4 * 4])
worst, at = 0, 0
for c in range(2):
    x = a[c::2]
    for i in range(int(0.02 * rate) + 1, len(x)):
        d = abs(x[i] - x[i - 1])
        if d > worst:
            worst, at = d, i
tail = a[-int(0.3 * rate) * 2:]
print(f"{worst / 32768:.4f} {at / rate:.3f} {max(map(abs, a)) / 32768:.3f} {max(map(abs, tail)) / 32768:.4f}")
EOF
}
expect_smooth() {
    local step at peak tail
    read -r step at peak tail <<<"$(steps "$1")"
    echo "$2: largest step $step of full scale (at $at s), peak $peak, last 0.3 s $tail"
    python3 -c 'import sys; sys.exit(0 if float(sys.argv[1]) >= 0.3 else 1)' "$peak" ||
        e2e_fail "$2: the tone was not heard (peak $peak)"
    python3 -c 'import sys; sys.exit(0 if float(sys.argv[1]) <= 0.02 else 1)' "$step" ||
        e2e_fail "$2: a step of $step of full scale at $at s"
    python3 -c 'import sys; sys.exit(0 if float(sys.argv[1]) <= 0.005 else 1)' "$tail" ||
        e2e_fail "$2: still sounding at the end (peak $tail)"
}

e2e_stage_tones "$BUILD_DIR" 1.5
e2e_start_game
e2e_window Rillowen 10 >/dev/null || e2e_fail "the splash did not show: $(cat "$E2E_LOG")"
xdotool key space
main=$(e2e_window "Vendel Games - Rillowen" 10) || e2e_fail "the main window did not show"
e2e_board_origin "$main"
ox=$E2E_OX oy=$E2E_OY

# The opening music, switched off while it plays.
sleep 1
e2e_record_start "$rec/music.raw" "$rate" 2
sleep 0.7
xdotool key F6
e2e_record_stop 1.0
expect_smooth "$rec/music.raw" "the music switched off"

# A new game; pieces laid one after another, each effect cutting the one before.
xdotool key F2
sleep 1
e2e_record_start "$rec/effects.raw" "$rate" 2
for cell in "100 55" "150 105" "200 155"; do
    read -r x y <<<"$cell"
    xdotool mousemove $((ox + x)) $((oy + y)) click 1
    sleep 0.4
done
e2e_record_stop 1.8
expect_smooth "$rec/effects.raw" "effects cut by the next"

kill -0 "$E2E_GAME" 2>/dev/null || e2e_fail "the game ended by itself: $(cat "$E2E_LOG")"
echo "PASS: the music's stop and the effects' cuts are ramped"
