#!/usr/bin/env bash
# Shows build-win/valtrin.exe as a new user on Windows would see it, after a
# run over a small tree: under Wine in a virtual desktop on a virtual X
# display, in a Wine prefix of its own with the normal graphics driver.
# Writes docs/window-win32.png (or the file given as $2).
# Build first: bash scripts/test-windows.sh
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
dir="$(realpath "${1:-$top/build-win}")"
out="${2:-$top/docs/window-win32.png}"
[ -f "$dir/valtrin.exe" ] || { echo "no $dir/valtrin.exe: run scripts/test-windows.sh" >&2; exit 1; }

source "$top/scripts/wine-prefix.sh"
wine_prefix "$dir/wineprefix-desktop"
# Tahoma, the window's font, from fonts-wine, drawn from its outlines so
# that every Czech letter shows (tools/wine_tahoma.py says why); links in
# the blue of Windows rather than Wine's near white.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
mkdir -p "$fonts"
python3 "$top/tools/wine_tahoma.py" /usr/share/wine/fonts/tahoma.ttf "$fonts/tahoma.ttf.new"
if ! cmp -s "$fonts/tahoma.ttf.new" "$fonts/tahoma.ttf" || [ -e "$fonts/tahomabd.ttf" ]; then
  mv "$fonts/tahoma.ttf.new" "$fonts/tahoma.ttf"
  rm -f "$fonts/tahomabd.ttf"
  # Wine keeps what it knows of the fonts and would not see the change.
  "$wine" reg delete 'HKCU\Software\Wine\Fonts\Cache' /f >/dev/null 2>&1 || true
fi
rm -f "$fonts/tahoma.ttf.new"
reg() { "$wine" reg add "$@" /f >/dev/null; }
reg 'HKCU\Control Panel\Desktop' /v FontSmoothing /d 2
reg 'HKCU\Control Panel\Desktop' /v FontSmoothingType /t REG_DWORD /d 1
reg 'HKCU\Control Panel\Colors' /v HotTrackingColor /d '0 102 204'

# A small tree, and settings that point at it, as a user's last start left
# them.
tree="$WINEPREFIX/drive_c/Fotky"
rm -rf "$tree"
mkdir -p "$tree/Dovolená na Šumavě" "$tree/Účtenky"
touch "$tree/Dovolená na Šumavě/Řeka Vltava (1).jpg" "$tree/Dovolená na Šumavě/Čertovo jezero.JPG" \
  "$tree/Účtenky/Účtenka č. 5.pdf" "$tree/Žluťoučký kůň.png"
key='HKCU\Software\Pelvan\Valtrin'
reg "$key" /v Path /d 'C:\Fotky'
reg "$key" /v Masks /d '*.*'
reg "$key" /v SubDir /t REG_DWORD /d 1
reg "$key" /v RenameDir /t REG_DWORD /d 1
"$wineserver" -w

# OK by Enter, the summary closed by Enter, then the picture of the screen
# cut down to the window.
shot="$(mktemp --suffix=.png)"
xvfb-run -a -s "-screen 0 800x600x24" bash -c '
  "$1" explorer /desktop=valtrin,800x600 "$2" &
  sleep 15; xdotool key Return; sleep 5
  # The summary box sits in the middle of the window; its OK button:
  xdotool mousemove 401 339 click 1; sleep 3
  xdotool mousemove 799 599; sleep 1
  import -window root "$3"
  "$4" -k' _ "$wine" "$dir/valtrin.exe" "$shot" "$wineserver"
convert "$shot" -fuzz 1% -trim +repage "$out"
rm -f "$shot"
echo "$out"
