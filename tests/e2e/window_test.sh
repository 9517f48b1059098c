#!/usr/bin/env bash
# The real program's window as the X server and the window manager see it,
# driven from outside as a user would. Runs on an X server with a window
# manager (with-x-server.sh gives one).
# Usage: window_test.sh path/to/morvane [screen width] [screen height]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

program=${1:?usage: window_test.sh program [screen width] [screen height]}
screen_width=${2:-1366}
screen_height=${3:-768}
title='Morvane V1.0    (2018-05-26)'
outer_width=348
outer_height=500
# Integer division truncating toward zero, as for a negative top on a low screen.
centred_left=$(( (screen_width - outer_width) / 2 ))
centred_top=$(( (screen_height - outer_height) / 2 ))

# What a window manager does to any window of fixed size, a plain Qt one
# alike, whatever the program asks: the checks of it do not apply there.
case ${X_WM:-openbox} in
  icewm) liberties="offers-resize" ;;
  fluxbox) liberties="maximises tells-frame-after-mapping frame-window-off-by-one resizes-on-move-requests" ;;
  *) liberties= ;;
esac
takes() { [[ " $liberties " == *" $1 "* ]]; }

pid=
window=

skip() { echo "skip $1: ${X_WM:-openbox} $2"; }

managed() {
  window=$(xdotool search --onlyvisible --pid "$pid" --name '^Morvane' 2>/dev/null | head -n1)
  [ -n "$window" ] && xprop -id "$window" _NET_FRAME_EXTENTS | grep -q '= '
}

start_program() {
  "$program" &
  pid=$!
  if ! eventually managed; then
    echo "the program's window did not come up" >&2
    return 1
  fi
  eventually active
}

stop_program() {
  [ -z "$pid" ] && return
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
}
trap stop_program EXIT

# A dropped-down list is a window of its own, over the main window.
list_open() { [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -ge 2 ]; }

active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }

# The window manager's frame: the window's ancestor just below the root.
frame_window() {
  local id=$window parent root
  root=$(xwininfo -root | awk '/Window id:/ {print $4}')
  while :; do
    parent=$(xwininfo -tree -id "$id" | awk '/Parent window id:/ {print $4}')
    [ "$parent" = "$root" ] && break
    id=$parent
  done
  echo "$id"
}

# left top width height of a window as the X server has it.
geometry_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
                           /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}

# The outer rectangle from the client area and the frame extents the window
# manager publishes.
outer_from_extents() {
  local x y w h left right top bottom
  read -r x y w h < <(geometry_of "$window")
  read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

property() { xprop -id "$window" "$1" 2>/dev/null; }

# One more request to the window manager, whose effect shows: once the window
# stands there, every request sent before it has been handled too. Gravity 1
# places the frame's outer corner.
settle() {
  if takes resizes-on-move-requests; then
    # Moved as a program moves its own window instead, the client's corner
    # inside the frame.
    local left top
    read -r left _ top _ < <(property _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    xdotool windowmove "$window" "$(($1 + left))" "$(($2 + top))"
  else
    wmctrl -i -r "$window" -e "1,$1,$2,-1,-1"
  fi
  eventually outer_at "$1" "$2"
}
outer_at() { read -r left top _ _ < <(outer_from_extents); [ "$left $top" = "$1 $2" ]; }
outer_is() { [ "$(outer_from_extents)" = "$*" ]; }
outer_size_is() { read -r _ _ width height < <(outer_from_extents); [ "$width $height" = "$1 $2" ]; }
# Asks afresh at each call, so it can be waited for.
wm_state_is() { property WM_STATE | grep -q "window state: $1"; }
wm_net_state_has() { property _NET_WM_STATE | grep -q "_NET_WM_STATE_$1\\b"; }

expect_match() {  # name, text, extended regular expression
  if grep -Eq -- "$3" <<<"$2"; then pass "$1"; else fail "$1" "'$2' lacks /$3/"; fi
}
expect_no_match() {
  if grep -Eq -- "$3" <<<"$2"; then fail "$1" "'$2' has /$3/"; else pass "$1"; fi
}

# --- The window as it comes up ----------------------------------------------

# What the window manager does to its frames, from before the program starts.
events=$(mktemp)
xev -root -event substructure -event property >"$events" 2>/dev/null &
watcher=$!
trap 'stop_program; kill "$watcher" 2>/dev/null; rm -f "$events"' EXIT
# Listening once it reports a change of the root's properties.
listening() {
  xprop -root -f _MORVANE_TEST_MARK 8s -set _MORVANE_TEST_MARK "$SECONDS"
  grep -q '_MORVANE_TEST_MARK' "$events"
}
eventually listening || fail "watching the window manager" "xev reports nothing"

if ! start_program; then
  fail "window comes up"
  echo "$passed passed, $failed failed"
  exit 1
fi
pass "window comes up and is active"

expect_equal "title" "$(xdotool getwindowname "$window")" "$title"
expect_equal "outer rectangle from the frame extents" "$(outer_from_extents)" \
  "$centred_left $centred_top $outer_width $outer_height"
if takes frame-window-off-by-one; then
  skip "outer rectangle of the frame window" "publishes frame extents one pixel off its own frame window"
else
  expect_equal "outer rectangle of the frame window" "$(geometry_of "$(frame_window)")" \
    "$centred_left $centred_top $outer_width $outer_height"
fi

# Every place and size the frame had while mapped: the outer rectangle only,
# so the window did not visibly jump or change size on its way up.
frame=$(frame_window)
kill "$watcher" 2>/dev/null
wait "$watcher" 2>/dev/null
shapes=$(awk -v frame="$frame" '
  /^ConfigureNotify/ { configure = 1; next }
  /^MapNotify/ { map = 1; next }
  configure { configure = 0
              if ($0 ~ ("window " frame ",")) {
                match($0, /\(-?[0-9]+,-?[0-9]+\), width [0-9]+, height [0-9]+/)
                shape = substr($0, RSTART, RLENGTH)
                if (mapped) print shape } }
  map { map = 0; if ($0 ~ ("window " frame ",")) { mapped = 1; print shape } }' "$events" | sort -u)
if takes tells-frame-after-mapping; then
  skip "frame never shown at another place or size" "tells the frame only once it has mapped it"
else
  expect_equal "frame never shown at another place or size" "${shapes:-(none)}" \
    "($centred_left,$centred_top), width $outer_width, height $outer_height"
fi

read -r _ _ client_width client_height < <(geometry_of "$window")
hints=$(property WM_NORMAL_HINTS)
expect_match "fixed size: minimum is the client size" "$hints" "minimum size: $client_width by $client_height"
expect_match "fixed size: maximum is the client size" "$hints" "maximum size: $client_width by $client_height"

actions=$(property _NET_WM_ALLOWED_ACTIONS)
while read -r kind action liberty; do
  if takes "$liberty"; then skip "window manager withholds $action" "$liberty"; continue; fi
  case $kind in
    offered) expect_match "window manager offers $action" "$actions" "_NET_WM_ACTION_$action\\b" ;;
    withheld) expect_no_match "window manager withholds $action" "$actions" "_NET_WM_ACTION_$action\\b" ;;
  esac
done <<'TABLE'
offered MINIMIZE -
offered CLOSE -
offered MOVE -
withheld MAXIMIZE_HORZ maximises
withheld MAXIMIZE_VERT maximises
withheld RESIZE offers-resize
TABLE

expect_match "a normal window" "$(property _NET_WM_WINDOW_TYPE)" "= _NET_WM_WINDOW_TYPE_NORMAL$"
expect_no_match "own taskbar button, not on top" "$(property _NET_WM_STATE)" "SKIP_TASKBAR|SKIP_PAGER|ABOVE|STAYS_ON_TOP"
expect_match "no owner" "$(property WM_TRANSIENT_FOR)" "not found"
expect_match "in the window manager's client list" "$(xprop -root _NET_CLIENT_LIST)" "$(printf '0x%x' "$window")\\b"
expect_match "closes by the window manager's request" "$(property WM_PROTOCOLS)" "WM_DELETE_WINDOW"
icons=$(property _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
expect_equal "large and small icon" "$icons" "Icon (16 x 16) Icon (32 x 32) "

# --- States the window manager gives it --------------------------------------

# Whether a window manager grants a request or not, the window takes the state
# as it is given, and comes back from it exactly where and as it was.
while read -r name states; do
  wmctrl -i -r "$window" -b "add,$states"
  first=${states%%,*}
  if patience=3 eventually wm_net_state_has "${first^^}"; then
    # The program's own corrections come within a moment; the state outlives them.
    sleep 0.5
    if wm_net_state_has "${first^^}"; then pass "$name stays"; else fail "$name stays" "$(property _NET_WM_STATE)"; fi
  fi
  wmctrl -i -r "$window" -b "remove,$states"
  eventually outer_is "$centred_left" "$centred_top" "$outer_width" "$outer_height"
  expect_equal "back from $name exactly" "$(outer_from_extents)" \
    "$centred_left $centred_top $outer_width $outer_height"
done <<'TABLE'
fullscreen fullscreen
maximised maximized_vert,maximized_horz
fullscreen-again fullscreen
maximised-again maximized_vert,maximized_horz
maximised-vertically maximized_vert
TABLE
expect_no_match "no state left over" "$(property _NET_WM_STATE)" "FULLSCREEN|MAXIMIZED"

# --- What the user can and cannot do to the frame ----------------------------

if ! takes maximises; then
  wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
fi
wmctrl -i -r "$window" -e "0,-1,-1,600,700"
# A window manager that resizes it anyway gets it back at its size before it
# moves on. Once a later request shows, the window manager has handled these.
wmctrl -i -r "$window" -b add,above
eventually wm_net_state_has ABOVE
wmctrl -i -r "$window" -b remove,above
eventually outer_size_is "$outer_width" "$outer_height"
if settle 100 80; then
  pass "moves where it is asked to"
  if takes maximises; then
    skip "does not maximise" "maximises a window of fixed size"
  else
    expect_no_match "does not maximise" "$(property _NET_WM_STATE)" "MAXIMIZED"
  fi
  expect_equal "keeps its outer size when asked to maximise or resize" "$(outer_from_extents)" \
    "100 80 $outer_width $outer_height"
else
  fail "moves where it is asked to" "$(outer_from_extents)"
fi

xdotool windowminimize "$window"
if eventually wm_state_is Iconic; then
  pass "minimises"
  expect_match "minimised window is hidden" "$(property _NET_WM_STATE)" "_NET_WM_STATE_HIDDEN"
else
  fail "minimises" "$(property WM_STATE | tr -s '\n\t' ' ')"
fi
wmctrl -i -a "$window"
if eventually wm_state_is Normal && eventually active; then
  pass "restores and is active again"
  # The window manager animates the frame on its way back.
  eventually outer_is 100 80 "$outer_width" "$outer_height"
  expect_equal "restored at its place and size" "$(outer_from_extents)" "100 80 $outer_width $outer_height"
else
  fail "restores and is active again" "$(property WM_STATE | tr -s '\n\t' ' ')"
fi
stop_program

# --- The ways to close it -----------------------------------------------------

# The close box is the window manager's: it asks the program to close
# (WM_DELETE_WINDOW), whether by its button, its close request or Alt+F4.
while read -r way command; do
  if ! start_program; then
    fail "closes by $way" "the window did not come up"
    stop_program
    continue
  fi
  eval "$command"
  code=
  deadline=$((SECONDS + patience))
  while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "closes by $way" "still running"
    stop_program
    continue
  fi
  wait "$pid"
  code=$?
  pid=
  expect_equal "closes by $way with exit code 0" "$code" 0
done <<'TABLE'
Esc xdotool key Escape
Esc-in-an-open-list xdotool key F4 && eventually list_open && xdotool key Escape
window-manager-close-request wmctrl -i -c "$window"
Alt+F4 xdotool key alt+F4
TABLE

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
