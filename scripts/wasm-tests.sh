#!/bin/bash
# The game folders as WebAssembly: builds build/wasm with emcmake (installing what is missing),
# runs the unit tests under node, then the soak under node, whose digest must equal the native
# soak's for the same seed. The native soak is taken from build/ci when it is built there, else
# built in build/soak-native. Ends with how long each part took.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/packages.sh"
ensure_packages "${WEB_PACKAGES[@]}" || { echo "FAILED: installing packages"; exit 1; }
levels=2000
seed=7
build="$root/build/wasm"
# Emscripten's optimiser is a node script that needs Debian's acorn.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
launcher=()
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

timings=()
started=$SECONDS
lap() {
    timings+=("$1: $((SECONDS - started)) s")
    started=$SECONDS
}
fail() {
    echo "FAILED: $*"
    printf '%s\n' "${timings[@]}"
    exit 1
}

emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRILLOWEN_GUI=OFF \
    -DRILLOWEN_BENCH=OFF -DRILLOWEN_TESTS=ON "${launcher[@]}" >/dev/null ||
    fail "configuring $build"
cmake --build "$build" -j2 --target rillowen_tests rillowen_soak || fail "building $build"
lap "WebAssembly build"

# From the tests' own folder, so that nothing a test leaves lands in the tree.
(cd "$build/tests" && node --no-experimental-fetch rillowen_tests.js) ||
    fail "the unit tests under node"
lap "unit tests under node"

native="$root/build/ci/tests/rillowen_soak"
if [ ! -x "$native" ]; then
    native_build="$root/build/soak-native"
    cmake -S "$root" -B "$native_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DRILLOWEN_GUI=OFF -DRILLOWEN_BENCH=OFF -DRILLOWEN_TESTS=ON "${launcher[@]}" >/dev/null &&
        cmake --build "$native_build" -j2 --target rillowen_soak || fail "building the native soak"
    native="$native_build/tests/rillowen_soak"
    lap "native soak build"
fi

# The soak's summary line, and the digest at its end.
summary_of() { grep -E '^soak' | tail -n 1; }
digest_of() { grep -oE 'every invariant held; digest [0-9a-f]+$' <<<"$1" | grep -oE '[0-9a-f]+$'; }
wasm_summary=$(cd "$build/tests" &&
    node --no-experimental-fetch rillowen_soak.js --levels "$levels" --seed "$seed" | summary_of)
lap "soak under node"
native_summary=$("$native" --levels "$levels" --seed "$seed" | summary_of)
lap "soak natively"
echo "under node: $wasm_summary"
echo "natively:   $native_summary"
native_digest=$(digest_of "$native_summary")
wasm_digest=$(digest_of "$wasm_summary")
[ -n "$native_digest" ] || fail "the native soak gave no digest"
[ "$wasm_digest" = "$native_digest" ] || fail "the soak under node played another game"
printf '%s\n' "${timings[@]}"
echo "WebAssembly tests passed: soak --levels $levels --seed $seed digest $wasm_digest both ways."
