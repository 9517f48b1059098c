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

# A comma-decimal locale, for the conversions' locale test.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8 || missing "de_DE.UTF-8 could not be made"
fi

# A Chinese locale, for Qt's own texts in the user's language.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" localedef -i zh_CN -f UTF-8 zh_CN.UTF-8 || echo "zh_CN.UTF-8 could not be made; Qt then warns about it"
fi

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
