# Installs the Debian packages a step needs, only those that are missing. Source it, then call
# ensure_packages NAME...
ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" = 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q || return 1
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" || return 1
}

# What building the program needs.
BUILD_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev
    libfluidsynth-dev timgm6mb-soundfont fonts-dejavu-core libxcb1-dev
    libxcb-randr0-dev)
# The music streams its renditions to the sound server through libpulse.
BUILD_PACKAGES+=(libpulse-dev)
# What running the game needs on top of its build: on Wayland desktops it runs as a native
# client through Qt's own Wayland backend (the Debian package recommends it).
RUN_PACKAGES=(qt6-wayland)
# What the tests need on top: unit-test and benchmark libraries, a private X server and sound
# server with tools to drive and photograph them, a window manager, the formatter, and clang with
# its sanitizer and libFuzzer runtimes for the fuzz target.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool imagemagick pulseaudio
    pulseaudio-utils x11-utils openbox clang-format libxcb-res0-dev
    clang libclang-rt-14-dev)
# The installed tree's menu entry and metainfo are checked with their own validators; the
# desktop end-to-end test reads screenshots with python3.
TEST_PACKAGES+=(desktop-file-utils appstream python3)
# A headless Wayland compositor for the game as a Wayland client.
TEST_PACKAGES+=(weston)

# The game folders built as WebAssembly, the browser version and the unit tests run under node
# (scripts/wasm-tests.sh, scripts/web.sh): the compiler with its node runtime and the optimiser's
# parser, GoogleTest's sources, which that build compiles itself, the game's font and the tool
# that cuts it down for the page, and Python to serve the page. The generators it runs are built
# natively with BUILD_PACKAGES.
WEB_PACKAGES=(emscripten nodejs node-acorn libgtest-dev libgmock-dev fonts-dejavu-core fonttools python3)
# The page's songs: the renditions (made with BUILD_PACKAGES' FluidSynth and SoundFont) encoded as
# MP3.
WEB_PACKAGES+=(lame)
# The browser tests: a headless Chromium driven from node (npm comes with node where node is
# not Debian's own; tests/web/run.sh installs Debian's npm only when there is none).
WEB_TEST_PACKAGES=(chromium)

# Building the Debian package and checking it (scripts/package.sh).
PACKAGING_PACKAGES=(dpkg-dev debhelper lintian)
