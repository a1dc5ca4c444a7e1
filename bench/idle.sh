#!/usr/bin/env bash
# Processor time the program uses in 10 seconds under Xvfb: idle on page 0,
# showing the CPU Usage page, the slide puzzle, idle on the Tetris page, or
# running a game there, at the desktop density DPI (Xft.dpi, 96 when not given).
# Usage: bench/idle.sh [binary] [seconds] [welcome|cpu|slide|tetris|tetris-game] [dpi]
# (uses $DISPLAY when it answers, otherwise a private Xvfb)
set -euo pipefail
BIN=$(readlink -f "${1:-build/release/quillmere}")
SECONDS_IDLE=${2:-10}
PAGE=${3:-welcome}
DPI=${4:-96}
SCALE=$(( DPI / 96 > 1 ? DPI / 96 : 1 ))
. "$(dirname "$0")/../tests/e2e/lib.sh"
# At a higher density, a screen that holds the scaled window.
[ "$SCALE" = 1 ] || export E2E_SCREEN=$((1024 * SCALE))x$((768 * SCALE))
# Another density needs a display of its own: the resource is not left on the
# user's desktop.
if [ "$DPI" != 96 ] || [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  [ "$DPI" = 96 ] || unset DISPLAY
  e2e_start_display
fi
[ "$DPI" = 96 ] || echo "Xft.dpi: $DPI" | xrdb -merge
e2e_start_app "$BIN"
eval "$(xdotool getwindowgeometry --shell "$WIN")"
case "$PAGE" in
cpu)
  # The CPU Usage tab picture, at 210, 8 in the tab bar (10, 516).
  xdotool mousemove $((X + 264 * SCALE)) $((Y + 538 * SCALE)) click 1
  ;;
slide)
  # Five steps of the up picture (382, 10 in the title bar), apart enough not
  # to make double clicks; the board is built by then.
  for _ in 1 2 3 4 5; do
    xdotool mousemove $((X + 401 * SCALE)) $((Y + 28 * SCALE)) click 1
    sleep 0.7
  done
  # One deal with the Start picture, so that a sound has played; an audio
  # device (with SDL_AUDIODRIVER=dummy, say) closes a second after it, and
  # the measurement starts after that.
  xdotool mousemove $((X + 126 * SCALE)) $((Y + 121 * SCALE)) click 1
  sleep 1.5
  ;;
tetris | tetris-game)
  # Six steps with the up picture (382, 10), slower than a double click.
  for i in 1 2 3 4 5 6; do
    xdotool mousemove $((X + 401 * SCALE)) $((Y + 28 * SCALE)) click 1
    sleep 0.7
  done
  # Start, at 10, 52 in the game window docked at 31, 104.
  [ "$PAGE" = tetris-game ] && xdotool mousemove $((X + 72 * SCALE)) $((Y + 166 * SCALE)) click 1
  xdotool mousemove $((X + 200 * SCALE)) $((Y + 540 * SCALE))
  ;;
esac
sleep 1
t0=$(e2e_cpu_ns "$E2E_APP")
sleep "$SECONDS_IDLE"
t1=$(e2e_cpu_ns "$E2E_APP")
awk -v a="$t0" -v b="$t1" -v s="$SECONDS_IDLE" 'BEGIN {printf "'"$PAGE"' page at '"$DPI"' dpi (scale '"$SCALE"'): %.3f ms of processor time in %d s (%.3f %% of one core)\n", (b - a) / 1e6, s, (b - a) / 1e7 / s}'
