#!/usr/bin/env bash
# Processor time the program uses in 10 seconds under Xvfb, idle on page 0 or
# showing the CPU Usage page. Usage: bench/idle.sh [binary] [seconds] [welcome|cpu]
# (uses $DISPLAY when it answers, otherwise a private Xvfb)
set -euo pipefail
BIN=$(readlink -f "${1:-build/release/quillmere}")
SECONDS_IDLE=${2:-10}
PAGE=${3:-welcome}
. "$(dirname "$0")/../tests/e2e/lib.sh"
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  e2e_start_display
fi
e2e_start_app "$BIN"
if [ "$PAGE" = cpu ]; then
  # The CPU Usage tab picture, at 210, 8 in the tab bar (10, 516).
  eval "$(xdotool getwindowgeometry --shell "$WIN")"
  xdotool mousemove $((X + 264)) $((Y + 538)) click 1
fi
sleep 1
# Nanoseconds on a processor, summed over every thread of the process.
cpu_ns() { cat /proc/$E2E_APP/task/*/schedstat | awk '{s += $1} END {print s}'; }
t0=$(cpu_ns)
sleep "$SECONDS_IDLE"
t1=$(cpu_ns)
awk -v a="$t0" -v b="$t1" -v s="$SECONDS_IDLE" 'BEGIN {printf "'"$PAGE"' page: %.3f ms of processor time in %d s\n", (b - a) / 1e6, s}'
