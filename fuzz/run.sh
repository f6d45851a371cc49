#!/bin/bash
# Builds the settings file's fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it for the given number of seconds (default 600),
# starting from the seed files in fuzz/corpus. New inputs it finds are kept in
# build/fuzz/corpus; a crashing input is saved in build/fuzz/findings and fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
build="$root/build/fuzz"
if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ is not installed (scripts/packages.sh lists it)" >&2
    exit 2
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRILLOWEN_FUZZ=ON -DRILLOWEN_GUI=OFF -DRILLOWEN_TESTS=OFF -DRILLOWEN_BENCH=OFF \
    "${launcher[@]}" >/dev/null
cmake --build "$build" -j2 --target rillowen_settings_fuzz
mkdir -p "$build/corpus" "$build/findings"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
exec "$build/fuzz/rillowen_settings_fuzz" "$build/corpus" "$root/fuzz/corpus" \
    -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/findings/" -print_final_stats=1
