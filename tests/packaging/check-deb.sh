#!/usr/bin/env bash
# The Debian packages made by CPack, valtrin (the window) and valtrin-cli (the
# command line program): their names, that each holds what the install rules
# install for it, that the window's depends on what it loads at run time as
# well as on the libraries it links, that the command line program's needs
# no Qt and no X, and runs from the files of its package alone; and that
# lintian finds nothing wrong with either.
# Usage: check-deb.sh BUILD_DIR VERSION
set -euo pipefail
build="$1"
version="$2"
here="$(cd "$(dirname "$0")" && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export LC_ALL=C.UTF-8
fail() { echo "$*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
arch="$(dpkg --print-architecture)"
for package in valtrin valtrin-cli; do
  deb="$out/${package}_${version}_$arch.deb"
  [ -f "$deb" ] || fail "no $(basename "$deb"); made: $(ls "$out")"
  [ "$(dpkg-deb --field "$deb" Package)" = "$package" ] || fail "$(basename "$deb") is not the package $package"
  diff -u "$here/installed-files-$package.txt" \
    <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort)
  lintian --fail-on error,warning "$deb" 2>&1 | { grep -v '^running with root privileges' || true; }
done

# the window: what it links and what Qt loads
depends="$(dpkg-deb --field "$out/valtrin_${version}_$arch.deb" Depends)"
for needed in libqt6widgets6 qt6-qpa-plugins qt6-translations-l10n fonts-wine; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "valtrin's Depends lacks $needed: $depends"
done

# the command line program: no Qt, no X, neither in what the package depends
# on, nor in what the program loads.
cli_deb="$out/valtrin-cli_${version}_$arch.deb"
depends="$(dpkg-deb --field "$cli_deb" Depends)"
[ -n "$depends" ] || fail "valtrin-cli depends on nothing: shlibdeps did not run"
! grep -qiE 'qt|libx|wayland|libgl|fonts-' <<<"$depends" || fail "valtrin-cli depends on a window system: $depends"
root="$out/root"
dpkg-deb --extract "$cli_deb" "$root"
loaded="$(ldd "$root/usr/bin/valtrin-cli")"
! grep -qiE 'libQt|libX|libxcb|libwayland|libGL' <<<"$loaded" || fail "valtrin-cli loads a window system: $loaded"
# Run with no display and no environment at all.
said="$(env -i "$root/usr/bin/valtrin-cli" --version)" || fail "valtrin-cli --version failed: $said"
[[ "$said" == *"$version"* ]] || fail "valtrin-cli --version does not say $version: $said"
echo "valtrin and valtrin-cli $version: contents, dependencies and lintian as expected"
