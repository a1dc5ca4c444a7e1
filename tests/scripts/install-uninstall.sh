#!/usr/bin/env bash
# Installs with the real `cmake --install` of a build folder into a fresh home for
# every case, then uninstalls:
#   - the uninstall removes what the install wrote and every folder the install
#     made, and nothing that was there before the install; what it keeps it names
#     in one line (the settings file, a file changed since the install);
#   - two installs stay apart, and an install's own copy of the uninstall needs
#     neither cmake nor the build folder;
#   - the install names the line to add to ~/.profile when <prefix>/bin is not on
#     PATH, and says nothing about PATH when it is.
# usage: install-uninstall.sh <build folder>
# shellcheck disable=SC2016 # the commands of the tables expand in the home's shell
set -uo pipefail
BUILD=$(cd "${1:?usage: install-uninstall.sh <build folder>}" && pwd)
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
SANDBOX=$(mktemp -d)
# The build folder's list of its last install is put back as it was, so its
# uninstall target still finds that install.
LAST="$BUILD/install_manifest.txt"
[ -e "$LAST" ] && cp -p "$LAST" "$SANDBOX/last-install"
trap 'if [ -e "$SANDBOX/last-install" ]; then cp -p "$SANDBOX/last-install" "$LAST"; else rm -f "$LAST"; fi; rm -rf "$SANDBOX"' EXIT
UNINSTALL="$SOURCE/scripts/uninstall.sh"
TOOLS="$(dirname "$(command -v cmake)"):/usr/bin:/bin"
# A cmake that fails, for the cases that must not need it.
mkdir -p "$SANDBOX/nocmake"
printf '#!/bin/sh\necho "cmake was called: $*" >&2\nexit 1\n' >"$SANDBOX/nocmake/cmake"
chmod +x "$SANDBOX/nocmake/cmake"

failures=0
bad() {
  echo "FAIL: $case: $*" >&2
  failures=$((failures + 1))
}

# Runs a shell command in the home $home with only the tools on PATH (and
# EXTRA_PATH before them); its output, both streams, goes to $SANDBOX/out.
in_home() {
  env -i HOME="$home" PATH="${EXTRA_PATH:+$EXTRA_PATH:}$TOOLS" BUILD="$BUILD" UNINSTALL="$UNINSTALL" \
    NOCMAKE="$SANDBOX/nocmake" bash -c 'cd "$HOME" && '"$1" >"$SANDBOX/out" 2>&1
}

# Every path under $home (relative, sorted) with what it is: a folder, a link and
# its target, or a file and its content's hash.
snapshot() {
  (cd "$home" && find . -mindepth 1 | LC_ALL=C sort | while IFS= read -r path; do
    path=${path#./}
    if [ -L "$path" ]; then
      printf '%s\tlink %s\n' "$path" "$(readlink "$path")"
    elif [ -d "$path" ]; then
      printf '%s\tfolder\n' "$path"
    else
      printf '%s\tfile %s\n' "$path" "$(sha256sum <"$path" | cut -c1-16)"
    fi
  done)
}

# The lines of a snapshot (stdin) for the paths $@, what is under them and the
# folders above them.
lines_for() {
  local line path keep
  while IFS= read -r line; do
    path=${line%%$'\t'*}
    for keep in "$@"; do
      case "$path" in
        "$keep" | "$keep"/*) echo "$line"; break ;;
      esac
      case "$keep" in
        "$path"/*) echo "$line"; break ;;
      esac
    done
  done
}

# --- install, then uninstall
# name | files (and folders, with a slash) there before the install | install | after the install | uninstall |
#   kept: paths that the uninstall leaves as they were just before it |
#   the one line, besides its summary, in which the uninstall names what it kept
cases=(
  'a fresh ~/.local||cmake --install "$BUILD"||$UNINSTALL||'
  'a fresh prefix in new folders||cmake --install "$BUILD" --prefix "$HOME/apps/q"||$UNINSTALL --prefix "$HOME/apps/q"||'
  'folders that were there before, one empty|.local/share/applications/other.desktop .local/bin/ .local/share/icons/hicolor/48x48/apps/other.png|cmake --install "$BUILD"||$UNINSTALL||'
  'the settings file beside the executable||cmake --install "$BUILD"|echo "[Slide]" >.local/lib/quillmere/quillmere.ini|$UNINSTALL|.local/lib/quillmere/quillmere.ini|$HOME/.local/lib/quillmere/quillmere.ini'
  'a file changed since the install||cmake --install "$BUILD"|echo "# mine" >>.local/share/applications/org.quillmere.Quillmere.desktop|$UNINSTALL|.local/share/applications/org.quillmere.Quillmere.desktop|$HOME/.local/share/applications/org.quillmere.Quillmere.desktop'
  'installed twice into one prefix||cmake --install "$BUILD" && cmake --install "$BUILD"||$UNINSTALL||'
  'two prefixes, the first uninstalled||cmake --install "$BUILD" --prefix "$HOME/a" && cmake --install "$BUILD" --prefix "$HOME/b"||$UNINSTALL --prefix "$HOME/a"|b|'
  'two prefixes, the second by its own copy without cmake||cmake --install "$BUILD" --prefix "$HOME/a" && cmake --install "$BUILD" --prefix "$HOME/b"||PATH="$NOCMAKE:$PATH" b/lib/quillmere/uninstall|a|'
  'a prefix given relative, the uninstall told it absolute||cmake --install "$BUILD" --prefix rel/q||$UNINSTALL --prefix "$HOME/rel/q"||'
)
for row in "${cases[@]}"; do
  IFS='|' read -r case before install after uninstall kept says <<<"$row"
  home="$SANDBOX/home"
  rm -rf "$home" && mkdir -p "$home"
  for file in $before; do
    case "$file" in
      */) mkdir -p "$home/$file" ;;
      *) mkdir -p "$home/$(dirname "$file")" && echo "$file" >"$home/$file" ;;
    esac
  done
  snapshot >"$SANDBOX/before"
  in_home "$install" || { bad "the install failed: $(cat "$SANDBOX/out")"; continue; }
  if [ -n "$after" ]; then
    in_home "$after" || { bad "$after failed: $(cat "$SANDBOX/out")"; continue; }
  fi
  snapshot >"$SANDBOX/installed"
  in_home "$uninstall" || { bad "the uninstall failed: $(cat "$SANDBOX/out")"; continue; }
  cp "$SANDBOX/out" "$SANDBOX/said"
  # shellcheck disable=SC2086 # kept is a list of paths
  { cat "$SANDBOX/before"; lines_for $kept <"$SANDBOX/installed"; } | LC_ALL=C sort -u >"$SANDBOX/expected"
  snapshot >"$SANDBOX/after"
  if ! diff "$SANDBOX/expected" "$SANDBOX/after" >"$SANDBOX/diff"; then
    bad "after the uninstall ('<' expected, '>' found):
$(grep '^[<>]' "$SANDBOX/diff")"
    continue
  fi
  says=${says//\$HOME/$home}
  lines=$(wc -l <"$SANDBOX/said")
  if [ -n "$says" ]; then
    [ "$lines" -eq 2 ] && [ "$(grep -cF -- "$says" "$SANDBOX/said")" -eq 1 ] ||
      { bad "expected a summary and one line naming $says, got: $(cat "$SANDBOX/said")"; continue; }
  else
    [ "$lines" -eq 1 ] || { bad "expected a one-line summary, got: $(cat "$SANDBOX/said")"; continue; }
  fi
  echo "ok - $case: $(paste -sd ' ' "$SANDBOX/said")"
done

# Nothing installed: the uninstall says so in one line, fails, and changes nothing.
case="nothing installed there"
home="$SANDBOX/home"
rm -rf "$home" && mkdir -p "$home/.local/bin"
snapshot >"$SANDBOX/before"
if in_home '$UNINSTALL --prefix "$HOME/.local"'; then
  bad "the uninstall succeeded"
elif [ "$(wc -l <"$SANDBOX/out")" -ne 1 ] || ! grep -qF "$home/.local" "$SANDBOX/out"; then
  bad "expected one line naming $home/.local, got: $(cat "$SANDBOX/out")"
elif [ "$(snapshot)" != "$(cat "$SANDBOX/before")" ]; then
  bad "the home changed: $(snapshot)"
else
  echo "ok - $case: $(cat "$SANDBOX/out")"
fi

# --- the PATH hint
# name | PATH before the tools | install prefix (none: the default) |
#   the line the hint names to add (none: no hint)
hints=(
  'the default prefix, bin not on PATH|||export PATH="$HOME/.local/bin:$PATH"'
  'the default prefix, bin on PATH|$HOME/.local/bin||'
  'the default prefix, bin on PATH with a slash|$HOME/.local/bin/||'
  'a prefix with a space and a dollar, not on PATH||$HOME/my $apps|export PATH="$HOME/my \$apps/bin:$PATH"'
  'a prefix with a space and a dollar, on PATH|/usr/games:$HOME/my $apps/bin|$HOME/my $apps|'
)
for row in "${hints[@]}"; do
  IFS='|' read -r case path prefix line <<<"$row"
  home="$SANDBOX/home"
  rm -rf "$home" && mkdir -p "$home"
  path=${path//\$HOME/$home}
  prefix=${prefix//\$HOME/$home}
  EXTRA_PATH=$path in_home "cmake --install \"\$BUILD\" ${prefix:+--prefix '$prefix'}" ||
    { bad "the install failed: $(cat "$SANDBOX/out")"; continue; }
  hint=$(grep -F 'export PATH=' "$SANDBOX/out")
  if [ -z "$line" ]; then
    [ -z "$hint" ] || { bad "expected no hint, got: $hint"; continue; }
    echo "ok - $case: no hint"
    continue
  fi
  [ "$(grep -c 'PATH' "$SANDBOX/out")" -eq 1 ] && [ "$(grep -cF -- "$line" "$SANDBOX/out")" -eq 1 ] ||
    { bad "expected one line naming $line, got: $(grep PATH "$SANDBOX/out")"; continue; }
  # The line named puts the folder of the link on PATH.
  bin=$(HOME="$home" PATH=/usr/bin bash -c "$line"' && IFS=: && for d in $PATH; do [ -L "$d/quillmere" ] && echo "$d"; done')
  [ "$bin" = "${prefix:-$home/.local}/bin" ] || { bad "$line finds the link in '$bin'"; continue; }
  echo "ok - $case: $hint"
done

[ "$failures" -eq 0 ] || { echo "$failures failed" >&2; exit 1; }
