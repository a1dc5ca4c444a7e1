#!/usr/bin/env bash
# Builds the Windows program (preset windows-release) and packs the zip that a
# Windows user unpacks and runs: quillmere.exe, stripped, and README.txt.
#   scripts/windows-zip.sh [--check]
# The zip is build/windows-release/quillmere-windows-x86_64.zip. With --check
# it is then unpacked and run under Wine on Xvfb
# (tests/e2e/windows/windows-zip.sh; E2E_DISPLAY=N picks the display).
# Needs the mingw-w64 compilers (scripts/install-deps.sh) and, for the check
# and for the Wine version named in README.txt, wine64.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=build/windows-release
NAME=quillmere-windows-x86_64
STAGE=$BUILD/package/$NAME
ZIP=$BUILD/$NAME.zip
WINE=/usr/lib/wine/wine64

cmake --preset windows-release >/dev/null
targets=(--target quillmere)
[ "${1:-}" = --check ] && targets+=(--target wineprefix)
cmake --build --preset windows-release -j "$(nproc)" "${targets[@]}"

rm -rf "$STAGE" "$ZIP"
mkdir -p "$STAGE"
x86_64-w64-mingw32-strip -o "$STAGE/quillmere.exe" "$BUILD/quillmere.exe"

# Statically linked: every DLL it imports must be one that Windows has.
SYSTEM_DLLS="advapi32 gdi32 kernel32 msvcrt ntdll ole32 shell32 user32 version windowscodecs winmm"
imports=$(x86_64-w64-mingw32-objdump -p "$STAGE/quillmere.exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
for dll in $imports; do
  base=$(tr '[:upper:]' '[:lower:]' <<<"${dll%.[dD][lL][lL]}")
  case " $SYSTEM_DLLS " in
    *" $base "*) ;;
    *) echo "quillmere.exe imports $dll, which is not a DLL of Windows" >&2; exit 1 ;;
  esac
done

version=$(scripts/version.sh)
if [ -x "$WINE" ]; then
  wine_version=$("$WINE" --version 2>/dev/null)
else
  wine_version="(no Wine on the machine that packed this zip)"
fi

# Windows' Notepad before 2018 shows a text file whose lines end in a bare LF
# as one line: README.txt is written with CR LF.
title="Quillmere $version for Windows (x86-64)"
sed 's/$/\r/' >"$STAGE/README.txt" <<EOF
$title
$(printf '%*s' ${#title} '' | tr ' ' =)

Quillmere is a small desktop program that is one window: an about window
drawn to look like a desktop window of 1990. Its nine pages, leafed through
with the pictures in the blue title bar and the tabs at the bottom, hold a
program group that starts the Windows accessories, the program's version
information, the CPU usage of each processor, facts about the system, a
byte editor, a sliding-tile puzzle and a falling-blocks game.

Running it
----------
Unpack the zip into a folder of your own that you can write to (one under
your Documents folder, for instance; not under C:\\Program Files) and start
quillmere.exe. It needs no installation and no other file. The file is not
signed, so Windows may warn before it first starts it. Drag the window by
its title; the close picture at the top left ends the program.

Settings
--------
The program keeps its settings (the puzzle's size and sound, the place of
the game window) in quillmere.ini beside quillmere.exe, so a folder of its
own carries them along. Where it may not write beside itself and finds no
quillmere.ini there (under C:\\Program Files, for instance), it keeps them
in %APPDATA%\\Quillmere\\quillmere.ini instead. To install it for every
user, with a Start-menu shortcut and an uninstaller, use
QuillmereSetup-$version.exe.

Where it was tested
-------------------
Quillmere for Windows is tested under Wine on Linux, on a virtual X screen
with the openbox window manager; Wine's version: $wine_version.
It has not been tested on any version of Windows. It is a 64-bit program:
it needs a 64-bit Windows.
EOF

# Paths in the zip are relative to the folder it is made in: the two files
# at its top.
(cd "$STAGE" && cmake -E tar cf "$OLDPWD/$ZIP" --format=zip quillmere.exe README.txt)
echo "$ZIP: $(stat -c %s "$ZIP") bytes (quillmere.exe $(stat -c %s "$STAGE/quillmere.exe") bytes; imports: $(echo $imports))"

if [ "${1:-}" = --check ]; then
  WINEPREFIX=${WINEPREFIX:-$PWD/$BUILD/wineprefix} bash tests/e2e/windows/windows-zip.sh "$ZIP"
fi
