#!/usr/bin/env bash
# The Windows installer (scripts/package-windows.sh) under Wine, run as an
# administrator's silent install would be: with /S it puts quillmere.exe (the
# zip's), README.txt and uninstall.exe in C:\Program Files\Quillmere, a
# Start-menu shortcut for all users whose target is the installed program, and
# the program's entry in the system's Uninstall key. The program started by
# the shortcut maps its window, and closed, writes its settings in
# %APPDATA%\Quillmere, not beside itself. The uninstaller, with /S, removes
# the files, the folder, the shortcut and the key, and leaves the user's
# settings, which the program keeps in %APPDATA%\Quillmere.
#   E2E_DISPLAY=N bash tests/e2e/windows/installer.sh [QuillmereSetup-<version>.exe]
# Runs in a scratch copy of the Wine prefix (WINEPREFIX, else the
# windows-release build's), whose Windows folder it shares and never writes.
set -uo pipefail
cd "$(dirname "$0")/../../.."
. tests/e2e/lib.sh

version=$(scripts/version.sh)
SETUP=${1:-build/packages/QuillmereSetup-$version.exe}
if [ -z "${1:-}" ] && [ ! -f "$SETUP" ]; then
  scripts/package-windows.sh >/dev/null || e2e_fail "scripts/package-windows.sh failed"
fi
SETUP=$(realpath -e "$SETUP" 2>/dev/null) || e2e_fail "no installer at $SETUP"
ZIP=$(dirname "$SETUP")/quillmere-windows-x86_64.zip
if [ -z "${WINEPREFIX:-}" ] && [ ! -f build/windows-release/wineprefix/system.reg ]; then
  cmake --preset windows-release >/dev/null && cmake --build --preset windows-release --target wineprefix >/dev/null ||
    e2e_fail "could not make the Wine prefix"
fi
e2e_wine "$PWD/build/windows-release/wineprefix"
SHARED=$(readlink -f "$WINEPREFIX")
# No Linux menu entries for the shortcuts the installer makes.
export WINEDLLOVERRIDES="winemenubuilder.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
started=$(date +%s%N)

# --- The scratch prefix: the shared registry, copied, and a drive C of its
# own whose Windows folder is the shared one's.
E2E_TMP=$(mktemp -d)
PREFIX=$E2E_TMP/prefix
mkdir -p "$PREFIX/dosdevices" "$PREFIX/drive_c"
cp "$SHARED"/*.reg "$SHARED/.update-timestamp" "$PREFIX/"
for entry in "$SHARED/drive_c"/*; do
  if [ "$(basename "$entry")" = windows ]; then ln -s "$entry" "$PREFIX/drive_c/windows"; else cp -a "$entry" "$PREFIX/drive_c/"; fi
done
ln -s ../drive_c "$PREFIX/dosdevices/c:"
ln -s / "$PREFIX/dosdevices/z:"
export WINEPREFIX=$PREFIX
trap 'wineserver -k 2>/dev/null; kill $E2E_WM 2>/dev/null; e2e_cleanup' EXIT
C=$PREFIX/drive_c
DIR="$C/Program Files/Quillmere"
LNK="$C/ProgramData/Microsoft/Windows/Start Menu/Programs/Quillmere.lnk"
KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillmere'
WINDIR='C:\Program Files\Quillmere'

# The display first: Wine's desktop process, started by the first program,
# serves every later one on its display.
e2e_start_display
e2e_start_openbox
trap 'wineserver -k 2>/dev/null; kill $E2E_WM 2>/dev/null; e2e_cleanup' EXIT

# The user's settings file, of which the copied prefix has none.
appdata=$("$WINE" cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
SETTINGS=$("$WINE" winepath -u "$appdata\\Quillmere\\quillmere.ini" 2>/dev/null)
[ -n "$SETTINGS" ] || e2e_fail "no application-data folder in the prefix"
rm -rf "$(dirname "$SETTINGS")"

# --- The silent install.
"$WINE" "$SETUP" /S >/dev/null 2>&1 || e2e_fail "the installer ended with status $?"
files=$(cd "$DIR" 2>/dev/null && find . -type f | sort | tr '\n' ' ')
[ "$files" = "./README.txt ./quillmere.exe ./uninstall.exe " ] || e2e_fail "C:\\Program Files\\Quillmere holds '$files'"
mkdir "$E2E_TMP/zip"
(cd "$E2E_TMP/zip" && cmake -E tar xf "$ZIP" quillmere.exe) || e2e_fail "no zip beside the installer: $ZIP"
cmp -s "$DIR/quillmere.exe" "$E2E_TMP/zip/quillmere.exe" || e2e_fail "the installed quillmere.exe is not the zip's"
grep -q 'APPDATA%\\Quillmere\\quillmere.ini' "$DIR/README.txt" || e2e_fail "README.txt does not say where the settings go"
echo "ok - /S installs quillmere.exe (the zip's), README.txt and uninstall.exe in $WINDIR"

# The shortcut's target: the local path of its link information (the link's
# header, then its list of item ids when flag 1 is set, then the link
# information, whose fifth number is where its path starts).
u32() { od -An -t u4 -j "$2" -N 4 "$1" | tr -d ' '; }
u16() { od -An -t u2 -j "$2" -N 2 "$1" | tr -d ' '; }
[ -f "$LNK" ] || e2e_fail "no Start-menu shortcut for all users: $(find "$C" -iname '*.lnk' | tr '\n' ' ')"
flags=$(u32 "$LNK" 20)
info=76
[ $((flags & 1)) = 1 ] && info=$((info + 2 + $(u16 "$LNK" 76)))
[ $((flags & 2)) = 2 ] || e2e_fail "the shortcut has no link information (flags $flags)"
target=$(tail -c +$((info + $(u32 "$LNK" $((info + 16))) + 1)) "$LNK" | tr '\0' '\n' | head -n 1)
[ "$target" = "$WINDIR\\quillmere.exe" ] || e2e_fail "the shortcut's target is '$target'"
echo "ok - the Start-menu shortcut for all users points at $target"

# --- The program, started by the shortcut.
(cd "$E2E_TMP" && exec "$WINE" start /wait /unix "$LNK" >/dev/null 2>&1) &
E2E_APP=$!
WIN=$(e2e_wait_window "About:  Quillmere" 30) || e2e_fail "the program started by the shortcut mapped no window"
e2e_window_place
[ "$X $Y $W $H" = "745 256 430 568" ] || e2e_fail "window at $X $Y $W x $H, not 745 256 430 x 568"
echo "ok - the shortcut starts the installed program: its window maps, centred"
e2e_close_expect_zero "$X" "$Y"
# Its settings, written at the close, are the user's: in %APPDATA%, not in
# Program Files (which Wine lets anyone write, as Windows does not).
grep -qi '^\[Options\]' "$SETTINGS" 2>/dev/null || e2e_fail "no settings in $appdata\\Quillmere\\quillmere.ini"
[ ! -e "$DIR/quillmere.ini" ] || e2e_fail "the installed program wrote its settings beside itself"
echo "ok - the installed program keeps its settings in $appdata\\Quillmere\\quillmere.ini"

# --- The program's entry in the Uninstall key.
query=$("$WINE" reg query "$KEY" 2>/dev/null | tr -d '\r') || e2e_fail "no key $KEY"
value() { awk -v name="$1" '$1 == name { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print }' <<<"$query"; }
size_kb=$(($(cat "$DIR/quillmere.exe" "$DIR/README.txt" "$DIR/uninstall.exe" | wc -c) / 1024))
while read -r name want; do
  got=$(value "$name")
  [ "$got" = "$want" ] || e2e_fail "$name is '$got', not '$want'"
done <<EOF
DisplayName Quillmere
DisplayVersion $version
Publisher Quillmere Developers
DisplayIcon $WINDIR\\quillmere.exe,0
InstallLocation $WINDIR
UninstallString "$WINDIR\\uninstall.exe"
QuietUninstallString "$WINDIR\\uninstall.exe" /S
NoModify 0x1
NoRepair 0x1
EstimatedSize $(printf '0x%x' "$size_kb")
EOF
echo "ok - the Uninstall key names Quillmere $version by Quillmere Developers, its icon, folder, $size_kb KB and uninstall commands"

# --- The silent uninstall. The uninstaller runs a copy of itself and returns
# at once: the prefix's processes are waited for.
cp "$SETTINGS" "$E2E_TMP/settings"
"$WINE" "$WINDIR\\uninstall.exe" /S >/dev/null 2>&1 || e2e_fail "the uninstaller ended with status $?"
timeout 30 wineserver -w || e2e_fail "the uninstall did not end in 30 s"
[ ! -e "$DIR" ] || e2e_fail "after the uninstall $WINDIR holds: $(ls -A "$DIR" | tr '\n' ' ')"
[ ! -e "$LNK" ] || e2e_fail "the shortcut is still there after the uninstall"
"$WINE" reg query "$KEY" >/dev/null 2>&1 && e2e_fail "the Uninstall key is still there"
cmp -s "$SETTINGS" "$E2E_TMP/settings" || e2e_fail "the uninstall did not leave $appdata\\Quillmere\\quillmere.ini as it was"
echo "ok - /S uninstalls: the folder, the shortcut and the key are gone; $appdata\\Quillmere\\quillmere.ini is kept"
echo "ok - install, start and uninstall in $((($(date +%s%N) - started) / 1000000)) ms"
