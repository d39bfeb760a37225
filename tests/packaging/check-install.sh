#!/usr/bin/env bash
# What `cmake --install` puts in place for the packages: exactly the files the
# two packages are meant to hold, each accepted by the tools that desktops,
# software centres, file managers and man read them with; valtrin-cli's
# manual page tells every option its --help lists.
# Usage: check-install.sh BUILD_DIR
set -euo pipefail
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/help-options.sh"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
export LC_ALL=C.UTF-8

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
lists=("$here"/installed-files-*.txt)
diff -u <(sort "${lists[@]}") <(cd "$root" && find . -type f | sed 's|^\./||' | sort)

# Warnings too: a desktop refuses some entries that validate with warnings.
complaints="$(desktop-file-validate "$root"/usr/share/applications/*.desktop)"
[ -z "$complaints" ] || { echo "$complaints" >&2; exit 1; }
# The metainfo file, and that the desktop entry and icon it names are there.
appstreamcli validate-tree --no-net "$root"
# The folder actions of Dolphin and Nemo, by their own formats' rules.
python3 "$here/check-file-manager-actions.py" "$root"
# Each package's copyright gives the licence of LICENSE, word for word: the
# text of its stand-alone License paragraph.
words() { tr -s ' \n' '  '; }
licence="$(sed -n '/^Permission is hereby granted/,$p' "$here/../../LICENSE" | words)"
for package in valtrin valtrin-cli; do
  copyright="$(awk '/^License: Expat$/ { text = ""; next } { text = text $0 "\n" } END { printf "%s", text }' \
                 "$root/usr/share/doc/$package/copyright" | sed 's/^ //; s/^\.$//' | words)"
  [ "$licence" = "$copyright" ] || { echo "$package's copyright's licence is not LICENSE's: $copyright" >&2; exit 1; }
done
for page in "$root"/usr/share/man/man1/*.1.gz; do
  complaints="$(MANWIDTH=80 man --warnings -l -Tutf8 -Z "$page" 2>&1 >/dev/null)"
  [ -z "$complaints" ] || { echo "${page##*/}: $complaints" >&2; exit 1; }
done
# The manual page as man shows it, in ASCII, each option whole: none of
# those --help lists is missing.
manual="$(LC_ALL=C MANWIDTH=200 man -l "$root/usr/share/man/man1/valtrin-cli.1.gz" 2>/dev/null)"
missing="$(help_options "$root/usr/bin/valtrin-cli" | while read -r option; do
             grep -qE -- "(^|[^[:alnum:]-])$option([^[:alnum:]-]|\$)" <<<"$manual" || echo "$option"
           done)"
[ -z "$missing" ] || { echo "valtrin-cli.1 lacks options of --help:" $missing >&2; exit 1; }
echo "installed: $(cat "${lists[@]}" | wc -l) files, all valid"
