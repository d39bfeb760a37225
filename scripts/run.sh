#!/usr/bin/env bash
# Installs the Debian packages that are missing, builds build/ and starts the
# program from it.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh" default
exec "$top/build/valtrin"
