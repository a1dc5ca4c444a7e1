#!/usr/bin/env bash
# The Debian package on a fresh Debian: its control fields and files, then an
# install with its dependencies into a throw-away root made by mmdebstrap, the
# program started as a normal user from its menu entry's command (its settings
# go to ~/.config/quillmere/), and `apt remove` leaving none of its files.
#   bash tests/packaging/deb.sh [build/packages/quillmere_<version>_<arch>.deb]
# Needs root (the throw-away root is entered with chroot) and the network to
# the Debian mirror; E2E_DISPLAY=N picks the display.
set -uo pipefail
cd "$(dirname "$0")/../.."
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "FAIL: the package test needs root (or sudo)" >&2; exit 1; }
  exec sudo --preserve-env=E2E_DISPLAY bash "$0" "$@"
fi
version=$(scripts/version.sh)
DEB=$(readlink -f "${1:-build/packages/quillmere_${version}_$(dpkg --print-architecture).deb}")
. tests/e2e/lib.sh
[ -f "$DEB" ] || e2e_fail "no package at $DEB (scripts/package-deb.sh builds it)"

# --- The package itself.
field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = quillmere ] && [ "$(field Version)" = "$version" ] ||
  e2e_fail "control: $(field Package) $(field Version), expected quillmere $version"
depends=$(field Depends)
for lib in libc6 libsdl2-2.0-0 libfontconfig1 libfreetype6 libjpeg62-turbo libx11-6 fonts-wine; do
  grep -qE "(^|, )$lib( |,|$)" <<<"$depends" || e2e_fail "Depends lacks $lib: $depends"
done
files=$(dpkg-deb -c "$DEB" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$')
for f in /usr/bin/quillmere /usr/share/applications/org.quillmere.Quillmere.desktop \
         /usr/share/metainfo/org.quillmere.Quillmere.metainfo.xml /usr/share/man/man1/quillmere.1.gz \
         /usr/share/doc/quillmere/copyright /usr/share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/org.quillmere.Quillmere.png; do
  grep -qx "$f" <<<"$files" || e2e_fail "the package lacks $f"
done
echo "ok - quillmere $version: $(wc -l <<<"$files") files, Depends computed from the libraries ($depends)"

# --- A fresh Debian of the same release, in a folder of its own.
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
mkdir -p build/packages
ROOT=$(mktemp -d "$PWD/build/packages/root.XXXXXX")
trap 'e2e_cleanup; rm -rf --one-file-system "$ROOT"' EXIT
mmdebstrap --quiet --variant=apt --mode=root "$codename" "$ROOT" \
  "deb http://deb.debian.org/debian $codename main" \
  "deb http://deb.debian.org/debian-security $codename-security main" >"$ROOT.log" 2>&1 ||
  e2e_fail "mmdebstrap could not make a $codename root: $(tail -n 5 "$ROOT.log")"
rm -f "$ROOT.log"
cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
cp "$DEB" "$ROOT/tmp/"
in_root() { chroot "$ROOT" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
in_root apt-get update -q >"$ROOT/tmp/apt.log" 2>&1 &&
  in_root apt-get install -y -q "/tmp/$(basename "$DEB")" >>"$ROOT/tmp/apt.log" 2>&1 ||
  e2e_fail "apt install: $(tail -n 5 "$ROOT/tmp/apt.log")"
in_root dpkg-query -W -f='${Status}' quillmere | grep -q "install ok installed" || e2e_fail "not installed"
echo "ok - apt installs the package with its dependencies on a fresh $codename"

# --- A normal user starts it by its menu entry's command.
in_root useradd --create-home --uid 4711 tester || e2e_fail "useradd"
exec_line=$(sed -n 's/^Exec=//p' "$ROOT/usr/share/applications/org.quillmere.Quillmere.desktop")
command=$(eval "printf '%s ' $exec_line")
e2e_start_display
unshare --mount --propagation private sh -c 'mount -t proc proc "$1/proc" && shift && exec "$@"' sh "$ROOT" \
  chroot --userspec=tester:tester "$ROOT" env -i HOME=/home/tester PATH=/usr/bin:/bin DISPLAY="$DISPLAY" \
  $command >"$ROOT/tmp/run.log" 2>&1 &
E2E_APP=$!
WIN=$(e2e_wait_window "About:  Quillmere") || e2e_fail "no window from \"$command\": $(cat "$ROOT/tmp/run.log")"
e2e_window_place
e2e_choose_slide_size 4 || e2e_fail "no 4 x 4 board"
e2e_close_expect_zero "$X" "$Y"
INI=$ROOT/home/tester/.config/quillmere/quillmere.ini
grep -q '^Slide Size=4' "$INI" 2>/dev/null || e2e_fail "no Slide Size=4 in $INI: $(cat "$INI" 2>&1)"
[ "$(stat -c %u "$INI")" = 4711 ] || e2e_fail "the settings file is not the user's"
[ -z "$(find "$ROOT/usr" -name '*.ini')" ] || e2e_fail "a settings file in /usr: $(find "$ROOT/usr" -name '*.ini')"
echo "ok - a normal user runs \"$command\" from the menu entry; the settings go to ~/.config/quillmere/"

# --- apt remove leaves none of the package's files.
in_root apt-get remove -y -q quillmere >"$ROOT/tmp/apt.log" 2>&1 || e2e_fail "apt remove: $(tail -n 5 "$ROOT/tmp/apt.log")"
left=$(while read -r f; do [ -e "$ROOT$f" ] || [ -L "$ROOT$f" ] && echo "$f"; done <<<"$files")
[ -z "$left" ] || e2e_fail "apt remove left: $left"
[ ! -d "$ROOT/usr/share/doc/quillmere" ] || e2e_fail "apt remove left /usr/share/doc/quillmere"
status=$(in_root dpkg-query -W -f='${Status}' quillmere 2>/dev/null)
case "$status" in "" | *not-installed) ;; *) e2e_fail "after apt remove the package is \"$status\"" ;; esac
[ -f "$INI" ] || e2e_fail "apt remove took the user's settings"
echo "ok - apt remove leaves none of the package's files; the user's settings stay"
