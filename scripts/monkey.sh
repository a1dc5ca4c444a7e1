#!/usr/bin/env bash
# Random use of the sanitizer build under Xvfb: clicks, double clicks, right
# clicks, drags, keys and typed text over every page of the notebook, with long
# stays on the Slide and Tetris pages, for a fixed number of actions drawn from a
# seed that is printed first (the same seed and count replay the same actions).
# The accessories the welcome page starts are stub programs on PATH. Then the
# close picture: the program must end with status 0 and no sanitizer report.
#
#   scripts/monkey.sh [binary]    default build/asan/quillmere
#   MONKEY_SEED=n MONKEY_ACTIONS=n E2E_DISPLAY=n
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BIN=$(readlink -f "${1:-build/asan/quillmere}")
[ -x "$BIN" ] || { echo "FAIL: no program at $BIN" >&2; exit 1; }
. tests/e2e/lib.sh
. scripts/stress-lib.sh

seed=${MONKEY_SEED:-19900522}
actions=${MONKEY_ACTIONS:-2200}
echo "monkey: seed $seed, $actions actions (replay: MONKEY_SEED=$seed MONKEY_ACTIONS=$actions $0)"
RANDOM=$seed

E2E_TMP=$(mktemp -d)
e2e_stub_accessories "$E2E_TMP/stubs" "$E2E_TMP/started"
export PATH="$E2E_TMP/stubs:$PATH"
e2e_sanitizer_env "$ROOT"
e2e_start_display
e2e_start_app "$BIN" 2>"$E2E_TMP/stderr"
sleep 1

# Random numbers come from $RANDOM in this shell only (a subshell would reseed).
rnd() { R=$((RANDOM % $1)); }

geometry() {
  local g
  g=$(e2e_geometry "$WIN") || return 1
  read -r X Y _ <<<"$g"
  # Keep the window on the screen, where the actions can reach it.
  if [ "$X" -lt 0 ] || [ "$Y" -lt 0 ] || [ "$X" -gt 1400 ] || [ "$Y" -gt 480 ]; then
    xdotool windowmove "$WIN" 745 256
    sleep 0.2
    X=745 Y=256
  fi
}

alive() {
  kill -0 "$E2E_APP" 2>/dev/null && return 0
  wait "$E2E_APP"
  local status=$?
  E2E_APP=""
  cat "$E2E_TMP/stderr" >&2
  e2e_fail "the program ended during the run (status $status, seed $seed, after $count actions)"
}

# A point of the window (PX, PY, screen coordinates) for the current page:
# on the Slide and Tetris pages mostly inside the docked window. Never on the
# close picture.
point() {
  while :; do
    rnd 10
    if { [ "$page" -eq 5 ] || [ "$page" -eq 6 ]; } && [ "$R" -lt 7 ]; then
      rnd 370; PX=$((X + 30 + R)); rnd 370; PY=$((Y + 100 + R))
    else
      rnd 450; PX=$((X - 10 + R)); rnd 590; PY=$((Y - 10 + R))
    fi
    if ! { [ "$PX" -ge $((X + 8)) ] && [ "$PX" -le $((X + 50)) ] && [ "$PY" -ge $((Y + 8)) ] && [ "$PY" -le $((Y + 48)) ]; }; then
      return
    fi
  done
}

keys=(Left Right Up Down space Return Escape Tab BackSpace Home End Prior Next Insert Delete F1 F2
  a b s x z 0 1 5 9 alt+s alt+o shift+Left ctrl+a ctrl+c)
game_keys=(Left Right Up Down space Down Down alt+s Left Right Up space)
typed=abcdefghijklmnopqrstuvwxyz0123456789ABCXYZ.,-+=/


act() {
  rnd 100
  if [ "$R" -lt 36 ]; then
    point; xdotool mousemove "$PX" "$PY" mousedown 1 mouseup 1
  elif [ "$R" -lt 44 ]; then
    point; xdotool mousemove "$PX" "$PY" mousedown 1 mouseup 1 sleep 0.04 mousedown 1 mouseup 1
  elif [ "$R" -lt 50 ]; then
    point; xdotool mousemove "$PX" "$PY" mousedown 3 mouseup 3
  elif [ "$R" -lt 58 ]; then
    point; local fx=$PX fy=$PY
    rnd 121; local tx=$((fx - 60 + R)); rnd 121; local ty=$((fy - 60 + R))
    xdotool mousemove "$fx" "$fy" mousedown 1 sleep 0.05 mousemove "$tx" "$ty" sleep 0.05 mouseup 1
    geometry
  elif [ "$R" -lt 76 ]; then
    if [ "$page" -eq 5 ] || [ "$page" -eq 6 ]; then
      rnd ${#game_keys[@]}; xdotool key --delay 0 "${game_keys[$R]}"
    else
      rnd ${#keys[@]}; xdotool key --delay 0 "${keys[$R]}"
    fi
  elif [ "$R" -lt 84 ]; then
    rnd 8; local n=$((R + 1)) text="" i
    for i in $(seq 1 "$n"); do
      rnd ${#typed}; text+=${typed:$R:1}
    done
    xdotool type --delay 15 -- "$text"
  elif [ "$R" -lt 88 ]; then
    rnd 7
    case $R in
      0) e2e_press up ;;
      1) e2e_press down ;;
      2) e2e_click 67 "$E2E_TITLE_Y" ;; # the title panel's left end, beside the close picture
      *) e2e_press tab $((R - 3)) ;;
    esac
  else
    # A press held a while, as a game player or a slow hand does.
    point; xdotool mousemove "$PX" "$PY" mousedown 1 sleep 0.3 mouseup 1
  fi
  rnd 3
  sleep "0.0$((R + 1))"
}

order=(0 1 2 3 4 5 6 7 8 5 6)
start=$(date +%s.%N)
count=0
round=0
visited=""
geometry || e2e_fail "no window geometry"
while [ "$count" -lt "$actions" ]; do
  page=${order[$((round % ${#order[@]}))]}
  visited+=" $page"
  e2e_go_to_page "$page"
  for _ in $(seq 1 100); do
    [ "$count" -lt "$actions" ] || break
    act
    count=$((count + 1))
  done
  alive
  # Message boxes (a game over, an error shown) are closed, so that the next
  # actions reach the window again.
  e2e_close_boxes
  geometry || alive
  round=$((round + 1))
done
end=$(date +%s.%N)

# Close any popup or message box the last actions left open, then close.
xdotool key Escape; sleep 0.2
e2e_close_boxes
alive
geometry
e2e_press close
if ! e2e_wait_exit 15; then
  import -window root "$E2E_TMP/../monkey-last.png" 2>/dev/null
  e2e_fail "still running 15 s after the close picture (seed $seed); screen in $(dirname "$E2E_TMP")/monkey-last.png"
fi
status=$E2E_STATUS
e2e_sanitizer_check "$E2E_TMP/stderr" "monkey (seed $seed)"
[ "$status" -eq 0 ] || { cat "$E2E_TMP/stderr" >&2; e2e_fail "exit status $status (seed $seed)"; }
started=$(wc -l <"$E2E_TMP/started" 2>/dev/null || echo 0)
printf 'ok - monkey: %d actions in %.0f s in rounds on pages%s, %d accessories started (stubs), %d message boxes closed, exit status 0, no sanitizer report\n' \
  "$actions" "$(awk "BEGIN {print $end - $start}")" "$visited" "$started" "$E2E_BOXES_CLOSED"
