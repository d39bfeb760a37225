#!/usr/bin/env bash
# The Windows download: the zip holds the program and its read-me and
# nothing else, and the program runs on a bare Windows: it needs no DLL
# beyond the system's own (no runtime of the compiler), and carries its
# icon. Usage: check-zip.sh ZIP OBJDUMP
set -euo pipefail
zip="$1"
objdump="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

(cd "$out" && cmake -E tar xf "$zip")
diff -u <(printf '%s\n' CTIMNE.txt valtrin.exe) <(cd "$out" && find . -type f | sed 's|^\./||' | sort)

system='^(advapi32|comctl32|comdlg32|gdi32|kernel32|msvcrt|ole32|oleaut32|shell32|shlwapi|user32|uxtheme|version|ucrtbase|api-ms-win-.*)\.dll$'
foreign="$("$objdump" -p "$out/valtrin.exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | grep -Ev "$system" || true)"
[ -z "$foreign" ] || { echo "valtrin.exe needs DLLs that Windows lacks: $foreign" >&2; exit 1; }

wrestool --list --type=14 --name=IDI_ICON1 "$out/valtrin.exe" | grep -q . || { echo "valtrin.exe has no icon" >&2; exit 1; }
echo "$(basename "$zip"): the program and its read-me, no foreign DLL, an icon"
