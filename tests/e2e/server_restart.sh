#!/bin/bash
# The sound server restarted while an effect sounds: the next effect is heard again, recorded from
# the new server's null sink. The effects are long tones (see e2e_stage_tones), so the server
# surely goes while one plays.
E2E_BIN=$1
BUILD_DIR=$2
. "$(dirname "$0")/lib.sh"
e2e_need parec python3
e2e_start_x
e2e_start_sound
e2e_fresh_config
rec=$(e2e_tempdir)
e2e_stage_tones "$BUILD_DIR" 3

effect_streams() {
    pactl list sink-inputs 2>/dev/null | grep -c 'media.name = "Effect"'
}

e2e_start_game
e2e_window Rillowen 10 >/dev/null || e2e_fail "the splash did not show: $(cat "$E2E_LOG")"
xdotool key space
main=$(e2e_window "Vendel Games - Rillowen" 10) || e2e_fail "the main window did not show"
e2e_board_origin "$main"
xdotool key F6  # Music off: only effects are heard
xdotool key F2
sleep 1

e2e_lay_piece 100 55 "the first piece"
for _ in $(seq 50); do
    [ "$(effect_streams)" -ge 1 ] && break
    sleep 0.1
done
[ "$(effect_streams)" -ge 1 ] || e2e_fail "the first effect never reached the server"
pulseaudio --kill
for _ in $(seq 50); do
    pactl info >/dev/null 2>&1 || break
    sleep 0.1
done
e2e_run_sound_server
sleep 0.5

# Each effect is a 3 s tone, heard from the moment its piece shows, if at all; the next is laid
# once it is over.
for what in "the first effect after the restart" "a later effect"; do
    e2e_record_start "$rec/after.raw"
    if [ "$what" = "a later effect" ]; then
        e2e_lay_piece 200 155 "$what"
    else
        e2e_lay_piece 150 105 "$what"
    fi
    e2e_record_stop 1.0
    peak=$(e2e_peak "$rec/after.raw")
    [ "$peak" -ge 1000 ] || e2e_fail "$what was not heard (peak $peak)"
    echo "heard $what: peak $peak"
    sleep 2.5
done

kill -0 "$E2E_GAME" 2>/dev/null || e2e_fail "the game ended by itself: $(cat "$E2E_LOG")"
echo "PASS: effects sound again after the sound server restarts"
