#!/usr/bin/env bash
# Configures and builds the tree in build/ (or the folder given as $1, with
# any further arguments passed to CMake).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$top/build}"
shift || true
cmake -S "$top" -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir"
