#!/usr/bin/env bash
# The real binary under Xvfb at 1920 x 1080: placement, window-manager hints,
# the frame's pixels, a page step, a drag of the title panel and the close picture.
set -uo pipefail
BIN=$(readlink -f "${1:-build/default/quillmere}")
. "$(dirname "$0")/lib.sh"

# Without a display: one line on standard error, non-zero status.
E2E_TMP=$(mktemp -d)
cp "$BIN" "$E2E_TMP/quillmere"
env -u DISPLAY -u WAYLAND_DISPLAY "$E2E_TMP/quillmere" >/dev/null 2>"$E2E_TMP/err" && e2e_fail "started without a display"
[ "$(wc -l <"$E2E_TMP/err")" -eq 1 ] || e2e_fail "expected one line on standard error, got: $(cat "$E2E_TMP/err")"
echo "ok - no display: $(cat "$E2E_TMP/err")"

e2e_start_display
e2e_start_app "$BIN"
e2e_window_place
[ "$W x $H at $X, $Y" = "430 x 568 at 745, 256" ] || e2e_fail "window is $W x $H at $X, $Y"
echo "ok - window is 430 x 568 at 745, 256"
! grep -q "compositor decides" "$E2E_TMP/app.err" || e2e_fail "on X11 it speaks of a compositor: $(cat "$E2E_TMP/app.err")"

xprop -id "$WIN" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || e2e_fail "not marked above: $(xprop -id "$WIN" _NET_WM_STATE)"
xprop -id "$WIN" _MOTIF_WM_HINTS | grep -q "0x2, 0x0, 0x0" || e2e_fail "decorations not off: $(xprop -id "$WIN" _MOTIF_WM_HINTS)"
title=$(xprop -id "$WIN" _NET_WM_NAME)
grep -q "\"About:  Quillmere\"" <<<"$title" || e2e_fail "title is $title"
echo "ok - stays on top, undecorated; $title"
xprop -id "$WIN" _NET_WM_ICON | grep -q "Icon (32 x 32)" || e2e_fail "no 32 x 32 icon"
echo "ok - 32 x 32 icon"

# The frame, at the pixels that show it.
check() {
  local got
  got=$(e2e_pixel $((X + $1)) $((Y + $2)))
  [ "${got^^}" = "$3" ] || e2e_fail "pixel $1,$2 ($4): expected $3, got $got"
}
check 0 0 000000 "outer hairline"
check 20 4 C7C3CB "sizing band"
check 46 4 000000 "top-left notch"
check 4 46 000000 "left upper notch"
check 8 300 000000 "inner hairline"
check 200 20 2424BA "title bar"
check 200 47 000000 "line under the title bar"
check 150 300 FFFFFF "page"
check 200 517 000000 "line over the tab bar"
echo "ok - frame pixels"

# The Calculator icon starts the calculator (xcalc here, from PATH).
if command -v xcalc >/dev/null; then
  xdotool mousemove $((X + 215)) $((Y + 160)) click 1
  calc=$(e2e_wait_window "Calculator$") || e2e_fail "the Calculator icon started no calculator"
  # Only the calculator this test started: the client of the window it found.
  xdotool windowkill "$calc"
  echo "ok - the Calculator icon starts xcalc"
fi

# A page step with the up picture changes the title panel.
before=$(e2e_title_sum)
e2e_press up
e2e_wait_until 1 e2e_title_not "$before" || e2e_fail "the title panel did not change after the up picture"
echo "ok - the up picture changes the title"

# Dragging the title panel moves the window.
x0=$X y0=$Y
xdotool mousemove $((X + E2E_TITLE_X)) $((Y + E2E_TITLE_Y)) mousedown 1
sleep 0.2
xdotool mousemove $((X + E2E_TITLE_X + 100)) $((Y + E2E_TITLE_Y + 50))
sleep 0.3
xdotool mouseup 1
at_drag_end() { e2e_window_place && [ "$X,$Y" = "$((x0 + 100)),$((y0 + 50))" ]; }
e2e_wait_until 1 at_drag_end || e2e_fail "after the drag the window is at $X,$Y"
echo "ok - dragging the title moves the window to $X,$Y"

# The close picture ends the program with status 0.
e2e_close_expect_zero "$X" "$Y"
