#!/usr/bin/env bash
# The Linux release build beside the Windows release build under Wine, in one
# run on one private Xvfb display with openbox: start to first frame, idle
# processor time on page 0, processor time per sample of the CPU Usage page,
# one full-window present, and a game held at level 7. Each line says what was
# timed and the ratio Wine/Linux. Processor time is the sum of the first field
# of /proc/PID/task/*/schedstat (every thread of the process); Wine's own
# processes (its server, and the services and desktop of the prefix) are
# measured over the same seconds and shown apart: they are Wine's, not ours.
# Wine's server is kept running through the run (started first, with a warm-up
# start of each program), as a system's services are on Windows.
# Usage: bench/windows.sh [linux build dir] [windows build dir] [runs] [seconds]
#   (defaults build/release, build/windows-release, 20, 10; E2E_DISPLAY=N
#   takes display :N)
set -euo pipefail
LINUX=$(readlink -f "${1:-build/release}")
WINDOWS=$(readlink -f "${2:-build/windows-release}")
RUNS=${3:-20}
SPAN=${4:-10}
cd "$(dirname "$0")/.."
. tests/e2e/lib.sh

for f in "$LINUX"/{quillmere,bench_tetris_run,bench_present_timing} \
  "$WINDOWS"/{quillmere,bench_tetris_run,bench_present_timing}.exe; do
  [ -f "$f" ] || e2e_fail "no $f: build the release and windows-release presets first"
done
e2e_wine "$WINDOWS/wineprefix"
WINESERVER=/usr/lib/wine/wineserver

e2e_start_display
e2e_start_openbox
# Each program keeps its settings file beside itself: copies in scratch folders.
E2E_TMP=$(mktemp -d)
mkdir "$E2E_TMP/linux" "$E2E_TMP/windows"
cp "$LINUX"/{quillmere,bench_tetris_run,bench_present_timing} "$E2E_TMP/linux/"
cp "$WINDOWS"/{quillmere,bench_tetris_run,bench_present_timing}.exe "$E2E_TMP/windows/"
LDIR=$E2E_TMP/linux
WDIR=$E2E_TMP/windows

"$WINESERVER" -f -p >/dev/null 2>&1 &
WINESERVER_PID=$!
trap 'kill $E2E_WM 2>/dev/null; "$WINESERVER" -k 2>/dev/null; wait $WINESERVER_PID 2>/dev/null; e2e_cleanup' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
sleep 0.5
kill -0 "$WINESERVER_PID" 2>/dev/null || e2e_fail "a Wine server already runs for $WINEPREFIX"

# Wine's other processes of this prefix (services, devices, the desktop): their
# working folder is inside it, and they started with this run's server or after.
started() { awk '{print $22}' "/proc/$1/stat" 2>/dev/null; }
SERVER_START=$(started "$WINESERVER_PID")
wine_helpers() {
  local p
  for p in $(pgrep -f 'C:\\windows\\system32\\' || true); do
    case $(readlink "/proc/$p/cwd" 2>/dev/null) in
    "$WINEPREFIX"/*) [ "$(started "$p")" -ge "$SERVER_START" ] 2>/dev/null && echo "$p" ;;
    esac
  done
}
ratio() { awk -v w="$1" -v l="$2" 'BEGIN {if (l > 0) printf "%.2f", w / l; else print "- (Linux 0)"}'; }

# --- 1. Exec to the first presented frame: both print the wall clock there (the
# Windows program's standard output reaches the shell under Wine).
# Warm-up, not counted: Wine starts its services and desktop at its first program.
QUILLMERE_FIRST_FRAME=1 "$WINE" "$WDIR/quillmere.exe" >/dev/null 2>&1
QUILLMERE_FIRST_FRAME=1 "$LDIR/quillmere" >/dev/null 2>&1
# The floor beside it: a bare window of the same size through the same backend,
# bench_present_timing's first present (one present, then it ends).
lin=(); win=(); bl=(); bw=()
for i in $(seq 1 "$RUNS"); do
  lin+=("$(e2e_first_frame_ms "$LDIR/quillmere")")
  win+=("$(e2e_first_frame_ms "$WINE" "$WDIR/quillmere.exe")")
  bl+=("$(e2e_first_frame_ms "$LDIR/bench_present_timing" 1)")
  bw+=("$(e2e_first_frame_ms "$WINE" "$WDIR/bench_present_timing.exe" 1)")
done
ml=$(e2e_median "${lin[@]}"); mw=$(e2e_median "${win[@]}")
echo "1. exec to first presented frame, median of $RUNS alternating runs: Linux ${ml} ms, Wine ${mw} ms," \
  "ratio Wine/Linux $(ratio "$mw" "$ml")"
ml=$(e2e_median "${bl[@]}"); mw=$(e2e_median "${bw[@]}")
echo "   the floor, a bare 430x568 window through the same backend: Linux ${ml} ms, Wine ${mw} ms," \
  "ratio Wine/Linux $(ratio "$mw" "$ml")"

# Starts a program with the about window's title ($@), sets E2E_APP and X, Y.
start_window() {
  "$@" >/dev/null 2>&1 &
  E2E_APP=$!
  WIN=$(e2e_wait_window "About:  Quillmere" 30) || e2e_fail "no window from $*"
  e2e_window_place "$WIN" || e2e_fail "the window of $* went"
}
stop_window() {
  kill "$E2E_APP" 2>/dev/null
  wait "$E2E_APP" 2>/dev/null || true
  E2E_APP=""
  e2e_wait_until 10 eval '! xdotool search --name "^About:  Quillmere" >/dev/null 2>&1' ||
    e2e_fail "the window stayed after its program ended"
}
# Processor time in ms of the program started ($2...) over SPAN seconds, one
# second after it shows and after action $1; sets OURS, SERVER and HELPERS (ms).
measure() {
  local action=$1 a0 a1 s0 s1 h0 h1 helpers
  shift
  start_window "$@"
  $action
  sleep 1
  helpers=$(wine_helpers)
  a0=$(e2e_cpu_ns "$E2E_APP"); s0=$(e2e_cpu_ns "$WINESERVER_PID"); h0=$(e2e_cpu_ns $helpers)
  sleep "$SPAN"
  a1=$(e2e_cpu_ns "$E2E_APP"); s1=$(e2e_cpu_ns "$WINESERVER_PID"); h1=$(e2e_cpu_ns $helpers)
  stop_window
  OURS=$(awk -v a="$a0" -v b="$a1" 'BEGIN {printf "%.3f", (b - a) / 1e6}')
  SERVER=$(awk -v a="$s0" -v b="$s1" 'BEGIN {printf "%.3f", (b - a) / 1e6}')
  HELPERS=$(awk -v a="$h0" -v b="$h1" 'BEGIN {printf "%.3f", (b - a) / 1e6}')
}
wine_line() {
  echo "   Wine's own over the same $SPAN s (not ours): wineserver $SERVER ms, services and desktop of the prefix $HELPERS ms"
}

# --- 2. Idle on page 0.
none() { :; }
measure none "$LDIR/quillmere"; lin=$OURS
measure none "$WINE" "$WDIR/quillmere.exe"; win=$OURS
echo "2. idle on page 0, processor time of the program in $SPAN s: Linux $lin ms, Wine $win ms," \
  "ratio Wine/Linux $(ratio "$win" "$lin") (goal 0 ms)"
wine_line

# --- 3. The CPU Usage page: its timer samples every 500 ms (Timer2 of the about window).
cpu_tab() { xdotool mousemove $((X + 264)) $((Y + 538)) click 1; }
measure cpu_tab "$LDIR/quillmere"; lin=$OURS
measure cpu_tab "$WINE" "$WDIR/quillmere.exe"; win=$OURS
SAMPLES=$((SPAN * 2))
pl=$(awk -v t="$lin" -v n="$SAMPLES" 'BEGIN {printf "%.3f", t / n}')
pw=$(awk -v t="$win" -v n="$SAMPLES" 'BEGIN {printf "%.3f", t / n}')
echo "3. CPU Usage page, processor time per sample ($SAMPLES samples in $SPAN s): Linux $pl ms, Wine $pw ms," \
  "ratio Wine/Linux $(ratio "$pw" "$pl")"
wine_line

# --- 4. One full 430x568 present through the display backend: three alternating
# rounds of 2000 presents, the median of each round's median.
present_us() { "$@" 2000 2>/dev/null | awk '/^present median / {print $3; exit}'; }
lin=(); win=()
for i in 1 2 3; do
  lin+=("$(present_us "$LDIR/bench_present_timing")")
  win+=("$(present_us "$WINE" "$WDIR/bench_present_timing.exe")")
done
[ -n "${lin[0]}" ] && [ -n "${win[0]}" ] || e2e_fail "bench_present_timing printed no figure"
ml=$(e2e_median "${lin[@]}"); mw=$(e2e_median "${win[@]}")
echo "4. one full 430x568 window present (new pixels each), median of 3 alternating rounds of 2000:" \
  "Linux $ml us (SDL), Wine $mw us (Win32), ratio Wine/Linux $(ratio "$mw" "$ml")"

# --- 5. A game held at level 7 (10 ms a row).
measure none "$LDIR/bench_tetris_run" 7; lin=$OURS
measure none "$WINE" "$WDIR/bench_tetris_run.exe" 7; win=$OURS
pl=$(awk -v t="$lin" -v s="$SPAN" 'BEGIN {printf "%.2f", t / 10 / s}')
pw=$(awk -v t="$win" -v s="$SPAN" 'BEGIN {printf "%.2f", t / 10 / s}')
echo "5. game held at level 7 for $SPAN s, processor time % of one core: Linux $pl % ($lin ms), Wine $pw % ($win ms)," \
  "ratio Wine/Linux $(ratio "$pw" "$pl") (goal under 5 %)"
wine_line
