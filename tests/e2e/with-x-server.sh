#!/usr/bin/env bash
# Runs a command on a private X server (Xvfb) managed by a window manager
# (openbox unless X_WM names another), then takes both down; the command's exit
# code is the script's. Each run picks its own free display, so runs can go
# side by side.
# Usage: [X_SCREEN=1366x768x24] [X_WM=openbox|icewm|xfwm4|fluxbox|kwin_x11] with-x-server.sh command [argument...]
set -euo pipefail

[ $# -gt 0 ] || { echo "usage: $0 command [argument...]" >&2; exit 2; }
# The window manager: its command, and the name it gives itself once it runs.
wm=${X_WM:-openbox}
case $wm in
  openbox) wm_command=(openbox --sm-disable) wm_name=Openbox ;;
  icewm) wm_command=(icewm) wm_name=IceWM ;;
  xfwm4) wm_command=(xfwm4 --compositor=off --sm-client-disable) wm_name=Xfwm4 ;;
  fluxbox) wm_command=(fluxbox) wm_name=Fluxbox ;;
  kwin_x11) wm_command=(env KWIN_COMPOSE=N DBUS_SESSION_BUS_ADDRESS=disabled: kwin_x11) wm_name=KWin wm_program=kwin_x11 ;;
  *) echo "$0: unknown window manager '$wm' (X_WM)" >&2; exit 2 ;;
esac
for tool in Xvfb "${wm_program:-${wm_command[0]}}" xprop; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/morvane-x.XXXXXX")
xvfb_pid=
wm_pid=
tear_down() {
  local code=$?
  [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
  # Not every window manager ends at once on being asked.
  local waited=0
  while [ -n "$wm_pid" ] && kill -0 "$wm_pid" 2>/dev/null && [ "$waited" -lt 30 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  [ -z "$wm_pid" ] || kill -KILL "$wm_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  [ -z "$wm_pid" ] || wait "$wm_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
  exit "$code"
}
trap tear_down EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Seconds to wait for something to come up; generous for a busy machine.
patience=${X_SERVER_PATIENCE:-60}

wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + patience))
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "$0: $what did not come up within ${patience}s" >&2
      [ ! -s "$work/xvfb.log" ] || sed 's/^/Xvfb: /' "$work/xvfb.log" >&2
      [ ! -s "$work/wm.log" ] || sed "s/^/$wm: /" "$work/wm.log" >&2
      return 1
    fi
    sleep 0.1
  done
}

# The server itself picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 "${X_SCREEN:-1366x768x24}" -nolisten tcp -noreset 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display_written() { grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null && kill -0 "$xvfb_pid" 2>/dev/null; }
wait_for Xvfb display_written
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

# The window manager and Qt keep their settings, caches and sockets apart from other runs.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$work/home"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Some keep theirs in the home folder instead: a private one for the window manager alone.
HOME="$work/home" "${wm_command[@]}" >"$work/wm.log" 2>&1 &
wm_pid=$!
wm_running() {
  kill -0 "$wm_pid" 2>/dev/null || return 1
  local check
  check=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null) || return 1
  [[ $check == *"window id #"* ]] || return 1
  xprop -id "${check##* }" -notype _NET_WM_NAME 2>/dev/null | grep -q "\"$wm_name"
}
wait_for "$wm" wm_running

"$@"
