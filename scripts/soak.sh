#!/usr/bin/env bash
# A soak of the real program under Xvfb: the game on the Tetris page is started
# (Alt+S), taken to level 7 and played with keys, and started again every 20 s
# in case it ended, while the slide puzzle is played between its turns (the
# game's timer runs on) and every 30 s the CPU page runs its timer. Every few
# seconds the program's resident memory (VmRSS) and its count of open
# descriptors are sampled; after the first minute both must stay flat: memory
# may not grow by more than SOAK_RSS_SLACK_KIB (default 2048) or 3 %, whichever
# is larger, and no descriptor may be added. The run goes on past its length
# until it has returned to the Tetris page often enough for the full repaints
# alone to pass a million cell paints.
#
#   scripts/soak.sh [binary]    default build/default/quillmere
#   SOAK_SECONDS=n (default 240)  SOAK_SEED=n  E2E_DISPLAY=n
# The samples are written to build/soak-samples.txt (seconds, KiB, descriptors),
# the screen of the first game after its burst of drops to build/soak-tetris.png.
set -uo pipefail
cd "$(dirname "$0")/.."
BIN=$(readlink -f "${1:-build/default/quillmere}")
[ -x "$BIN" ] || { echo "FAIL: no program at $BIN" >&2; exit 1; }
. tests/e2e/lib.sh
. scripts/stress-lib.sh

seconds=${SOAK_SECONDS:-240}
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
e2e_window_place



# Start (a running game ignores it), then drops: each adds 5 points, also on a
# figure that already rests, so a burst of them takes the score past 5000 and the
# game to level 7 (10 ms ticks) at its next landing.
start_game() {
  e2e_go_to_page 6
  xdotool key alt+s
  sleep 0.8
  xdotool key --repeat 1010 --delay 1 space
  sleep 0.3
  [ -e build/soak-tetris.png ] || import -window root build/soak-tetris.png 2>/dev/null
}

# One turn on the Tetris page: a few moves, turns and drops, then over to the
# Slide page (the down picture) for two tile clicks, and back (the up picture),
# which repaints the whole glass. One xdotool call, so that a turn is quick.
game_keys=(Left Right Up Left Right Up Left Right space Down)
flip_turn() {
  local cmd=() i
  for i in 1 2 3; do
    rnd ${#game_keys[@]}
    cmd+=(key --delay 0 "${game_keys[$R]}")
  done
  cmd+=(mousemove $((X + E2E_DOWN_X)) $((Y + E2E_DOWN_Y)) mousedown 1 mouseup 1 sleep 0.02)
  for i in 1 2; do
    rnd 330; local px=$((X + 40 + R))
    rnd 290; local py=$((Y + 110 + R))
    cmd+=(mousemove "$px" "$py" mousedown 1 mouseup 1)
  done
  cmd+=(sleep 0.02 mousemove $((X + E2E_UP_X)) $((Y + E2E_UP_Y)) mousedown 1 mouseup 1 sleep 0.03)
  xdotool "${cmd[@]}"
  flips=$((flips + 1))
}

mkdir -p build
rm -f build/soak-tetris.png
: >"$samples"
flips=0
start=$SECONDS
next_sample=$start
next_start=$start
next_cpu=$((start + 30))
turn=0
# At least $seconds, and on until the returns to the Tetris page alone make a
# million cell paints (up to three times as long).
min_flips=$(((1000000 + 467) / 468))
while [ $((SECONDS - start)) -lt "$seconds" ] ||
  { [ "$flips" -lt "$min_flips" ] && [ $((SECONDS - start)) -lt $((3 * seconds)) ]; }; do
  kill -0 "$E2E_APP" 2>/dev/null || { cat "$E2E_TMP/stderr" >&2; e2e_fail "the program ended during the soak"; }
  if [ "$SECONDS" -ge "$next_sample" ]; then
    echo "$((SECONDS - start)) $(e2e_rss_kib "$E2E_APP") $(e2e_fd_count "$E2E_APP")" >>"$samples"
    next_sample=$((SECONDS + 5))
  fi
  if [ "$SECONDS" -ge "$next_start" ]; then
    start_game # again every 20 s, in case the last game ended
    next_start=$((SECONDS + 20))
  fi
  if [ "$SECONDS" -ge "$next_cpu" ]; then
    e2e_go_to_page 2 # the CPU page's timer, for 3 s
    sleep 3
    e2e_go_to_page 6
    next_cpu=$((SECONDS + 30))
  fi
  flip_turn
  turn=$((turn + 1))
  [ $((turn % 10)) -ne 0 ] || e2e_close_boxes
done
ran=$((SECONDS - start))
echo "$ran $(e2e_rss_kib "$E2E_APP") $(e2e_fd_count "$E2E_APP")" >>"$samples"

e2e_close_boxes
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
echo "soak: $verdict KiB (samples in $samples; $E2E_BOXES_CLOSED game-over boxes closed)"
# With the game in, each return to the Tetris page repaints its 460 glass and
# 8 preview cells.
echo "soak: $flips returns to the Tetris page (with the game: at least $((flips * 468)) cell paints, beside those of its ticks)"
[ "${verdict%% *}" = flat ] || e2e_fail "memory or descriptors grew after the first minute: $verdict"
echo "ok - soak: $ran s, resident memory and descriptors flat after the first minute"
