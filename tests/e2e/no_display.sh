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
[ ! -e "$XDG_CONFIG_HOME/vendelgames.ini" ] || e2e_fail "a settings file was written without a display"
echo "PASS: no display"
