#!/usr/bin/env bash
# The real binary on Weston, the Wayland reference compositor. Through XWayland,
# as Wayland desktops run it: the window maps where the compositor puts it,
# Weston's X window manager adds no title bar, clicks page it, and the close
# picture saves the settings. As a Wayland client of its own: on a compositor
# without an input seat it says so in one line and fails; on one with a seat it
# runs, says that the compositor places it, pages and closes.
#
# Weston's headless backend has no seat, and XWayland without one crashes on
# the first XTEST event, so the clicks go through Weston's X11 backend on Xvfb:
# xdotool moves the Xvfb pointer over Weston's output window, and Weston hands
# the pointer to XWayland or to the program as a real seat would.
set -uo pipefail
BIN=$(readlink -f "${1:-build/default/quillmere}")
. "$(dirname "$0")/lib.sh"
if ! command -v weston >/dev/null || ! command -v Xwayland >/dev/null; then
  echo "skip - weston or Xwayland is not installed"
  exit 0
fi

E2E_TMP=$(mktemp -d)
# Weston's socket lives in a private runtime folder (mktemp makes it 0700).
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
SOCKET="wayland-q${E2E_DISPLAY:-113}"
WESTON=""
stop_weston() {
  if [ -n "$WESTON" ]; then
    kill "$WESTON" 2>/dev/null
    wait "$WESTON" 2>/dev/null
    WESTON=""
  fi
}
trap 'stop_weston; e2e_cleanup' EXIT

# Starts Weston with the given options on $SOCKET, logging to $E2E_TMP/weston.log.
start_weston() {
  : >"$E2E_TMP/weston.log"
  weston --no-config --socket="$SOCKET" --log="$E2E_TMP/weston.log" "$@" >/dev/null 2>&1 &
  WESTON=$!
  local i
  for i in $(seq 1 50); do
    [ -S "$XDG_RUNTIME_DIR/$SOCKET" ] && grep -q "launching '.*weston-desktop-shell'" "$E2E_TMP/weston.log" && return 0
    kill -0 "$WESTON" 2>/dev/null || break
    sleep 0.1
  done
  e2e_fail "weston $* did not start: $(tail -n 3 "$E2E_TMP/weston.log")"
}

# Runs a copy of the program with only WAYLAND_DISPLAY=$1; expects a non-zero
# status that is not a signal and one line on standard error matching $2.
expect_refusal() {
  local status
  mkdir -p "$E2E_TMP/refused"
  cp "$BIN" "$E2E_TMP/refused/quillmere"
  env -u DISPLAY WAYLAND_DISPLAY="$1" "$E2E_TMP/refused/quillmere" >/dev/null 2>"$E2E_TMP/err"
  status=$?
  [ "$status" -ne 0 ] || e2e_fail "WAYLAND_DISPLAY=$1: started"
  [ "$status" -lt 128 ] || e2e_fail "WAYLAND_DISPLAY=$1: killed by signal $((status - 128)): $(cat "$E2E_TMP/err")"
  [ "$(wc -l <"$E2E_TMP/err")" -eq 1 ] || e2e_fail "WAYLAND_DISPLAY=$1: expected one line, got: $(cat "$E2E_TMP/err")"
  grep -q "$2" "$E2E_TMP/err" || e2e_fail "WAYLAND_DISPLAY=$1: expected \"$2\", got: $(cat "$E2E_TMP/err")"
  echo "ok - WAYLAND_DISPLAY=$1, no DISPLAY: status $status, $(cat "$E2E_TMP/err")"
}

# --- Wayland only, where SDL's Wayland driver cannot start.
expect_refusal "$SOCKET" "cannot connect to the Wayland compositor $SOCKET"
start_weston --backend=headless-backend.so
expect_refusal "$SOCKET" "offers no input seat"
stop_weston

# --- Weston on Xvfb, with XWayland.
E2E_SCREEN=1280x1024 e2e_start_display
XVFB=$DISPLAY
start_weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --xwayland
XW=$(grep -o 'xserver listening on display :[0-9]*' "$E2E_TMP/weston.log" | grep -o ':[0-9]*$')
[ -n "$XW" ] || e2e_fail "weston started no XWayland: $(tail -n 3 "$E2E_TMP/weston.log")"
# XWayland itself starts with its first client.
for i in $(seq 1 50); do
  DISPLAY=$XW xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
DISPLAY=$XW xdpyinfo >/dev/null 2>&1 || e2e_fail "XWayland on $XW does not answer"
for i in $(seq 1 50); do
  output=$(xdotool search --class "^Weston Compositor$" 2>/dev/null | head -n 1)
  [ -n "$output" ] && break
  sleep 0.1
done
[ -n "$output" ] || e2e_fail "no Weston output window on $XVFB"
read -r OX OY _ <<<"$(e2e_geometry "$output")"
# Weston takes the pointer's place when it enters its window: come in from outside once.
xdotool mousemove $((OX + 1030)) $((OY + 774)) sleep 0.2 mousemove $((OX + 500)) $((OY + 500)) sleep 0.2

# The program's window on the compositor's screen (Xvfb): the blue title panel
# (258 x 36 at 86, 10) is the only one of its colour; sets X and Y.
find_on_screen() {
  local i box
  for i in $(seq 1 50); do
    box=$(import -window root png:- 2>/dev/null |
      convert png:- -fill black +opaque "#2424BA" -fill white -opaque "#2424BA" -trim -format "%w %h %X %Y" info: 2>/dev/null)
    read -r bw bh bx by <<<"$box"
    if [ "${bw:-0}x${bh:-0}" = "258x36" ]; then
      X=$((bx - 86))
      Y=$((by - 10))
      return 0
    fi
    sleep 0.1
  done
  return 1
}
# Waits until no title panel is on the screen (a closed window fades out).
wait_gone_from_screen() {
  local i
  for i in $(seq 1 50); do
    import -window root png:- 2>/dev/null | convert png:- -fill black +opaque "#2424BA" -format "%[fx:maxima.r]" info: 2>/dev/null | grep -qx 0 && return 0
    sleep 0.1
  done
  return 1
}
title_sum() { e2e_region_sum 258 36 $((X + 86)) $((Y + 10)); }

# Waits up to 3 s for the title panel to hold still at a picture that $1 says
# is right ("new A B": neither A nor B; "same A": A); prints it.
title_when() {
  local i sum last=""
  for i in $(seq 1 30); do
    sum=$(title_sum)
    if [ "$sum" = "$last" ]; then
      case $1 in
        new) [ "$sum" != "$2" ] && [ "$sum" != "${3:-}" ] && { echo "$sum"; return 0; } ;;
        same) [ "$sum" = "$2" ] && { echo "$sum"; return 0; } ;;
      esac
    fi
    last=$sum
    sleep 0.1
  done
  echo "$sum"
  return 1
}

# Visits pages 1 and 2 and comes back by the "1990" tab: each page's title
# panel differs, and the first page looks as it did.
check_pages() {
  local p0 p1 p2
  p0=$(title_sum)
  e2e_go_to_page 1
  p1=$(title_when new "$p0") || e2e_fail "$1: the up picture did not change the page"
  e2e_go_to_page 2
  p2=$(title_when new "$p0" "$p1") || e2e_fail "$1: the second up picture did not reach a third page"
  e2e_go_to_page 0
  title_when same "$p0" >/dev/null || e2e_fail "$1: the 1990 tab did not bring the first page back"
  echo "ok - $1: the clicks page it and bring the first page back"
}

# Weston's X window manager frames every window: a shadow margin on each side,
# and above the window its title bar when it decorates. The window's place in
# its frame shows which: left and top equal, no title bar.
frame_offset() {
  DISPLAY=$XW xwininfo -id "$1" | awk '/Relative upper-left X/ {x = $4} /Relative upper-left Y/ {y = $4} END {print x, y}'
}
if command -v xeyes >/dev/null; then
  DISPLAY=$XW xeyes -geometry 200x150 &
  EYES=$!
  eyes=$(DISPLAY=$XW e2e_wait_window "xeyes$") || e2e_fail "xeyes did not map"
  read -r ex ey <<<"$(frame_offset "$eyes")"
  kill "$EYES"
  wait "$EYES" 2>/dev/null
  [ "$ey" -gt "$ex" ] || e2e_fail "a decorated window sits at $ex, $ey in its frame: the check cannot see a title bar"
  echo "ok - a decorated X window sits at $ex, $ey in its frame"
fi

WAYLAND_DISPLAY=$SOCKET DISPLAY=$XW e2e_start_app "$BIN"
read -r fx fy <<<"$(frame_offset "$WIN")"
[ -n "$fx" ] && [ "$fx" = "$fy" ] || e2e_fail "the window sits at $fx, $fy in its frame: a title bar was added"
DISPLAY=$XW xprop -id "$WIN" _MOTIF_WM_HINTS | grep -q "0x2, 0x0, 0x0" ||
  e2e_fail "decorations not off: $(DISPLAY=$XW xprop -id "$WIN" _MOTIF_WM_HINTS)"
find_on_screen || e2e_fail "XWayland: the window is not on the compositor's screen"
echo "ok - XWayland: the window maps undecorated (at $fx, $fy in its frame), shown at $X, $Y"
# An X client places its own window, WAYLAND_DISPLAY or not.
! grep -q "compositor decides" "$E2E_TMP/app.err" ||
  e2e_fail "XWayland: it says the compositor places it: $(cat "$E2E_TMP/app.err")"
check_pages "XWayland"
e2e_close_expect_zero "$X" "$Y"
grep -q '^SlideSound=' "$E2E_TMP/quillmere.ini" 2>/dev/null ||
  e2e_fail "XWayland: no settings written at close: $(cat "$E2E_TMP/quillmere.ini" 2>/dev/null)"
echo "ok - XWayland: the close picture wrote quillmere.ini"

# --- A Wayland client of its own, on the same compositor: it has a seat.
wait_gone_from_screen || e2e_fail "XWayland: the closed window stays on the screen"
mkdir "$E2E_TMP/native"
cp "$BIN" "$E2E_TMP/native/quillmere"
env -u DISPLAY WAYLAND_DISPLAY="$SOCKET" "$E2E_TMP/native/quillmere" 2>"$E2E_TMP/native.err" &
E2E_APP=$!
find_on_screen || e2e_fail "Wayland: no window on the compositor's screen: $(cat "$E2E_TMP/native.err")"
[ "$(wc -l <"$E2E_TMP/native.err")" -eq 1 ] && grep -q "compositor decides the window's place and stacking" "$E2E_TMP/native.err" ||
  e2e_fail "Wayland: expected one line about the compositor, got: $(cat "$E2E_TMP/native.err")"
echo "ok - Wayland: the window maps at $X, $Y; $(cat "$E2E_TMP/native.err")"
check_pages "Wayland"
e2e_close_expect_zero "$X" "$Y"
grep -q '^SlideSound=' "$E2E_TMP/native/quillmere.ini" 2>/dev/null ||
  e2e_fail "Wayland: no settings written at close: $(cat "$E2E_TMP/native/quillmere.ini" 2>/dev/null)"
echo "ok - Wayland: the close picture wrote quillmere.ini"

# --- The compositor goes away under the Wayland client: the game window's
# placement (seeded elsewhere) is written as the close writes it, status 1,
# and the last line names the display.
mkdir "$E2E_TMP/lost"
cp "$BIN" "$E2E_TMP/lost/quillmere"
printf '[WindowPos\\TetrisWindow]\nTop=5\nLeft=7\n' >"$E2E_TMP/lost/quillmere.ini"
env -u DISPLAY WAYLAND_DISPLAY="$SOCKET" "$E2E_TMP/lost/quillmere" 2>"$E2E_TMP/lost.err" &
E2E_APP=$!
find_on_screen || e2e_fail "Wayland: no window on the compositor's screen: $(cat "$E2E_TMP/lost.err")"
stop_weston
e2e_wait_exit 5 || e2e_fail "Wayland: still running after the compositor went away"
[ "$E2E_STATUS" -eq 1 ] || e2e_fail "Wayland: exit status $E2E_STATUS after the compositor went away"
[ "$(tail -n 1 "$E2E_TMP/lost.err")" = "quillmere: lost the connection to the display $SOCKET (WAYLAND_DISPLAY)" ] ||
  e2e_fail "Wayland: standard error after the compositor went away: $(cat "$E2E_TMP/lost.err")"
for line in Top=26 Left=1 Width=369 Height=337; do
  grep -qx "$line" "$E2E_TMP/lost/quillmere.ini" || e2e_fail "Wayland: placement not written: $(cat "$E2E_TMP/lost/quillmere.ini")"
done
echo "ok - Wayland: the compositor gone, the placement is written, status 1, $(tail -n 1 "$E2E_TMP/lost.err")"
