#!/usr/bin/env bash
# The Windows backend under Wine on Xvfb with openbox: a form made in code
# (tests/windows/e2e/BackendProbe.cpp) maps undecorated at its bounds and
# above other windows, shows its panels, changes colour on a click, a typed
# key and a timer, keeps its timers going while the system's message box
# shows and while the system's move loop drags it, costs no processor time
# when idle, and ends when closed.
#   E2E_DISPLAY=N bash tests/e2e/windows/windows-backend.sh [build/windows/windows_backend_probe.exe]
# Needs the windows preset built (it makes the Wine prefix used here).
set -u
cd "$(dirname "$0")/../../.."
. tests/e2e/lib.sh

PROBE=${1:-build/windows/windows_backend_probe.exe}
[ -f "$PROBE" ] || e2e_fail "no $PROBE: build the windows preset first"
e2e_wine "$PWD/build/windows/wineprefix"
SHOT=${E2E_SHOT:-build/windows/windows-backend.png}

e2e_start_display
e2e_start_openbox

# Another window first, so that the probe must stay above it.
xlogo -geometry 400x300+100+80 >/dev/null 2>&1 &
OTHER=$!
trap 'kill $OTHER $E2E_WM 2>/dev/null; e2e_cleanup' EXIT

"$WINE" "$PROBE" >/dev/null 2>&1 &
E2E_APP=$!
WIN=$(e2e_wait_window "Backend probe" 30) || e2e_fail "the probe's window did not map"
MAPPED=$(date +%s%N)

# --- Placement, decorations, stacking.
e2e_window_place "$WIN"
[ "$X $Y $W $H" = "120 90 320 220" ] || e2e_fail "window at $X $Y $W x $H, not 120 90 320 x 220"
echo "ok - the window maps at its bounds (120, 90, 320 x 220)"
e2e_expect_undecorated "$WIN"
echo "ok - no decorations"
xprop -id "$WIN" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || e2e_fail "not above: $(xprop -id "$WIN" _NET_WM_STATE)"
LOGO=$(xdotool search --pid $OTHER 2>/dev/null | head -n 1)
[ -n "$LOGO" ] && xdotool windowactivate "$LOGO" 2>/dev/null
sleep 0.5

# --- Pixels: the form's grey, the blue panel, the yellow one (the timer turns
# it fuchsia three seconds after the start), the black strip, the red corner.
first=$(e2e_pixel 350 180)
[ "$(e2e_pixel 130 100)" = 808080 ] || e2e_fail "form grey: $(e2e_pixel 130 100) (is it above the other window?)"
[ "$(e2e_pixel 200 180)" = 0000FF ] || e2e_fail "blue panel: $(e2e_pixel 200 180)"
[ "$(e2e_pixel 200 280)" = 000000 ] || e2e_fail "strip: $(e2e_pixel 200 280)"
[ "$(e2e_pixel 410 280)" = FF0000 ] || e2e_fail "corner: $(e2e_pixel 410 280)"
elapsed=$((($(date +%s%N) - MAPPED) / 1000000))
if [ "$elapsed" -lt 1500 ] && [ "$first" != FFFF00 ]; then e2e_fail "the timer's panel was $first before its time"; fi
echo "ok - the panels show above the other window, in their colours"
e2e_wait_until 6 eval '[ "$(e2e_pixel 350 180)" = FF00FF ]' || e2e_fail "the timer did not turn its panel fuchsia: $(e2e_pixel 350 180)"
echo "ok - the timer fired (its panel went from $first to fuchsia)"

# --- Input.
xdotool mousemove 200 180 click 1
e2e_wait_until 3 eval '[ "$(e2e_pixel 200 180)" = 00FF00 ]' || e2e_fail "a click left the panel $(e2e_pixel 200 180)"
echo "ok - a click turns the panel lime"
xdotool key --window "$WIN" q 2>/dev/null || xdotool key q
e2e_wait_until 3 eval '[ "$(e2e_pixel 200 280)" = FFFFFF ]' || e2e_fail "typing q left the strip $(e2e_pixel 200 280)"
echo "ok - a typed character reaches the form"
e2e_grab 1024 768 0 0 "$SHOT"

# --- The system's message box, with the timers going on.
xdotool mousemove 420 100 click 3
BOX=$(e2e_wait_window "Probe box" 10) || e2e_fail "no message box"
xprop -id "$BOX" WM_TRANSIENT_FOR | grep -qi "window id" || e2e_fail "the box belongs to no window"
seen=""
for i in $(seq 1 12); do
  seen="$seen $(e2e_pixel 410 280)"
  sleep 0.1
done
case $seen in *FF0000*) ;; *) e2e_fail "the corner stood still while the box showed:$seen" ;; esac
case $seen in *000080*) ;; *) e2e_fail "the corner stood still while the box showed:$seen" ;; esac
echo "ok - the system's message box shows, owned, and the timers go on meanwhile"
xdotool windowactivate --sync "$BOX" key Return 2>/dev/null
e2e_wait_until 5 eval '! xdotool search --name "^Probe box" >/dev/null 2>&1' || e2e_fail "the box did not close"
echo "ok - Enter closes the box"

# --- The system's move loop, with the timers going on: a press on the form's
# grey starts it, and the corner flips until the button is up.
xdotool mousemove 130 100 mousedown 1
sleep 0.3
for i in $(seq 1 10); do
  xdotool mousemove $((130 + i * 10)) $((100 + i * 10))
  sleep 0.05
done
e2e_wait_until 3 eval 'e2e_window_place "$WIN" && [ "$X $Y" = "220 190" ]' ||
  { xdotool mouseup 1; e2e_fail "the drag left the window at $X $Y, not 220 190"; }
seen=""
for i in $(seq 1 12); do
  seen="$seen $(e2e_pixel $((X + 290)) $((Y + 190)))"
  sleep 0.1
done
xdotool mouseup 1
case $seen in *FF0000*000080*|*000080*FF0000*) ;; *) e2e_fail "the corner stood still while the window was dragged:$seen" ;; esac
sleep 0.3
e2e_window_place "$WIN"
[ "$X $Y" = "220 190" ] || e2e_fail "the window went to $X $Y after the drag"
echo "ok - a drag moves the window by the system's move loop, and the timers go on meanwhile"

# --- Idle: the program's processor time over five seconds.
PID=$(pgrep -n -f "windows_backend_probe.exe")
[ -n "$PID" ] || e2e_fail "no probe process"
sleep 0.5
t1=$(awk '{print $14 + $15}' "/proc/$PID/stat")
sleep 5
t2=$(awk '{print $14 + $15}' "/proc/$PID/stat")
ms=$(((t2 - t1) * 1000 / $(getconf CLK_TCK)))
[ "$ms" -le 20 ] || e2e_fail "idle for 5 s cost $ms ms of processor time"
echo "ok - idle for 5 s costs $ms ms of processor time"

# --- Closing the window ends the program.
wmctrl -i -c "$WIN"
e2e_wait_exit 10 || e2e_fail "still running after the window was closed"
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"
echo "ok - closing the window ends the program with status 0"
