#!/usr/bin/env bash
# Settings writes of the real binary while someone else keeps the folder and the
# settings file locked: the close picture still ends the program at once, with
# the settings written, the locks waited for once and not by every write.
set -uo pipefail
BIN=$(readlink -f "${1:-build/default/quillmere}")
. "$(dirname "$0")/lib.sh"

e2e_start_display
E2E_TMP=$(mktemp -d)
printf '[Options]\nSlide Size=4\n' >"$E2E_TMP/quillmere.ini"
e2e_start_app "$BIN"
# Locks on descriptors of this shell, opened after the program started.
exec 8<"$E2E_TMP" 9<"$E2E_TMP/quillmere.ini"
flock -x 8 && flock -x 9 || e2e_fail "could not take the locks"
e2e_window_place
start=$(date +%s%N)
e2e_close_expect_zero "$X" "$Y"
elapsed=$((($(date +%s%N) - start) / 1000000))
exec 8<&- 9<&-
[ "$elapsed" -lt 1500 ] || e2e_fail "the close took $elapsed ms under the held locks"
grep -q '^Slide Size=4$' "$E2E_TMP/quillmere.ini" || e2e_fail "the settings file lost its lines: $(cat "$E2E_TMP/quillmere.ini")"
grep -q -i '^SlideSound=' "$E2E_TMP/quillmere.ini" || e2e_fail "the close wrote no SlideSound under the held locks"
echo "ok - closed in $elapsed ms with the folder and the settings file locked elsewhere; SlideSound written"
