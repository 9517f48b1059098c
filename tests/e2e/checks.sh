# The checks of the end-to-end scripts: each prints one line, ok or FAIL, and is
# counted; a script ends with "N passed, M failed" and fails if any did.
# Sourced, after the script's set -uo pipefail.

patience=${E2E_PATIENCE:-30}  # seconds to wait for anything to happen
passed=0
failed=0

pass() { passed=$((passed + 1)); echo "ok   $1"; }
fail() { failed=$((failed + 1)); echo "FAIL $1${2:+: $2}"; }

expect_equal() {  # name, actual, expected
  if [ "$2" = "$3" ]; then pass "$1"; else fail "$1" "got '$2', expected '$3'"; fi
}

# Waits until the command succeeds; false once the patience is spent.
eventually() {
  local deadline=$((SECONDS + patience))
  until "$@" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
