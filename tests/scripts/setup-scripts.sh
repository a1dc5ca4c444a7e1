#!/usr/bin/env bash
# The set-up scripts in a sandbox: PATH holds only the tools they use, with the
# package database, the user id, apt-get, sudo and cmake replaced by recorders,
# so nothing is installed or built and the real user's rights do not matter.
#   install-deps.sh: silent when nothing is missing; without root and without sudo,
#     one line naming what is missing and how to install it, a failure, no apt-get;
#     with sudo, apt-get through sudo for the missing packages only.
#     Roles: run installs what building and running need, nothing only the tests,
#     the packages or the Windows build use; test installs all of them.
#   run.sh: "no display" before anything is installed or built; with a display,
#     only what running needs is installed and only the program is built before
#     it is started.
set -uo pipefail
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
SANDBOX=$(mktemp -d)
trap 'rm -rf "$SANDBOX"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$SANDBOX/bin" "$SANDBOX/tree/scripts" "$SANDBOX/tree/build/release"
for tool in bash env grep dirname; do
  ln -s "$(command -v "$tool")" "$SANDBOX/bin/$tool"
done
recorder() {  # recorder <dir> <name>: a command that logs its arguments
  printf '#!%s\necho "%s $*" >>"%s/log"\n' "$(command -v bash)" "$2" "$SANDBOX" >"$1/$2"
  chmod +x "$1/$2"
}
recorder "$SANDBOX/bin" apt-get
recorder "$SANDBOX/bin" cmake
printf '#!%s\necho "${FAKE_UID:-1000}"\n' "$(command -v bash)" >"$SANDBOX/bin/id"
# Every package is installed except those named in FAKE_MISSING.
printf '#!%s\nfor m in ${FAKE_MISSING:-}; do [ "$m" = "${!#}" ] && exit 1; done\necho -n "install ok installed"\n' \
  "$(command -v bash)" >"$SANDBOX/bin/dpkg-query"
chmod +x "$SANDBOX/bin/id" "$SANDBOX/bin/dpkg-query"
mkdir -p "$SANDBOX/sudo-bin"
recorder "$SANDBOX/sudo-bin" sudo
cp "$SOURCE/scripts/install-deps.sh" "$SOURCE/scripts/run.sh" "$SANDBOX/tree/scripts/"
recorder "$SANDBOX/tree/build/release" quillmere

# Runs a script of the sandbox tree with the sandbox PATH; output in out/err.
run() {
  : >"$SANDBOX/log"
  env -i PATH="$SANDBOX/bin${EXTRA_PATH:+:$EXTRA_PATH}" HOME="$SANDBOX" "$@" >"$SANDBOX/out" 2>"$SANDBOX/err"
}

# --- install-deps.sh
run FAKE_MISSING="" "$SANDBOX/tree/scripts/install-deps.sh" || fail "nothing missing: status $?, $(cat "$SANDBOX/err")"
[ -s "$SANDBOX/out" ] || [ -s "$SANDBOX/err" ] || [ -s "$SANDBOX/log" ] && fail "nothing missing, yet: $(cat "$SANDBOX/out" "$SANDBOX/err" "$SANDBOX/log")"
echo "ok - nothing missing: silent"

run FAKE_MISSING="cmake pkg-config" "$SANDBOX/tree/scripts/install-deps.sh" && fail "without rights the script succeeded"
[ "$(wc -l <"$SANDBOX/err")" -eq 1 ] || fail "without rights: expected one line, got: $(cat "$SANDBOX/err")"
grep -q "cmake pkg-config" "$SANDBOX/err" && grep -q "apt-get install -y cmake pkg-config" "$SANDBOX/err" ||
  fail "without rights: the line does not name the packages and the command: $(cat "$SANDBOX/err")"
grep -q sudo "$SANDBOX/err" && fail "without sudo the line mentions sudo: $(cat "$SANDBOX/err")"
[ -s "$SANDBOX/log" ] && fail "without rights something was run: $(cat "$SANDBOX/log")"
echo "ok - without root and sudo: $(cat "$SANDBOX/err")"

EXTRA_PATH="$SANDBOX/sudo-bin" run FAKE_MISSING="pkg-config" "$SANDBOX/tree/scripts/install-deps.sh" ||
  fail "with sudo: status $?, $(cat "$SANDBOX/err")"
grep -q "^sudo apt-get update" "$SANDBOX/log" && grep -q "^sudo .*apt-get install -y -q pkg-config$" "$SANDBOX/log" ||
  fail "with sudo: expected apt-get update and install of pkg-config through sudo, got: $(cat "$SANDBOX/log")"
echo "ok - with sudo: the missing package is installed through sudo"

run FAKE_UID=0 FAKE_MISSING="pkg-config" "$SANDBOX/tree/scripts/install-deps.sh" || fail "as root: status $?"
grep -q "^apt-get .*install -y -q pkg-config$" "$SANDBOX/log" || fail "as root: got $(cat "$SANDBOX/log")"
echo "ok - as root: apt-get directly"

# One package of each role is missing: each role installs its own and those of
# the roles it holds.
each_role="cmake lintian g++-mingw-w64-x86-64-posix wine64 xvfb googletest"
for case in "run:cmake" "deb:cmake lintian" "windows:cmake g++-mingw-w64-x86-64-posix" \
            "test:cmake lintian g++-mingw-w64-x86-64-posix googletest xvfb wine64"; do
  role=${case%%:*} expected=${case#*:}
  run FAKE_UID=0 FAKE_MISSING="$each_role" "$SANDBOX/tree/scripts/install-deps.sh" "$role" || fail "role $role: status $?"
  got=$(sed -n 's/^apt-get .*install -y -q //p' "$SANDBOX/log")
  [ "$got" = "$expected" ] || fail "role $role: expected to install \"$expected\", got \"$got\""
done
run FAKE_UID=0 "$SANDBOX/tree/scripts/install-deps.sh" tests && fail "an unknown role was accepted"
grep -q 'unknown role "tests"' "$SANDBOX/err" || fail "an unknown role: $(cat "$SANDBOX/err")"
echo "ok - each role installs its own packages: run installs no test, package or Windows tool"

# --- run.sh
run FAKE_MISSING="cmake" "$SANDBOX/tree/scripts/run.sh" && fail "run.sh without a display succeeded"
[ "$(wc -l <"$SANDBOX/err")" -eq 1 ] && grep -q "^no display" "$SANDBOX/err" ||
  fail "run.sh without a display: expected one line \"no display...\", got: $(cat "$SANDBOX/err")"
[ -s "$SANDBOX/log" ] && fail "run.sh without a display still ran: $(cat "$SANDBOX/log")"
echo "ok - run.sh without a display: $(cat "$SANDBOX/err")"

run FAKE_UID=0 FAKE_MISSING="$each_role" DISPLAY=:0 "$SANDBOX/tree/scripts/run.sh" ||
  fail "run.sh with a display: status $?, $(cat "$SANDBOX/err")"
expected=$'apt-get update -q\napt-get install -y -q cmake\ncmake --preset release\ncmake --build --preset release --target quillmere\nquillmere '
[ "$(cat "$SANDBOX/log")" = "$expected" ] || fail "run.sh with a display: expected
$expected
got
$(cat "$SANDBOX/log")"
echo "ok - run.sh builds the program alone, then starts it"
