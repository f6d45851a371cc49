#!/bin/bash
# Without a display the program says so in one line and ends with a failure status, both when
# no display is named and when the named one cannot be reached.
E2E_BIN=$1
. "$(dirname "$0")/lib.sh"
e2e_fresh_config
out=$(e2e_tempdir)

check() {
    local what=$1
    shift
    local status=0
    timeout 20 "$@" >"$out/stdout" 2>"$out/stderr" || status=$?
    [ "$status" != 124 ] || e2e_fail "$what: still running after 20 s"
    [ "$status" != 0 ] || e2e_fail "$what: ended with status 0"
    [ "$(wc -l <"$out/stderr")" = 1 ] || e2e_fail "$what: expected one line, got: $(cat "$out/stderr")"
    grep -q '^rillowen: cannot open a display: ' "$out/stderr" || e2e_fail "$what: message was: $(cat "$out/stderr")"
    [ ! -s "$out/stdout" ] || e2e_fail "$what: wrote to standard output: $(cat "$out/stdout")"
    echo "ok: $what -> status $status: $(cat "$out/stderr")"
}

check "no display named" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$E2E_BIN"
check "no display named, X11 asked for" env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$E2E_BIN"
# A display number nobody serves: Qt itself finds out, and the message must still be one line.
free=900
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done
check "display :$free unreachable" env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$free" "$E2E_BIN"
grep -q ":$free" "$out/stderr" || e2e_fail "the message does not name the display: $(cat "$out/stderr")"
# Wayland asked for, and no compositor answers (or Qt's Wayland support is missing): the line
# says which, and how to run the game instead, never Qt's "Reinstalling ... may fix".
check "Wayland compositor unreachable" env -u DISPLAY QT_QPA_PLATFORM=wayland \
    WAYLAND_DISPLAY=rillowen-nobody-$$ XDG_RUNTIME_DIR="$out" "$E2E_BIN"
grep -q 'QT_QPA_PLATFORM=xcb' "$out/stderr" || e2e_fail "the message gives no fix: $(cat "$out/stderr")"
grep -q 'Reinstalling' "$out/stderr" && e2e_fail "Qt's misleading line was shown: $(cat "$out/stderr")"
[ ! -e "$XDG_CONFIG_HOME/vendelgames.ini" ] || e2e_fail "a settings file was written without a display"

# The usage and the version need no display: printed on standard output, status 0.
answers() {
    local option=$1 first=$2 status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$E2E_BIN" "$option" \
        >"$out/stdout" 2>"$out/stderr" || status=$?
    [ "$status" = 0 ] || e2e_fail "$option: ended with status $status: $(cat "$out/stderr")"
    [ ! -s "$out/stderr" ] || e2e_fail "$option: wrote to standard error: $(cat "$out/stderr")"
    [ "$(head -n1 "$out/stdout")" = "$first" ] || e2e_fail "$option: printed $(cat "$out/stdout")"
    echo "ok: $option -> $(head -n1 "$out/stdout")"
}
answers --help "Usage: rillowen [--help] [--version]"
answers --version "rillowen 1.0"
[ ! -e "$XDG_CONFIG_HOME/vendelgames.ini" ] || e2e_fail "a settings file was written by --help"
echo "PASS: no display"
