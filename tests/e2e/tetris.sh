#!/usr/bin/env bash
# The real binary under Xvfb: the game docked on the Tetris page, Start, a
# figure that comes into play and moves with the arrow keys, the hints of two
# buttons one after the other, and the game's placement saved when the program
# closes.
set -uo pipefail
BIN=$(readlink -f "${1:-build/default/quillmere}")
. "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_app "$BIN"
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$WIN")"

# Six steps with the up picture, slower than a double click.
for i in 1 2 3 4 5 6; do
  xdotool mousemove $((X + 401)) $((Y + 28)) click 1
  sleep 0.6
done
# The game window is docked at 31, 104 of the about window: glass from its 80, 6.
gx=$((X + 31 + 80)) gy=$((Y + 104 + 6))
cell() { e2e_pixel $((gx + 14 * ($2 - 1) + 5)) $((gy + 14 * ($1 - 1) + 5)); }
[ "$(cell 1 1)" = "000080" ] || e2e_fail "no navy glass on the Tetris page: $(cell 1 1)"
[ "$(cell 23 20)" = "000080" ] || e2e_fail "glass not 23 x 20 cells: $(cell 23 20)"
echo "ok - the Tetris page shows the empty glass"

# Start (10, 52 in the game window): 550 ms later a figure covers column 6 of row 1.
xdotool mousemove $((X + 31 + 41)) $((Y + 104 + 62)) click 1
sleep 0.3
[ "$(cell 1 6)" = "000080" ] || e2e_fail "a figure came before 550 ms"
sleep 0.5
[ "$(cell 1 6)" != "000080" ] || [ "$(cell 1 7)" != "000080" ] || e2e_fail "no figure in row 1 after Start"
echo "ok - Start brings a figure into play"

# Pause, then the left arrow moves the figure: column 5 fills.
xdotool mousemove $((X + 31 + 40)) $((Y + 104 + 85)) click 1
sleep 0.2
before=$(e2e_region_sum 280 60 $gx $gy)
xdotool key Left
sleep 0.3
after=$(e2e_region_sum 280 60 $gx $gy)
[ "$before" != "$after" ] || e2e_fail "the left arrow did not move the figure"
echo "ok - the left arrow moves the paused figure"

# The Start button's hint shows after the pointer rests on it.
xdotool mousemove $((X + 31 + 41)) $((Y + 104 + 60))
sleep 1
hint=$(xdotool search --name "^Hint$" 2>/dev/null | head -n 1)
[ -n "$hint" ] && xwininfo -id "$hint" | grep -q IsViewable || e2e_fail "no hint window over the Start button"
echo "ok - the Start button shows its hint"

# Straight on to the Pause button (the pointer warped, as xdotool moves it): its
# hint follows after the short pause, below the pointer's new place.
xdotool mousemove $((X + 31 + 40)) $((Y + 104 + 85))
sleep 0.3
hint_x=""
for h in $(xdotool search --name "^Hint$" 2>/dev/null); do
  xwininfo -id "$h" | grep -q IsViewable && hint_x=$(e2e_geometry "$h" | cut -d' ' -f1)
done
[ "$hint_x" = $((X + 31 + 40)) ] || e2e_fail "no hint below the pointer on Pause 300 ms after moving on (at '$hint_x')"
echo "ok - the Pause button's hint follows the Start button's at once"

e2e_close_expect_zero "$X" "$Y"
grep -q '^\[WindowPos\\TetrisWindow\]' "$E2E_TMP/quillmere.ini" || e2e_fail "no placement saved: $(cat "$E2E_TMP/quillmere.ini")"
grep -q '^Width=369' "$E2E_TMP/quillmere.ini" || e2e_fail "no width saved"
echo "ok - the game's placement is saved at close"
