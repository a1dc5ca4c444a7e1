#!/usr/bin/env bash
# quillmere.exe under Wine on a screen of 192 dots per inch (Wine's LogPixels
# 192): the window is 860 x 1136, centred by that size, and every screen pixel
# of every page, of the Options menu and of a hint is a 2 x 2 block of the
# picture at 96 dots per inch (the bitmap face's 96-dpi strikes too), never
# the system's smoothed stretch; a click on the odd screen pixel of a block
# lands on that block's framebuffer pixel.
#   E2E_DISPLAY=N bash tests/e2e/windows/high-density.sh [quillmere.exe]
# Needs the windows preset built (it makes the Wine prefix used here).
set -uo pipefail
cd "$(dirname "$0")/../../.."
. tests/e2e/lib.sh

EXE=$(readlink -f "${1:-build/windows/quillmere.exe}")
[ -f "$EXE" ] || e2e_fail "no $EXE: build the windows preset first"
e2e_wine "$PWD/build/windows/wineprefix"
PREFIX=$(readlink -f "$WINEPREFIX")

E2E_SCREEN=2560x1600 e2e_start_display
e2e_start_openbox
E2E_TMP=$(mktemp -d)
cp "$EXE" "$E2E_TMP/quillmere.exe"

# The 192 dpi prefix, beside the shared one.
DENSE="$E2E_TMP/prefix"
trap 'WINEPREFIX=$DENSE wineserver -k 2>/dev/null; kill $E2E_WM 2>/dev/null; e2e_cleanup' EXIT
e2e_wine_dpi_prefix "$PREFIX" "$DENSE" 192

# Starts the exe with prefix $1; sets E2E_APP, WIN and X, Y, W, H.
start_exe() {
  (cd "$E2E_TMP" && WINEPREFIX=$1 exec "$WINE" "$E2E_TMP/quillmere.exe") >/dev/null 2>&1 &
  E2E_APP=$!
  WIN=$(e2e_wait_window "About:  Quillmere" 30) || e2e_fail "no window with the prefix $1"
  e2e_window_place
  e2e_wait_settled "$W" "$H" "$X" "$Y"
}
# Window part $2 (WxH+X+Y in framebuffer pixels) at scale $1, as $3.
grab_part() {
  local s=$1 w h x y
  IFS='x+' read -r w h x y <<<"$2"
  e2e_wait_settled $((w * s)) $((h * s)) $((X + x * s)) $((Y + y * s))
  e2e_grab $((w * s)) $((h * s)) $((X + x * s)) $((Y + y * s)) "$3"
}
# Rectangles painted over before the pictures are compared: the live CPU
# figures, the system facts (memory free changes), the dealt slide board and
# the Tetris preview, both random; and the menu's two corners beside its
# shadow, which show the form beneath (the dealt board).
live_boxes() {
  local w h
  case $1 in
    2) echo "180x275+135+176" ;; 3) echo "375x270+25+175" ;; 5) echo "240x240+95+148" ;; 6) echo "36x18+55+230" ;;
    menu)
      IFS='x+' read -r w h _ <<<"$MENU"
      echo "2x2+$((w - 2))+0 2x2+0+$((h - 2))"
      ;;
  esac
}
title() { e2e_region_sum $((258 * s)) $((36 * s)) $((X + 86 * s)) $((Y + 10 * s)); }
# Clicks window pixel $1, $2 at scale s, on the last screen pixel of its
# block, and waits for the title panel to change and hold still.
step() {
  local before
  before=$(title)
  xdotool mousemove $((X + $1 * s + s - 1)) $((Y + $2 * s + s - 1)) click 1
  e2e_wait_until 2 eval '[ "$(title)" != "$before" ]' || e2e_fail "at scale $s the click at $1, $2 changed nothing"
  e2e_wait_settled $((258 * s)) $((36 * s)) $((X + 86 * s)) $((Y + 10 * s))
  sleep 0.2
}
# The popup window of the program that shows (a menu or a hint), as
# "WxH+X+Y" in framebuffer pixels of the about window.
popup() {
  local id mx my mw mh
  for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    [ "$id" = "$WIN" ] && continue
    read -r mx my mw mh <<<"$(e2e_geometry "$id")" || continue
    [ "$mx,$my" != "$X,$Y" ] && [ "$mw" -gt 20 ] && [ "$mh" -gt 10 ] && [ "$mx" -ge "$X" ] && [ "$my" -ge "$Y" ] &&
      [ "$mx" -lt $((X + W)) ] && { echo "$((mw / s))x$((mh / s))+$(((mx - X) / s))+$(((my - Y) / s))"; return 0; }
  done
  return 1
}
# Every page at scale $1: page 0, page 8 by the down picture's left edge
# column (x 381 of 344 to 381, on the odd screen pixel of its block), then
# pages 0 to 7 by the up picture; the Options menu of the slide page and the
# hint of the Start button of the game page, each as the 96-dpi picture's size.
shoot() {
  local s=$1 k part
  e2e_grab "$W" "$H" "$X" "$Y" "$E2E_TMP/page0-$s.png"
  step 381 28
  e2e_grab "$W" "$H" "$X" "$Y" "$E2E_TMP/page8-$s.png"
  for k in 0 1 2 3 4 5 6 7; do
    step 400 28
    e2e_grab "$W" "$H" "$X" "$Y" "$E2E_TMP/page$k-$s.png"
    if [ "$k" = 5 ]; then
      xdotool mousemove $((X + 216 * s)) $((Y + 122 * s)) click 1
      e2e_wait_until 3 popup >/dev/null || e2e_fail "at scale $s no Options menu"
      sleep 0.3
      part=$(popup)
      [ "$s" = 1 ] && MENU=$part
      grab_part "$s" "$MENU" "$E2E_TMP/menu-$s.png"
      # 3 chooses 3x3 by its accelerator, the size the board has: nothing is dealt.
      xdotool key 3
      e2e_wait_until 2 eval "! popup >/dev/null" || e2e_fail "at scale $s the menu stayed after its accelerator: $part, now $(popup)"
    elif [ "$k" = 6 ]; then
      xdotool mousemove $((X + 72 * s)) $((Y + 164 * s))
      e2e_wait_until 3 popup >/dev/null || e2e_fail "at scale $s no hint over the Start button"
      sleep 0.3
      part=$(popup)
      [ "$s" = 1 ] && HINT=$part
      grab_part "$s" "$HINT" "$E2E_TMP/hint-$s.png"
      xdotool mousemove $((X + 200 * s)) $((Y + 20 * s))
    fi
  done
  e2e_close_expect_zero "$X" "$Y" >/dev/null
}
# Picture $1 with the live rectangles of page $2 painted over at scale $3.
masked() {
  local draw=() box w h x y
  for box in $(live_boxes "$2"); do
    IFS='x+' read -r w h x y <<<"$box"
    draw+=(-draw "rectangle $((x * $3)),$((y * $3)) $(((x + w) * $3 - 1)),$(((y + h) * $3 - 1))")
  done
  convert "$1" -fill magenta "${draw[@]}" "$4"
}

start_exe "$PREFIX"
[ "$W x $H at $X, $Y" = "430 x 568 at 1065, 516" ] || e2e_fail "at 96 dpi the window is $W x $H at $X, $Y"
shoot 1
start_exe "$DENSE"
[ "$W x $H at $X, $Y" = "860 x 1136 at 850, 232" ] || e2e_fail "at 192 dpi the window is $W x $H at $X, $Y"
echo "ok - at 192 dpi the window is 860 x 1136 at 850, 232, centred by its scaled size"
shoot 2
for part in page0 page1 page2 page3 page4 page5 page6 page7 page8 menu hint; do
  masked "$E2E_TMP/$part-1.png" "${part#page}" 1 "$E2E_TMP/$part-1m.png"
  masked "$E2E_TMP/$part-2.png" "${part#page}" 2 "$E2E_TMP/$part-2m.png"
  convert "$E2E_TMP/$part-1m.png" -filter point -scale 200% "$E2E_TMP/$part-blocks.png"
  n=$(compare -metric AE "$E2E_TMP/$part-blocks.png" "$E2E_TMP/$part-2m.png" null: 2>&1)
  [ "$n" = 0 ] || {
    cp "$E2E_TMP/$part-2.png" "${TMPDIR:-/tmp}/windows-dense-$part.png"
    cp "$E2E_TMP/$part-1.png" "${TMPDIR:-/tmp}/windows-dense-$part-96dpi.png"
    e2e_fail "at 192 dpi $n pixels of $part are not the 96 dpi picture's 2 x 2 blocks (${TMPDIR:-/tmp}/windows-dense-$part.png, ${TMPDIR:-/tmp}/windows-dense-$part-96dpi.png)"
  }
done
echo "ok - at 192 dpi every page, the Options menu and a hint are the 96 dpi pictures in 2 x 2 blocks, pixel for pixel"
echo "ok - a click on the odd screen pixel of a block lands on its framebuffer pixel (the down picture's edge)"
