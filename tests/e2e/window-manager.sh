#!/usr/bin/env bash
# The real binary under a window manager (openbox, which speaks EWMH) on Xvfb:
# no decorations, kept above another program's window that is activated later,
# and moved by the window manager when the title panel is dragged, however
# fast the press and the first motion come.
set -uo pipefail
BIN=$(readlink -f "${1:-build/default/quillmere}")
. "$(dirname "$0")/lib.sh"
command -v openbox >/dev/null || { echo "skip - openbox is not installed"; exit 0; }

e2e_start_display
e2e_start_openbox

e2e_start_app "$BIN"
sleep 0.5

xprop -id "$WIN" _NET_FRAME_EXTENTS | grep -q "= 0, 0, 0, 0" || e2e_fail "decorated: $(xprop -id "$WIN" _NET_FRAME_EXTENTS)"
xprop -id "$WIN" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || e2e_fail "not above: $(xprop -id "$WIN" _NET_WM_STATE)"
echo "ok - the window manager keeps it undecorated and above"

if command -v xcalc >/dev/null; then
  xcalc &
  CALC_PID=$!
  calc=$(e2e_wait_window "Calculator$") || e2e_fail "xcalc did not start"
  xdotool windowactivate "$calc" 2>/dev/null
  sleep 0.5
  top=$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | tail -n 1)
  [ "$((top))" -eq "$WIN" ] || e2e_fail "another window is above it after activation"
  kill "$CALC_PID" 2>/dev/null
  echo "ok - it stays above an activated window"
fi

e2e_window_place
x0=$X
y0=$Y
xdotool mousemove $((x0 + E2E_TITLE_X)) $((y0 + E2E_TITLE_Y)) mousedown 1
sleep 0.3
xdotool mousemove $((x0 + E2E_TITLE_X + 100)) $((y0 + E2E_TITLE_Y + 50))
sleep 0.3
xdotool mouseup 1
at_drag_end() { e2e_window_place && [ "$X,$Y" = "$((x0 + 100)),$((y0 + 50))" ]; }
e2e_wait_until 2 at_drag_end
[ "$X,$Y" = "$((x0 + 100)),$((y0 + 50))" ] || e2e_fail "after the drag the window is at $X,$Y, from $x0,$y0"
echo "ok - the window manager moves it with the title panel"

# A fast drag: the first motion comes in one batch with the press, and the
# next press lands where the last drag left the pointer, with no motion
# between. Each time the window ends under the pointer.
for i in 1 2; do
  x0=$X y0=$Y
  xdotool mousemove $((x0 + E2E_TITLE_X)) $((y0 + E2E_TITLE_Y)) mousedown 1 mousemove_relative -- -40 30
  sleep 0.2
  xdotool mousemove_relative -- -10 -10
  sleep 0.2
  xdotool mouseup 1
  want="$((x0 - 50)),$((y0 + 20))"
  at_fast_end() { e2e_window_place && [ "$X,$Y" = "$want" ]; }
  e2e_wait_until 2 at_fast_end || e2e_fail "after fast drag $i the window is at $X,$Y, not $want"
done
echo "ok - a drag whose first motion comes with the press ends under the pointer"
e2e_close_expect_zero "$X" "$Y"
