#!/bin/bash
# Every way out saves the same settings: the close box, the Quit command answered Yes, and the
# desktop ending the program with SIGTERM (sent twice, the second while the first is handled).
# The other programs' sections of the settings file stay byte for byte.
E2E_BIN=$1
. "$(dirname "$0")/lib.sh"
e2e_start_x
# The close box is the window manager's: openbox closes the focused window on Alt+F4.
e2e_start_wm
e2e_start_sound
work=$(e2e_tempdir)

# Another program's section, a comment, CRLF line ends, and our switches stored as False.
printf '[VENDEL GAMES - Web Browser]\r\nPath=\r\n; shared by the maker'"'"'s programs\r\n\r\n' >"$work/foreign"
printf '[Other Maker - Tool]\r\nColour=Deep Blue\r\nWindow = 10,20,300,400\r\n\r\n' >>"$work/foreign"
printf '[VENDEL GAMES - Rillowen]\r\nSound On=False\r\nMusic On=False\r\n' >"$work/own"

# Starts the game on a fresh copy of the settings and a running level 1.
start_level() {
    e2e_fresh_config
    cat "$work/foreign" "$work/own" >"$XDG_CONFIG_HOME/vendelgames.ini"
    e2e_start_game
    e2e_window Rillowen 10 >/dev/null || e2e_fail "the splash did not show: $(cat "$E2E_LOG")"
    xdotool key space
    local main
    main=$(e2e_window "Vendel Games - Rillowen" 10) || e2e_fail "the main window did not show"
    # The saved switches were False; switch both on again so the shutdown has something to save.
    xdotool windowactivate --sync "$main" 2>/dev/null
    sleep 0.3
    xdotool key F5 F6 F2
    sleep 1.5
    kill -0 "$E2E_GAME" 2>/dev/null || e2e_fail "the game ended early: $(cat "$E2E_LOG")"
}

check_saved() {
    local how=$1 file=$2 size
    size=$(stat -c %s "$work/foreign")
    head -c "$size" "$file" | cmp -s - "$work/foreign" ||
        e2e_fail "$how: the other programs' lines were changed"
    grep -qa $'^Sound On=True\r$' "$file" || e2e_fail "$how: Sound On is not True: $(cat -A "$file")"
    grep -qa $'^Music On=True\r$' "$file" || e2e_fail "$how: Music On is not True"
    [ "$(grep -ac '^\[' "$file")" = 3 ] || e2e_fail "$how: sections were added or lost"
}

# 1. The close box.
start_level
xdotool key alt+F4
e2e_expect_end 10 "close box"
cp "$XDG_CONFIG_HOME/vendelgames.ini" "$work/closed.ini"
check_saved "close box" "$work/closed.ini"

# 2. Quit, answered Yes (the question has No as its default).
start_level
xdotool key alt+g
sleep 0.3
xdotool key q
sleep 0.5
kill -0 "$E2E_GAME" 2>/dev/null || e2e_fail "Quit ended the game without asking"
xdotool key y
e2e_expect_end 10 "Quit"
cmp -s "$XDG_CONFIG_HOME/vendelgames.ini" "$work/closed.ini" ||
    e2e_fail "Quit saved other settings than the close box: $(diff <(cat -A "$work/closed.ini") <(cat -A "$XDG_CONFIG_HOME/vendelgames.ini"))"

# 3. SIGTERM twice in a row during the level.
start_level
kill -TERM "$E2E_GAME"
kill -TERM "$E2E_GAME" 2>/dev/null
e2e_expect_end 10 "SIGTERM"
cmp -s "$XDG_CONFIG_HOME/vendelgames.ini" "$work/closed.ini" ||
    e2e_fail "SIGTERM saved other settings than the close box: $(diff <(cat -A "$work/closed.ini") <(cat -A "$XDG_CONFIG_HOME/vendelgames.ini"))"
ls -A "$XDG_CONFIG_HOME" | grep -q '^\.vendelgames\.ini\.' && e2e_fail "a temporary file was left beside the settings"

echo "PASS: close box, Quit and SIGTERM save the same settings; foreign sections kept"
