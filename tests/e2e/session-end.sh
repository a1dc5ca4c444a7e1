#!/usr/bin/env bash
# A session that ends without a close: after SIGHUP, and after the X server
# goes away under the program, the settings file holds what the close writes
# (the slide sound switch turned off, the game window's placement), the exit
# statuses say how it ended, and a lost display is named in one line.
set -uo pipefail
BIN=$(readlink -f "${1:-build/default/quillmere}")
. "$(dirname "$0")/lib.sh"

e2e_start_display
[ -n "${E2E_XVFB:-}" ] || e2e_fail "needs an Xvfb of its own to stop: $DISPLAY was already running"
E2E_TMP=$(mktemp -d)

# A placement other than the one the docked game window has, so that each
# write of it shows; the sound switch on.
SEED='[Options]
SlideSound=1

[WindowPos\TetrisWindow]
Visible=1
Max=0
Top=5
Left=7
Width=100
Height=90'

# Starts the binary in a folder $1 of its own, seeded, with standard error in
# $1/err; then turns the sound switch off from the slide board's right-click
# menu, its last item, and checks that nothing wrote it yet.
start_and_silence() {
  mkdir "$E2E_TMP/$1"
  cp "$BIN" "$E2E_TMP/$1/quillmere"
  printf '%s\n' "$SEED" >"$E2E_TMP/$1/quillmere.ini"
  "$E2E_TMP/$1/quillmere" 2>"$E2E_TMP/$1/err" &
  E2E_APP=$!
  WIN=$(e2e_wait_window "About:  Quillmere") || e2e_fail "$1: no window appeared"
  e2e_window_place
  # The board is dealt half a second after the start, when the switch is read
  # and the size written: a switch turned before that would be read over.
  e2e_wait_until 5 grep -q '^Slide Size=' "$E2E_TMP/$1/quillmere.ini" || e2e_fail "$1: no board dealt"
  e2e_go_to_page 5
  xdotool mousemove $((X + 130)) $((Y + 180)) click 3
  e2e_wait_until 2 menu_shown || e2e_fail "$1: no menu"
  xdotool key Up Return
  e2e_wait_until 2 menu_gone || e2e_fail "$1: the menu stayed"
  grep -q '^SlideSound=1' "$E2E_TMP/$1/quillmere.ini" || e2e_fail "$1: written before the end: $(cat "$E2E_TMP/$1/quillmere.ini")"
}
# Whether a window other than the about window is shown (the menu).
menu_shown() {
  xwininfo -root -children | awk '/^ *0x/ {print $1}' | while read -r id; do
    [ "$((id))" = "$WIN" ] && continue
    xwininfo -id "$id" | grep -q 'Map State: IsViewable' && echo "$id"
  done | grep -q .
}
menu_gone() { ! menu_shown; }

# What a close writes, as the reference.
start_and_silence close
e2e_close_expect_zero "$X" "$Y"
CLOSED=$(cat "$E2E_TMP/close/quillmere.ini")
grep -q '^SlideSound=0' <<<"$CLOSED" && ! grep -q '^Top=5' <<<"$CLOSED" ||
  e2e_fail "the close did not write the switch and the placement: $CLOSED"

# SIGHUP takes SIGTERM's road: the close runs and the program ends with 0.
start_and_silence hangup
kill -HUP "$E2E_APP"
e2e_wait_exit 5 || e2e_fail "still running after SIGHUP"
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS after SIGHUP"
[ "$(cat "$E2E_TMP/hangup/quillmere.ini")" = "$CLOSED" ] ||
  e2e_fail "after SIGHUP the file differs from the close's: $(diff <(echo "$CLOSED") "$E2E_TMP/hangup/quillmere.ini")"
echo "ok - after SIGHUP the file holds what the close writes, and the status is 0"

# The X server goes away: what the close writes, status 1, one line naming the display.
start_and_silence lost
kill "$E2E_XVFB"
wait "$E2E_XVFB" 2>/dev/null
E2E_XVFB=""
e2e_wait_exit 5 || e2e_fail "still running after the X server went away"
[ "$E2E_STATUS" -eq 1 ] || e2e_fail "exit status $E2E_STATUS after the X server went away"
[ "$(cat "$E2E_TMP/lost/quillmere.ini")" = "$CLOSED" ] ||
  e2e_fail "after the lost display the file differs from the close's: $(diff <(echo "$CLOSED") "$E2E_TMP/lost/quillmere.ini")"
[ "$(cat "$E2E_TMP/lost/err")" = "quillmere: lost the connection to the display $DISPLAY (DISPLAY)" ] ||
  e2e_fail "standard error after the lost display: $(cat "$E2E_TMP/lost/err")"
echo "ok - after the X server went away the file holds what the close writes, status 1, one line naming $DISPLAY"
