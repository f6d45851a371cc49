#!/bin/bash
# Builds the game (installing what is missing) and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/packages.sh"
ensure_packages "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DRILLOWEN_GUI=ON -DRILLOWEN_TESTS=OFF -DRILLOWEN_BENCH=OFF
cmake --build "$build" -j2
exec "$build/desktop/rillowen"
