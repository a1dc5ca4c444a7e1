#!/usr/bin/env bash
# The zip for Windows users (scripts/windows-zip.sh), as one would use it:
# unpacked into a folder of its own, it holds quillmere.exe and README.txt
# (CR LF lines); under Wine on Xvfb with openbox the program's window maps
# centred, and closing it ends the program and leaves quillmere.ini beside
# quillmere.exe. A copy whose main form cannot load shows why in the
# system's message box and ends with status 1.
#   E2E_DISPLAY=N bash tests/e2e/windows/windows-zip.sh [build/windows-release/quillmere-windows-x86_64.zip]
# Needs a Wine prefix: WINEPREFIX, else the one the windows-release build
# makes (scripts/windows-zip.sh --check builds it and runs this).
set -u
cd "$(dirname "$0")/../../.."
. tests/e2e/lib.sh

ZIP=$(realpath -e "${1:-build/windows-release/quillmere-windows-x86_64.zip}" 2>/dev/null) ||
  e2e_fail "no zip: run scripts/windows-zip.sh first"
e2e_wine "$PWD/build/windows-release/wineprefix"
SHOT=${E2E_SHOT:-build/windows-release/windows-zip-failure.png}

# --- What the zip holds.
E2E_TMP=$(mktemp -d)
DIR=$E2E_TMP/Quillmere
mkdir "$DIR"
(cd "$DIR" && cmake -E tar xf "$ZIP") || e2e_fail "the zip does not unpack"
files=$(cd "$DIR" && find . -type f | sort | tr '\n' ' ')
[ "$files" = "./README.txt ./quillmere.exe " ] || e2e_fail "the zip holds $files"
lines=$(wc -l <"$DIR/README.txt")
crlf=$(grep -c $'\r$' "$DIR/README.txt")
[ "$lines" -gt 0 ] && [ "$crlf" -eq "$lines" ] || e2e_fail "README.txt: $crlf of $lines lines end in CR LF"
grep -q "quillmere.ini beside quillmere.exe" "$DIR/README.txt" || e2e_fail "README.txt does not say where the settings go"
grep -q "wine-[0-9]" "$DIR/README.txt" || e2e_fail "README.txt names no Wine version"
echo "ok - the zip holds quillmere.exe and README.txt ($lines lines, CR LF)"

# --- The program runs from where it was unpacked.
e2e_start_display
e2e_start_openbox
(cd "$DIR" && exec "$WINE" ./quillmere.exe >/dev/null 2>&1) &
E2E_APP=$!
WIN=$(e2e_wait_window "About:  Quillmere" 30) || e2e_fail "the program's window did not map"
e2e_window_place "$WIN"
[ "$X $Y $W $H" = "745 256 430 568" ] || e2e_fail "window at $X $Y $W x $H, not 745 256 430 x 568"
echo "ok - quillmere.exe from the zip maps its window, centred"
sleep 1
e2e_close_expect_zero "$X" "$Y"
grep -qi "^\[Options\]" "$DIR/quillmere.ini" 2>/dev/null || e2e_fail "no settings in quillmere.ini beside quillmere.exe"
echo "ok - its settings are in quillmere.ini beside quillmere.exe"

# --- A failure that ends the start shows in the system's message box: here
# the main form's description names another class.
BROKEN=$E2E_TMP/Broken
mkdir "$BROKEN"
LC_ALL=C sed 's/object AboutWindow: TAboutWindow/object AboutWindow: TAboutWindoX/' "$DIR/quillmere.exe" >"$BROKEN/quillmere.exe"
cmp -s "$DIR/quillmere.exe" "$BROKEN/quillmere.exe" && e2e_fail "found no form description to break"
(cd "$BROKEN" && exec "$WINE" ./quillmere.exe >/dev/null 2>"$BROKEN/err") &
E2E_APP=$!
BOX=$(e2e_wait_window 'Quillmere$' 30) || e2e_fail "no message box for the failure"
e2e_window_place "$BOX"
e2e_grab "$((W + 40))" "$((H + 40))" "$((X - 20))" "$((Y - 20))" "$SHOT"
xdotool windowactivate --sync "$BOX" key Return 2>/dev/null
e2e_wait_exit 10 || e2e_fail "still running after the box was closed"
[ "$E2E_STATUS" -eq 1 ] || e2e_fail "exit status $E2E_STATUS, not 1"
grep -q "quillmere: AboutWindow.dfm(1): .*TAboutWindoX" "$BROKEN/err" ||
  e2e_fail "standard error: $(cat "$BROKEN/err")"
echo "ok - a start that fails shows why in a message box ($SHOT) and ends with status 1"
