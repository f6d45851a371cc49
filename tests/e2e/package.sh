#!/bin/bash
# The Debian package as a player gets it: the files where Debian puts a game, the run-time
# packages it depends on, and the game started the way its menu entry starts it.
#   package.sh DEB            unpacks into a scratch root (dpkg -x) and runs the game from there
#   package.sh --system DEB   installs it for real with apt-get (as root), runs it from
#                             /usr/games, removes it again and checks that only the player's
#                             own settings are left
if [ "${1:-}" = --system ]; then
    system=1
    shift
else
    system=0
fi
DEB=$(realpath "${1:?usage: package.sh [--system] rillowen_VERSION_ARCH.deb}")
. "$(dirname "$0")/lib.sh"
e2e_need dpkg-deb dpkg-architecture
[ -f "$DEB" ] || e2e_fail "no package $DEB"
triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

# The package's files (no directories), as absolute paths.
files=$(dpkg-deb --fsys-tarfile "$DEB" | tar -t | grep -v '/$' | sed 's|^\./|/|' | sort)
for want in /usr/games/rillowen \
    "/usr/lib/$triplet/rillowen/rillowen-audio.so" "/usr/lib/$triplet/rillowen/rillowen-synth.so" \
    /usr/share/rillowen/click.wav /usr/share/rillowen/Rillowen.mid \
    /usr/share/rillowen/Rillowen.mid.pcm /usr/share/rillowen/help/index.html \
    /usr/share/applications/rillowen.desktop /usr/share/man/man6/rillowen.6.gz \
    /usr/share/icons/hicolor/48x48/apps/rillowen.png \
    /usr/share/metainfo/com.vendelgames.rillowen.metainfo.xml /usr/share/doc/rillowen/copyright; do
    grep -qx "$want" <<<"$files" || e2e_fail "the package lacks $want"
done
stray=$(grep -Ev "^/usr/(games/rillowen|lib/$triplet/rillowen/|share/(rillowen|applications|man|icons|metainfo|doc|lintian/overrides)/)" <<<"$files")
[ -z "$stray" ] || e2e_fail "files outside the game's places: $stray"
depends=$(dpkg-deb -f "$DEB" Depends)
for want in timgm6mb-soundfont fonts-dejavu-core libqt6widgets6 libfluidsynth3 libpulse0; do
    grep -qE "(^|[ ,|])$want( |,|$)" <<<"$depends" || e2e_fail "Depends lacks $want: $depends"
done

# The program the menu entry starts, looked up as the desktop does on the player's PATH.
menu_program() {
    local root=$1 exec
    exec=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/rillowen.desktop" | head -n1)
    PATH="$root/usr/local/games:$root/usr/games:$root/usr/bin:$root/bin" command -v "${exec%% *}"
}

installed=0
remove_package() {
    [ $installed = 1 ] && apt-get remove -y -q -o DPkg::Lock::Timeout=300 rillowen >/dev/null 2>&1
    installed=0
}
if [ $system = 1 ]; then
    [ "$(id -u)" = 0 ] || { echo "SKIP: --system installs with apt-get and needs root"; exit 77; }
    if dpkg-query -W -f='${Status}' rillowen 2>/dev/null | grep -q 'install ok installed'; then
        echo "SKIP: rillowen is already installed here; the test leaves it alone"
        exit 77
    fi
    trap 'remove_package; e2e_cleanup' EXIT
    marker=$(e2e_tempdir)/marker
    touch "$marker"
    installed=1
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=300 "$DEB" \
        >"$(e2e_tempdir)/apt.log" 2>&1 || e2e_fail "apt-get install failed"
    root=""
else
    e2e_need dpkg
    root=$(e2e_tempdir)
    dpkg -x "$DEB" "$root" || e2e_fail "dpkg -x failed"
fi
E2E_BIN=$(menu_program "$root") || e2e_fail "the menu entry's program is not on the PATH"
[ "$E2E_BIN" = "$root/usr/games/rillowen" ] || e2e_fail "the menu entry starts $E2E_BIN"

e2e_start_x
e2e_start_sound
e2e_fresh_config
e2e_start_game
e2e_window Rillowen 10 >/dev/null || e2e_fail "the installed game did not show its splash: $(cat "$E2E_LOG")"
xdotool key space
main=$(e2e_window "Vendel Games - Rillowen" 10) ||
    e2e_fail "the installed game's main window did not show: $(cat "$E2E_LOG")"
read -r _ _ width _ <<<"$(e2e_geometry "$main")"
[ "$width" = 587 ] || e2e_fail "the main window is $width wide, expected 587"
module="$root/usr/lib/$triplet/rillowen/rillowen-audio.so"
for _ in $(seq 30); do grep -q "$module" "/proc/$E2E_GAME/maps" && break; sleep 0.1; done
grep -q "$module" "/proc/$E2E_GAME/maps" || e2e_fail "the game did not load $module"
ini="$XDG_CONFIG_HOME/vendelgames.ini"
for _ in $(seq 30); do [ -f "$ini" ] && break; sleep 0.1; done
path=$(awk '/^\[/{s=$0} s=="[VENDEL GAMES - Rillowen]" && /^Path=/{sub(/^Path=/,""); sub(/\r$/,""); print; exit}' "$ini")
[ "$path" = "$root/usr/games" ] || e2e_fail "the game names '$path' as its program folder, not $root/usr/games"
e2e_opens_from "$E2E_GAME" "$root/usr/share/rillowen/" || e2e_fail "the game reads no file of its data folder"

# Ended as the desktop ends it; it saves the player's settings on the way out.
e2e_end_game 10 "the unpacked package's game"
grep -q '^Sound On=' "$ini" || e2e_fail "the game saved no settings on its way out: $(cat "$ini")"

if [ $system = 1 ]; then
    remove_package
    dpkg-query -W -f='${Status}' rillowen 2>/dev/null | grep -q '^install ok' &&
        e2e_fail "apt-get remove left the package installed"
    left=$(while read -r f; do [ -e "$f" ] && echo "$f"; done <<<"$files")
    [ -z "$left" ] || e2e_fail "apt-get remove left files: $left"
    # Nor anything else of the game's made while it was installed, by dpkg or by the game.
    left=$(find /usr /etc /opt /var -xdev -name '*rillowen*' -cnewer "$marker" 2>/dev/null)
    [ -z "$left" ] || e2e_fail "apt-get remove left: $left"
    grep -q '^Sound On=' "$ini" || e2e_fail "the player's settings went with the package"
    echo "PASS: installed with apt-get, started from the menu entry's $E2E_BIN, removed leaving only the player's settings"
else
    echo "PASS: unpacked package starts from the menu entry's program (program folder $path), reads its data folder $root/usr/share/rillowen and loads its sound module"
fi
