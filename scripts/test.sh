#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, then
# the whole suite again built with AddressSanitizer and UBSan on the portable
# extended-precision path, then the fuzzers.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

# What the tests need from outside the code. Under CI all of it must be there;
# elsewhere a test without it shows as skipped.
missing() {
  if [ "${CI:-}" = true ]; then
    echo "$0: $1; CI runs every test, so this run fails" >&2
    exit 1
  fi
  echo "$0: $1; its tests will show as skipped" >&2
}

vectors=${VECTORS_DIR:-$top/../shared/vectors}
[ -d "$vectors" ] || missing "no reference vectors in $vectors (set VECTORS_DIR)"

"$top/scripts/setup.sh" test build

# The locales the tests run under: a comma-decimal one for the conversions, a
# Chinese one for Qt's own texts in the user's language.
make_locale() {
  locale -a 2>/dev/null | grep -qi "^$1\.utf-\?8\$" && return
  local as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" localedef -i "$1" -f UTF-8 "$1.UTF-8" || missing "$1.UTF-8 could not be made"
}
make_locale de_DE
make_locale zh_CN

jobs=$(nproc)
ctest --test-dir build --output-on-failure -j"$jobs"

"$top/scripts/setup.sh" test build-sanitize -DMORVANE_SANITIZE=address,undefined -DMORVANE_SOFTWARE_EXTENDED=ON
# Any report fails its test; leaks count as each process ends. An allocation
# that cannot be met gives null, not an abort, so the runtime's own error box shows.
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS="suppressions=$top/tests/sanitizer-suppressions.txt:print_suppressions=0" \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -LE 'bench'

if [ -x "$top/tests/fuzz/run-fuzzers.sh" ]; then
  "$top/tests/fuzz/run-fuzzers.sh" build-fuzz
fi
echo "All tests passed."
