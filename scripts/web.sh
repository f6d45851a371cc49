#!/bin/bash
# Builds the browser version (installing what is missing) into build/web/site and serves it on
# this machine. With --build-only it only builds; --port N picks the port (default 8000, 0 for
# any free one).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/packages.sh"
build_only=0
port=8000
while [ $# -gt 0 ]; do
    case $1 in
        --build-only) build_only=1 ;;
        --port) port=$2; shift ;;
        *) echo "usage: $0 [--build-only] [--port N]" >&2; exit 2 ;;
    esac
    shift
done
ensure_packages "${BUILD_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
build="$root/build/web"
# emcc's JavaScript optimiser needs Debian's acorn.
export NODE_PATH=/usr/share/nodejs
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DRILLOWEN_GUI=OFF -DRILLOWEN_TESTS=OFF -DRILLOWEN_BENCH=OFF "${launcher[@]}"
cmake --build "$build" -j2 --target rillowen_offline
site="$build/site"
echo "Built: $site"
[ $build_only = 1 ] && exit 0
echo "Serving the game; press Ctrl+C to stop."
exec python3 "$root/scripts/serve_site.py" "$site" "$port"
