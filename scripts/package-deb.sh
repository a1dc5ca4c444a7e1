#!/usr/bin/env bash
# Builds the Debian package the Debian way (debhelper, dpkg-buildpackage) from a
# clean copy of the source, checks it with lintian, and leaves it as
# build/packages/quillmere_<version>_<arch>.deb. Installs what it needs first
# (scripts/install-deps.sh deb).
#
#   scripts/package-deb.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh deb
version=$(scripts/version.sh)
arch=$(dpkg --print-architecture)
work=build/deb
out=build/packages
rm -rf "$work"
mkdir -p "$work/quillmere-$version" "$out"
# The files git knows, and new ones it does not ignore: what a clean clone has.
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf - | tar -xf - -C "$work/quillmere-$version"
(cd "$work/quillmere-$version" &&
  DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc -b)
deb="quillmere_${version}_${arch}.deb"
lintian --fail-on error,warning "$work/$deb"
cp "$work/$deb" "$out/"
echo "$out/$deb"
