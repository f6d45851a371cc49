# Sourced by the browser tests and the browser benchmark, with $root set to the repository: builds
# the site, installs playwright-core as tests/web/package-lock.json pins it (no browser is
# downloaded), and serves build/web/site on a free port. `serve_site` leaves the address in
# $site_url; the server ends with the shell that sourced this.
serve_site() {
    local web="$root/tests/web"
    bash "$root/scripts/web.sh" --build-only
    if [ ! -d "$web/node_modules/playwright-core" ]; then
        (cd "$web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
    fi
    site_log=$(mktemp)
    python3 "$root/scripts/serve_site.py" "$root/build/web/site" 0 >"$site_log" 2>&1 &
    site_server=$!
    trap 'kill $site_server 2>/dev/null; rm -f "$site_log"' EXIT
    site_url=
    for _ in $(seq 50); do
        site_url=$(head -n1 "$site_log")
        [ -n "$site_url" ] && return 0
        sleep 0.1
    done
    echo "the site server did not start"
    return 1
}
