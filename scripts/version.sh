#!/usr/bin/env bash
# Prints the program's version: the one number of the Debian package, the Windows
# installer, the version block and the AppStream release. Its one place is the
# top entry of debian/changelog; with --date, prints that entry's date as
# YYYY-MM-DD instead.
set -euo pipefail
changelog="$(dirname "$0")/../debian/changelog"
if [ "${1:-}" = --date ]; then
  line=$(grep -m 1 '^ -- ' "$changelog")
  date -u -d "${line#*>  }" +%Y-%m-%d
else
  sed -n '1s/^quillmere (\([^)]*\)).*/\1/p' "$changelog"
fi
