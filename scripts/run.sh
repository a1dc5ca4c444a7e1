#!/usr/bin/env bash
# Installs what is missing, builds the program (nothing else) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "no display: neither DISPLAY nor WAYLAND_DISPLAY is set; start this from a desktop session" >&2
  exit 1
fi
scripts/install-deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release --target quillmere
exec build/release/quillmere
