#!/usr/bin/env bash
# Configures and builds one of the trees named in CMakePresets.json: "default"
# (build/, the program, its tests and benchmarks) unless another preset is
# given ("asan", "windows", "fuzz"). Further arguments go to the configuring
# cmake, e.g. -DVALTRIN_BUILD_BENCH=OFF.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
shift || true
cmake --preset "$preset" "$@"
cmake --build --preset "$preset"
