#!/usr/bin/env bash
# The Windows installer under Wine, in a Wine prefix of its own made afresh:
# a silent install for the current user; the files (the command line program
# beside the program, and running), the Start menu shortcut,
# the product's entry among the installed programs and the folder entry in
# Explorer's menu, started as Explorer starts it; an upgrade by a newer build
# of the same installer; a silent uninstall that leaves nothing of the program
# behind but the user's settings and journal.
# Usage: check-msi.sh MSI STAGE_DIR FOLDER_ENTRY_EXE PREFIX
#   STAGE_DIR holds what the installer was made from (valtrin.wxs and its
#   files), from which the newer build is made.
set -euo pipefail
msi="$(realpath "$1")"
stage="$(realpath "$2")"
entry="$(realpath "$3")"
prefix="$4"
top="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"

source "$top/scripts/wine-prefix.sh"
rm -rf "$prefix"
wine_prefix "$prefix" >/dev/null
# No menu entries of the Linux desktop for what the installer puts in the
# Start menu.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$work"' EXIT

fail() { echo "$*" >&2; exit 1; }
win() { "$wine" "$@"; }
# A Linux path as Windows sees it through Wine's drive Z:.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# The values of a registry key, one "NAME TYPE DATA" a line, as reg prints.
values() { win reg query "$1" 2>/dev/null | tr -d '\r' | sed -n 's/^    //p'; }
value() { values "$1" | sed -n "s/^$2 \+REG_[A-Z_]\+ \+//p"; }

profile="$(find "$prefix/drive_c/users" -mindepth 1 -maxdepth 1 ! -name Public | head -n 1)"
installed="$profile/AppData/Local/Programs/Valtrin"
shortcut="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Valtrin.lnk"
settings='HKCU\Software\Pelvan\Valtrin'
journal="$profile/AppData/Local/Pelvan/Valtrin/last-run.journal"
version="$(msiinfo export "$msi" Property | sed -n 's/^ProductVersion\t//p' | tr -d '\r')"

# Everything of the program's name in the prefix's files and registry, but
# the user's settings and the program's state directory with the journal.
traces() {
  "$wineserver" -w
  local state="${journal%/*}"
  (cd "$prefix/drive_c" && find . -ipath '*valtrin*' | sed 's|^\./||' |
     awk -v state="${state#"$prefix/drive_c/"}" 'index($0, state) != 1')
  awk '/^\[/ { section = $0; sub(/\] [0-9]+$/, "]", section)
               mine = section ~ /^\[Software\\\\Pelvan\\\\Valtrin\]$/; next }
       !mine && tolower($0) ~ /valtrin/ { print FILENAME ": " section " " $0 }' "$prefix"/*.reg
}

# The product among the installed programs, with what "Apps & features"
# shows: the key of the one entry named Valtrin.
uninstall_entry() {
  local root
  for root in HKCU HKLM; do
    win reg query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s /v DisplayName 2>/dev/null |
      tr -d '\r' | awk '/^HKEY_/ { key = $0 } /^ +DisplayName +REG_SZ +Valtrin$/ { print key }'
  done
}

# Without a display, Wine makes windows with its null graphics driver.
win reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
# For the current user alone, asking no administrator's rights: no ALLUSERS,
# and the package's word count says that it needs no elevation (bit 8).
! msiinfo export "$msi" Property | grep -q '^ALLUSERS' || fail "the installer sets ALLUSERS"
words="$(msiinfo suminfo "$msi" | sed -n 's/^Source: \([0-9]\+\).*/\1/p')"
(((words & 8) != 0)) || fail "the installer asks for elevation (word count $words)"

# A user who has run the program before: settings of their own.
win reg add "$settings" /v Masks /d '*.JPG' /f >/dev/null
before="$(traces)"
[ -z "$before" ] || fail "the prefix has traces of the program before the install: $before"

echo "== install $(basename "$msi")"
win msiexec /i "$(windows_path "$msi")" /qn || fail "msiexec /i failed: $?"
for program in valtrin.exe valtrin-cli.exe; do
  cmp "$installed/$program" "$stage/$program" || fail "$program not installed in $installed"
done
said="$(win "$installed/valtrin-cli.exe" --version | tr -d '\r')" || fail "valtrin-cli.exe --version failed: $said"
[[ "$said" == *"$version"* ]] || fail "valtrin-cli.exe --version does not say $version: $said"
cmp <(tr -d '\r' <"$installed/LICENSE.txt") "$top/LICENSE" || fail "no licence beside the program"
[ -f "$shortcut" ] || fail "no Start menu shortcut"
grep -a -q -F 'AppData\Local\Programs\Valtrin\valtrin.exe' "$shortcut" ||
  fail "the Start menu shortcut does not start the installed program"

key="$(uninstall_entry)"
[ "$(wc -l <<<"$key")" -eq 1 ] && [ -n "$key" ] || fail "not one entry among the installed programs: $key"
[ "$(value "$key" DisplayVersion)" = "$version" ] || fail "DisplayVersion: $(values "$key")"
[ "$(value "$key" Publisher)" = "Pelvan software" ] || fail "Publisher: $(values "$key")"
value "$key" UninstallString | grep -q -i '^msiexec' || fail "UninstallString: $(values "$key")"
# The icon the list shows: Windows keeps the installer's product icon.
icon="$(win reg query 'HKCU\Software\Microsoft\Installer\Products' /s /v ProductIcon 2>/dev/null |
        tr -d '\r' | sed -n 's/^ *ProductIcon \+REG_SZ \+//p')"
[ -n "$icon" ] && [ -f "$(win winepath -u "$icon" 2>/dev/null)" ] || fail "no product icon: $icon"

# The folder entry, for a folder and for a folder's background, each
# started as Explorer starts it.
mkdir -p "$prefix/drive_c/Fotky z výletu" "$prefix/drive_c/Dovolená"
win "$(windows_path "$entry")" 'Directory' 'C:\Fotky z výletu' || fail "the folder's entry"
win "$(windows_path "$entry")" 'Directory\Background' 'C:\Dovolená' || fail "the background's entry"
# The background of a drive's top folder: Explorer passes "C:\", whose
# backslash, before the closing quote, Windows' splitting of a command line
# reads as an escape.
win "$(windows_path "$entry")" 'Directory\Background' 'C:\' || fail "the background's entry of a drive's top folder"

echo "== upgrade by a newer build"
newer="${version%.*}.$((${version##*.} + 1))"
(cd "$stage" && wixl --arch x64 -D Version="$newer" -D Homepage=https://www.pelvan.example/valtrin \
                     --output "$work/newer.msi" valtrin.wxs)
win msiexec /i "$(windows_path "$work/newer.msi")" /qn || fail "msiexec /i of the newer build failed: $?"
key="$(uninstall_entry)"
[ "$(wc -l <<<"$key")" -eq 1 ] || fail "after the upgrade, more than one entry: $key"
[ "$(value "$key" DisplayVersion)" = "$newer" ] || fail "after the upgrade: $(values "$key")"
cmp "$installed/valtrin.exe" "$stage/valtrin.exe" || fail "valtrin.exe gone after the upgrade"
win "$(windows_path "$entry")" 'Directory' 'C:\Fotky z výletu' || fail "the folder's entry after the upgrade"

echo "== uninstall"
# And a journal of the user's last run, which the uninstall must leave: put
# there only now, since the program, started above, would set aside one that
# is not a journal it wrote, and say so in a box.
printf 'a run of the user' >"$journal"
win msiexec /x "$(windows_path "$work/newer.msi")" /qn || fail "msiexec /x failed: $?"
after="$(traces)"
[ -z "$after" ] || fail "the uninstall left: $after"
[ "$(value "$settings" Masks)" = '*.JPG' ] || fail "the user's settings went: $(values "$settings")"
[ "$(cat "$journal" 2>/dev/null)" = 'a run of the user' ] || fail "the user's journal went"
echo "$(basename "$msi"): installed, started from Explorer's menu, upgraded and uninstalled"
