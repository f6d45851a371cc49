#!/bin/bash
# Builds the site, serves it on a free port and measures it in headless Chromium:
# bash bench/web/run.sh [RUNS] (default 3). See bench.mjs for what is measured.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$root/tests/web/serve.sh"
serve_site
node "$here/bench.mjs" "$site_url" "${1:-3}"
