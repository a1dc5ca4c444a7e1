#!/usr/bin/env bash
# Removes a per-user install of Quillmere:
#
#   scripts/uninstall.sh [--prefix DIR]   the install into DIR (default ~/.local)
#   <prefix>/lib/quillmere/uninstall      the install this copy belongs to
#
# The install leaves a list of what it wrote, and of the folders it made, in the
# program's folder (uninstall-manifest); this removes those files, then those
# folders that are empty, deepest first. It needs neither cmake nor the build
# folder. What it keeps it names:
#   - the settings file, quillmere.ini, the user's own (it keeps its folder);
#   - a file changed since the install, now the user's too;
#   - a folder that held something before the install (~/.local/bin,
#     ~/.local/share/applications) is never in the list, so it stays.
# Under DESTDIR it removes the staged install of the same prefix.
set -euo pipefail

usage() {
  echo "usage: $0 [--prefix DIR]  (removes the Quillmere install in DIR, by default ~/.local)"
}

# The manifest of an install into PREFIX holds the lines "prefix PREFIX", then
# "file SHA256 PATH", "link TARGET PATH" and "dir PATH" (deepest first), PATH
# absolute, without DESTDIR.
main() {
  local prefix="" manifest here
  while [ $# -gt 0 ]; do
    case "$1" in
      --prefix) [ $# -ge 2 ] || { usage >&2; exit 2; }; prefix=$2; shift 2 ;;
      --prefix=*) prefix=${1#--prefix=}; shift ;;
      -h | --help) usage; exit 0 ;;
      *) usage >&2; exit 2 ;;
    esac
  done
  here=$(dirname -- "$(readlink -f -- "$0")")
  if [ -z "$prefix" ] && [ -f "$here/uninstall-manifest" ]; then
    manifest="$here/uninstall-manifest"
  else
    prefix=${prefix:-$HOME/.local}
    case "$prefix" in /*) ;; *) prefix="$PWD/$prefix" ;; esac
    manifest="${DESTDIR:-}$prefix/lib/quillmere/uninstall-manifest"
    if [ ! -f "$manifest" ]; then
      echo "Quillmere is not installed in $prefix (there is no $manifest)" >&2
      exit 1
    fi
  fi

  local line kind rest installed=""
  local -a kinds=() sums=() paths=() dirs=()
  while IFS= read -r line || [ -n "$line" ]; do
    kind=${line%% *}
    rest=${line#* }
    case "$kind" in
      prefix) installed=$rest ;;
      file | link) kinds+=("$kind"); sums+=("${rest%% *}"); paths+=("${rest#* }") ;;
      dir) dirs+=("$rest") ;;
      "#"*) ;;
      *) echo "$manifest: cannot read the line: $line" >&2; exit 1 ;;
    esac
  done <"$manifest"
  case "$installed" in
    /*) ;;
    *) echo "$manifest: names no prefix" >&2; exit 1 ;;
  esac
  # A copy of the uninstall removes only the install it sits in, never the
  # same prefix elsewhere (a staged copy run without its DESTDIR).
  if [ ! "$manifest" -ef "${DESTDIR:-}$installed/lib/quillmere/uninstall-manifest" ]; then
    echo "$manifest belongs to the install into $installed, which is not where it is" >&2
    exit 1
  fi

  local i path staged removed=0 made=0
  local -a kept=()
  for i in "${!paths[@]}"; do
    path=${paths[$i]}
    # Only what lies inside the prefix, and never the settings file.
    case "$path" in
      "$installed"/*) ;;
      *) continue ;;
    esac
    case "/$path/" in */../* | */./*) continue ;; esac
    case "$path" in *.ini) continue ;; esac
    staged="${DESTDIR:-}$path"
    if [ "${kinds[$i]}" = link ]; then
      if [ -L "$staged" ] && [ "$(readlink -- "$staged")" = "${sums[$i]}" ]; then
        rm -f -- "$staged" && removed=$((removed + 1))
        continue
      fi
    elif [ -f "$staged" ] && [ ! -L "$staged" ]; then
      if [ "$(sha256sum <"$staged")" = "${sums[$i]}  -" ]; then
        rm -f -- "$staged" && removed=$((removed + 1))
        continue
      fi
    fi
    if [ -e "$staged" ] || [ -L "$staged" ]; then
      kept+=("$staged")
    fi
  done
  rm -f -- "$manifest"

  # The folders the install made, inside the prefix or above it, once empty.
  local dir
  for dir in "${dirs[@]}"; do
    case "$dir/" in
      "$installed"/*) ;;
      *) case "$installed/" in "$dir"/*) ;; *) continue ;; esac ;;
    esac
    staged="${DESTDIR:-}$dir"
    if [ -d "$staged" ] && [ ! -L "$staged" ] && [ -z "$(ls -A -- "$staged")" ]; then
      rmdir -- "$staged" && made=$((made + 1))
    fi
  done

  echo "Removed Quillmere from ${DESTDIR:-}$installed ($removed files, $made folders)"
  for path in "${kept[@]}"; do
    echo "Kept $path: it changed after the install"
  done
  local settings="${DESTDIR:-}$installed/lib/quillmere/quillmere.ini"
  if [ -e "$settings" ]; then
    echo "Kept your settings: $settings"
  fi
}

# The whole script is read before it runs: the install's own copy removes itself.
main "$@"
exit
