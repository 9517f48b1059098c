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

# Every goal line that the benchmarks must print, as "output: name", the name
# being how the line starts (runs of blanks count as one). A goal that no line
# reports was not measured, and is not counted as met.
goals=(
  "conversions: text_to_number /0"
  "conversions: number_to_text /0"
  "conversions: text_to_number /1"
  "conversions: number_to_text /1"
  "conversions: to_text, 32767 units of ASCII"
  "conversions: to_text, 32767 units of CJK"
  "conversions: to_text, 32767 units of full-width digits"
  "conversions: to_text, 32767 units of Hangul"
  "conversions: to_text, 32767 units of emoji"
  "conversions: to_text, 32767 units of a mix"
  "window: one calculation, inputs unchanged"
  "window: one calculation, results changing"
  "window: one click of the button"
  "window: one calculation, inputs full of CJK"
  "window: one calculation, inputs full of digits"
  "window: one calculation, full-width digits"
  "window: one calculation, inputs full of ASCII"
  "window: one calculation, inputs full of full-width digits"
  "window: one calculation, inputs full of Hangul"
  "window: one calculation, inputs full of emoji"
  "window: one calculation, inputs full of a mix"
  "window: a 1 MiB paste into an input"
  "process: start-up, exec to first paint"
  "process: start-up under Openbox"
  "process: mapping under Openbox"
  "process: peak resident memory"
  "process: idle CPU, auto-calculation on"
)

section "conversions (Google Benchmark)"
"$bin/bench/conversions_benchmark" 2>&1 | tee "$work/conversions.txt"

section "GBK conversions of inputs filled to the limit (Google Benchmark)"
[ -x "$bin/bench/gbk/gbk_benchmark" ] || { echo "$0: $bin/bench/gbk/gbk_benchmark was not built" >&2; exit 1; }
"$bin/bench/gbk/gbk_benchmark" 2>&1 | tee -a "$work/conversions.txt"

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

section "start-up against the plain-Qt baseline under window managers, on Xvfb"
# The same start-up with a window manager framing the window, as on a desktop;
# WINDOW_MANAGERS="openbox icewm xfwm4 fluxbox" tries more of them.
# shellcheck disable=SC2086
"$top/bench/startup/window-managers.sh" "$bin" ${WINDOW_MANAGERS:-openbox} | tee -a "$work/process.txt"

section "every ratio and its goal"
grep -h -e 'goal' -e 'for comparison' "$work/conversions.txt" "$work/window.txt" "$work/process.txt"
not_reported=()
for goal in "${goals[@]}"; do
  output=${goal%%: *} name=${goal#*: }
  tr -s ' ' <"$work/$output.txt" |
    awk -v name="$name " 'index($0, name) == 1 && index($0, "(goal") { found = 1 } END { exit !found }' ||
    not_reported+=("$goal")
done
echo "${#goals[@]} goals expected, $(( ${#goals[@]} - ${#not_reported[@]} )) reported."
for goal in "${not_reported[@]}"; do echo "NOT REPORTED: $goal"; done
if grep -q 'MISSED' "$work/conversions.txt" "$work/window.txt" "$work/process.txt"; then
  echo "Some goals were missed (marked MISSED)."
elif [ ${#not_reported[@]} -gt 0 ]; then
  echo "Some goals were not measured (marked NOT REPORTED)."
else
  echo "Every goal was met."
fi
[ ${#not_reported[@]} -eq 0 ]
