#!/usr/bin/env bash
# Time from process start to the first frame presented, for the program and for a
# bare SDL program with one window of the same size, alternating in one run under
# Xvfb. Usage: bench/startup.sh [build dir] [runs]
set -euo pipefail
BUILD=${1:-build/release}
RUNS=${2:-20}
. "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_start_display
ours=(); bare=()
for i in $(seq 1 "$RUNS"); do
  ours+=("$("$BUILD/bench_startup" "$(date +%s%N)")")
  bare+=("$("$BUILD/bench_bare_sdl" "$(date +%s%N)")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
m_ours=$(median "${ours[@]}"); m_bare=$(median "${bare[@]}")
echo "first frame, median of $RUNS runs: quillmere ${m_ours} ms, bare SDL ${m_bare} ms, ratio $(awk -v a="$m_ours" -v b="$m_bare" 'BEGIN {printf "%.2f", a / b}')"
