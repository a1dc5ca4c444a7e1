#!/usr/bin/env bash
# Small and dense primary monitors: the window takes the largest block scale,
# up to the density's, at which it fits the primary monitor's work area, is
# centred on that monitor, and a window taller than the work area starts at
# its top, where its title bar can be reached. One X screen holds a 1280 x 1024
# monitor and, right of it, the primary one of each case (RandR monitors, as
# `xrandr --setmonitor` makes them); a panel takes the top 30 pixels of the
# work area (_NET_WORKAREA).
set -uo pipefail
BIN=$(readlink -f "${1:-build/default/quillmere}")
. "$(dirname "$0")/lib.sh"
command -v xrandr >/dev/null && command -v xrdb >/dev/null || e2e_fail "xrandr or xrdb is missing (x11-xserver-utils)"

E2E_SCREEN=3200x1200 e2e_start_display
xrandr --setmonitor Left 1280/338x1024/270+0+0 screen >/dev/null || e2e_fail "xrandr cannot make monitors here"
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 30, 3200, 1170"
E2E_TMP=$(mktemp -d)
cp "$BIN" "$E2E_TMP/quillmere"

# Case: dpi, primary monitor WxH, expected "W x H at X, Y" on the screen; with
# a fourth argument "close", the close picture of the title bar ends the program.
expect() {
  local dpi=$1 monitor=$2 want=$3 close=${4:-}
  xrandr --delmonitor Primary >/dev/null 2>&1
  xrandr --setmonitor '*Primary' "${monitor%x*}/300x${monitor#*x}/200+1280+0" none >/dev/null
  echo "Xft.dpi: $dpi" | xrdb -merge
  "$E2E_TMP/quillmere" &
  E2E_APP=$!
  WIN=$(e2e_wait_window "About:  Quillmere") || e2e_fail "no window at $dpi dpi on $monitor"
  e2e_window_place
  [ "$W x $H at $X, $Y" = "$want" ] || e2e_fail "at $dpi dpi on a $monitor monitor the window is $W x $H at $X, $Y, not $want"
  echo "ok - at $dpi dpi on a $monitor monitor the window is $want"
  if [ "$close" = close ]; then
    e2e_close_expect_zero "$X" "$Y"
  else
    kill "$E2E_APP"
    wait "$E2E_APP" 2>/dev/null
  fi
  E2E_APP=""
}

# The 568-pixel window on 450 pixels of work area: its top at the work area's (30), not at -44.
expect 96 640x480 "430 x 568 at 1385, 30" close
expect 192 640x480 "430 x 568 at 1385, 30"
# Centred on the monitor, not on the 3200-pixel screen.
expect 96 1366x768 "430 x 568 at 1748, 100"
# 1136 screen pixels do not fit 738 or 1050: scale 1; they fit 1170: scale 2.
expect 192 1366x768 "430 x 568 at 1748, 100"
expect 192 1920x1080 "430 x 568 at 2025, 256"
expect 192 1920x1200 "860 x 1136 at 1810, 32"
# Two 1280 x 1024 monitors, the second primary: centred on the second.
expect 96 1280x1024 "430 x 568 at 1705, 228"
