#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, and only
# those that are missing: a machine that has them all is left alone.
set -euo pipefail
cd "$(dirname "$0")"

mapfile -t wanted < <(grep -v -e '^#' -e '^\s*$' packages.txt)
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
