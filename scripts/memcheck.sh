#!/usr/bin/env bash
# valgrind memcheck over the real program under Xvfb: a start, a visit of every
# page of the notebook by the navigation pictures, and the close picture. Any
# memory error, and any leak but those of third-party libraries listed in
# tests/suppressions/valgrind.supp, fails the run.
#
#   scripts/memcheck.sh [binary]    default build/default/quillmere
#   E2E_DISPLAY=n
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BIN=$(readlink -f "${1:-build/default/quillmere}")
[ -x "$BIN" ] || { echo "FAIL: no program at $BIN" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "FAIL: valgrind is not installed" >&2; exit 1; }
. tests/e2e/lib.sh
. scripts/stress-lib.sh

E2E_TMP=$(mktemp -d)
e2e_stub_accessories "$E2E_TMP/stubs" "$E2E_TMP/started"
export PATH="$E2E_TMP/stubs:$PATH"
e2e_start_display
cp "$BIN" "$E2E_TMP/quillmere"
log=$E2E_TMP/memcheck.log
valgrind --tool=memcheck --error-exitcode=42 --leak-check=full --show-leak-kinds=definite,indirect \
  --errors-for-leak-kinds=definite,indirect --child-silent-after-fork=yes --num-callers=40 \
  --suppressions="$ROOT/tests/suppressions/valgrind.supp" --log-file="$log" "$E2E_TMP/quillmere" &
E2E_APP=$!
WIN=""
for _ in $(seq 1 600); do
  WIN=$(xdotool search --name "^About:  Quillmere" 2>/dev/null | head -n 1)
  [ -n "$WIN" ] && xwininfo -id "$WIN" 2>/dev/null | grep -q IsViewable && break
  WIN=""
  kill -0 "$E2E_APP" 2>/dev/null || break
  sleep 0.1
done
[ -n "$WIN" ] || { cat "$log" >&2; e2e_fail "no window within 60 s under valgrind"; }
sleep 2
e2e_window_place

# Every page: the "1990" tab, then the up picture eight times, a second on each.
e2e_press tab 0
sleep 1.5
for page in 1 2 3 4 5 6 7 8; do
  e2e_press up
  sleep 1.5
done

e2e_press close
e2e_wait_exit 60 || e2e_fail "still running 60 s after the close picture"
status=$E2E_STATUS
summary=$(grep 'ERROR SUMMARY' "$log" | tail -n 1)
if [ "$status" -ne 0 ] || ! grep -q 'ERROR SUMMARY: 0 errors' <<<"$summary"; then
  cat "$log" >&2
  e2e_fail "memcheck: exit status $status, ${summary#*== }"
fi
echo "ok - memcheck: start, every page and close with no error (${summary#*== })"
