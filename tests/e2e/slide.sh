#!/usr/bin/env bash
# The slide puzzle in the real binary under Xvfb: the docked 3 x 3 board on the
# Slide page, a move beside the gap, the Options menu after the window was
# dragged, the size and sound switch stored and restored, and a read-only
# folder: nothing changed, nothing written and no box; a change refused once.
set -uo pipefail
BIN=$(readlink -f "${1:-build/default/quillmere}")
. "$(dirname "$0")/lib.sh"

e2e_start_display
E2E_TMP=$(mktemp -d)
INI="$E2E_TMP/quillmere.ini"

# The slide window sits at 84, 95 of the about window: its board at 95, 148,
# the Start, Options and counter pictures at 96, 176 and 256 on row 107.
gaps() { e2e_slide_gaps "$1"; }
counter_sum() { e2e_region_sum 79 30 $((X + 256)) $((Y + 107)); }
# The board of the Slide page is dealt half a second after the start: waits for
# an n x n board with one gap.
board_dealt() { [ "$(wc -w <<<"$(gaps "$1")")" -eq 1 ]; }
to_slide_page() {
  e2e_go_to_page 5
  e2e_wait_until 3 board_dealt "$1"
}

e2e_start_app "$BIN"
e2e_window_place
to_slide_page 3
p=$(e2e_pixel $((X + 260)) $((Y + 110)))
[ "$p" = 000000 ] || e2e_fail "no black counter: $p"
green=$(import -window root -crop "30x30+$((X + 96))+$((Y + 107))" -depth 8 txt:- 2>/dev/null | grep -ci '#00[89][0-9A-F]00')
[ "$green" -gt 10 ] || e2e_fail "no green tick on the Start picture ($green pixels)"
gap=$(gaps 3)
[ "$(wc -w <<<"$gap")" -eq 1 ] || e2e_fail "expected one gap on the 3 x 3 board, got '$gap'"
echo "ok - the Slide page shows a 3 x 3 board with one gap ($gap), the counter and the Start picture"

# A press on a tile beside the gap slides it there and counts.
r=${gap%,*}
c=${gap#*,}
if [ "$r" -gt 0 ]; then tr=$((r - 1)); tc=$c; else tr=$((r + 1)); tc=$c; fi
before=$(counter_sum)
xdotool mousemove $((X + 95 + tc * 80 + 40)) $((Y + 148 + tr * 80 + 40)) click 1
gap_at() { [ "$(gaps 3)" = "$1" ]; }
e2e_wait_until 1 gap_at "$tr,$tc"
[ "$(gaps 3)" = "$tr,$tc" ] || e2e_fail "after the move the gap is at '$(gaps 3)', expected $tr,$tc"
[ "$(counter_sum)" != "$before" ] || e2e_fail "the counter did not change"
echo "ok - the tile at $tr,$tc slid into the gap and the counter changed"

# Dragged elsewhere, the Options picture still opens the menu at its bottom-left.
x0=$X
xdotool mousemove $((X + E2E_TITLE_X)) $((Y + E2E_TITLE_Y)) mousedown 1
sleep 0.2
xdotool mousemove $((X + E2E_TITLE_X - 100)) $((Y + E2E_TITLE_Y))
sleep 0.3
xdotool mouseup 1
dragged() { e2e_window_place && [ "$X" -eq $((x0 - 100)) ]; }
e2e_wait_until 1 dragged || e2e_fail "the drag left the window at $X, $Y"
xdotool mousemove $((X + 216)) $((Y + 122)) click 1
# The first other shown window's place, as x,y.
other_window() {
  xwininfo -root -children | awk '/^ *0x/ {print $1}' | while read -r id; do
    xwininfo -id "$id" | grep -q 'Map State: IsViewable' || continue
    [ "$id" = "$(printf '0x%x' "$WIN")" ] && continue
    read -r mx my _ <<<"$(e2e_geometry "$id")"
    echo "$mx,$my"
  done | head -n 1
}
menu_shown() { [ -n "$(other_window)" ]; }
e2e_wait_until 2 menu_shown
menu=$(other_window)
[ "$menu" = "$((X + 176)),$((Y + 137))" ] || e2e_fail "menu at '$menu', expected $((X + 176)),$((Y + 137))"
echo "ok - after a drag the Options menu opens at the picture's bottom-left ($menu)"

# 4 chooses 4x4 by its accelerator.
xdotool key 4
e2e_wait_until 2 board_dealt 4
[ "$(wc -w <<<"$(gaps 4)")" -eq 1 ] || e2e_fail "expected one gap on the 4 x 4 board, got '$(gaps 4)'"
grep -q '^Slide Size=4' "$INI" || e2e_fail "Slide Size=4 not stored: $(cat "$INI")"
echo "ok - the 4x4 item deals a 4 x 4 board and stores its size"

# A right press on a tile opens the menu at the pointer; the last item is Sound.
xdotool mousemove $((X + 130)) $((Y + 180)) click 3
e2e_wait_until 2 menu_shown
xdotool key Up Return
menu_gone() { [ -z "$(other_window)" ]; }
e2e_wait_until 2 menu_gone
e2e_close_expect_zero "$X" "$Y"
grep -q '^SlideSound=0' "$INI" || e2e_fail "SlideSound=0 not stored: $(cat "$INI")"
echo "ok - the sound switch turned off from the right-click menu is stored on close"

# The next start restores both: a 4 x 4 board, and the switch stays off.
e2e_start_app "$BIN"
e2e_window_place
to_slide_page 4
[ "$(wc -w <<<"$(gaps 4)")" -eq 1 ] || e2e_fail "after a restart: expected a 4 x 4 board, got '$(gaps 4)'"
e2e_close_expect_zero "$X" "$Y"
grep -q '^SlideSound=0' "$INI" || e2e_fail "SlideSound not kept off: $(cat "$INI")"
echo "ok - the next start restores the 4 x 4 board and the sound switch"

# From a read-only folder holding a read-only file: a start and a close that
# change nothing show no box and leave the file as it was (same inode, same
# bytes); a new size is refused with one message box, and the program goes on
# and closes.
chmod 0444 "$INI"
chmod 0555 "$E2E_TMP"
E2E_TMP_KEEP=$E2E_TMP
file_facts() { echo "$(stat -c %i "$INI") $(md5sum <"$INI")"; }
before=$(file_facts)
start_read_only() {
  "$E2E_TMP_KEEP/quillmere" &
  E2E_APP=$!
  WIN=$(e2e_wait_window "About:  Quillmere") || e2e_fail "no window appeared"
  e2e_window_place
  e2e_go_to_page 5
  e2e_wait_until 3 e2e_slide_dealt 4 || e2e_fail "from the read-only folder: no 4 x 4 board"
}
no_box() { ! xdotool search --name '^Error' >/dev/null 2>&1; }
start_read_only
no_box || e2e_fail "a message box at the start, which changed nothing"
e2e_close_expect_zero "$X" "$Y"
[ "$(file_facts)" = "$before" ] || e2e_fail "the file changed: $before, now $(file_facts)"
echo "ok - on a read-only folder a start and a close that change nothing show no box and keep the file"

# Presses OK in the message box and checks that it was the only one.
ok_box() {
  local box bx by bw bh
  box=$(e2e_wait_window "Error") || e2e_fail "no message box for $1"
  [ "$(xdotool search --name '^Error' | wc -l)" -eq 1 ] || e2e_fail "more than one message box for $1"
  read -r bx by bw bh <<<"$(e2e_geometry "$box")"
  xdotool mousemove $((bx + bw / 2)) $((by + bh - 34)) click 1
  e2e_wait_until 2 no_box || e2e_fail "the message box for $1 stayed"
}
start_read_only
shown=$(e2e_viewable_windows)
xdotool mousemove $((X + 216)) $((Y + 122)) click 1
e2e_wait_until 2 eval '[ "$(e2e_viewable_windows)" -gt "$shown" ]' || e2e_fail "the Options menu did not open"
xdotool key 5
ok_box "the new size"
e2e_close_expect_zero "$X" "$Y"
chmod 0755 "$E2E_TMP_KEEP"
[ "$(file_facts)" = "$before" ] || e2e_fail "the refused write changed the file"
echo "ok - on a read-only folder a new size shows its message once and the program goes on"
