#!/usr/bin/env bash
# The real binary under a window manager (openbox) on Xvfb: a game runs on
# behind another page until its "Game over!" box comes up. The box is a modal
# dialog of the about window, and stays above it and keeps the keyboard when
# the about window is activated or clicked; Enter closes it and the glass is
# empty again.
set -uo pipefail
BIN=$(readlink -f "${1:-build/default/quillmere}")
. "$(dirname "$0")/lib.sh"
command -v openbox >/dev/null || { echo "skip - openbox is not installed"; exit 0; }
command -v wmctrl >/dev/null || { echo "skip - wmctrl is not installed"; exit 0; }

e2e_start_display
e2e_start_openbox

e2e_start_app "$BIN"
e2e_window_place

# Start, and once the first figure falls, the quickest game over.
e2e_go_to_page 6
xdotool key alt+s
sleep 0.8
e2e_game_over
box=$BOX
sleep 0.3
echo "ok - the game over behind the Slide page shows its box"

active() { xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*' | head -n 1; }

[ "$(xprop -id "$box" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*')" = "$(printf '0x%x' "$WIN")" ] ||
  e2e_fail "the box is not transient for the about window: $(xprop -id "$box" WM_TRANSIENT_FOR)"
xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q "= _NET_WM_WINDOW_TYPE_DIALOG" ||
  e2e_fail "the box is not a dialog: $(xprop -id "$box" _NET_WM_WINDOW_TYPE)"
xprop -id "$box" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || e2e_fail "the box is not modal: $(xprop -id "$box" _NET_WM_STATE)"
[ "$((box))" -eq "$(($(active)))" ] || e2e_fail "the box did not take the focus: $(active) is active"
echo "ok - the box is a modal dialog of the about window and has the focus"

read -r bx by bw bh <<<"$(e2e_geometry "$box")"
read -r ax ay aw ah <<<"$(e2e_geometry "$WIN")"
[ "$bx" -gt "$ax" ] && [ "$by" -gt "$ay" ] && [ $((bx + bw)) -lt $((ax + aw)) ] && [ $((by + bh)) -lt $((ay + ah)) ] ||
  e2e_fail "the box ($bw x $bh at $bx, $by) does not lie on the about window ($aw x $ah at $ax, $ay)"
shown=$(e2e_region_sum "$bw" "$bh" "$bx" "$by")

# Activated through the window manager, as a task bar click or Alt+Tab does it;
# then clicked, away from the box.
for how in "wmctrl -i -a $WIN" "xdotool mousemove $((ax + 60)) $((ay + 470)) click 1"; do
  $how
  sleep 0.5
  e2e_stacked_above "$WIN" "$box" || e2e_fail "after '$how' the about window is above the box: $(xprop -root _NET_CLIENT_LIST_STACKING)"
  [ "$(e2e_region_sum "$bw" "$bh" "$bx" "$by")" = "$shown" ] || {
    e2e_grab "$aw" "$ah" "$ax" "$ay" "${TMPDIR:-/tmp}/modal-box-hidden.png"
    e2e_fail "after '$how' the screen does not show the box (${TMPDIR:-/tmp}/modal-box-hidden.png)"
  }
  [ "$((box))" -eq "$(($(active)))" ] || e2e_fail "after '$how' the box lost the focus to $(active)"
  echo "ok - after '${how%% [0-9]*}' the box stays above the about window, shown, with the focus"
done

# Enter to whatever has the keyboard focus: the box.
xdotool key Return
for i in $(seq 1 20); do
  xwininfo -id "$box" >/dev/null 2>&1 || break
  sleep 0.1
done
xwininfo -id "$box" >/dev/null 2>&1 && e2e_fail "the box is still there after Enter"
echo "ok - Enter closes the box"

e2e_go_to_page 6
# The glass from 80, 6 of the game window, docked at 31, 104: 20 x 23 cells of
# 14 pixels. Only the figure that did not fit stays, where figures come into
# play: rows 1 and 2, columns 6 to 9.
gx=$((X + 31 + 80)) gy=$((Y + 104 + 6))
colours() { import -window root -crop "$1x$2+$3+$4" -depth 8 txt:- 2>/dev/null | tail -n +2 | grep -o '#[0-9A-F]\{6\}' | sort -u; }
for area in "280 294 $gx $((gy + 28))" "70 28 $gx $gy" "154 28 $((gx + 126)) $gy"; do
  got=$(colours $area)
  [ "$got" = "#000080" ] || {
    e2e_grab "$aw" "$ah" "$ax" "$ay" "${TMPDIR:-/tmp}/modal-box-glass.png"
    e2e_fail "the glass at $area (w h x y) is not empty navy after the box: $(echo $got) (${TMPDIR:-/tmp}/modal-box-glass.png)"
  }
done
echo "ok - the glass is empty after the box"

e2e_close_expect_zero "$X" "$Y"
