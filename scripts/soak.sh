#!/usr/bin/env bash
# A soak of the real program under Xvfb: the game on the Tetris page is started
# (Alt+S), taken to level 7 and played with keys, and restarted after each game
# over, while the slide puzzle is played between its turns (the game's timer
# runs on) and the CPU page runs its timer; every few seconds the program's
# resident memory (VmRSS) and its count of open descriptors are sampled. After
# the first minute both must stay flat: memory may not grow by more than
# SOAK_RSS_SLACK_KIB (default 2048) or 3 %, whichever is larger, and no
# descriptor may be added.
#
#   scripts/soak.sh [binary]    default build/default/quillmere
#   SOAK_SECONDS=n (default 150)  SOAK_SEED=n  E2E_DISPLAY=n
# The samples are written to build/soak-samples.txt (seconds, KiB, descriptors),
# the screen of the first game after its burst of drops to build/soak-tetris.png.
set -uo pipefail
cd "$(dirname "$0")/.."
BIN=$(readlink -f "${1:-build/default/quillmere}")
[ -x "$BIN" ] || { echo "FAIL: no program at $BIN" >&2; exit 1; }
. tests/e2e/lib.sh
. scripts/stress-lib.sh

seconds=${SOAK_SECONDS:-150}
slack=${SOAK_RSS_SLACK_KIB:-2048}
seed=${SOAK_SEED:-1990}
warmup=60
samples=build/soak-samples.txt
[ "$seconds" -gt $((warmup + 30)) ] || e2e_fail "SOAK_SECONDS must be above $((warmup + 30))"
echo "soak: $seconds s, seed $seed"
RANDOM=$seed
rnd() { R=$((RANDOM % $1)); }

E2E_TMP=$(mktemp -d)
e2e_stub_accessories "$E2E_TMP/stubs" "$E2E_TMP/started"
export PATH="$E2E_TMP/stubs:$PATH"
e2e_start_display
e2e_start_app "$BIN" 2>"$E2E_TMP/stderr"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$WIN" | grep -E '^[XY]=')"

press() { xdotool mousemove "$1" "$2" mousedown 1 mouseup 1; }

# Page $1 by the navigation pictures: the "1990" tab, then the up picture.
go_to_page() {
  press $((X + 71)) $((Y + 538))
  local i
  for i in $(seq 1 "$1"); do
    press $((X + 400)) $((Y + 28))
  done
  sleep 0.2
}

# A game-over box (any other window of the program) is closed with Enter, and
# the next game started.
close_boxes() {
  local box
  for box in $(xdotool search --pid "$E2E_APP" --onlyvisible --name . 2>/dev/null | grep -vx "$WIN"); do
    xdotool key --window "$box" Return
    sleep 0.2
    games=$((games + 1))
  done
}

# Start (a running game ignores it), then drops: each adds 5 points, also on a
# figure that already rests, so a burst of them takes the score past 5000 and the
# game to level 7 (10 ms ticks) at its next landing. Then moves, turns and drops.
play_tetris() {
  go_to_page 6
  xdotool key alt+s
  sleep 0.8
  xdotool key --repeat 1010 --delay 1 space
  sleep 0.5
  [ -e build/soak-tetris.png ] || import -window root build/soak-tetris.png 2>/dev/null
  local end=$((SECONDS + 8)) keys=(Left Right Up Left Right Up Left Right space Down)
  while [ "$SECONDS" -lt "$end" ]; do
    rnd ${#keys[@]}
    xdotool key --delay 0 "${keys[$R]}"
    sleep 0.05
    close_boxes
  done
}

play_slide() {
  go_to_page 5
  local end=$((SECONDS + 4))
  while [ "$SECONDS" -lt "$end" ]; do
    rnd 330; local px=$((X + 40 + R))
    rnd 290; local py=$((Y + 110 + R))
    press "$px" "$py"
    sleep 0.05
    close_boxes
  done
}

watch_cpu() {
  go_to_page 2
  sleep 3
  close_boxes
}

mkdir -p build
rm -f build/soak-tetris.png
: >"$samples"
games=0
start=$SECONDS
next_sample=$start
turn=0
while [ $((SECONDS - start)) -lt "$seconds" ]; do
  kill -0 "$E2E_APP" 2>/dev/null || { cat "$E2E_TMP/stderr" >&2; e2e_fail "the program ended during the soak"; }
  if [ "$SECONDS" -ge "$next_sample" ]; then
    echo "$((SECONDS - start)) $(e2e_rss_kib "$E2E_APP") $(e2e_fd_count "$E2E_APP")" >>"$samples"
    next_sample=$((SECONDS + 5))
  fi
  case $((turn % 3)) in
    0) play_tetris ;;
    1) play_slide ;;
    2) watch_cpu ;;
  esac
  turn=$((turn + 1))
done
echo "$((SECONDS - start)) $(e2e_rss_kib "$E2E_APP") $(e2e_fd_count "$E2E_APP")" >>"$samples"

close_boxes
e2e_close_expect_zero "$X" "$Y"

# Flat after the first minute: the samples from then on against the first of them.
read -r verdict < <(awk -v warmup="$warmup" -v slack="$slack" '
  $1 < warmup { if (first_rss == "") first_rss = $2; if ($3 > fd_max) fd_max = $3; next }
  base == "" { base = $2; base_fd = $3; if (base_fd > fd_max) fd_max = base_fd }
  { last = $2; last_fd = $3; if ($3 > fd_top) fd_top = $3; if ($2 > rss_top) rss_top = $2 }
  END {
    allowed = slack; if (base * 0.03 > allowed) allowed = int(base * 0.03)
    ok = (rss_top - base <= allowed) && (fd_top <= fd_max)
    printf "%s start=%d minute=%d end=%d top=%d allowed=+%d fds_minute=%d fds_end=%d fds_top=%d\n",
      ok ? "flat" : "growing", first_rss, base, last, rss_top, allowed, base_fd, last_fd, fd_top
  }' "$samples")
echo "soak: $verdict KiB (samples in $samples; $games game-over boxes closed)"
[ "${verdict%% *}" = flat ] || e2e_fail "memory or descriptors grew after the first minute: $verdict"
echo "ok - soak: $seconds s, resident memory and descriptors flat after the first minute"
