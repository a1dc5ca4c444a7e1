#!/usr/bin/env bash
# Compares the CPU usage page's figures with mpstat's (Debian's sysstat). One
# processor is kept fully busy by a pinned loop while the others idle; then our
# measuring program (bench/cpu_measure.cpp, the sampler the page uses) and
# `mpstat -P ALL <seconds> 2` are compared over mpstat's second interval, which
# holds neither program's own start-up.
# Prints both figures per processor and exits non-zero unless every processor
# agrees within 3 points and the busy one reads at least 95.
# Usage: scripts/cpu-accuracy.sh [busy-cpu] [seconds] [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
online=$(grep -c '^cpu[0-9]' /proc/stat)
busy=${1:-$(awk '/^cpu[0-9]/ { n = substr($1, 4) } END { print n }' /proc/stat)}
seconds=${2:-2}
build=${3:-build/release}

for tool in mpstat taskset; do
  command -v "$tool" >/dev/null || { echo "cpu-accuracy: $tool is missing (apt-get install sysstat util-linux)" >&2; exit 2; }
done
if [ "$build" = build/release ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target cpu_measure >/dev/null
fi
measure="$build/cpu_measure"
[ -x "$measure" ] || { echo "cpu-accuracy: $measure not built" >&2; exit 2; }

work=$(mktemp -d)
taskset -c "$busy" bash -c 'while :; do :; done' &
loop=$!
trap 'kill "$loop" 2>/dev/null || true; wait "$loop" 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1 # let the loop settle on its processor

# mpstat reads /proc/stat as soon as it starts and then waits in pause() for its
# timer. The moment it first waits (to a fraction of a millisecond, polled with
# builtins only) is the start of its intervals; our program samples at the same
# offsets from it.
LC_ALL=C S_TIME_FORMAT=ISO mpstat -P ALL "$seconds" 2 >"$work/mpstat" &
mpstat_pid=$!
wchan=""
give_up=$((SECONDS + 5))
until [[ $wchan == *pause* ]]; do
  read -r wchan <"/proc/$mpstat_pid/wchan" 2>/dev/null || true
  if ((SECONDS > give_up)); then
    echo "cpu-accuracy: mpstat never waited for its timer" >&2
    exit 2
  fi
done
start=$EPOCHREALTIME
"$measure" "$seconds" "$start" >"$work/ours"
wait "$mpstat_pid"

# mpstat's busy share in its second interval: everything but %idle and %iowait
# (our idle time is both).
awk '$1 != "Average:" && $2 == "CPU" { header++; for (i = 3; i <= NF; i++) col[$i] = i; next }
     header == 2 && $1 != "Average:" && $2 ~ /^[0-9]+$/ {
       printf "%s %.2f\n", $2, 100 - $(col["%idle"]) - $(col["%iowait"]) }' \
  "$work/mpstat" >"$work/theirs"

echo "busy loop on cpu $busy, $online processors online, interval ${seconds}s"
printf '%5s %10s %10s %7s\n' cpu quillmere mpstat diff
join <(sort -k1,1 "$work/ours") <(sort -k1,1 "$work/theirs") | sort -n | awk -v busy="$busy" '
  { d = $2 - $3; if (d < 0) d = -d; if (d > worst) worst = d
    printf "%5s %10.2f %10.2f %7.2f%s\n", $1, $2, $3, d, ($1 == busy ? "  <- busy" : "")
    if ($1 == busy) busyValue = $2; n++ }
  END { printf "largest difference %.2f points; busy processor %.2f%%\n", worst, busyValue
        if (n == 0) { print "no processors compared"; exit 1 }
        ok = worst <= 3 && busyValue >= 95
        print ok ? "goal met: within 3 points, busy one at least 95" : "goal missed"
        exit ok ? 0 : 1 }'
