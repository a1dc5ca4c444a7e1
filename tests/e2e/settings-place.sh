#!/usr/bin/env bash
# Settings that follow the install, in the real binary under Xvfb: a user who
# cannot write the executable's folder (which holds no settings file) chooses a
# 4 x 4 board, closes, starts again and gets it back; the file is in the user's
# configuration folder, made for the user alone, and nothing is beside the
# program. Run as root, the user is nobody; otherwise the folder is read-only.
set -uo pipefail
BIN=$(readlink -f "${1:-build/default/quillmere}")
. "$(dirname "$0")/lib.sh"

e2e_start_display
E2E_TMP=$(mktemp -d)
chmod 0755 "$E2E_TMP"
mkdir "$E2E_TMP/program" "$E2E_TMP/home"
cp "$BIN" "$E2E_TMP/program/quillmere"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown 65534:65534 "$E2E_TMP/home"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
  chmod 0555 "$E2E_TMP/program"
fi
start() {
  "${as_user[@]}" env -i HOME="$E2E_TMP/home" PATH=/usr/bin:/bin DISPLAY="$DISPLAY" "$E2E_TMP/program/quillmere" &
  E2E_APP=$!
  WIN=$(e2e_wait_window "About:  Quillmere") || e2e_fail "no window appeared"
  e2e_window_place
}
INI=$E2E_TMP/home/.config/quillmere/quillmere.ini

start
e2e_choose_slide_size 4 || e2e_fail "no 4 x 4 board after choosing it"
e2e_close_expect_zero "$X" "$Y"
grep -q '^Slide Size=4' "$INI" 2>/dev/null || e2e_fail "Slide Size=4 not in $INI: $(cat "$INI" 2>&1)"
[ "$(stat -c %a "$E2E_TMP/home/.config")" = 700 ] && [ "$(stat -c %a "$E2E_TMP/home/.config/quillmere")" = 700 ] ||
  e2e_fail "the folders made are not the user's alone"
[ "$(ls "$E2E_TMP/program")" = quillmere ] || e2e_fail "beside the program: $(ls "$E2E_TMP/program")"
echo "ok - from a folder the user cannot write the size goes to ~/.config/quillmere/quillmere.ini"

start
e2e_go_to_page 5
e2e_wait_until 3 e2e_slide_dealt 4 || e2e_fail "after a restart: no 4 x 4 board"
e2e_close_expect_zero "$X" "$Y"
chmod 0755 "$E2E_TMP/program"
echo "ok - the next start deals the 4 x 4 board again"
