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
# One Wine server and its services for the whole leg: started afresh for
# every test, they would cost seconds a test instead of a tenth.
"$wineserver" -p
trap '"$wineserver" -k || true' EXIT

echo "== core for Windows, tested under Wine ($dir)"
cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DVALTRIN_BUILD_UI=OFF -DVALTRIN_BUILD_BENCH=OFF \
  -DGTest_DIR="$gtest_prefix/lib/cmake/GTest" >/dev/null
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
