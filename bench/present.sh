#!/usr/bin/env bash
# Time to present one full frame of the about window through the SDL backend
# under Xvfb, at 96 dots per inch (scale 1) and at Xft.dpi 192 (scale 2), each
# beside a bare SDL surface update of the same screen size.
# Usage: bench/present.sh [build dir]
set -euo pipefail
BUILD=${1:-build/release}
. "$(dirname "$0")/../tests/e2e/lib.sh"
E2E_SCREEN=2048x1536 e2e_start_display
"$BUILD/bench_present" --benchmark_min_time=1 2>/dev/null | grep -E "PresentFullFrame|BareSurfaceUpdate|BlockCopy|timed"
echo "Xft.dpi: 192" | xrdb -merge
"$BUILD/bench_present" --benchmark_min_time=1 2>/dev/null | grep -E "PresentFullFrame|BareSurfaceUpdate|BlockCopy|timed"
