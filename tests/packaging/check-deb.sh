#!/usr/bin/env bash
# The Debian package made by CPack: its name, that it holds what the install
# rules install, that it depends on what the program loads at run time as
# well as on the libraries it links, and that lintian finds nothing wrong.
# Usage: check-deb.sh BUILD_DIR VERSION
set -euo pipefail
build="$1"
version="$2"
here="$(cd "$(dirname "$0")" && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export LC_ALL=C.UTF-8

cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
deb="$out/valtrin_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "no $(basename "$deb"); made: $(ls "$out")" >&2; exit 1; }

diff -u "$here/installed-files.txt" \
  <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort)

depends="$(dpkg-deb --field "$deb" Depends)"
for needed in libqt6widgets6 qt6-qpa-plugins qt6-translations-l10n fonts-wine; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || { echo "Depends lacks $needed: $depends" >&2; exit 1; }
done

lintian --fail-on error,warning "$deb" 2>&1 | { grep -v '^running with root privileges' || true; }
echo "$(basename "$deb"): contents, dependencies and lintian as expected"
