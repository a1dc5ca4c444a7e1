#!/usr/bin/env bash
# Processor time per sample of the program showing the CPU Usage page beside
# `mpstat -P ALL 1`, both running over the same seconds in one run. The program
# samples every 500 ms, mpstat every second; each one's processor time (all its
# threads, from schedstat) is divided by the samples it took in that time.
# Usage: bench/cpu_vs_mpstat.sh [binary] [seconds]   (uses $DISPLAY when it
# answers, otherwise a private Xvfb)
set -euo pipefail
BIN=$(readlink -f "${1:-build/release/quillmere}")
SPAN=${2:-10}
. "$(dirname "$0")/../tests/e2e/lib.sh"
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  e2e_start_display
fi
command -v mpstat >/dev/null || e2e_fail "mpstat is missing (Debian package sysstat)"
# The window is found by its title: another one showing would be taken for it.
if xdotool search --name "^About:  Quillmere" >/dev/null 2>&1; then
  e2e_fail "another Quillmere window is showing on $DISPLAY"
fi
e2e_start_app "$BIN"
# The CPU Usage tab picture, at 210, 8 in the tab bar (10, 516).
eval "$(xdotool getwindowgeometry --shell "$WIN")"
xdotool mousemove $((X + 264)) $((Y + 538)) click 1
mpstat -P ALL 1 $((SPAN + 3)) >/dev/null &
MPSTAT=$!
sleep 1.2
a0=$(e2e_cpu_ns "$E2E_APP"); m0=$(e2e_cpu_ns "$MPSTAT")
sleep "$SPAN"
a1=$(e2e_cpu_ns "$E2E_APP"); m1=$(e2e_cpu_ns "$MPSTAT")
wait "$MPSTAT" || true
awk -v a=$((a1 - a0)) -v m=$((m1 - m0)) -v s="$SPAN" 'BEGIN {
  ours = a / 1e6 / (s * 2); theirs = m / 1e6 / s
  printf "processor time per sample over %d s: CPU page %.3f ms (%d samples), mpstat -P ALL 1 %.3f ms (%d samples), ratio %.2f (goal at most 0.5)\n",
    s, ours, s * 2, theirs, s, ours / theirs
}'
