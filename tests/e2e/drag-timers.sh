#!/usr/bin/env bash
# Without a window manager the title drag moves the window with the pointer
# while the button is held, and the CPU page's lines keep changing meanwhile:
# the move does not hold up timers or painting.
set -uo pipefail
BIN=$(readlink -f "${1:-build/default/quillmere}")
. "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_app "$BIN"
sleep 0.3
read -r x y _ <<<"$(e2e_geometry "$WIN")"

# The CPU Usage button of the tab bar shows the CPU page.
xdotool mousemove $((x + 263)) $((y + 538)) click 1
sleep 1.2

position() { e2e_geometry "$WIN" | awk '{print $1 "," $2}'; }

xdotool mousemove $((x + 150)) $((y + 25)) mousedown 1
sleep 0.2
xdotool mousemove $((x + 90)) $((y + 5))
sleep 0.3
[ "$(position)" = "$((x - 60)),$((y - 20))" ] || e2e_fail "during the drag the window is at $(position)"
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

xdotool mousemove $((x + 110)) $((y + 15))
sleep 0.2
xdotool mouseup 1
sleep 0.3
[ "$(position)" = "$((x - 40)),$((y - 10))" ] || e2e_fail "after the drag the window is at $(position)"
echo "ok - the release leaves the window at $(position)"

# The press after the drag is an ordinary press again: the up picture steps a page.
before=$(e2e_region_sum 258 36 $((x - 40 + 86)) $((y - 10 + 10)))
xdotool mousemove $((x - 40 + 400)) $((y - 10 + 28)) click 1
sleep 0.4
[ "$(e2e_region_sum 258 36 $((x - 40 + 86)) $((y - 10 + 10)))" != "$before" ] || e2e_fail "the click after the drag did nothing"
echo "ok - the next click counts"

e2e_close_expect_zero $((x - 40)) $((y - 10))
