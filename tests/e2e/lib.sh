# Helpers for the end-to-end tests: a private Xvfb display and pixel reads.
# Source this file; e2e_start_display starts Xvfb at 1920 x 1080 (or at
# E2E_SCREEN, WxH), stopped on exit. The server keeps its root window's
# properties when its last client goes (-noreset), so resources set with xrdb
# stay for the program.

e2e_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# E2E_DISPLAY=N uses display :N instead of the first free one from :90 (an
# Xvfb already running there is used as it is).
e2e_start_display() {
  local n
  if [ -n "${E2E_DISPLAY:-}" ]; then
    export DISPLAY=":$E2E_DISPLAY"
    xdpyinfo >/dev/null 2>&1 && return 0
    # A display given by number that does not answer may still be closing after the last script.
    for n in $(seq 1 50); do
      [ -e "/tmp/.X$E2E_DISPLAY-lock" ] || [ -e "/tmp/.X11-unix/X$E2E_DISPLAY" ] || break
      sleep 0.1
    done
  fi
  for n in ${E2E_DISPLAY:-$(seq 90 140)}; do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 "${E2E_SCREEN:-1920x1080}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
      E2E_XVFB=$!
      export DISPLAY=":$n"
      for i in $(seq 1 50); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
      done
      kill "$E2E_XVFB" 2>/dev/null
    fi
  done
  e2e_fail "could not start Xvfb"
}

e2e_cleanup() {
  if [ -n "${E2E_APP:-}" ]; then
    kill "$E2E_APP" 2>/dev/null
    wait "$E2E_APP" 2>/dev/null
  fi
  # Waited for, so the next script can have the same display at once.
  if [ -n "${E2E_XVFB:-}" ]; then
    kill "$E2E_XVFB" 2>/dev/null
    wait "$E2E_XVFB" 2>/dev/null
  fi
  [ -n "${E2E_TMP:-}" ] && rm -rf "$E2E_TMP"
  return 0
}
trap e2e_cleanup EXIT

# Starts openbox on the display, stopped on exit, and waits until it manages
# the screen (it has set _NET_SUPPORTING_WM_CHECK).
e2e_start_openbox() {
  openbox >/dev/null 2>&1 &
  E2E_WM=$!
  trap 'kill $E2E_WM 2>/dev/null; e2e_cleanup' EXIT
  e2e_wait_until 5 e2e_wm_ready || e2e_fail "openbox did not start"
}
e2e_wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }

# Waits up to $2 seconds (10 unless given) for a shown window whose title
# starts with $1; prints its id.
e2e_wait_window() {
  local i id
  for i in $(seq 1 $((${2:-10} * 10))); do
    id=$(xdotool search --name "^$1" 2>/dev/null | head -n 1)
    if [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q "IsViewable"; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Window $1's place and size on the screen, as "x y width height"; fails when
# there is no such window.
e2e_geometry() {
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {if (x == "") exit 1; print x, y, w, h}'
}

# The screen pixel at x, y as RRGGBB.
e2e_pixel() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -n 1 | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1 | tr -d '#'
}

# Saves a screen rectangle (w h x y) as a PNG file ($5).
e2e_grab() {
  import -window root -crop "$1x$2+$3+$4" +repage "$5" 2>/dev/null
}

# Checksum of a screen rectangle (w h x y).
e2e_region_sum() {
  import -window root -crop "$1x$2+$3+$4" -depth 8 rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

# Waits up to $1 seconds for the program to end: then 0, with its exit status
# in E2E_STATUS; 1 while it still runs.
e2e_wait_exit() {
  local i
  for i in $(seq 1 $(($1 * 10))); do
    kill -0 "$E2E_APP" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$E2E_APP" 2>/dev/null && return 1
  wait "$E2E_APP"
  E2E_STATUS=$?
  E2E_APP=""
}

# Clicks the close picture of the window at $1, $2 and expects the program to
# end with status 0.
e2e_close_expect_zero() {
  xdotool mousemove $(($1 + E2E_CLOSE_X)) $(($2 + E2E_CLOSE_Y)) click 1
  e2e_wait_exit 5 || e2e_fail "still running after the close picture"
  [ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"
  echo "ok - the close picture ends the program with status 0"
}

# Where the about window's pictures are, as offsets in the window: each is
# named here once and pressed by name with e2e_press. The tab row's pictures
# start at E2E_TAB0_X and are E2E_TAB_STEP apart.
E2E_CLOSE_X=29 E2E_CLOSE_Y=28   # the close picture of the title bar
E2E_DOWN_X=362 E2E_DOWN_Y=28    # the down picture: the page before
E2E_UP_X=400 E2E_UP_Y=28        # the up picture: the page after
E2E_TITLE_X=150 E2E_TITLE_Y=25  # a point of the title panel, where a drag moves the window
E2E_TAB0_X=71 E2E_TAB_Y=538 E2E_TAB_STEP=96

# Sets X, Y, W, H to window $1's place and size (default $WIN); fails when it is gone.
e2e_window_place() {
  local g
  g=$(e2e_geometry "${1:-$WIN}") || return 1
  read -r X Y W H <<<"$g"
}

# Presses and releases the left button at offset $1, $2 of the window at X, Y.
e2e_click() {
  xdotool mousemove $((X + $1)) $((Y + $2)) mousedown 1 mouseup 1
}

# Presses a named picture of the window at X, Y: close, down, up, or tab K.
e2e_press() {
  case $1 in
    close) e2e_click "$E2E_CLOSE_X" "$E2E_CLOSE_Y" ;;
    down) e2e_click "$E2E_DOWN_X" "$E2E_DOWN_Y" ;;
    up) e2e_click "$E2E_UP_X" "$E2E_UP_Y" ;;
    tab) e2e_click $((E2E_TAB0_X + $2 * E2E_TAB_STEP)) "$E2E_TAB_Y" ;;
    *) e2e_fail "no picture named $1" ;;
  esac
}

# Runs the command $2... every 50 ms until it succeeds; fails after $1 seconds.
e2e_wait_until() {
  local limit=$1 i
  shift
  for i in $(seq 1 $((limit * 20))); do
    "$@" && return 0
    sleep 0.05
  done
  "$@"
}

# Checksum of the title panel of the window at X, Y: it names the page shown.
e2e_title_sum() { e2e_region_sum 258 36 $((X + 86)) $((Y + 10)); }

# Succeeds once the title panel differs from checksum $1.
e2e_title_not() { [ "$(e2e_title_sum)" != "$1" ]; }

# Waits until the screen rectangle (w h x y) holds still over three reads
# 100 ms apart: the program has drawn what the input before asked for.
e2e_wait_settled() {
  local i a b still=0
  a=$(e2e_region_sum "$@")
  for i in $(seq 1 40); do
    sleep 0.1
    b=$(e2e_region_sum "$@")
    if [ "$a" = "$b" ]; then
      still=$((still + 1))
      [ "$still" -ge 2 ] && return 0
    else
      still=0
    fi
    a=$b
  done
  return 1
}

# Page $1 by the navigation pictures of the window at X, Y: the "1990" tab, then
# the up picture. Presses in quick succession alternate 10 pixels apart on the
# picture, so that none is taken for the second press of a double click (which
# does not step). Returns once the title panel holds still.
e2e_go_to_page() {
  e2e_press tab 0
  local i
  for i in $(seq 1 "$1"); do
    xdotool mousemove $((X + E2E_UP_X - 5 + i % 2 * 10)) $((Y + E2E_UP_Y)) mousedown 1 mouseup 1
  done
  e2e_wait_settled 258 36 $((X + 86)) $((Y + 10))
}

# Closes every other shown window of the program (message boxes) with Enter and
# counts in E2E_BOXES_CLOSED those that are gone after it. A box closes on the
# key press, so xdotool's key release finds no window and fails: its status
# and its X error say nothing.
E2E_BOXES_CLOSED=0
e2e_close_boxes() {
  local box
  for box in $(xdotool search --pid "$E2E_APP" --onlyvisible --name . 2>/dev/null | grep -vx "$WIN"); do
    xdotool key --window "$box" Return 2>/dev/null
    sleep 0.2
    xwininfo -id "$box" >/dev/null 2>&1 || E2E_BOXES_CLOSED=$((E2E_BOXES_CLOSED + 1))
  done
}

# Copies the binary into a folder of its own (its settings file goes beside it)
# and starts it; sets E2E_APP to its pid and WIN to its window once shown. What
# it writes on standard error goes there and into $E2E_TMP/app.err.
e2e_start_app() {
  E2E_TMP=${E2E_TMP:-$(mktemp -d)}
  cp "$1" "$E2E_TMP/quillmere"
  "$E2E_TMP/quillmere" 2> >(tee "$E2E_TMP/app.err" >&2) &
  E2E_APP=$!
  WIN=$(e2e_wait_window "About:  Quillmere") || e2e_fail "no window appeared"
}

# Processor time in nanoseconds of the processes $@, summed over every thread
# of each (the first field of schedstat); a process that is gone counts 0.
e2e_cpu_ns() {
  local p t s=0
  for p in "$@"; do
    t=$(cat /proc/"$p"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s}')
    s=$((s + t))
  done
  echo "$s"
}

# The median of the numbers $@.
e2e_median() {
  printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'
}

# Milliseconds from the start of command $@ to the first frame it presents,
# which it reports with QUILLMERE_FIRST_FRAME set ("first frame <ns since the
# epoch>", in CR LF lines from a Windows program), then ends.
e2e_first_frame_ms() {
  local start end
  start=$(date +%s%N)
  end=$(QUILLMERE_FIRST_FRAME=1 "$@" 2>/dev/null | awk '/^first frame / {sub(/\r$/, "", $3); print $3; exit}')
  [ -n "$end" ] || e2e_fail "$* reported no first frame"
  awk -v a="$start" -v b="$end" 'BEGIN {printf "%.2f\n", (b - a) / 1e6}'
}

# Fails unless window $1 asks for no decorations and the window manager
# framed it with none.
e2e_expect_undecorated() {
  local extents
  xprop -id "$1" _MOTIF_WM_HINTS | grep -q "= 0x[0-9a-f]*, 0x[0-9a-f]*, 0x0" ||
    e2e_fail "the window asks for decorations: $(xprop -id "$1" _MOTIF_WM_HINTS)"
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null)
  case $extents in *"= 0, 0, 0, 0"* | *"not found"*) ;; *) e2e_fail "the window manager framed the window: $extents" ;; esac
}

# Succeeds when window $2 is above window $1 in the window manager's stacking
# of its clients.
e2e_stacked_above() {
  local list lower upper
  list=$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | while read -r w; do echo $((w)); done)
  lower=$(grep -nx "$1" <<<"$list" | cut -d: -f1)
  upper=$(grep -nx "$2" <<<"$list" | cut -d: -f1)
  [ -n "$lower" ] && [ -n "$upper" ] && [ "$upper" -gt "$lower" ]
}

# The cells, as "row,column", of the n x n ($1) slide board of the window at
# X, Y that show the board's grey, not a tile: the board is at 95, 148.
e2e_slide_gaps() {
  local n=$1 t=$((240 / $1)) r c p out=""
  for r in $(seq 0 $((n - 1))); do
    for c in $(seq 0 $((n - 1))); do
      p=$(e2e_pixel $((X + 95 + c * t + 6)) $((Y + 148 + r * t + 6)))
      [ "${p^^}" = 808080 ] && out="$out $r,$c"
    done
  done
  echo "${out# }"
}

# Whether the Slide page of the window at X, Y shows an $1 x $1 board with one gap.
e2e_slide_dealt() { [ "$(wc -w <<<"$(e2e_slide_gaps "$1")")" -eq 1 ]; }

# Chooses board size $1 (3 to 8) by its accelerator in the Options menu of the
# Slide page of the window at X, Y, and waits up to 3 s for that board.
e2e_viewable_windows() {
  xwininfo -root -children | awk '/^ *0x/ {print $1}' | while read -r id; do
    xwininfo -id "$id" | grep -q 'Map State: IsViewable' && echo "$id"
  done | wc -l
}
e2e_choose_slide_size() {
  local before
  e2e_go_to_page 5
  before=$(e2e_viewable_windows)
  xdotool mousemove $((X + 216)) $((Y + 122)) click 1
  e2e_wait_until 2 eval '[ "$(e2e_viewable_windows)" -gt "$before" ]' || e2e_fail "the Options menu did not open"
  xdotool key "$1"
  e2e_wait_until 3 e2e_slide_dealt "$1"
}

# The quickest game over once a figure falls on the Tetris page: a pause in
# which each Space drops the figure again for 5 points (keys act while it is
# paused) until the score is past level 7's, then play on: at 10 ms a row the
# glass fills in seconds. Sets BOX to the "Information" box that says so, or
# fails after 30 s.
e2e_game_over() {
  xdotool key alt+p
  xdotool key --repeat 2500 --delay 1 space
  xdotool key alt+p
  # The down picture: the Slide page shows while the game runs on.
  e2e_press down
  BOX=$(e2e_wait_window "Information$" 30) || e2e_fail "no game-over box within 30 s"
}

# Wine for the Windows build: WINEPREFIX ($1 unless set; the windows presets
# make it), Wine's own messages off, a UTF-8 locale whatever the caller's (the
# "A" calls and file names follow it), and WINE, the 64-bit loader.
e2e_wine() {
  export WINEPREFIX=${WINEPREFIX:-$1}
  export WINEDEBUG=-all LC_ALL=C.UTF-8
  unset LANGUAGE
  WINE=/usr/lib/wine/wine64
  [ -f "$WINEPREFIX/system.reg" ] || e2e_fail "no Wine prefix at $WINEPREFIX (the windows presets make it)"
}

# Makes $2, a Wine prefix whose screen has $3 dots per inch (LogPixels): a copy
# of prefix $1's registry over the same drive, so that nothing of $1 changes.
e2e_wine_dpi_prefix() {
  local from=$1 to=$2 dpi=$3 key
  mkdir -p "$to/dosdevices"
  cp "$from"/*.reg "$from/.update-timestamp" "$to/"
  ln -s "$from/drive_c" "$to/drive_c"
  ln -s ../drive_c "$to/dosdevices/c:"
  ln -s / "$to/dosdevices/z:"
  for key in 'HKCU\Control Panel\Desktop' 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
    WINEPREFIX=$to "$WINE" reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
      e2e_fail "could not set LogPixels in $key"
  done
  WINEPREFIX=$to wineserver -w
}
