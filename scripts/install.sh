#!/usr/bin/env bash
# Installs what is missing, builds the program and installs it for the user who
# runs this: into ~/.local, with its menu entry and icon (see the README).
# Arguments go to `cmake --install`, for instance --prefix DIR; scripts/uninstall.sh
# with the same --prefix removes the install again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release
cmake --install build/release "$@"
