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
. "$here/serve.sh"
serve_site
cd "$here" && node run.mjs "$site_url" "$@"
