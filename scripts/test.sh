#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit and headless UI tests,
# the same under AddressSanitizer and UndefinedBehaviorSanitizer, short fuzzing runs
# of every parser, the Windows build's tests under Wine, the end-to-end tests of
# the real binary under Xvfb and of quillmere.exe under Wine, and a monkey
# (sanitizer build), a soak and a valgrind memcheck run of the real binary.
set -euo pipefail
cd "$(dirname "$0")/.."
# The tests compare text and run Wine, whose "A" calls and file names follow the
# locale: they run under UTF-8 whatever the caller's locale (a fresh machine, or
# `env -i`, has none). C.UTF-8 is in every Debian libc.
export LC_ALL=C.UTF-8
unset LANGUAGE
scripts/install-deps.sh test
jobs=$(nproc)

echo "== unit and headless UI tests"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs" | tee build/ctest-default.log

echo "== sanitizer build"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j "$jobs"

echo "== Windows build (mingw-w64), its tests under Wine"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"
echo "-- the zip for Windows users (optimised build)"
scripts/windows-zip.sh
scripts/package-windows.sh

echo "== the Debian package: built, linted, installed on a fresh Debian and removed"
scripts/package-deb.sh
bash tests/packaging/deb.sh

echo "== fuzz targets"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
for target in build/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  corpus="fuzz/corpus/$(basename "$target")"
  mkdir -p "build/fuzz/corpus-$(basename "$target")"
  echo "-- $(basename "$target")"
  "$target" -max_total_time="${FUZZ_SECONDS:-20}" -print_final_stats=0 "build/fuzz/corpus-$(basename "$target")" \
    $( [ -d "$corpus" ] && echo "$corpus" ) 2>&1 | tail -n 2
done

echo "== end-to-end tests under Xvfb"
e2e=0
for t in tests/e2e/*.sh; do
  [ "$(basename "$t")" = lib.sh ] && continue
  [ -f "$t" ] || continue
  echo "-- $t"
  bash "$t" build/default/quillmere
  e2e=$((e2e + 1))
done
echo "== end-to-end tests of the Windows build under Wine on Xvfb"
for t in tests/e2e/windows/*.sh; do
  echo "-- $t"
  WINEPREFIX="$PWD/build/windows/wineprefix" bash "$t"
  e2e=$((e2e + 1))
done
echo "== random use, soak and memcheck of the real program under Xvfb"
scripts/monkey.sh build/asan/quillmere
scripts/soak.sh build/default/quillmere
scripts/memcheck.sh build/default/quillmere
e2e=$((e2e + 4))

unit=$(grep -o 'out of [0-9]*' build/ctest-default.log | grep -o '[0-9]*' | tail -n 1)
echo "all test stages passed: $unit tests (also under the sanitizers), $e2e end-to-end scripts"
echo "$((unit + e2e)) passed, 0 failed"
