#!/bin/bash
# A damaged settings file (binary junk, another program's section, CRLF line ends): the game
# starts as on a first run, and every line it does not own is still there byte for byte.
E2E_BIN=$1
. "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_start_sound
e2e_fresh_config
ini="$XDG_CONFIG_HOME/vendelgames.ini"
work=$(e2e_tempdir)

# The foreign lines, each with its CRLF; the junk holds bytes of no text encoding.
printf '\x89\xfe\x01\x02junk\xff\xc3\x28 no equals sign\r\n' >"$work/junk"
printf '[VENDEL GAMES - Other Program]\r\nColour=Deep Blue\r\n; keep this comment\r\nPath=C:\\Other\\Place\r\n\r\n' >"$work/foreign"
printf '\x00\x00\x7f\x80\x9b\xef\xbb\xbf=\x1b[0m\x00\r\n' >"$work/noise"
cat "$work/junk" "$work/noise" "$work/foreign" >"$ini"

e2e_start_game
e2e_window Rillowen 10 >/dev/null || e2e_fail "the splash did not show: $(cat "$E2E_LOG")"
xdotool key space
main=$(e2e_window "Vendel Games - Rillowen" 10) || e2e_fail "the main window did not show: $(cat "$E2E_LOG")"
kill -0 "$E2E_GAME" 2>/dev/null || e2e_fail "the game ended: $(cat "$E2E_LOG")"

# Defaults: the board shows its grass as on any first run.
read -r mx my mw mh <<<"$(e2e_geometry "$main")"
sleep 0.3
e2e_screenshot "$work/main.png"
e2e_expect_pixel "$work/main.png" $((mx + 75 + 25)) $((my + mh - 414 + 30 + 25)) "0,128,0" "grass of the first cell"

# The foreign text must still open the file byte for byte, the game's own section after it.
after="$work/after"
cp "$ini" "$after"
size=$(stat -c %s "$work/junk" "$work/noise" "$work/foreign" | awk '{s += $1} END {print s}')
cat "$work/junk" "$work/noise" "$work/foreign" >"$work/before"
head -c "$size" "$after" | cmp -s - "$work/before" || {
    od -c "$after" | head -20 >&2
    e2e_fail "the lines the game does not own were changed"
}
tail -c +"$((size + 1))" "$after" >"$work/added"
grep -qa '^\[VENDEL GAMES - Rillowen\]' "$work/added" || e2e_fail "the game's section was not added after the foreign lines"
grep -qa '^Path=' "$work/added" || e2e_fail "no Path key was written"
# New lines follow the file's own CRLF line ends.
! grep -qav $'\r$' "$work/added" || e2e_fail "the game wrote lines without CR although the file uses CRLF"
echo "PASS: damaged settings kept, game started with defaults"
