#!/usr/bin/env bash
# The test command. Installs the Debian packages that are missing, checks the
# format of the C++ sources, then builds and tests three trees, each from its
# preset in CMakePresets.json:
#   build/       the program, its tests and benchmarks;
#   build-asan/  the core (no window) under AddressSanitizer and
#                UndefinedBehaviorSanitizer;
#   build-win/   the core for Windows, cross-built with mingw-w64 and tested
#                under Wine (scripts/test-windows.sh).
# Stops at the first step that fails.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
bash scripts/deps.sh
# test-windows.sh need not look again.
export VALTRIN_DEPS_CHECKED=1

echo "== format of the C++ sources"
bash scripts/check-format.sh

echo "== build and test (build/)"
bash scripts/build.sh default
ctest --preset default -j "$jobs"

echo "== core under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
bash scripts/build.sh asan
ctest --preset asan -j "$jobs"

echo "== core for Windows (mingw-w64), tested under Wine (build-win/)"
bash scripts/test-windows.sh
