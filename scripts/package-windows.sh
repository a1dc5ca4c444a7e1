#!/usr/bin/env bash
# Builds what a Windows user installs or unpacks, into build/packages/:
#   QuillmereSetup-<version>.exe   the installer (NSIS: packaging/windows/quillmere.nsi)
#   quillmere-windows-x86_64.zip   the portable zip (scripts/windows-zip.sh)
#   scripts/package-windows.sh
# The version is scripts/version.sh's. The installer is the same file, byte
# for byte, from the same build: the stripped program's header and the files
# in the installer carry the release's date, not the time of packing.
# Needs the mingw-w64 compilers and makensis (Debian's nsis).
set -euo pipefail
cd "$(dirname "$0")/.."

command -v makensis >/dev/null || { echo "makensis is not installed (Debian's nsis)" >&2; exit 1; }
release_date="$(scripts/version.sh --date) 00:00:00 UTC"
# Read by strip (and the linker) for the executable's time stamp.
SOURCE_DATE_EPOCH=$(date -u -d "$release_date" +%s)
export SOURCE_DATE_EPOCH
scripts/windows-zip.sh

BUILD=build/windows-release
ZIPSTAGE=$BUILD/package/quillmere-windows-x86_64
STAGE=$BUILD/installer
OUT=build/packages
version=$(scripts/version.sh)
# Four numbers for the version block: the leading dotted numbers, padded with zeros.
version4=$(sed 's/[^0-9.].*//' <<<"$version").0.0.0
version4=$(cut -d. -f1-4 <<<"$version4")

rm -rf "$STAGE"
mkdir -p "$STAGE" "$OUT"
cp "$ZIPSTAGE/quillmere.exe" "$STAGE/"
# The zip's README.txt, with what differs for the installed program: how it is
# started and removed, and where its settings go (CR LF lines, as the zip's).
sed 's/$/\r/' >"$STAGE/installed.txt" <<'EOF'
Running it
----------
The installer puts the program in C:\Program Files\Quillmere (or the
folder chosen) and adds Quillmere to the Start menu for every user of the
computer. It is removed with the system's list of installed programs
(Settings, Apps), or with uninstall.exe in its folder.

Settings
--------
The program keeps its settings (the puzzle's size and sound, the place of
the game window) in your own application-data folder:
%APPDATA%\Quillmere\quillmere.ini. Removing the program leaves that file.
Installed in a folder of your own, outside Program Files, it keeps them in
quillmere.ini beside quillmere.exe.

EOF
awk -v middle="$STAGE/installed.txt" '
  /^Running it\r?$/ { while ((getline line < middle) > 0) print line; skip = 1 }
  /^Where it was tested\r?$/ { skip = 0 }
  !skip' "$ZIPSTAGE/README.txt" >"$STAGE/README.txt"
rm "$STAGE/installed.txt"
grep -q 'APPDATA' "$STAGE/README.txt" && grep -q '^Where it was tested' "$STAGE/README.txt" ||
  { echo "the zip's README.txt no longer has the sections the installed one replaces" >&2; exit 1; }

# The installer stores each file's time.
touch -d "$release_date" "$STAGE"/*

SETUP=$OUT/QuillmereSetup-$version.exe
makensis -V2 -NOCD -DVERSION="$version" -DVERSION4="$version4" -DSTAGE="$STAGE" -DOUTFILE="$SETUP" \
  packaging/windows/quillmere.nsi
cp "$BUILD/quillmere-windows-x86_64.zip" "$OUT/"
echo "$SETUP: $(stat -c %s "$SETUP") bytes; $OUT/quillmere-windows-x86_64.zip: $(stat -c %s "$OUT/quillmere-windows-x86_64.zip") bytes"
