#!/usr/bin/env bash
# The real program under a Wayland compositor (with-weston.sh gives one).
#   xcb-preferred: with an X display at hand (Xwayland) and no platform chosen,
#     the window goes to X11, at its full client size: the compositor publishes
#     no frame, so none is taken off it.
#   wayland-chosen: a platform the user chose stands, the X display aside.
#   wayland-only: no X display; the program comes up natively.
# Usage: wayland_test.sh program xcb-preferred|wayland-chosen|wayland-only
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

program=${1:?usage: wayland_test.sh program case}
case=${2:?usage: wayland_test.sh program case}
outer_width=348
outer_height=500

log=$(mktemp)
pid=
stop_program() {
  [ -z "$pid" ] && return
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
}
trap 'stop_program; rm -f "$log"' EXIT

x_window=
on_x() {
  x_window=$(xdotool search --onlyvisible --pid "$pid" --name '^Morvane' 2>/dev/null | head -n1)
  [ -n "$x_window" ]
}
geometry_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
                           /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}
# The Wayland side, from the client's own protocol log: a toplevel the
# compositor has configured, and a buffer committed to a surface.
toplevel_shown() { grep -q 'xdg_toplevel@[0-9]*\.configure' "$log" && grep -q 'wl_surface@[0-9]*\.attach' "$log"; }
protocol_errors() { grep -iE 'protocol error|error [0-9]+:|wl_display@1\.error' "$log"; }

case $case in
  xcb-preferred)
    [ -n "${DISPLAY:-}" ] && [ -n "${WAYLAND_DISPLAY:-}" ] || { echo "needs DISPLAY and WAYLAND_DISPLAY" >&2; exit 2; }
    env -u QT_QPA_PLATFORM "$program" >"$log" 2>&1 &
    pid=$!
    if eventually on_x; then
      pass "goes to the X display, with no platform chosen"
      # The frame is the compositor's own, and it publishes none of it.
      eventually sh -c "xprop -id $x_window WM_STATE | grep -q 'window state: Normal'"
      expect_equal "no frame published" "$(xprop -id "$x_window" _NET_FRAME_EXTENTS 2>&1 | sed 's/.*: *//')" "not found."
      read -r _ _ width height < <(geometry_of "$x_window")
      expect_equal "client area: the whole outer size" "$width $height" "$outer_width $outer_height"
      hints=$(xprop -id "$x_window" WM_NORMAL_HINTS)
      expect_equal "fixed at that size" "$(grep -c "m size: $outer_width by $outer_height" <<<"$hints")" 2
    else
      fail "goes to the X display, with no platform chosen" "$(head -c 2000 "$log")"
    fi
    ;;
  wayland-chosen | wayland-only)
    if [ "$case" = wayland-chosen ]; then
      chosen=(QT_QPA_PLATFORM=wayland)
    else
      [ -z "${DISPLAY:-}" ] || { echo "needs no DISPLAY" >&2; exit 2; }
      chosen=(-u QT_QPA_PLATFORM)
    fi
    env "${chosen[@]}" WAYLAND_DEBUG=client "$program" >"$log" 2>&1 &
    pid=$!
    if eventually toplevel_shown; then
      pass "comes up as a Wayland window"
    else
      fail "comes up as a Wayland window" "$(tail -c 2000 "$log")"
    fi
    if [ -n "${DISPLAY:-}" ]; then
      if on_x; then fail "not on the X display"; else pass "not on the X display"; fi
    fi
    # A moment in which the compositor would object to what it was sent.
    sleep 1
    if kill -0 "$pid" 2>/dev/null; then pass "still running"; else fail "still running" "$(tail -c 2000 "$log")"; fi
    errors=$(protocol_errors)
    expect_equal "no protocol error" "${errors:-(none)}" "(none)"
    ;;
  *)
    echo "unknown case '$case'" >&2
    exit 2
    ;;
esac

stop_program
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
