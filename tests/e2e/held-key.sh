#!/usr/bin/env bash
# A key held through a game over: Space held while the game runs drops its
# figures until the glass is full, and its auto-repeat goes on when the
# "Game over!" box opens. The box answers only keys pressed while it shows,
# so it stays until Space is let go and Enter is pressed. The box asks for
# the keyboard itself, under a window manager that gives it to no new window.
set -uo pipefail
BIN=$(readlink -f "${1:-build/default/quillmere}")
. "$(dirname "$0")/lib.sh"

e2e_start_display
# Under a window manager that focuses no window by itself, the box has the
# keyboard only if it asks for it (without one, SDL gives every window it
# shows the focus).
QUIET_WM=$(dirname "$BIN")/quiet-wm
[ -x "$QUIET_WM" ] || e2e_fail "no $QUIET_WM beside the program (it is built with it)"
"$QUIET_WM" &
E2E_WM=$!
trap 'kill $E2E_WM 2>/dev/null; e2e_cleanup' EXIT
e2e_wait_until 5 e2e_wm_ready || e2e_fail "quiet-wm did not start"
e2e_start_app "$BIN"
xdotool windowactivate "$WIN" 2>/dev/null
e2e_window_place

e2e_go_to_page 6
xdotool key alt+s
sleep 0.8
# Paused, each Space drops the figure again for points until the game runs
# at its fastest level (as e2e_game_over does); then on, with Space held.
xdotool key alt+p
xdotool key --repeat 2500 --delay 1 space
xdotool key alt+p
xdotool keydown space
box=$(e2e_wait_window "Information$" 30) || { xdotool keyup space; e2e_fail "no game-over box within 30 s"; }
sleep 0.5
focus=$(xdotool getwindowfocus)
still=yes
xwininfo -id "$box" >/dev/null 2>&1 || still=""
xdotool keyup space
[ -n "$still" ] || e2e_fail "the auto-repeat of the held Space closed the box"
echo "ok - the box stays while Space, held since before it opened, repeats"
[ "$focus" = "$box" ] || e2e_fail "the box did not ask for the keyboard: $focus has it"
echo "ok - the box took the keyboard, which the window manager gives no new window"

xdotool key --window "$box" Return 2>/dev/null
gone() { ! xwininfo -id "$box" >/dev/null 2>&1; }
e2e_wait_until 2 gone || e2e_fail "Enter pressed in the box did not close it"
echo "ok - Enter pressed while the box shows closes it"

e2e_close_expect_zero "$X" "$Y"
