#!/usr/bin/env bash
# Processor time the program uses while idle on page 0 for 10 seconds under Xvfb.
# Usage: bench/idle.sh [binary] [seconds]
set -euo pipefail
BIN=$(readlink -f "${1:-build/release/quillmere}")
SECONDS_IDLE=${2:-10}
. "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_start_display
E2E_TMP=$(mktemp -d)
cp "$BIN" "$E2E_TMP/quillmere"
"$E2E_TMP/quillmere" &
E2E_APP=$!
e2e_wait_window "About" >/dev/null || e2e_fail "no window"
sleep 1
# Nanoseconds on a processor, summed over every thread of the process.
cpu_ns() { cat /proc/$E2E_APP/task/*/schedstat | awk '{s += $1} END {print s}'; }
t0=$(cpu_ns)
sleep "$SECONDS_IDLE"
t1=$(cpu_ns)
awk -v a="$t0" -v b="$t1" -v s="$SECONDS_IDLE" 'BEGIN {printf "idle on page 0: %.3f ms of processor time in %d s\n", (b - a) / 1e6, s}'
