#!/usr/bin/env bash
# Installs the Debian packages that one or more roles need, when missing: as root
# directly, otherwise through sudo. Without either it names what is missing and
# the command that installs it, and fails.
#
#   scripts/install-deps.sh [ROLE...]     ROLE: run (the default), deb, windows, test
#
#   run      build the program and run it: compilers, cmake, the libraries it
#            links and the fonts its forms name
#   deb      run, and what builds and checks the Debian package (debhelper, lintian)
#   windows  run's build tools, and what cross-builds quillmere.exe, the zip and
#            the installer (mingw-w64, NSIS)
#   test     every role, and what the tests use: GoogleTest, Google Benchmark,
#            clang for the fuzzers, Xvfb and the X tools the end-to-end tests
#            drive, Weston, Wine, OCR, valgrind, the desktop-file validators,
#            mmdebstrap for the fresh Debian the package is installed on
set -euo pipefail

run=(cmake ninja-build g++ pkg-config libx11-dev libxrandr-dev libwayland-dev libsdl2-dev libfontconfig-dev libfreetype-dev
     libjpeg62-turbo-dev zlib1g-dev fonts-liberation fonts-comic-neue fonts-wine)
deb=(debhelper lintian dpkg-dev)
windows=(cmake ninja-build g++ g++-mingw-w64-x86-64-posix nsis)
test=(clang libclang-rt-14-dev googletest libgtest-dev libbenchmark-dev
      xvfb x11-utils x11-xserver-utils x11-apps openbox wmctrl xdotool imagemagick sysstat
      desktop-file-utils appstream valgrind weston xwayland mmdebstrap
      g++-mingw-w64-i686-posix wine64 tesseract-ocr tesseract-ocr-eng)

[ $# -eq 0 ] && set -- run
packages=()
for role in "$@"; do
  case "$role" in
    run) packages+=("${run[@]}") ;;
    deb) packages+=("${run[@]}" "${deb[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    test) packages+=("${run[@]}" "${deb[@]}" "${windows[@]}" "${test[@]}") ;;
    *) echo "install-deps.sh: unknown role \"$role\" (run, deb, windows or test)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  case " ${missing[*]} " in *" $p "*) continue ;; esac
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
