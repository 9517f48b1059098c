#!/usr/bin/env bash
# Runs a command on a private D-Bus session bus with the accessibility bus
# switched on, as a screen reader would find it, then takes both down; the
# command's exit code is the script's. Run it inside with-x-server.sh, whose
# private runtime folder keeps the accessibility bus's socket apart.
# Usage: with-session-bus.sh command [argument...]
set -euo pipefail

[ $# -gt 0 ] || { echo "usage: $0 command [argument...]" >&2; exit 2; }
for tool in dbus-daemon dbus-send; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 2; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "$0: at-spi2-core is not installed" >&2; exit 2; }

bus_pid=
launcher_pid=
tear_down() {
  local code=$?
  [ -z "$bus_pid" ] || kill "$bus_pid" 2>/dev/null || true
  # The accessibility bus ends with the session bus; make sure of it.
  if [ -n "$launcher_pid" ]; then
    for _ in $(seq 50); do kill -0 "$launcher_pid" 2>/dev/null || break; sleep 0.1; done
    kill "$launcher_pid" 2>/dev/null || true
  fi
  exit "$code"
}
trap tear_down EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

{ read -r address; read -r bus_pid; } < <(dbus-daemon --session --fork --nosyslog --print-address=1 --print-pid=1)
[ -n "$address" ] && [ -n "$bus_pid" ] || { echo "$0: the session bus did not start" >&2; exit 2; }
export DBUS_SESSION_BUS_ADDRESS=$address

# What an assistive tool does to switch accessibility on: this starts the
# accessibility bus, and Qt programs started afterwards join it.
dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
launcher_pid=$(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.Bus | awk '{print $2}')

"$@"
