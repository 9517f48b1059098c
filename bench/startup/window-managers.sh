#!/usr/bin/env bash
# Start-up of the program against the plain-Qt baseline under each window
# manager in turn, on a private Xvfb each (tests/e2e/with-x-server.sh): the
# time from exec to the window's mapping (its frame's) and to its first drawing.
# Usage: bench/startup/window-managers.sh BUILD [window manager...]
#   (default openbox icewm xfwm4 fluxbox); RUNS start-up runs each (default 20).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
bin=${1:?usage: window-managers.sh BUILD [window manager...]}
shift
[ $# -gt 0 ] || set -- openbox icewm xfwm4 fluxbox
for wm in "$@"; do
  printf '\n-- under %s\n' "$wm"
  X_WM=$wm "$top/tests/e2e/with-x-server.sh" "$bin/bench/startup/process_bench" --runs "${RUNS:-20}" --idle-runs 0 \
    "$bin/calculator/morvane" "$bin/bench/baseline/morvane_baseline" 2> >(grep -v '^QStandardPaths' >&2)
done
