#!/usr/bin/env bash
# Installs what running needs, builds the program alone, and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" run build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "morvane is built ($top/build/calculator/morvane), but there is no display to show its window on:" >&2
  echo "neither DISPLAY nor WAYLAND_DISPLAY is set. Run this from a desktop session (or over ssh -X)." >&2
  exit 1
fi
exec "$top/build/calculator/morvane"
