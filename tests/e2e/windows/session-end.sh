#!/usr/bin/env bash
# quillmere.exe under Wine when the session ends (wineboot --end-session sends
# WM_QUERYENDSESSION and WM_ENDSESSION, as a log-off does, and the process is
# ended after): the settings file holds what the close writes, the sound
# switch turned off and the game window's placement, in CR LF lines.
#   E2E_DISPLAY=N bash tests/e2e/windows/session-end.sh [quillmere.exe]
# Needs the windows preset built (it makes the Wine prefix used here).
set -uo pipefail
cd "$(dirname "$0")/../../.."
. tests/e2e/lib.sh

EXE=$(readlink -f "${1:-build/windows/quillmere.exe}")
[ -f "$EXE" ] || e2e_fail "no $EXE: build the windows preset first"
e2e_wine "$PWD/build/windows/wineprefix"
e2e_start_display
E2E_TMP=$(mktemp -d)
INI="$E2E_TMP/quillmere.ini"
cp "$EXE" "$E2E_TMP/quillmere.exe"
# A placement other than the docked game window's, and the sound switch on.
printf '[Options]\r\nSlideSound=1\r\n\r\n[WindowPos\\TetrisWindow]\r\nVisible=1\r\nMax=0\r\nTop=5\r\nLeft=7\r\nWidth=100\r\nHeight=90\r\n' >"$INI"
(cd "$E2E_TMP" && exec "$WINE" "$E2E_TMP/quillmere.exe") >/dev/null 2>&1 &
E2E_APP=$!
WIN=$(e2e_wait_window "About:  Quillmere" 30) || e2e_fail "no window appeared"
e2e_window_place

# The sound switch off from the slide board's right-click menu, its last
# item, once the board is dealt (the switch is read then, and the size written).
e2e_wait_until 10 grep -q '^Slide Size=' "$INI" || e2e_fail "no board dealt"
menu_shown() {
  xwininfo -root -children | awk '/^ *0x/ {print $1}' | while read -r id; do
    [ "$((id))" = "$WIN" ] && continue
    xwininfo -id "$id" | grep -q 'Map State: IsViewable' || continue
    read -r _ _ mw mh <<<"$(e2e_geometry "$id")"
    [ "$mw" -gt 20 ] && [ "$mh" -gt 20 ] && echo "$id"
  done | grep -q .
}
menu_gone() { ! menu_shown; }
e2e_go_to_page 5
xdotool mousemove $((X + 130)) $((Y + 180)) click 3
e2e_wait_until 3 menu_shown || e2e_fail "no menu"
xdotool key Up Return
e2e_wait_until 3 menu_gone || e2e_fail "the menu stayed"
grep -q '^SlideSound=1' "$INI" || e2e_fail "written before the session ended: $(cat "$INI")"

"$WINE" wineboot --end-session >/dev/null 2>&1 || e2e_fail "wineboot --end-session failed"
e2e_wait_exit 10 || e2e_fail "still running after the end of the session"
expected=$(printf '[Options]\r\nSlideSound=0\r\nSlide Size=3\r\n\r\n[WindowPos\\TetrisWindow]\r\nVisible=1\r\nMax=0\r\nTop=26\r\nLeft=1\r\nWidth=369\r\nHeight=337\r')
[ "$(cat "$INI")" = "$expected" ] || e2e_fail "after the end of the session: $(od -c "$INI" | head -20)"
echo "ok - at the end of the session the file holds the sound switch and the game window's placement"
