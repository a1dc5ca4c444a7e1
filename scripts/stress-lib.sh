# Helpers of the monkey, soak and memcheck runs; source after tests/e2e/lib.sh.

# Stub programs for every name the welcome page may start (the accessories'
# Windows names and their Linux counterparts, as platform/win32/linux/Launch.cpp lists
# them) in folder $1; each appends its name and arguments to file $2.
e2e_stub_accessories() {
  local folder=$1 log=$2 name
  mkdir -p "$folder"
  : >"$log"
  local names
  names=$(grep -o '{"[A-Za-z0-9._-]*"' platform/win32/linux/Launch.cpp | tr -d '{"' | sort -u)
  [ -n "$names" ] || e2e_fail "no accessory names found in platform/win32/linux/Launch.cpp"
  for name in $names; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$name" "$log" >"$folder/$name"
    chmod +x "$folder/$name"
  done
}

# Sanitizer settings for a run of the real program: leaks in third-party
# libraries suppressed (tests/suppressions/lsan.supp), every other report fatal.
e2e_sanitizer_env() {
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
  export LSAN_OPTIONS="suppressions=$1/tests/suppressions/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
}

# Fails when standard error file $1 holds a sanitizer report; $2 names the run.
e2e_sanitizer_check() {
  if grep -q -E 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: UndefinedBehaviorSanitizer' "$1"; then
    cat "$1" >&2
    e2e_fail "$2: sanitizer report above"
  fi
}

# The pid's resident memory in KiB and its count of open descriptors.
e2e_rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
e2e_fd_count() { ls "/proc/$1/fd" | wc -l; }
