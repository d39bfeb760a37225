# Sourced by the scripts that run Windows programs under Wine. wine_prefix DIR
# points Wine at the prefix DIR (made by wineboot when missing), so that
# nothing of the user's own ~/.wine is read or changed, with the settings that
# cmake/mingw-w64.cmake gives the tests (whose comments say why). Without the
# overrides, wineboot would offer to download .NET and an HTML engine.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

wine_prefix() {
  export WINEPREFIX="$1"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export LC_ALL=C.UTF-8
  unset DISPLAY WAYLAND_DISPLAY
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "== Wine prefix ($WINEPREFIX)"
    # Without 32-bit Wine, wineboot complains about syswow64; the 64-bit
    # prefix it makes is complete all the same.
    "$wine" wineboot --init >/dev/null 2>&1 || true
    "$wineserver" -w
    [ -f "$WINEPREFIX/system.reg" ] || { echo "wineboot made no prefix in $WINEPREFIX" >&2; return 1; }
  fi
}
