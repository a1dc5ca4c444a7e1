#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when missing.
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev pkg-config libx11-dev libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libfreetype-dev
          libjpeg62-turbo-dev fonts-liberation fonts-comic-neue fonts-wine googletest libgtest-dev libbenchmark-dev
          xvfb x11-utils x11-apps openbox xdotool imagemagick sysstat valgrind)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
fi
