#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when missing:
# as root directly, otherwise through sudo. Without either it names what is missing
# and the command that installs it, and fails.
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev pkg-config libx11-dev libxrandr-dev libwayland-dev libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libfreetype-dev
          libjpeg62-turbo-dev fonts-liberation fonts-comic-neue fonts-wine googletest libgtest-dev libbenchmark-dev
          zlib1g-dev xvfb x11-utils x11-xserver-utils x11-apps openbox wmctrl xdotool imagemagick sysstat
          desktop-file-utils appstream valgrind weston xwayland
          g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine64 tesseract-ocr tesseract-ocr-eng)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "Missing packages: ${missing[*]}; install them as root with: apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  SUDO=(sudo)
fi
echo "Installing: ${missing[*]}"
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
