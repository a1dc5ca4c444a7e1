#!/usr/bin/env bash
# Without a window manager the title drag moves the window with the pointer
# while the button is held, and the CPU page's lines keep changing meanwhile:
# the move does not hold up timers or painting.
set -uo pipefail
BIN=$(readlink -f "${1:-build/default/quillmere}")
. "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_app "$BIN"
e2e_window_place
x=$X y=$Y

# The CPU Usage button of the tab bar shows the CPU page; its first lines come
# with the first tick, half a second later.
e2e_press tab 2
e2e_wait_settled 258 36 $((x + 86)) $((y + 10))
sleep 0.6

position() { e2e_geometry "$WIN" | awk '{print $1 "," $2}'; }
at() { [ "$(position)" = "$1" ]; }

xdotool mousemove $((x + E2E_TITLE_X)) $((y + E2E_TITLE_Y)) mousedown 1
sleep 0.2
xdotool mousemove $((x + E2E_TITLE_X - 60)) $((y + E2E_TITLE_Y - 20))
e2e_wait_until 1 at "$((x - 60)),$((y - 20))" || e2e_fail "during the drag the window is at $(position)"
echo "ok - the window follows the pointer while the button is held"

# The CPU lines, sampled twice with the button still down.
nx=$((x - 60)); ny=$((y - 20))
first=$(e2e_region_sum 160 200 $((nx + 120)) $((ny + 170)))
changed=""
for i in 1 2 3 4 5; do
  sleep 0.6
  [ "$(e2e_region_sum 160 200 $((nx + 120)) $((ny + 170)))" != "$first" ] && { changed=yes; break; }
done
[ -n "$changed" ] || e2e_fail "the CPU lines did not change during the drag"
echo "ok - the CPU lines change during the drag"

xdotool mousemove $((x + E2E_TITLE_X - 40)) $((y + E2E_TITLE_Y - 10))
sleep 0.2
xdotool mouseup 1
e2e_wait_until 1 at "$((x - 40)),$((y - 10))" || e2e_fail "after the drag the window is at $(position)"
echo "ok - the release leaves the window at $(position)"

# A whole drag in one batch (press, motion, release): the program meets the
# press after the pointer has gone on and the button is up, and still moves
# the window by the pointer's way from the press.
e2e_window_place
x=$X y=$Y
xdotool mousemove $((x + E2E_TITLE_X)) $((y + E2E_TITLE_Y)) mousedown 1 mousemove_relative -- 30 -25 mouseup 1
e2e_wait_until 1 at "$((x + 30)),$((y - 25))" || e2e_fail "after a one-batch drag the window is at $(position), from $x,$y"
echo "ok - a drag in one batch moves the window with the pointer"

# The press after the drag is an ordinary press again: the up picture steps a page.
e2e_window_place
before=$(e2e_title_sum)
e2e_press up
e2e_wait_until 1 e2e_title_not "$before" || e2e_fail "the click after the drag did nothing"
echo "ok - the next click counts"

e2e_close_expect_zero "$X" "$Y"
