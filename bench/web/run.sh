#!/bin/bash
# Builds the site, serves it on a free port and measures it in headless Chromium:
# bash bench/web/run.sh [RUNS] (default 3). See bench.mjs for what is measured.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bash "$root/scripts/web.sh" --build-only
# playwright-core as the browser tests' lock file pins it; no browser is downloaded.
if [ ! -d "$root/tests/web/node_modules/playwright-core" ]; then
    (cd "$root/tests/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi
log=$(mktemp)
python3 "$root/scripts/serve_site.py" "$root/build/web/site" 0 >"$log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 50); do
    url=$(head -n1 "$log")
    [ -n "$url" ] && break
    sleep 0.1
done
[ -n "$url" ] || { echo "the site server did not start"; exit 1; }
node "$here/bench.mjs" "$url" "${1:-3}"
