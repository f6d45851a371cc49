#!/bin/bash
# The browser version's tests: builds the site, serves it on a free port, runs every case in
# headless Chromium (the system's, driven by playwright-core from the lock file) and fails on
# any failure.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$root/scripts/packages.sh"
ensure_packages "${BUILD_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
command -v npm >/dev/null || ensure_packages npm
bash "$root/scripts/web.sh" --build-only
# Only what the lock file names; no browser is downloaded.
if [ ! -d "$here/node_modules/playwright-core" ]; then
    (cd "$here" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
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
cd "$here" && node run.mjs "$url" "$@"
