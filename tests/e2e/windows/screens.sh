#!/usr/bin/env bash
# quillmere.exe under Wine on small and dense screens: the window takes the
# largest block scale, up to the density's (Wine's LogPixels), at which it
# fits the screen's work area, is centred there, and a window taller than the
# work area starts at its top, where the close picture can be reached. Each
# screen is an Xvfb of its own with openbox.
#   E2E_DISPLAY=N bash tests/e2e/windows/screens.sh [quillmere.exe]
# Needs the windows preset built (it makes the Wine prefix used here).
set -uo pipefail
cd "$(dirname "$0")/../../.."
. tests/e2e/lib.sh

EXE=$(readlink -f "${1:-build/windows/quillmere.exe}")
[ -f "$EXE" ] || e2e_fail "no $EXE: build the windows preset first"
e2e_wine "$PWD/build/windows/wineprefix"
PREFIX=$(readlink -f "$WINEPREFIX")
E2E_TMP=$(mktemp -d)
cp "$EXE" "$E2E_TMP/quillmere.exe"

# The 192 dpi prefix, beside the shared one.
DENSE="$E2E_TMP/prefix"
stop_all() {
  WINEPREFIX=$DENSE wineserver -k 2>/dev/null
  WINEPREFIX=$PREFIX wineserver -k 2>/dev/null
  [ -n "${E2E_WM:-}" ] && kill "$E2E_WM" 2>/dev/null && wait "$E2E_WM" 2>/dev/null
  E2E_WM=
}
trap 'stop_all; e2e_cleanup' EXIT
e2e_wine_dpi_prefix "$PREFIX" "$DENSE" 192

# Case: dpi, screen WxH, expected "W x H at X, Y"; with a fourth argument
# "close", the close picture of the title bar ends the program.
expect() {
  local dpi=$1 screen=$2 want=$3 close=${4:-} prefix=$PREFIX
  [ "$dpi" = 192 ] && prefix=$DENSE
  # A fresh X server of this size: Wine reads the screen when it starts.
  stop_all
  if [ -n "${E2E_XVFB:-}" ]; then
    kill "$E2E_XVFB" 2>/dev/null
    wait "$E2E_XVFB" 2>/dev/null
    E2E_XVFB=
  fi
  E2E_SCREEN=$screen e2e_start_display
  [[ $(xdpyinfo) =~ dimensions:\ *$screen\ pixels ]] ||
    e2e_fail "the display $DISPLAY is not $screen (an Xvfb already running there is used as it is)"
  e2e_start_openbox
  trap 'stop_all; e2e_cleanup' EXIT
  (cd "$E2E_TMP" && WINEPREFIX=$prefix exec "$WINE" "$E2E_TMP/quillmere.exe") >/dev/null 2>&1 &
  E2E_APP=$!
  WIN=$(e2e_wait_window "About:  Quillmere" 30) || e2e_fail "no window at $dpi dpi on $screen"
  e2e_window_place
  e2e_wait_settled "$W" "$H" "$X" "$Y"
  [ "$W x $H at $X, $Y" = "$want" ] || e2e_fail "at $dpi dpi on a $screen screen the window is $W x $H at $X, $Y, not $want"
  echo "ok - at $dpi dpi on a $screen screen the window is $want"
  if [ "$close" = close ]; then
    e2e_close_expect_zero "$X" "$Y"
  else
    kill "$E2E_APP" 2>/dev/null
    wait "$E2E_APP" 2>/dev/null
  fi
  E2E_APP=
}

# The 568-pixel window on 480 pixels: its top at the screen's, not at -44.
expect 96 640x480 "430 x 568 at 105, 0" close
# 1136 screen pixels do not fit 768 or 1080 pixels: scale 1; they fit 1200: scale 2.
expect 192 1366x768 "430 x 568 at 468, 100" close
expect 192 1920x1080 "430 x 568 at 745, 256"
expect 192 1920x1200 "860 x 1136 at 530, 32"
