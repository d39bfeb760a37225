#!/usr/bin/env bash
# Builds the fuzz target of the settings file parser with clang (in
# build-fuzz/, or the folder given as $2) and runs it for $1 seconds (300 by
# default). New inputs that reach new code are kept in build-fuzz/corpus-regfile,
# and an input that fails is written to build-fuzz/crash-* and ends the run.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-300}"
dir="${2:-$top/build-fuzz}"
cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVALTRIN_BUILD_FUZZ=ON -DVALTRIN_BUILD_UI=OFF -DVALTRIN_BUILD_TESTS=OFF -DVALTRIN_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --target valtrin-fuzz-regfile
mkdir -p "$dir/corpus-regfile"
"$dir/valtrin-fuzz-regfile" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -max_len=65536 \
  -dict="$top/fuzz/regfile.dict" -artifact_prefix="$dir/" \
  "$dir/corpus-regfile" "$top/fuzz/corpus/regfile"
