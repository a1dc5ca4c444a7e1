#!/usr/bin/env bash
# Processor time of a game shown on the Tetris page under Xvfb, held at level 1
# (610 ms a row) and at level 7 (10 ms a row), beside the program idle on the
# same page; goals below 1 % and 5 % of one core.
# Usage: bench/tetris_cpu.sh [build dir] [seconds]
set -euo pipefail
BUILD=$(readlink -f "${1:-build/release}")
SECONDS_RUN=${2:-10}
. "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_start_display
E2E_TMP=$(mktemp -d)
cp "$BUILD/bench_tetris_run" "$E2E_TMP/"
for level in 1 7; do
  "$E2E_TMP/bench_tetris_run" "$level" &
  E2E_APP=$!
  e2e_wait_window "About:  Quillmere" >/dev/null || e2e_fail "no window appeared"
  sleep 1
  t0=$(e2e_cpu_ns "$E2E_APP")
  sleep "$SECONDS_RUN"
  t1=$(e2e_cpu_ns "$E2E_APP")
  kill "$E2E_APP"
  wait "$E2E_APP" 2>/dev/null || true
  E2E_APP=""
  awk -v a="$t0" -v b="$t1" -v s="$SECONDS_RUN" -v l="$level" \
    'BEGIN {printf "game at level %d: %.1f ms of processor time in %d s, %.2f %% of one core\n", l, (b - a) / 1e6, s, (b - a) / 1e7 / s}'
done
