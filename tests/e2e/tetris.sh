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
e2e_window_place
e2e_go_to_page 6
# The game window is docked at 31, 104 of the about window: glass from its 80, 6.
gx=$((X + 31 + 80)) gy=$((Y + 104 + 6))
cell() { e2e_pixel $((gx + 14 * ($2 - 1) + 5)) $((gy + 14 * ($1 - 1) + 5)); }
# The leftmost column (1 to 20) with a block in rows 1 to 4, from one grab of
# those rows; 0 when they are empty.
leftmost_column() {
  import -window root -crop "280x56+$gx+$gy" -depth 8 txt:- 2>/dev/null | awk -F'[,: ]+' '
    /^[0-9]/ && $1 % 14 == 5 && $2 % 14 == 5 && $0 !~ /#000080/ {
      c = ($1 - 5) / 14 + 1
      if (best == "" || c < best) best = c
    }
    END { print best == "" ? 0 : best }'
}
figure_in_row1() { [ "$(cell 1 6)" != "000080" ] || [ "$(cell 1 7)" != "000080" ]; }
[ "$(cell 1 1)" = "000080" ] || e2e_fail "no navy glass on the Tetris page: $(cell 1 1)"
[ "$(cell 23 20)" = "000080" ] || e2e_fail "glass not 23 x 20 cells: $(cell 23 20)"
echo "ok - the Tetris page shows the empty glass"

# Start (10, 52 in the game window): 550 ms later a figure covers column 6 of row 1.
xdotool mousemove $((X + 31 + 41)) $((Y + 104 + 62)) click 1
sleep 0.3
[ "$(cell 1 6)" = "000080" ] || e2e_fail "a figure came before 550 ms"
e2e_wait_until 2 figure_in_row1 || e2e_fail "no figure in row 1 after Start"
echo "ok - Start brings a figure into play"

# Pause, then the left arrow moves the figure one column to the left.
xdotool mousemove $((X + 31 + 40)) $((Y + 104 + 85)) click 1
e2e_wait_settled 280 56 $gx $gy
before=$(leftmost_column)
[ "$before" -gt 1 ] || e2e_fail "no paused figure away from the left wall (leftmost column $before)"
xdotool key Left
moved_left() { [ "$(leftmost_column)" -eq $((before - 1)) ]; }
e2e_wait_until 1 moved_left || e2e_fail "after the left arrow the figure starts at column $(leftmost_column), expected $((before - 1))"
echo "ok - the left arrow moves the paused figure from column $before to $((before - 1))"

# The Start button's hint shows after the pointer rests on it.
xdotool mousemove $((X + 31 + 41)) $((Y + 104 + 60))
hint_shows() {
  local hint
  hint=$(xdotool search --name "^Hint$" 2>/dev/null | head -n 1)
  [ -n "$hint" ] && xwininfo -id "$hint" | grep -q IsViewable
}
e2e_wait_until 2 hint_shows || e2e_fail "no hint window over the Start button"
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
