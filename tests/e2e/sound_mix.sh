#!/bin/bash
# Effects over the music as the sound server mixes them at full volume, recorded from the null
# sink's monitor in the sink's own format: no sample may reach full scale. The game plays its
# level music, a laid piece, a blast and the super speed piece with its flower; after the spill
# the level-end music plays its loudest part (the chorus) under the interlude, and every effect
# file of the build is played over it through the same server, as the game would play it.
E2E_BIN=$1
BUILD_DIR=$2
. "$(dirname "$0")/lib.sh"
e2e_need parec paplay python3
[ -f "$BUILD_DIR/data/Rillowen.mid.pcm" ] || { echo "SKIP: the build made no renditions"; exit 77; }
e2e_start_x
e2e_start_sound
e2e_fresh_config
rec=$(e2e_tempdir)

# The sink at full volume, and its own sample format, so the recording is the mix itself.
pactl set-sink-volume test 100%
read -r format channels rate <<<"$(pactl list short sinks |
    awk '$2 == "test" { sub(/ch$/, "", $5); sub(/Hz$/, "", $6); print $4, $5, $6 }')"
[ "$format" = s16le ] && [ "$channels" = 2 ] || e2e_fail "unexpected sink format: $format ${channels}ch"

music_streams() {
    pactl list sink-inputs 2>/dev/null | grep -c 'media.name = "Music"'
}
wait_music() {
    local want=$1 tries=$2 _
    for _ in $(seq "$tries"); do
        [ "$(music_streams)" -ge "$want" ] && return 0
        sleep 0.1
    done
    return 1
}

e2e_start_game
e2e_window Rillowen 10 >/dev/null || e2e_fail "the splash did not show"
xdotool key space
main=$(e2e_window "Vendel Games - Rillowen" 10) || e2e_fail "the main window did not show"
e2e_board_origin "$main"
ox=$E2E_OX oy=$E2E_OY
at() { echo $((ox + $1)) $((oy + $2)); }
sleep 2
xdotool key F2  # a new game: the opening music stops and level 1 waits 19 seconds
sleep 1
[ "$(music_streams)" -eq 0 ] || e2e_fail "the opening music plays on into the start delay"

e2e_record_start "$rec/mix.raw" "$rate" 2

# The start delay ends: the level's music. Over it a piece is laid in the corner cell (never the
# source's), blasted again, and the super speed button sends the water on with its own piece.
wait_music 1 250 || e2e_fail "no level music after the start delay"
xdotool mousemove $(at 100 55) click 1
sleep 0.3
xdotool mousemove $(at 100 55) click 1
sleep 0.5
xdotool mousemove $(at 34 377) click 1

# The spill, the desert, then the interlude with the level-end music from its chorus.
e2e_window "Rillowen - Level" 20 >/dev/null || e2e_fail "no interlude after the spill"
wait_music 1 50 || e2e_fail "no level-end music under the interlude"
sleep 0.5
for _ in 1 2; do
    for effect in click water bonus bird flower explode clap; do
        paplay "$BUILD_DIR/data/$effect.wav" || e2e_fail "paplay could not play $effect.wav"
    done
done
e2e_record_stop 0.3

read -r seconds peak clipped <<<"$(python3 -c '
import sys, array
a = array.array("h")
data = open(sys.argv[1], "rb").read()
a.frombytes(data[: len(data) // 4 * 4])
rate = int(sys.argv[2])
peak = max((abs(x) for x in a), default=0)
print(round(len(a) / 2 / rate, 1), round(peak / 32768, 3), sum(1 for x in a if x >= 32767 or x <= -32767))
' "$rec/mix.raw" "$rate")"
echo "recorded $seconds s of the mix at $rate Hz: peak $peak of full scale, $clipped clipped samples"
python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) >= 0.3 else 1)" "$peak" ||
    e2e_fail "the mix is too quiet to tell anything (peak $peak)"
[ "$clipped" -eq 0 ] || e2e_fail "$clipped samples of the mix reached full scale"
kill -0 "$E2E_GAME" 2>/dev/null || e2e_fail "the game ended by itself: $(cat "$E2E_LOG")"
echo "PASS: music with every effect over it, at full volume, never clipped"
