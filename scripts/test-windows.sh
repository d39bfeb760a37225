#!/usr/bin/env bash
# The Windows leg of the tests, run by scripts/test.sh and runnable alone:
# the program (build-win/valtrin.exe, its window made of the system's own
# controls) and the core (engine, settings, platform layer) with their tests,
# GoogleTest with them, cross-built for 64-bit Windows with Debian's
# mingw-w64 from the preset "windows" into build-win/, and the downloads made
# of them (the zip and the installer, build-win/valtrin-*.{zip,msi}); then
# every test runs under Wine, on real temporary directories and the Wine
# registry, in a Wine prefix of its own in build-win/wineprefix (the
# installer's in build-win/wineprefix-msi). No display needed.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-win
jobs="$(nproc)"
[ -n "${VALTRIN_DEPS_CHECKED:-}" ] || bash scripts/deps.sh

bash scripts/build.sh windows

source scripts/wine-prefix.sh
wine_prefix "$PWD/$dir/wineprefix"
# Without a display, Wine creates windows only with its null graphics
# driver; the window's tests create theirs hidden and need nothing more.
if ! grep -q '^"Graphics"="null"' "$WINEPREFIX/user.reg"; then
  "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  "$wineserver" -w
fi

# One Wine server and its services for all the tests, started before the
# first: started afresh for every test, they would cost seconds a test
# instead of a tenth, and listing a program's tests may take five at most.
# A server left over in this prefix is replaced by a persistent one.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
"$wineserver" -p
trap '"$wineserver" -k || true' EXIT
"$wine" cmd /c exit >/dev/null 2>&1
ctest --preset windows -j "$jobs"
