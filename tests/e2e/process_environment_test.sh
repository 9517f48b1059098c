#!/usr/bin/env bash
# The real program and what it takes from, and leaves in, its surroundings: the
# command line, a missing display, the session bus and the runtime directory,
# the user's language for Qt's own texts.
# Usage: process_environment_test.sh program command-line|no-display|nothing-left-behind|translations
# All but no-display run on an X server with a window manager (with-x-server.sh gives one).
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

program=${1:?usage: process_environment_test.sh program case}
case_name=${2:?usage: process_environment_test.sh program case}
title='Morvane V1.0    (2018-05-26)'

for tool in xdotool xprop xwininfo xwd dbus-daemon dbus-send; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 2; }
done

pid=
window=
work=$(mktemp -d "${TMPDIR:-/tmp}/morvane-environment.XXXXXX")

managed() {
  window=$(xdotool search --onlyvisible --pid "$pid" --name '.' 2>/dev/null | head -n1)
  [ -n "$window" ] && xprop -id "$window" _NET_FRAME_EXTENTS | grep -q '= '
}
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }

# Starts the program in the background with the given environment changes
# (env's arguments) and command line, and waits for its window.
start_program() {  # env arguments..., --, program arguments...
  local settings=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do settings+=("$1"); shift; done
  shift
  env "${settings[@]}" "$program" "$@" &
  pid=$!
  eventually managed && eventually active
}

# Esc closes the window; the exit code is the program's, 1 if it stays.
close_program() {
  xdotool key Escape
  if ! eventually gone; then
    stop_program
    return 1
  fi
  local code
  wait "$pid"
  code=$?
  pid=
  return "$code"
}
gone() { ! kill -0 "$pid" || [ "$(ps -o stat= -p "$pid")" = Z ]; }

stop_program() {
  [ -z "$pid" ] && return
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
}

bus_pid=
stop_bus() {
  [ -z "$bus_pid" ] && return
  kill "$bus_pid" 2>/dev/null
  wait "$bus_pid" 2>/dev/null
  bus_pid=
}
trap 'stop_program; stop_bus; rm -rf "$work"' EXIT

# The window's pixels, header and all, as the X server has them, once the first
# calculations have filled the outputs: two shots a moment apart agree.
shoot() {
  local deadline=$((SECONDS + patience))
  xwd -silent -id "$window" >"$1"
  while :; do
    sleep 0.3
    xwd -silent -id "$window" >"$1.next"
    cmp -s "$1" "$1.next" && break
    mv "$1.next" "$1"
    [ "$SECONDS" -lt "$deadline" ] || break
  done
  rm -f "$1.next"
}

# --- No command line -----------------------------------------------------------

width() { xwininfo -id "$window" | awk '/^ *Width:/ {print $2}'; }

command_line() {
  # Qt opening the stylesheet would block on the fifo, and the window would never come up.
  mkfifo "$work/style.qss"
  if ! start_program -- ; then
    fail "the window comes up without arguments"
    return
  fi
  shoot "$work/plain.xwd"
  local plain_width
  plain_width=$(width)
  stop_program
  # Qt's environment variables are the platform's settings, and they stay.
  if start_program QT_SCALE_FACTOR=2 --; then
    expect_equal "QT_SCALE_FACTOR=2 doubles the width" "$(width)" "$((2 * plain_width))"
  else
    fail "the window comes up with QT_SCALE_FACTOR=2"
  fi
  stop_program
  if ! start_program -- -qwindowtitle X -reverse -stylesheet "$work/style.qss" -platform offscreen --style fusion; then
    fail "the window comes up with Qt's options given" "the program read them"
    return
  fi
  expect_equal "the title with -qwindowtitle X given" "$(xdotool getwindowname "$window")" "$title"
  # The caret may blink in one shot and not in the other: a few pixels at most.
  # A mirrored layout or another style changes thousands. A busy machine may
  # be late with the first results: a second and third look then.
  local differing _
  for _ in 1 2 3; do
    shoot "$work/options.xwd"
    differing=$(cmp -l "$work/plain.xwd" "$work/options.xwd" | wc -l)
    [ "$differing" -gt 200 ] || break
  done
  if [ "$(stat -c %s "$work/plain.xwd")" = "$(stat -c %s "$work/options.xwd")" ] && [ "$differing" -le 200 ]; then
    pass "the window looks as without options ($differing bytes differ)"
  else
    fail "the window looks as without options" "$differing bytes differ"
  fi
  if close_program; then pass "Esc then ends the program with 0"; else fail "Esc then ends the program with 0"; fi
}

# --- Without a display ---------------------------------------------------------

# A display number nothing serves: no server's lock or socket for it.
unserved_display() {
  local n
  for n in $(seq 97 199); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      echo ":$n"
      return
    fi
  done
  echo ":97"
}

no_display() {
  local display
  display=$(unserved_display)
  local rows=(
    "no DISPLAY|-u DISPLAY|morvane: fatal error: no display: DISPLAY is not set"
    "a display nobody serves|DISPLAY=$display|morvane: fatal error: cannot open display \"$display\""
    "a platform Qt cannot load|QT_QPA_PLATFORM=nonesuch|morvane: fatal error: cannot start the display platform \"nonesuch\""
  )
  local core_pattern
  core_pattern=$(cat /proc/sys/kernel/core_pattern 2>/dev/null)
  local row name setting line folder code
  for row in "${rows[@]}"; do
    IFS='|' read -r name setting line <<<"$row"
    folder=$(mktemp -d "$work/run.XXXXXX")
    # A core would be written here: the kernel writes it in the working folder
    # unless core_pattern sends it elsewhere.
    (
      cd "$folder" || exit 1
      ulimit -c unlimited
      # shellcheck disable=SC2086  # the setting is one env argument
      exec env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE $setting "$program" 2>"$folder/stderr"
    )
    code=$?
    expect_equal "$name: exit code" "$code" 255
    expect_equal "$name: stderr" "$(cat "$folder/stderr")" "$line"
    rm -f "$folder/stderr"
    expect_equal "$name: nothing written, no core (core_pattern '$core_pattern')" "$(ls -A "$folder")" ""
  done
}

# --- Nothing left running or written -------------------------------------------

# Processes that still carry the run's mark in their environment: whatever the
# program started and left behind.
marked_processes() { grep -l -a -F "MORVANE_TEST_MARK=$1" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 | tr '\n' ' '; }

# The process ids of everyone on the bus.
bus_pids() {
  local name
  for name in $(dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
                  org.freedesktop.DBus.ListNames | grep -o '":[0-9.]*"' | tr -d '"'); do
    dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null | awk '/uint32/ {print $2}'
  done
}
on_bus() { bus_pids "$1" | grep -qx "$pid"; }

start_bus() {  # socket path
  dbus-daemon --session --nofork --address="unix:path=$1" >/dev/null 2>&1 &
  bus_pid=$!
  eventually test -S "$1"
}

nothing_left_behind() {
  # With no bus and no runtime directory named, and one of each named.
  local rows=("no session bus, no runtime directory" "a session bus named" "the session's bus in its runtime directory")
  local row mark home tmp runtime address settings
  for row in "${rows[@]}"; do
    mark=$RANDOM$RANDOM
    home=$(mktemp -d "$work/home.XXXXXX")
    tmp=$(mktemp -d "$work/tmp.XXXXXX")
    runtime=
    address=
    settings=(-u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME
              HOME="$home" TMPDIR="$tmp" MORVANE_TEST_MARK="$mark")
    case $row in
      "a session bus named")
        address="unix:path=$work/bus-$mark"
        start_bus "$work/bus-$mark"
        settings+=(DBUS_SESSION_BUS_ADDRESS="$address")
        ;;
      "the session's bus in its runtime directory")
        runtime=$(mktemp -d "$work/runtime.XXXXXX")
        address="unix:path=$runtime/bus"
        start_bus "$runtime/bus"
        settings+=(XDG_RUNTIME_DIR="$runtime")
        ;;
    esac
    if ! start_program "${settings[@]}" --; then
      fail "$row: the window comes up"
      stop_program
      stop_bus
      continue
    fi
    if [ -n "$address" ]; then
      if eventually on_bus "$address"; then pass "$row: the program uses that bus"; else fail "$row: the program uses that bus"; fi
    fi
    if close_program; then pass "$row: Esc ends the program with 0"; else fail "$row: Esc ends the program with 0"; fi
    if [ -n "$runtime" ]; then
      expect_equal "$row: the runtime directory holds only the bus" "$(ls -A "$runtime")" "bus"
    fi
    stop_bus
    # What a launched bus would have left: its launcher and daemon, with the program's environment.
    sleep 0.5
    expect_equal "$row: no process of the run left" "$(marked_processes "$mark")" ""
    expect_equal "$row: the home folder is still empty" "$(cd "$home" && find . -mindepth 1 | sort | tr '\n' ' ')" ""
    expect_equal "$row: the temporary folder is still empty (no runtime-\$USER)" \
      "$(cd "$tmp" && find . -mindepth 1 | sort | tr '\n' ' ')" ""
  done
}

# --- Qt's own texts in the user's language -------------------------------------

# The catalogue Qt maps while it is in use.
mapped_catalogues() { grep -o 'qtbase_[A-Za-z_]*\.qm' "/proc/$pid/maps" | sort -u | tr '\n' ' '; }

translations() {
  local rows=("zh_CN.UTF-8|qtbase_zh_CN.qm " "de_DE.UTF-8|qtbase_de.qm " "C|")
  local row locale catalogue
  for row in "${rows[@]}"; do
    IFS='|' read -r locale catalogue <<<"$row"
    if ! start_program -u LANGUAGE LC_ALL="$locale" LANG="$locale" --; then
      fail "$locale: the window comes up"
      stop_program
      continue
    fi
    expect_equal "$locale: Qt's catalogue in use" "$(mapped_catalogues)" "$catalogue"
    expect_equal "$locale: the title is the program's own" "$(xdotool getwindowname "$window")" "$title"
    if close_program; then pass "$locale: Esc ends the program with 0"; else fail "$locale: Esc ends the program with 0"; fi
  done
}

case $case_name in
  command-line) command_line ;;
  no-display) no_display ;;
  nothing-left-behind) nothing_left_behind ;;
  translations) translations ;;
  *) echo "unknown case $case_name" >&2; exit 2 ;;
esac

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
