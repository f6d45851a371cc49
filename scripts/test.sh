#!/bin/bash
# The whole check, as CI runs it: strict build and every test, the game's tests again as
# WebAssembly under node, the Debian package, the unit tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the program and its tests under ThreadSanitizer, the formatting,
# then the browser version in a headless Chromium.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/packages.sh"
ensure_packages "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
    "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}" || { echo "FAILED: installing packages"; exit 1; }
jobs=2
failed=()

step() {
    local name=$1
    shift
    echo "==== $name"
    "$@" || failed+=("$name")
}

strict="$root/build/ci"
step "configure (warnings are errors)" cmake -S "$root" -B "$strict" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRILLOWEN_WERROR=ON -DRILLOWEN_GUI=ON \
    -DRILLOWEN_TESTS=ON -DRILLOWEN_BENCH=ON
step "build" cmake --build "$strict" -j"$jobs"
step "tests" ctest --test-dir "$strict" --output-on-failure -j"$jobs" --timeout 300

# The game folders built as WebAssembly: their unit tests under node, and the soak under node
# playing the same game as the native one just built.
step "tests (WebAssembly, under node)" bash "$root/scripts/wasm-tests.sh"

# The installed tree as a distribution would ship it: menu entry and metainfo must validate.
validate_install() {
    local stage
    stage=$(mktemp -d) || return 1
    DESTDIR="$stage" cmake --install "$strict" --prefix /usr >/dev/null &&
        desktop-file-validate "$stage/usr/share/applications/rillowen.desktop" &&
        appstreamcli validate --no-net "$stage"/usr/share/metainfo/*.metainfo.xml
    local status=$?
    rm -rf "$stage"
    return $status
}
step "installed tree" validate_install

# The Debian package: built from a copy of the tree (running the unit tests once more with the
# package's compiler flags), checked by lintian, then unpacked into a scratch root and started
# from there as its menu entry starts it.
step "Debian package" bash "$root/scripts/package.sh"
step "Debian package unpacked and started" bash "$root/tests/e2e/package.sh" "$root"/build/deb/rillowen_*.deb

# The game's rules once more under the sanitizers; the desktop program is left out to save time.
sanitized="$root/build/sanitize"
step "configure (sanitizers)" cmake -S "$root" -B "$sanitized" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug -DRILLOWEN_SANITIZE=ON -DRILLOWEN_WERROR=ON -DRILLOWEN_GUI=OFF \
    -DRILLOWEN_TESTS=ON -DRILLOWEN_BENCH=OFF
step "build (sanitizers)" cmake --build "$sanitized" -j"$jobs"
step "tests (sanitizers)" env ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$sanitized" --output-on-failure -j"$jobs" --timeout 600

# The program and its tests under ThreadSanitizer, then the real program started and closed a
# few times under a private X server and sound server. The system libraries are not
# instrumented; scripts/tsan.supp sets aside only reports that lie wholly inside them, so any
# report that touches the program's own code fails the step.
threads="$root/build/tsan"
step "configure (threads)" cmake -S "$root" -B "$threads" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRILLOWEN_TSAN=ON -DRILLOWEN_WERROR=ON -DRILLOWEN_GUI=ON \
    -DRILLOWEN_TESTS=ON -DRILLOWEN_BENCH=OFF
step "build (threads)" cmake --build "$threads" -j"$jobs"
tsan_options="suppressions=$root/scripts/tsan.supp halt_on_error=1 second_deadlock_stack=1"
step "tests (threads)" env TSAN_OPTIONS="$tsan_options" \
    ctest --test-dir "$threads" --output-on-failure -j"$jobs" --timeout 600 -LE e2e
step "starts and closes (threads)" env TSAN_OPTIONS="$tsan_options" \
    bash "$root/tests/e2e/start_close.sh" "$threads/desktop/rillowen" 3

# The settings file's fuzz target for a minute, when clang is there to build it. Its long log
# goes to a file; the summary (or, on a finding, the end of the log) is shown.
fuzz_settings() {
    local log="$root/build/fuzz-settings.log" rc=0
    mkdir -p "$root/build"
    bash "$root/fuzz/run.sh" 60 >"$log" 2>&1 || rc=$?
    if [ $rc -eq 0 ]; then
        grep -E '^#[0-9]+[[:space:]]+DONE|^stat::' "$log"
    else
        tail -n 60 "$log"
    fi
    return $rc
}
if command -v clang++ >/dev/null; then
    step "fuzz (settings file, 60 s)" fuzz_settings
else
    echo "==== fuzz skipped: clang++ is not installed"
fi

check_format() {
    local files=()
    mapfile -d '' files < <(cd "$root" && find . \( -path './build*' -o -path './.git' \) -prune -o \
        -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
    (cd "$root" && clang-format --dry-run --Werror "${files[@]}")
}
step "formatting" check_format

# The browser version: built to WebAssembly, served on a free port and played in headless
# Chromium.
step "browser version" bash "$root/tests/web/run.sh"

if [ ${#failed[@]} -gt 0 ]; then
    printf 'FAILED: %s\n' "${failed[@]}"
    exit 1
fi
echo "All checks passed."
