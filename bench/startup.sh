#!/usr/bin/env bash
# Time from the exec of the shipped program to its first presented frame, beside
# a bare SDL program with one window of the same size, alternating in one run.
# Both print the wall clock at their first frame; the start is the wall clock
# read just before each is started, the same way for both.
# Usage: bench/startup.sh [build dir] [runs]   (uses $DISPLAY when it answers,
# otherwise a private Xvfb)
set -euo pipefail
BUILD=$(readlink -f "${1:-build/release}")
RUNS=${2:-20}
. "$(dirname "$0")/../tests/e2e/lib.sh"
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  e2e_start_display
fi
# The program keeps its settings file beside itself: run a copy in a scratch folder.
E2E_TMP=$(mktemp -d)
cp "$BUILD/quillmere" "$E2E_TMP/"
ours=(); bare=()
for i in $(seq 1 "$RUNS"); do
  ours+=("$(e2e_first_frame_ms "$E2E_TMP/quillmere")")
  bare+=("$(e2e_first_frame_ms "$BUILD/bench_bare_sdl")")
done
m_ours=$(e2e_median "${ours[@]}"); m_bare=$(e2e_median "${bare[@]}")
echo "exec to first presented frame, median of $RUNS alternating runs: quillmere ${m_ours} ms, bare SDL ${m_bare} ms," \
  "ratio $(awk -v a="$m_ours" -v b="$m_bare" 'BEGIN {printf "%.2f", a / b}') (goal at most 1.5)"
