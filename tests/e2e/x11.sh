#!/bin/bash
# The program's X11 paths and its painting on a real (virtual) X server: the paint tests run
# twice, the second time with every widget in a native window of its own.
X11_TESTS=$1
PAINT_TESTS=$2
. "$(dirname "$0")/lib.sh"
e2e_start_x
QT_QPA_PLATFORM=xcb "$X11_TESTS" || e2e_fail "X11 tests failed"
# The game's own way of painting: images inside the requests.
export QT_QPA_PLATFORM=xcb QT_XCB_NO_MITSHM=1
"$PAINT_TESTS" || e2e_fail "painting on an X server failed"
QT_USE_NATIVE_WINDOWS=1 "$PAINT_TESTS" || e2e_fail "painting with native child windows failed"
echo "PASS: the early splash, plain images, and the board's pixels on the X server"
