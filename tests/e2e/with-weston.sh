#!/usr/bin/env bash
# Runs a command under a private, headless weston (the Wayland compositor),
# with Xwayland beside it when asked, then takes it down; the command's exit
# code is the script's. The command gets WAYLAND_DISPLAY, and DISPLAY for the
# Xwayland server; QT_QPA_PLATFORM is left as the caller has it.
# Usage: [X_SCREEN=1366x768] with-weston.sh [--xwayland] command [argument...]
set -euo pipefail

xwayland=()
if [ "${1:-}" = --xwayland ]; then
  xwayland=(--xwayland)
  shift
fi
[ $# -gt 0 ] || { echo "usage: $0 [--xwayland] command [argument...]" >&2; exit 2; }
for tool in weston ${xwayland:+Xwayland xprop}; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/morvane-weston.XXXXXX")
weston_pid=
tear_down() {
  local code=$?
  if [ -n "$weston_pid" ]; then
    kill "$weston_pid" 2>/dev/null || true
    wait "$weston_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
  exit "$code"
}
trap tear_down EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

patience=${X_SERVER_PATIENCE:-60}
wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + patience))
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ] || ! kill -0 "$weston_pid" 2>/dev/null; then
      echo "$0: $what did not come up within ${patience}s" >&2
      [ ! -s "$work/weston.log" ] || sed 's/^/weston: /' "$work/weston.log" >&2
      return 1
    fi
    sleep 0.1
  done
}

export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
IFS=x read -r width height _ <<<"${X_SCREEN:-1366x768}"
weston --backend=headless-backend.so --socket=morvane --idle-time=0 --width="$width" --height="$height" \
  "${xwayland[@]}" --log="$work/weston.log" >/dev/null 2>&1 &
weston_pid=$!
socket_there() { [ -S "$XDG_RUNTIME_DIR/morvane" ]; }
wait_for weston socket_there
export WAYLAND_DISPLAY=morvane

if [ ${#xwayland[@]} -gt 0 ]; then
  # Weston picks a free X display itself and says which.
  x_display_told() { grep -q 'xserver listening on display :[0-9]' "$work/weston.log"; }
  wait_for Xwayland x_display_told
  DISPLAY=$(grep -o 'xserver listening on display :[0-9]*' "$work/weston.log" | head -n1 | grep -o ':[0-9]*$')
  export DISPLAY
  # Xwayland starts at the first X client, and its window manager after it.
  wm_running() { xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_WM_STATE; }
  wait_for "Xwayland's window manager" wm_running
fi

"$@"
