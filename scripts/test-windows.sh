#!/usr/bin/env bash
# The Windows leg of the tests: the core (engine, settings, platform layer)
# built for 64-bit Windows with Debian's mingw-w64, against GoogleTest built
# from Debian's googletest sources for the same target, and its tests run
# under Wine on real temporary directories and the Wine registry.
# Build tree: build-win/ (or the folder given as $1). No display needed.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$top/build-win}"
jobs="$(nproc)"
bash "$top/scripts/deps.sh"

toolchain="$top/cmake/mingw-w64.cmake"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

# The Wine prefix lives in the build tree (the toolchain file points the
# tests at it) so that nothing of the user's own ~/.wine is read or changed.
export WINEPREFIX="$dir/wineprefix"
export WINEDEBUG=-all
# No .NET or HTML engine is wanted: without these, wineboot would offer to
# download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# Wine spells Windows names in the locale's character set on the Linux side;
# without a UTF-8 locale (CI machines often have none set) "č.txt" cannot
# be created at all.
export LC_ALL=C.UTF-8

gtest_src=/usr/src/googletest
gtest_prefix="$dir/googletest"
if [ ! -f "$gtest_prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
  echo "== GoogleTest for Windows, from $gtest_src"
  cmake -S "$gtest_src" -B "$dir/googletest-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$gtest_prefix" >/dev/null
  cmake --build "$dir/googletest-build" -j "$jobs"
  cmake --install "$dir/googletest-build" >/dev/null
fi

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== Wine prefix ($WINEPREFIX)"
  mkdir -p "$dir"
  # Without 32-bit Wine, wineboot complains about syswow64; the 64-bit
  # prefix it makes is complete all the same.
  "$wine" wineboot --init >/dev/null 2>&1 || true
  "$wineserver" -w
  [ -f "$WINEPREFIX/system.reg" ] || { echo "wineboot made no prefix in $WINEPREFIX" >&2; exit 1; }
fi
echo "== core for Windows, tested under Wine ($dir)"
# Tests are listed when ctest runs, not after each link, so that the build
# itself needs no Wine.
cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DVALTRIN_BUILD_UI=OFF -DVALTRIN_BUILD_BENCH=OFF \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST \
  -DGTest_DIR="$gtest_prefix/lib/cmake/GTest" >/dev/null
cmake --build "$dir" -j "$jobs"

# One Wine server and its services for all the tests, started before the
# first: started afresh for every test, they would cost seconds a test
# instead of a tenth, and listing a program's tests may take five at most.
# A server left over in this prefix is replaced by a persistent one.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
"$wineserver" -p
trap '"$wineserver" -k || true' EXIT
"$wine" cmd /c exit >/dev/null 2>&1
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
