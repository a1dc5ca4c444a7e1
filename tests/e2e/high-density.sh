#!/usr/bin/env bash
# A screen of 192 dots per inch (Xft.dpi: 192): the window is 860 x 1136, centred
# by that size, and every pixel of it is a 2 x 2 block of the picture at 96 dots
# per inch; clicks land on the framebuffer pixel under the pointer, the odd
# screen pixel of a block included.
set -uo pipefail
BIN=$(readlink -f "${1:-build/default/quillmere}")
. "$(dirname "$0")/lib.sh"
command -v xrdb >/dev/null || e2e_fail "xrdb is missing (x11-xserver-utils)"

E2E_SCREEN=2048x1536 e2e_start_display
E2E_TMP=$(mktemp -d)
shots="$E2E_TMP/shots"
mkdir -p "$shots"

geometry_of() { read -r x y w h <<<"$(e2e_geometry "$1")"; }

# Clicks at window pixel $1, $2 and lets the window repaint.
click_at() {
  xdotool mousemove $((x + $1)) $((y + $2)) click 1
  sleep 0.4
}

# The 96-dpi pictures: page 0, then page 8 after a click on the left edge
# column of the down picture (x 381 of 344 to 381).
e2e_start_app "$BIN"
sleep 0.5
geometry_of "$WIN"
[ "$w x $h at $x, $y" = "430 x 568 at 809, 484" ] || e2e_fail "at 96 dpi the window is $w x $h at $x, $y"
e2e_grab 430 568 "$x" "$y" "$shots/page0.png"
click_at 381 28
e2e_grab 430 568 "$x" "$y" "$shots/page8.png"
cmp -s "$shots/page0.png" "$shots/page8.png" && e2e_fail "the click on the down picture changed nothing"
e2e_close_expect_zero "$x" "$y"

echo "Xft.dpi: 192" | xrdb -merge
"$E2E_TMP/quillmere" &
E2E_APP=$!
WIN=$(e2e_wait_window "About:  Quillmere") || e2e_fail "no window at 192 dpi"
sleep 0.5
geometry_of "$WIN"
[ "$w x $h at $x, $y" = "860 x 1136 at 594, 200" ] || e2e_fail "at 192 dpi the window is $w x $h at $x, $y"
echo "ok - at 192 dpi the window is 860 x 1136, centred at 594, 200"

# Every screen pixel of the window is its framebuffer pixel's, enlarged by
# whole blocks: the 96-dpi picture scaled by 2 without smoothing, exactly.
same_as_doubled() {
  e2e_grab 860 1136 "$x" "$y" "$shots/dense.png"
  convert "$shots/$1.png" -scale 200% "$shots/doubled.png"
  local diff
  diff=$(compare -metric AE "$shots/doubled.png" "$shots/dense.png" null: 2>&1)
  [ "$diff" = 0 ] || e2e_fail "$2: $diff screen pixels differ from the doubled 96-dpi picture"
}
same_as_doubled page0 "page 0"
echo "ok - every pixel is a 2 x 2 block of the 96-dpi picture"

# Screen x 763 is the right half of framebuffer pixel 381 (the down picture);
# 764 is the first half of 382 (the up picture).
click_at 763 57
same_as_doubled page8 "after a click at screen x 763"
click_at 764 57
same_as_doubled page0 "after a click at screen x 764"
echo "ok - clicks at screen x 763 and 764 reach the down and the up picture"

xdotool mousemove $((x + 58)) $((y + 57)) click 1
e2e_wait_exit 5 || e2e_fail "the close picture at 192 dpi did not end the program"
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS at 192 dpi"
echo "ok - the close picture ends the program at 192 dpi"
