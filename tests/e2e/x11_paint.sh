#!/bin/bash
# The board's pixels sent straight to the X server, checked on a real (virtual) X server.
TESTS=$1
. "$(dirname "$0")/lib.sh"
e2e_start_x
QT_QPA_PLATFORM=xcb QT_XCB_NO_MITSHM=1 "$TESTS" || e2e_fail "X11 painting tests failed"
echo "PASS: the board's pixels reach the X server and the window's own copy"
