#!/usr/bin/env bash
# What `cmake --install` puts in place for a package: exactly the files the
# package is meant to hold, each accepted by the tools that desktops,
# software centres, file managers and man read them with.
# Usage: check-install.sh BUILD_DIR
set -euo pipefail
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
export LC_ALL=C.UTF-8

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
diff -u "$here/installed-files.txt" <(cd "$root" && find . -type f | sed 's|^\./||' | sort)

# Warnings too: a desktop refuses some entries that validate with warnings.
complaints="$(desktop-file-validate "$root"/usr/share/applications/*.desktop)"
[ -z "$complaints" ] || { echo "$complaints" >&2; exit 1; }
# The metainfo file, and that the desktop entry and icon it names are there.
appstreamcli validate-tree --no-net "$root"
# The folder actions of Dolphin and Nemo, by their own formats' rules.
python3 "$here/check-file-manager-actions.py" "$root"
# The package's copyright gives the licence of LICENSE, word for word: the
# text of its stand-alone License paragraph.
words() { tr -s ' \n' '  '; }
licence="$(sed -n '/^Permission is hereby granted/,$p' "$here/../../LICENSE" | words)"
copyright="$(awk '/^License: Expat$/ { text = ""; next } { text = text $0 "\n" } END { printf "%s", text }' \
               "$root/usr/share/doc/valtrin/copyright" | sed 's/^ //; s/^\.$//' | words)"
[ "$licence" = "$copyright" ] || { echo "the copyright's licence is not LICENSE's: $copyright" >&2; exit 1; }
complaints="$(man --warnings -l -Tutf8 -Z "$root"/usr/share/man/man1/valtrin.1.gz 2>&1 >/dev/null)"
[ -z "$complaints" ] || { echo "$complaints" >&2; exit 1; }
echo "installed: $(wc -l <"$here/installed-files.txt") files, all valid"
