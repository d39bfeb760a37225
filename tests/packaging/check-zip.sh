#!/usr/bin/env bash
# The Windows download: the zip holds the program, the command line program
# beside it, the read-me and the licence and nothing else; both programs run
# on a bare Windows: they need no DLL beyond the system's own (no runtime of
# the compiler); the program carries its icon and its copyright, and the
# command line program is a console program. Usage: check-zip.sh ZIP OBJDUMP
set -euo pipefail
zip="$1"
objdump="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

(cd "$out" && cmake -E tar xf "$zip")
diff -u <(printf '%s\n' CTIMNE.txt LICENSE.txt valtrin-cli.exe valtrin.exe) \
        <(cd "$out" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)

system='^(advapi32|comctl32|comdlg32|gdi32|kernel32|msvcrt|ole32|oleaut32|shell32|shlwapi|user32|uxtheme|version|ucrtbase|api-ms-win-.*)\.dll$'
for program in valtrin.exe valtrin-cli.exe; do
  foreign="$("$objdump" -p "$out/$program" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | grep -Ev "$system" || true)"
  [ -z "$foreign" ] || { echo "$program needs DLLs that Windows lacks: $foreign" >&2; exit 1; }
done
subsystem="$("$objdump" -p "$out/valtrin-cli.exe" | sed -n 's/^Subsystem\s\+//p')"
[[ "$subsystem" == *"(Windows CUI)" ]] || { echo "valtrin-cli.exe is not a console program: $subsystem" >&2; exit 1; }

wrestool --list --type=14 --name=IDI_ICON1 "$out/valtrin.exe" | grep -q . || { echo "valtrin.exe has no icon" >&2; exit 1; }
copyright="$(wrestool --extract --raw --type=16 "$out/valtrin.exe" | iconv -f UTF-16LE -t UTF-8 -c | tr '\0' '\n' |
             grep -a -A1 'LegalCopyright$' | tail -n 1)"
[ "$copyright" = "© 2026 Pelvan software, licence MIT" ] || { echo "valtrin.exe's copyright: $copyright" >&2; exit 1; }
echo "$(basename "$zip"): the programs, the read-me and licence, no foreign DLL, an icon, a copyright, a console"
