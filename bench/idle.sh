#!/usr/bin/env bash
# Processor time the program uses in 10 seconds under Xvfb, idle on page 0 or
# showing the CPU Usage page, at the desktop density DPI (Xft.dpi, 96 when not
# given). Usage: bench/idle.sh [binary] [seconds] [welcome|cpu] [dpi]
set -euo pipefail
BIN=$(readlink -f "${1:-build/release/quillmere}")
SECONDS_IDLE=${2:-10}
PAGE=${3:-welcome}
DPI=${4:-96}
SCALE=$(( DPI / 96 > 1 ? DPI / 96 : 1 ))
. "$(dirname "$0")/../tests/e2e/lib.sh"
# At a higher density, a screen that holds the scaled window.
[ "$SCALE" = 1 ] || export E2E_SCREEN=$((1024 * SCALE))x$((768 * SCALE))
e2e_start_display
[ "$DPI" = 96 ] || echo "Xft.dpi: $DPI" | xrdb -merge
e2e_start_app "$BIN"
if [ "$PAGE" = cpu ]; then
  # The CPU Usage tab picture, at 210, 8 in the tab bar (10, 516).
  eval "$(xdotool getwindowgeometry --shell "$WIN")"
  xdotool mousemove $((X + 264 * SCALE)) $((Y + 538 * SCALE)) click 1
fi
sleep 1
# Nanoseconds on a processor, summed over every thread of the process.
cpu_ns() { cat /proc/$E2E_APP/task/*/schedstat | awk '{s += $1} END {print s}'; }
t0=$(cpu_ns)
sleep "$SECONDS_IDLE"
t1=$(cpu_ns)
awk -v a="$t0" -v b="$t1" -v s="$SECONDS_IDLE" 'BEGIN {printf "'"$PAGE"' page at '"$DPI"' dpi (scale '"$SCALE"'): %.3f ms of processor time in %d s\n", (b - a) / 1e6, s}'
