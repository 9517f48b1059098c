#!/usr/bin/env bash
# Builds and runs every benchmark, then prints each ratio with its goal.
# Usage: bench/run-all.sh [build folder, relative to the top; default build-bench]
# Environment: RUNS (start-up runs per program, default 20), IDLE_RUNS (default 3),
# IDLE_SECONDS (default 10), WINDOW_MANAGERS (start-up again under each, e.g.
# "openbox icewm xfwm4 fluxbox"; default none).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-bench}
cd "$top"

# Installs what is missing and builds everything, benchmarks included.
"$top/scripts/setup.sh" test "$build"
bin="$top/$build"
for tool in bench/conversions_benchmark bench/window/window_benchmark bench/startup/process_bench \
            bench/baseline/morvane_baseline calculator/morvane; do
  [ -x "$bin/$tool" ] || {
    echo "$0: $bin/$tool was not built (Google Benchmark needs libbenchmark-dev, process_bench libxdamage-dev)" >&2
    exit 1
  }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/morvane-bench.XXXXXX")
xvfb_pid=
tear_down() {
  [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap tear_down EXIT

section() { printf '\n== %s\n' "$1"; }

section "conversions (Google Benchmark)"
"$bin/bench/conversions_benchmark" 2>&1 | tee "$work/conversions.txt"

section "one calculation through the window, offscreen (Google Benchmark)"
# The offscreen platform's notes about what it cannot do are noise here.
QT_QPA_PLATFORM=offscreen "$bin/bench/window/window_benchmark" 2>&1 |
  grep -v -e 'This plugin does not support' -e '^QStandardPaths' | tee "$work/window.txt"

section "start-up, memory and idle cost against the plain-Qt baseline, on Xvfb"
# A bare server: no window manager, so that the first drawing seen is the program's own.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null && break
  sleep 0.1
done
grep -q '^[0-9][0-9]*$' "$work/display" || { echo "$0: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb \
  "$bin/bench/startup/process_bench" --runs "${RUNS:-20}" --idle-runs "${IDLE_RUNS:-3}" \
  --idle-seconds "${IDLE_SECONDS:-10}" "$bin/calculator/morvane" "$bin/bench/baseline/morvane_baseline" \
  2> >(grep -v '^QStandardPaths' >&2) | tee "$work/process.txt"

if [ -n "${WINDOW_MANAGERS:-}" ]; then
  section "start-up under window managers against the baseline under the same, on Xvfb"
  # shellcheck disable=SC2086
  "$top/bench/startup/window-managers.sh" "$bin" $WINDOW_MANAGERS | tee "$work/window-managers.txt"
fi

section "every ratio and its goal"
grep -h -e 'goal' -e 'for comparison' "$work/conversions.txt" "$work/window.txt" "$work/process.txt" \
  ${WINDOW_MANAGERS:+"$work/window-managers.txt"}
if grep -q 'MISSED' "$work/conversions.txt" "$work/window.txt" "$work/process.txt" \
  ${WINDOW_MANAGERS:+"$work/window-managers.txt"}; then
  echo "Some goals were missed (marked MISSED)."
else
  echo "Every goal was met."
fi
