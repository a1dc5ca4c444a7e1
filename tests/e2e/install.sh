#!/usr/bin/env bash
# The per-user install of a fresh home: `cmake --install` alone puts the program
# into ~/.local with its link, desktop entry, icons and metainfo; the program
# started from the entry writes its settings beside the real executable; a prefix
# outside the home is refused; the uninstall removes all of it but the settings.
set -uo pipefail
BIN=$(readlink -f "${1:-build/default/quillmere}")
BUILD=$(dirname "$BIN")
. "$(dirname "$0")/lib.sh"

E2E_TMP=$(mktemp -d)
home="$E2E_TMP/home"
mkdir -p "$home"
local_dir="$home/.local"
HOME="$home" cmake --install "$BUILD" >"$E2E_TMP/install.log" 2>&1 || e2e_fail "install failed: $(cat "$E2E_TMP/install.log")"

exe="$local_dir/lib/quillmere/quillmere"
[ -x "$exe" ] && [ ! -L "$exe" ] || e2e_fail "no executable at $exe"
[ "$(readlink -f "$local_dir/bin/quillmere")" = "$(readlink -f "$exe")" ] || e2e_fail "bin/quillmere does not lead to $exe"
echo "ok - the executable has a folder of its own, linked from ~/.local/bin"

# The application menu finds the entry in ~/.local/share/applications and its
# icon by name in the hicolor theme.
entry="$local_dir/share/applications/org.quillmere.Quillmere.desktop"
[ -f "$entry" ] || e2e_fail "no desktop entry"
desktop-file-validate "$entry" || e2e_fail "the installed desktop entry does not validate"
appstreamcli validate-tree --no-net "$local_dir" >"$E2E_TMP/as.log" 2>&1 || e2e_fail "metainfo: $(cat "$E2E_TMP/as.log")"
icon=$(sed -n 's/^Icon=//p' "$entry")
for size in 16 32 48 256; do
  png="$local_dir/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "${size}x${size}" ] || e2e_fail "no ${size}-pixel icon $icon"
done
echo "ok - desktop entry and metainfo validate; icon $icon at 16, 32, 48 and 256 pixels"

# Start the program the way the menu does, from the entry's Exec line.
exec_path=$(sed -n 's/^Exec="\(.*\)"$/\1/p' "$entry")
[ "$exec_path" = "$local_dir/bin/quillmere" ] || e2e_fail "Exec is $(grep ^Exec "$entry")"
e2e_start_display
(cd / && HOME="$home" exec "$exec_path") &
E2E_APP=$!
WIN=$(e2e_wait_window "About:  Quillmere") || e2e_fail "the installed program showed no window"
sleep 0.3
read -r x y _ <<<"$(e2e_geometry "$WIN")"
e2e_close_expect_zero "$x" "$y"
# Closing stores the slide puzzle's sound switch, in the settings file beside
# the real executable and nowhere else (not beside the link, not in the
# working folder).
stray=$(find "$home" -name '*.ini' ! -path "$local_dir/lib/quillmere/quillmere.ini"; ls /quillmere.ini 2>/dev/null)
[ -z "$stray" ] || e2e_fail "settings file written away from the executable: $stray"
grep -q "^SlideSound=" "$local_dir/lib/quillmere/quillmere.ini" 2>/dev/null ||
  e2e_fail "no SlideSound in a settings file beside the real executable"
echo "ok - the settings file is written beside the real executable"

# A prefix outside the installing user's home is refused, and nothing is written.
outside="$E2E_TMP/outside"
HOME="$home" cmake --install "$BUILD" --prefix "$outside" >"$E2E_TMP/refused.log" 2>&1 && e2e_fail "installed outside the home"
grep -q "carries its own uninstall" "$E2E_TMP/refused.log" && grep -q "package-deb.sh" "$E2E_TMP/refused.log" ||
  e2e_fail "refusal does not say why and what to do instead: $(cat "$E2E_TMP/refused.log")"
[ ! -e "$outside" ] || e2e_fail "the refused install wrote $(find "$outside")"
echo "ok - a prefix outside the home is refused: $(grep -o 'Refusing[^:]*' "$E2E_TMP/refused.log")"

# The build folder's uninstall removes what its install wrote and keeps the
# settings file (tests/scripts/install-uninstall.sh tries scripts/uninstall.sh).
manifest=$(sed -n 's/^\(file\|link\) [^ ]* //p' "$local_dir/lib/quillmere/uninstall-manifest")
[ "$(wc -l <<<"$manifest")" -ge 8 ] || e2e_fail "the install's manifest lists: $manifest"
HOME="$home" cmake --build "$BUILD" --target uninstall >"$E2E_TMP/uninstall.log" 2>&1 || e2e_fail "uninstall failed: $(cat "$E2E_TMP/uninstall.log")"
while read -r file; do
  [ ! -e "$file" ] && [ ! -L "$file" ] || e2e_fail "uninstall left $file"
done <<<"$manifest"
left=$(find "$local_dir" -type f -o -type l)
[ "$left" = "$local_dir/lib/quillmere/quillmere.ini" ] || e2e_fail "after the uninstall: $left"
echo "ok - the uninstall removes every installed file and keeps the settings file"

# A staged install (DESTDIR) writes only under the stage, names the final
# paths in its entry, and its uninstall under the same stage removes it all.
stage="$E2E_TMP/stage"
home2="$E2E_TMP/home2"
DESTDIR="$stage" HOME="$home2" cmake --install "$BUILD" >"$E2E_TMP/staged.log" 2>&1 || e2e_fail "staged install failed: $(cat "$E2E_TMP/staged.log")"
[ ! -e "$home2" ] || e2e_fail "the staged install wrote outside the stage: $(find "$home2")"
grep -qx "Exec=\"$home2/.local/bin/quillmere\"" "$stage$home2/.local/share/applications/org.quillmere.Quillmere.desktop" ||
  e2e_fail "staged entry: $(grep ^Exec "$stage$home2/.local/share/applications/org.quillmere.Quillmere.desktop")"
DESTDIR="$stage" HOME="$home2" cmake --build "$BUILD" --target uninstall >"$E2E_TMP/unstaged.log" 2>&1 || e2e_fail "staged uninstall failed: $(cat "$E2E_TMP/unstaged.log")"
left=$(find "$stage" -mindepth 1)
[ -z "$left" ] || e2e_fail "after the staged uninstall: $left"
echo "ok - a staged install (DESTDIR) stays in its stage and its uninstall removes it"
