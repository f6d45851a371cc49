#!/bin/bash
# Builds the Debian package (dpkg-buildpackage -us -uc -b) from a copy of this tree in
# build/deb, and checks it with lintian: no errors, no warnings. The packages end up in build/deb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/packages.sh"

# debian/control names, as Build-Depends, every package the project's own build installs, but
# g++ (every package build has it, through build-essential) and ninja (debhelper drives the build
# and its tests through make).
check_build_depends() {
    local listed missing=() pkg
    listed=$(sed -n '/^Build-Depends:/,/^[^ ]/{s/^Build-Depends://;/^[^ ]/d;p}' "$root/debian/control" |
        tr ',' '\n' | sed 's/[[(<].*//; s/[[:space:]]//g' | grep -v '^$')
    for pkg in "${BUILD_PACKAGES[@]}"; do
        case $pkg in g++ | ninja-build) continue ;; esac
        grep -qx "$pkg" <<<"$listed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] || { echo "debian/control lacks Build-Depends: ${missing[*]}"; return 1; }
}
check_build_depends

ensure_packages "${PACKAGING_PACKAGES[@]}" "${BUILD_PACKAGES[@]}" libgtest-dev

version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
out="$root/build/deb"
src="$out/rillowen-$version"
rm -rf "$out"
mkdir -p "$src"
# The tree as committed plus what is not yet, without build folders or anything ignored.
if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$root" && git ls-files -z --cached --others --exclude-standard |
        tar --null --ignore-failed-read -T - -cf -) | tar -C "$src" -xf -
else
    tar -C "$root" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$src" -xf -
fi

# The source package too, only for lintian's checks of debian/ itself.
(cd "$out" && dpkg-source --build "rillowen-$version" >/dev/null) || { echo "FAILED: dpkg-source"; exit 1; }
# dpkg-buildpackage builds on one core unless told otherwise.
case " ${DEB_BUILD_OPTIONS:-} " in
    *" parallel="*) ;;
    *) export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$(nproc)" ;;
esac
echo "Building the package in $src (log: $out/build.log)"
if ! (cd "$src" && dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1; then
    tail -n 80 "$out/build.log"
    echo "FAILED: dpkg-buildpackage"
    exit 1
fi
grep -E '^dpkg-deb: building package' "$out/build.log"

changes=$(ls "$out"/rillowen_"$version"_*.changes)
echo "lintian $(basename "$changes") rillowen_$version.dsc"
lintian --fail-on error,warning --display-level '>=pedantic' "$changes" "$out/rillowen_$version.dsc"
