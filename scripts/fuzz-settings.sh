#!/usr/bin/env bash
# Builds the fuzz target of the settings file parser with clang (preset
# "fuzz", build-fuzz/) and runs it for $1 seconds (300 by default). New inputs
# that reach new code are kept in build-fuzz/corpus-regfile, and an input that
# fails is written to build-fuzz/crash-* and ends the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
dir=build-fuzz
bash scripts/build.sh fuzz
mkdir -p "$dir/corpus-regfile"
"$dir/valtrin-fuzz-regfile" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -max_len=65536 \
  -dict=fuzz/regfile.dict -artifact_prefix="$dir/" \
  "$dir/corpus-regfile" fuzz/corpus/regfile
