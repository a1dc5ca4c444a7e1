#!/usr/bin/env bash
# quillmere.exe under Wine on Xvfb with openbox, against the Linux build on the
# same display: the window's place and stacking, every page reached by the
# picture buttons and compared with the Linux build's screenshot of it (pixel
# for pixel outside the text drawn in TrueType faces, which each system
# smooths its own way; that text is read by OCR on both and must read the
# same), the settings file beside the exe in the Linux build's format, the CPU
# page's figures changing, a slide move counted, a game's figure falling, the
# game-over box staying above the about window, and no processor time idle.
#   E2E_DISPLAY=N bash tests/e2e/windows/quillmere-exe.sh [quillmere.exe] [Linux quillmere]
# Needs the windows preset built (it makes the Wine prefix used here).
set -uo pipefail
cd "$(dirname "$0")/../../.."
. tests/e2e/lib.sh

EXE=$(readlink -f "${1:-build/windows/quillmere.exe}")
LINUX=$(readlink -f "${2:-build/default/quillmere}")
[ -f "$EXE" ] || e2e_fail "no $EXE: build the windows preset first"
[ -x "$LINUX" ] || e2e_fail "no Linux build at $LINUX"
e2e_wine "$PWD/build/windows/wineprefix"
for tool in openbox wmctrl tesseract; do
  command -v $tool >/dev/null || e2e_fail "$tool is not installed (scripts/install-deps.sh)"
done
# Screenshots and differences stay here for a look after a failure.
OUT=${E2E_OUT:-build/windows/e2e-quillmere-exe}
rm -rf "$OUT"
mkdir -p "$OUT/linux" "$OUT/wine"
OUT=$(readlink -f "$OUT")

e2e_start_display
e2e_start_openbox

# --- What a window shows, as a picture file, and as text read by OCR.

# The about window at X, Y as $1.
shot() { e2e_grab 430 568 "$X" "$Y" "$1"; }

# Text of the rectangle $2 (WxH+X+Y) of picture $1, read by tesseract at four
# times the size; $3 "light" for light text on a dark ground, "red" for red
# on black, "dark" for dark on light; $4 the page
# segmentation (7: one line, 6: a block, 10: one character). Lower case,
# letters, digits and the punctuation that matters here, spaces folded.
ocr() {
  local ink=(-colorspace gray)
  case $3 in
    light) ink+=(-negate) ;;
    red) ink=(-channel R -separate +channel -negate) ;;
  esac
  convert "$1" -crop "$2" +repage "${ink[@]}" -filter Lanczos -resize 400% -threshold 60% "$OUT/ocr.png" &&
    tesseract "$OUT/ocr.png" - --psm "$4" 2>/dev/null | tr 'A-Z\n' 'a-z ' | tr -cd 'a-z0-9.:=%()\\ -' | tr -s ' ' |
    sed 's/^ //; s/ $//'
}

# Succeeds when texts $1 and $2 read alike: OCR of the same words smoothed
# two ways may differ in a stop or a comma, or now and then in a letter, so
# letters and digits alone are compared, and one edit in each twenty characters
# is allowed (Levenshtein distance): none in a shorter text.
alike() {
  awk -v a="$1" -v b="$2" 'BEGIN {
    gsub(/[^a-z0-9 ]/, "", a); gsub(/[^a-z0-9 ]/, "", b); gsub(/ +/, " ", a); gsub(/ +/, " ", b)
    n = length(a); m = length(b)
    for (j = 0; j <= m; j++) d[0, j] = j
    for (i = 1; i <= n; i++) {
      d[i, 0] = i
      for (j = 1; j <= m; j++) {
        c = d[i - 1, j - 1] + (substr(a, i, 1) != substr(b, j, 1))
        if (d[i - 1, j] + 1 < c) c = d[i - 1, j] + 1
        if (d[i, j - 1] + 1 < c) c = d[i, j - 1] + 1
        d[i, j] = c
      }
    }
    exit !(d[n, m] <= int(n / 20))
  }'
}

# The digit in rectangle $2 of picture $1 (dark on grey, or with $3 "red",
# red on black), or nothing.
digit() {
  local ink=(-colorspace gray)
  [ "${3:-}" = red ] && ink=(-channel R -separate +channel -negate)
  convert "$1" -crop "$2" +repage "${ink[@]}" -resize 300% -threshold 50% -bordercolor white -border 20 "$OUT/ocr.png" &&
    tesseract "$OUT/ocr.png" - --psm 10 -c tessedit_char_whitelist=0123456789 2>/dev/null | tr -cd 0-9
}

# The pages' TrueType text, as "rectangle ink segmentation" in window offsets:
# the title (white on blue) and the subtitle on every page, and the text of
# each page that is not drawn in the bitmap face. These rectangles are left
# out of the pixel comparison and read instead.
TITLE="240x32+95+13 light 7"
SUBTITLE="330x21+50+53 dark 7"
text_boxes() {
  case $1 in
    1) echo "$TITLE"; echo "$SUBTITLE"; echo "355x152+45+314 dark 6" ;;  # the version list
    2) echo "$TITLE"; echo "$SUBTITLE" ;;                                # (figures: below)
    3) echo "$TITLE"; echo "$SUBTITLE" ;;                                # (facts: below)
    5) echo "$TITLE"; echo "$SUBTITLE"; echo "33x27+282+108 red 10" ;;   # the move counter
    7) echo "$TITLE"; echo "245x24+25+96 dark 7" ;;                      # no subtitle
    *) echo "$TITLE"; echo "$SUBTITLE" ;;
  esac
}
# Rectangles whose pixels are compared otherwise, or not at all: the CPU
# figures (live, read below), the system facts (each system's own, read
# below), the slide board (dealt at random: compared tile by tile below) and
# the Tetris preview (a random figure).
other_boxes() {
  case $1 in
    2) echo "180x275+135+176" ;;
    3) echo "375x270+25+175" ;;
    5) echo "240x240+95+148" ;;
    6) echo "36x18+55+230" ;;
  esac
}

# Picture $1 with every rectangle of page $2 that is not compared pixel for
# pixel painted over, as $3.
masked() {
  local draw=() box w h x y
  for box in $( (text_boxes "$2"; other_boxes "$2") | cut -d' ' -f1); do
    IFS='x+' read -r w h x y <<<"$box"
    draw+=(-draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))")
  done
  convert "$1" -fill magenta "${draw[@]}" "$3"
}

# Page $1: the Wine picture against the Linux one.
compare_page() {
  local k=$1 lin="$OUT/linux/page-$1.png" win="$OUT/wine/page-$1.png" n line="" box ink psm a b
  masked "$lin" "$k" "$OUT/linux/masked-$k.png"
  masked "$win" "$k" "$OUT/wine/masked-$k.png"
  n=$(compare -metric AE "$OUT/linux/masked-$k.png" "$OUT/wine/masked-$k.png" "$OUT/diff-$k.png" 2>&1)
  [ "$n" = 0 ] || e2e_fail "page $k: $n pixels differ from the Linux build's outside the text ($OUT/diff-$k.png)"
  while read -r box ink psm; do
    a=$(ocr "$lin" "$box" "$ink" "$psm")
    b=$(ocr "$win" "$box" "$ink" "$psm")
    [ -n "$a" ] || e2e_fail "page $k: no text read at $box in the Linux build's picture"
    alike "$a" "$b" || e2e_fail "page $k: the text at $box reads '$b' under Wine, '$a' in the Linux build"
    line="$line '$a'"
  done < <(text_boxes "$k")
  echo "ok - page $k is the Linux build's pixel for pixel outside its text, and its text reads the same:$line"
}

# The about window's pages 0 to 8 from the program just started, each once
# it holds still (the CPU page has its first sample by then).
shoot_pages() {
  local k
  for k in $(seq 0 8); do
    e2e_go_to_page "$k" || e2e_fail "page $k did not settle"
    [ "$k" = 2 ] && sleep 1.2
    [ "$k" = 2 ] || e2e_wait_settled 430 568 "$X" "$Y" || e2e_fail "page $k does not hold still"
    shot "$1/page-$k.png"
  done
}

# --- The Linux build's pictures, and its settings file after the same steps.
e2e_start_app "$LINUX"
e2e_window_place
shoot_pages "$OUT/linux"
e2e_go_to_page 0
e2e_close_expect_zero "$X" "$Y" >/dev/null
cp "$E2E_TMP/quillmere.ini" "$OUT/linux/quillmere.ini"
rm -rf "$E2E_TMP"
E2E_TMP=""
echo "ok - the Linux build's nine pages are taken for comparison"

# --- quillmere.exe, started from a folder of its own with another window
# open where it will show.
xlogo -geometry 600x400+700+200 >/dev/null 2>&1 &
OTHER=$!
trap 'kill $OTHER $E2E_WM 2>/dev/null; e2e_cleanup' EXIT
E2E_TMP=$(mktemp -d)
cp "$EXE" "$E2E_TMP/quillmere.exe"
(cd "$E2E_TMP" && exec "$WINE" "$E2E_TMP/quillmere.exe") >/dev/null 2>&1 &
E2E_APP=$!
WIN=$(e2e_wait_window "About:  Quillmere" 30) || e2e_fail "quillmere.exe's window did not map"
e2e_window_place
# Centred on the 1920 x 1080 screen.
[ "$W x $H at $X, $Y" = "430 x 568 at 745, 256" ] || e2e_fail "the window is $W x $H at $X, $Y"
echo "ok - the window is 430 x 568 at 745, 256, centred"
e2e_expect_undecorated "$WIN"
xprop -id "$WIN" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || e2e_fail "not above: $(xprop -id "$WIN" _NET_WM_STATE)"
e2e_wait_settled 430 568 "$X" "$Y"
front=$(e2e_region_sum 430 568 "$X" "$Y")
LOGO=$(e2e_wait_until 5 eval "xdotool search --class xlogo 2>/dev/null | head -n 1 | grep .")
[ -n "$LOGO" ] || e2e_fail "the other window did not show"
xdotool windowactivate "$LOGO" 2>/dev/null
sleep 0.5
[ "$(e2e_region_sum 430 568 "$X" "$Y")" = "$front" ] || {
  e2e_grab 1920 1080 0 0 "$OUT/other-window.png"
  e2e_fail "the other window, activated, covers the about window ($OUT/other-window.png)"
}
echo "ok - undecorated, and above another window that was activated"

# --- Every page against the Linux build's.
shoot_pages "$OUT/wine"
for k in $(seq 0 8); do compare_page "$k"; done

# The tab pictures lead to pages 0 to 3, and the down picture steps back:
# the title panel shows that page's title, as in its picture.
title_in() { convert "$1" -crop 258x36+86+10 +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1; }
for k in 3 1 2 0; do
  e2e_press tab "$k"
  e2e_wait_until 2 eval '[ "$(e2e_title_sum)" = "$(title_in "$OUT/wine/page-$k.png")" ]' ||
    e2e_fail "the tab picture $k did not show page $k's title"
done
# The second press 10 pixels from the first, so as not to be its double click.
for k in 8 7; do
  e2e_click $((E2E_DOWN_X - 5 + (8 - k) * 10)) "$E2E_DOWN_Y"
  e2e_wait_until 2 eval '[ "$(e2e_title_sum)" = "$(title_in "$OUT/wine/page-$k.png")" ]' ||
    e2e_fail "the down picture did not step back to page $k"
done
echo "ok - the four tab pictures show pages 0 to 3, and the down picture steps back from 0 to 8 and 7"

# The CPU page: a line for each processor the system has (the box shows 15;
# more scroll), numbered as the Linux build numbers them: the labels' column.
cpu_lines() { ocr "$1" 75x275+135+176 dark 6 | grep -o 'cpu [0-9]*' | tr '\n' ' '; }
CPUS=$(grep -c '^cpu[0-9]' /proc/stat)
if [ "$CPUS" -le 15 ]; then
  want=$(for i in $(seq 1 "$CPUS"); do printf 'cpu %d ' "$i"; done)
  [ "$(cpu_lines "$OUT/wine/page-2.png")" = "$want" ] ||
    e2e_fail "the CPU page reads '$(cpu_lines "$OUT/wine/page-2.png")', not '$want'"
  [ "$(cpu_lines "$OUT/linux/page-2.png")" = "$want" ] ||
    e2e_fail "the Linux build's CPU page reads '$(cpu_lines "$OUT/linux/page-2.png")', not '$want'"
  echo "ok - the CPU page shows a 'CPU n - d.dd%' line for each of the $CPUS processors, as the Linux build does"
fi

# The facts of the system page are Windows' own: its folders and version.
facts=$(ocr "$OUT/wine/page-3.png" 375x285+25+160 dark 6)
for want in "legal notice caption - " "windows version - microsoft windows" "registered owner -" "installation type -" \
  "current version - " "edition id -" "windows = c:\\windows" "system = c:\\windows\\system32" \
  "files common = c:\\program files\\common files"; do
  case $facts in *"$want"*) ;; *) e2e_fail "the system page does not read '$want': '$facts'" ;; esac
done
echo "ok - the system page shows Windows' facts and folders: '$facts'"

# The slide board: the same tiles and gap as the Linux build's, dealt
# elsewhere. Each of the 3 x 3 cells without its figure, as sorted checksums;
# the figures read one by one.
cells() {
  local r c
  for r in 0 1 2; do
    for c in 0 1 2; do
      convert "$1" -crop "80x80+$((95 + c * 80))+$((148 + r * 80))" +repage -fill magenta \
        -draw "rectangle 22,22 57,57" -depth 8 rgb:- | md5sum | cut -c1-8
    done
  done | sort | tr '\n' ' '
}
figures() {
  local r c
  for r in 0 1 2; do
    for c in 0 1 2; do
      digit "$1" "40x40+$((95 + c * 80 + 20))+$((148 + r * 80 + 20))"
    done
  done | grep -o '[1-8]' | sort | tr -d '\n'
}
[ "$(cells "$OUT/wine/page-5.png")" = "$(cells "$OUT/linux/page-5.png")" ] ||
  e2e_fail "the slide board's cells differ from the Linux build's"
[ "$(figures "$OUT/wine/page-5.png")" = 12345678 ] || e2e_fail "the slide tiles read '$(figures "$OUT/wine/page-5.png")'"
echo "ok - the slide board has the Linux build's tiles and gap, with the figures 1 to 8"

# --- The CPU page's figures change while a processor is kept busy.
e2e_go_to_page 2
# The loop runs on the first processor this script may use, so that on a
# machine of many processors it is one of the 15 lines the page shows.
cpu=$(taskset -pc $$ | sed 's/.*: *//; s/[-,].*//')
timeout 10 taskset -c "$cpu" sh -c 'while :; do :; done' &
seen=$(e2e_region_sum 180 275 $((X + 135)) $((Y + 176)))
changes=0
for i in $(seq 1 20); do
  sleep 0.25
  now=$(e2e_region_sum 180 275 $((X + 135)) $((Y + 176)))
  [ "$now" != "$seen" ] && changes=$((changes + 1))
  seen=$now
  [ "$changes" -ge 2 ] && break
done
[ "$changes" -ge 2 ] || e2e_fail "the CPU page's figures changed $changes times in 5 s"
shot "$OUT/wine/cpu-busy.png"
# The figures' column: a figure of 10 % or more. OCR reads the fixed-pitch
# figures with stray spaces ("100 . 00%"), so they are matched without spaces;
# a misread sample is followed by the next one, while the loop still runs.
if [ "$cpu" -lt 15 ]; then
  busy=
  for i in 1 2 3; do
    figures=$(ocr "$OUT/wine/cpu-busy.png" 100x275+212+176 dark 6 | tr -d ' ')
    case $figures in
      *[1-9][0-9].[0-9][0-9]%* | *100.00%*) busy=yes && break ;;
    esac
    sleep 1
    shot "$OUT/wine/cpu-busy.png"
  done
  [ -n "$busy" ] ||
    e2e_fail "no processor reads 10 % or more while processor $((cpu + 1)) is kept busy: '$figures' ($OUT/wine/cpu-busy.png)"
fi
echo "ok - the CPU page's figures change at each sample, and a busy processor shows"

# --- A slide move: the tile beside the gap goes there, and the counter counts.
gaps() { e2e_slide_gaps 3; }
e2e_go_to_page 5
gap=$(gaps)
[ "$(wc -w <<<"$gap")" -eq 1 ] || e2e_fail "expected one gap on the slide board, got '$gap'"
r=${gap%,*} c=${gap#*,}
if [ "$r" -gt 0 ]; then tr=$((r - 1)); else tr=$((r + 1)); fi
xdotool mousemove $((X + 95 + c * 80 + 40)) $((Y + 148 + tr * 80 + 40)) click 1
gap_at() { [ "$(gaps)" = "$1" ]; }
e2e_wait_until 2 gap_at "$tr,$c" || e2e_fail "after the move the gap is at '$(gaps)', not $tr,$c"
e2e_wait_settled 79 30 $((X + 256)) $((Y + 107))
shot "$OUT/wine/slide-moved.png"
[ "$(digit "$OUT/wine/slide-moved.png" 33x27+282+108 red)" = 1 ] ||
  e2e_fail "the counter reads '$(digit "$OUT/wine/slide-moved.png" 33x27+282+108 red)' after a move"
echo "ok - the tile at $tr,$c slid into the gap at $gap, and the counter reads 1"

# The Options picture opens its menu, an owned popup window, at the
# picture's bottom-left; 3 chooses 3x3 by its accelerator, the size the board
# has, so nothing is dealt.
shown_others() {
  xwininfo -root -children | awk '/^ *0x/ {print $1}' | while read -r id; do
    [ "$((id))" = "$WIN" ] && continue
    xwininfo -id "$id" | grep -q 'Map State: IsViewable' || continue
    read -r mx my mw mh <<<"$(e2e_geometry "$id")"
    [ "$mw" -gt 20 ] && [ "$mh" -gt 20 ] && [ "$mx,$my" != 0,0 ] && echo "$id $mx,$my"
  done
}
board=$(e2e_region_sum 320 290 $((X + 95)) $((Y + 107)))
xdotool mousemove $((X + 216)) $((Y + 122)) click 1
menu_at() { local shown; shown=$(shown_others); grep -q " $1\$" <<<"$shown"; }
e2e_wait_until 3 menu_at "$((X + 176)),$((Y + 137))" ||
  e2e_fail "no menu at $((X + 176)),$((Y + 137)) after the Options picture: $(shown_others | tr '\n' ' ')"
menu=$(shown_others | grep " $((X + 176)),$((Y + 137))\$" | cut -d' ' -f1)
xprop -id "$menu" WM_TRANSIENT_FOR | grep -q "$(printf '0x%x' "$WIN")" ||
  e2e_fail "the menu does not belong to the about window: $(xprop -id "$menu" WM_TRANSIENT_FOR)"
xdotool key 3
menu_gone() { ! xwininfo -id "$menu" 2>/dev/null | grep -q IsViewable; }
e2e_wait_until 2 menu_gone || e2e_fail "the menu stayed after its accelerator"
sleep 0.5
[ "$(e2e_region_sum 320 290 $((X + 95)) $((Y + 107)))" = "$board" ] || e2e_fail "choosing the board's own size changed the board"
echo "ok - the Options menu opens, owned, at the picture's bottom-left; its item for the board's own size deals nothing"

# --- A game: Start brings a figure into play, and it falls.
e2e_go_to_page 6
# The glass from 80, 6 of the game window, docked at 31, 104: 20 x 23 cells of 14 pixels.
gx=$((X + 31 + 80)) gy=$((Y + 104 + 6))
# The topmost row (1 to 23) with a block, from one grab of the glass; 0 when empty.
top_row() {
  import -window root -crop "280x322+$gx+$gy" -depth 8 txt:- 2>/dev/null | awk -F'[,: ]+' '
    /^[0-9]/ && $1 % 14 == 5 && $2 % 14 == 5 && $0 !~ /#000080/ {
      r = ($2 - 5) / 14 + 1
      if (best == "" || r < best) best = r
    }
    END { print best == "" ? 0 : best }'
}
[ "$(top_row)" = 0 ] || e2e_fail "the glass is not empty before Start"
# The Start button's hint, an owned popup window, after the pointer rests on it.
xdotool mousemove $((X + 31 + 41)) $((Y + 104 + 60))
hint_shows() { xdotool search --onlyvisible --name "^Hint$" >/dev/null 2>&1; }
e2e_wait_until 3 hint_shows || e2e_fail "no hint over the Start button"
echo "ok - the Start button shows its hint"
xdotool mousemove $((X + 31 + 41)) $((Y + 104 + 62)) click 1
in_play() { [ "$(top_row)" -ge 1 ]; }
e2e_wait_until 3 in_play || e2e_fail "no figure in the glass after Start"
first=$(top_row)
fallen() { [ "$(top_row)" -ge $((first + 2)) ]; }
e2e_wait_until 4 fallen || e2e_fail "the figure stayed at row $(top_row), from row $first"
echo "ok - Start brings a figure into play at row $first, and it falls to row $(top_row)"

# The quickest game over, behind the Slide page.
e2e_game_over
box=$BOX
sleep 0.5
[ "$(xprop -id "$box" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*')" = "$(printf '0x%x' "$WIN")" ] ||
  e2e_fail "the box does not belong to the about window: $(xprop -id "$box" WM_TRANSIENT_FOR)"
echo "ok - the game over behind the Slide page shows its box, owned by the about window"
read -r bx by bw bh <<<"$(e2e_geometry "$box")"
shown=$(e2e_region_sum "$bw" "$bh" "$bx" "$by")
e2e_grab 430 568 "$X" "$Y" "$OUT/wine/game-over-box.png"
for how in "wmctrl -i -a $WIN" "xdotool mousemove $((X + 60)) $((Y + 470)) click 1"; do
  $how
  sleep 0.5
  e2e_stacked_above "$WIN" "$box" || e2e_fail "after '$how' the about window is above the box: $(xprop -root _NET_CLIENT_LIST_STACKING)"
  [ "$(e2e_region_sum "$bw" "$bh" "$bx" "$by")" = "$shown" ] || {
    e2e_grab 430 568 "$X" "$Y" "$OUT/wine/box-hidden.png"
    e2e_fail "after '$how' the screen does not show the box ($OUT/wine/box-hidden.png)"
  }
  echo "ok - after '${how%% [0-9]*}' the box stays above the about window, shown"
done
xdotool windowactivate --sync "$box" key Return 2>/dev/null
gone() { ! xwininfo -id "$box" >/dev/null 2>&1 || ! xwininfo -id "$box" | grep -q IsViewable; }
e2e_wait_until 5 gone || e2e_fail "the box is still there after Enter"
echo "ok - Enter closes the box"

# --- Idle on the welcome page: no processor time in 10 s.
e2e_go_to_page 0
sleep 1
# The exe's process is the one started: Wine's loader execs into it.
t0=$(e2e_cpu_ns "$E2E_APP")
sleep 10
t1=$(e2e_cpu_ns "$E2E_APP")
idle=$(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.3f", (b - a) / 1e6}')
[ "$t1" = "$t0" ] || e2e_fail "idle on the welcome page for 10 s cost $idle ms of processor time"
echo "ok - idle on the welcome page for 10 s costs $idle ms of processor time"

# --- The close picture ends it; the settings file beside the exe is the Linux
# build's, byte for byte, after the same pages and the close, but for the line
# ends of a new file: CR LF on Windows, LF on Linux.
e2e_close_expect_zero "$X" "$Y"
[ -f "$E2E_TMP/quillmere.ini" ] || e2e_fail "no quillmere.ini beside quillmere.exe: $(ls "$E2E_TMP")"
sed 's/$/\r/' "$OUT/linux/quillmere.ini" > "$OUT/linux-crlf.ini"
cmp -s "$E2E_TMP/quillmere.ini" "$OUT/linux-crlf.ini" ||
  e2e_fail "quillmere.ini differs from the Linux build's in CR LF: $(diff "$OUT/linux-crlf.ini" "$E2E_TMP/quillmere.ini" | od -c | head)"
echo "ok - quillmere.ini is written beside quillmere.exe, byte for byte as the Linux build writes it, in CR LF"
