#!/usr/bin/env bash
# quillmere.exe under Wine on a screen of 192 dots per inch (Wine's LogPixels
# 192): the window is 860 x 1136, centred by that size, and every screen pixel
# is a 2 x 2 block of the picture at 96 dots per inch, never the system's
# smoothed stretch; a click on the odd screen pixel of a block lands on that
# block's framebuffer pixel.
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

# The 192 dpi prefix: the shared one's registry with LogPixels changed, over
# the same drive, so that nothing of the shared one changes.
DENSE="$E2E_TMP/prefix"
mkdir -p "$DENSE/dosdevices"
cp "$PREFIX"/*.reg "$PREFIX/.update-timestamp" "$DENSE/"
ln -s "$PREFIX/drive_c" "$DENSE/drive_c"
ln -s ../drive_c "$DENSE/dosdevices/c:"
ln -s / "$DENSE/dosdevices/z:"
trap 'WINEPREFIX=$DENSE wineserver -k 2>/dev/null; kill $E2E_WM 2>/dev/null; e2e_cleanup' EXIT
for key in 'HKCU\Control Panel\Desktop' 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
  WINEPREFIX=$DENSE "$WINE" reg add "$key" /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1 ||
    e2e_fail "could not set LogPixels in $key"
done
WINEPREFIX=$DENSE wineserver -w

# Starts the exe with prefix $1; sets E2E_APP, WIN and X, Y, W, H.
start_exe() {
  (cd "$E2E_TMP" && WINEPREFIX=$1 exec "$WINE" "$E2E_TMP/quillmere.exe") >/dev/null 2>&1 &
  E2E_APP=$!
  WIN=$(e2e_wait_window "About:  Quillmere" 30) || e2e_fail "no window with the prefix $1"
  e2e_window_place
  e2e_wait_settled "$W" "$H" "$X" "$Y"
}
# Page 0, and page 8 after a click at framebuffer pixel 381, 28 (the left
# edge column of the down picture), at screen pixel 381 * scale + scale - 1:
# the odd pixel of its block.
shoot() {
  local s=$1 title
  title() { e2e_region_sum $((258 * s)) $((36 * s)) $((X + 86 * s)) $((Y + 10 * s)); }
  e2e_grab "$W" "$H" "$X" "$Y" "$E2E_TMP/page0-$s.png"
  title=$(title)
  xdotool mousemove $((X + 381 * s + s - 1)) $((Y + 28 * s + s - 1)) click 1
  e2e_wait_until 2 eval '[ "$(title)" != "$title" ]' || e2e_fail "at scale $s the click on the down picture changed nothing"
  e2e_wait_settled "$W" "$H" "$X" "$Y"
  e2e_grab "$W" "$H" "$X" "$Y" "$E2E_TMP/page8-$s.png"
  e2e_close_expect_zero "$X" "$Y" >/dev/null
}

start_exe "$PREFIX"
[ "$W x $H at $X, $Y" = "430 x 568 at 1065, 516" ] || e2e_fail "at 96 dpi the window is $W x $H at $X, $Y"
shoot 1
start_exe "$DENSE"
[ "$W x $H at $X, $Y" = "860 x 1136 at 850, 232" ] || e2e_fail "at 192 dpi the window is $W x $H at $X, $Y"
echo "ok - at 192 dpi the window is 860 x 1136 at 850, 232, centred by its scaled size"
shoot 2
for page in page0 page8; do
  convert "$E2E_TMP/$page-1.png" -filter point -scale 200% "$E2E_TMP/$page-blocks.png"
  n=$(compare -metric AE "$E2E_TMP/$page-blocks.png" "$E2E_TMP/$page-2.png" null: 2>&1)
  [ "$n" = 0 ] || {
    cp "$E2E_TMP/$page-2.png" "${TMPDIR:-/tmp}/windows-dense-$page.png"
    e2e_fail "at 192 dpi $n pixels of $page are not the 96 dpi picture's 2 x 2 blocks (${TMPDIR:-/tmp}/windows-dense-$page.png)"
  }
done
echo "ok - at 192 dpi pages 0 and 8 are the 96 dpi pictures in 2 x 2 blocks, pixel for pixel"
echo "ok - a click on the odd screen pixel of a block lands on its framebuffer pixel (the down picture's edge)"
