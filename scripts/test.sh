#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build,
# then the core again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
bash "$top/scripts/deps.sh"

echo "== build and test (build/)"
bash "$top/scripts/build.sh" "$top/build"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$top/build" --output-on-failure -j "$jobs"

echo "== core under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
bash "$top/scripts/build.sh" "$top/build-asan" -DVALTRIN_SANITIZE=ON -DVALTRIN_BUILD_UI=OFF -DVALTRIN_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
ctest --test-dir "$top/build-asan" --output-on-failure -j "$jobs"

# ---------------------------------------------------------------------------
echo "== core for Windows (mingw-w64), tested under Wine (build-win/)"
bash "$top/scripts/test-windows.sh" "$top/build-win"
