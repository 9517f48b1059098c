#!/usr/bin/env bash
# Takes docs/screenshot.png: the program's window, frame included, as it comes
# up on a private 1366x768 X server under openbox.
# Usage: docs/make-screenshot.sh [build folder] [output file]
# Needs: xvfb, openbox, xdotool, x11-utils, imagemagick and a CJK font
# (fonts-wqy-microhei).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
output=${2:-$top/docs/screenshot.png}
program="$build/calculator/morvane"
[ -x "$program" ] || { echo "no program at $program: build first" >&2; exit 1; }
command -v import >/dev/null || { echo "import (imagemagick) is not installed" >&2; exit 1; }
fc-list :lang=zh family | grep -q . || echo "warning: no CJK font installed; captions will not show" >&2

export program output
# shellcheck disable=SC2016  # expanded by the shell on the private X server
"$top/tests/e2e/with-x-server.sh" bash -c '
  set -euo pipefail
  "$program" &
  pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  window=
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --pid "$pid" --name "^Morvane" 2>/dev/null | head -n1) || true
    if [ -n "$window" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; then break; fi
    window=
    sleep 0.1
  done
  [ -n "$window" ] || { echo "the window did not come up" >&2; exit 1; }
  # Let the first timer ticks fill the results in.
  sleep 1
  read -r x y w h < <(xwininfo -id "$window" | awk "/Absolute upper-left X:/ {x=\$4} /Absolute upper-left Y:/ {y=\$4}
                                                   /^ *Width:/ {w=\$2} /^ *Height:/ {h=\$2} END {print x, y, w, h}")
  read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed "s/.*= //; s/,//g")
  geometry="$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))"
  import -window root -crop "$geometry" +repage "$output"
  echo "$output: the outer rectangle $geometry"
'
