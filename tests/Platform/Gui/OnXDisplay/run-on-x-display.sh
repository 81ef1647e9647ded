#!/usr/bin/env bash
# Runs a test program on a private X display (Xvfb), as the client runs for a user, with the
# window manager openbox when asked for.
#   run-on-x-display.sh [--window-manager] PROGRAM [gtest options]
set -uo pipefail
manager=0
if [ "${1:-}" = "--window-manager" ]; then
  manager=1
  shift
fi
program="$1"
shift
tools=(Xvfb xdotool xprop)
((manager)) && tools+=(openbox)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "FAILED: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done
work="$(mktemp -d)"
xvfb_pid=""
openbox_pid=""
cleanup() {
  [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null && wait "$openbox_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# Xvfb picks a free display and tells it; one that does not answer is tried again. It keeps
# running as it is between clients (-noreset), so that the window manager does not connect while
# it resets after the last look.
for attempt in 1 2 3; do
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  if [ -s "$work/display" ]; then
    export DISPLAY=":$(head -n1 "$work/display")"
    for _ in $(seq 100); do xprop -root >/dev/null 2>&1 && break 2; sleep 0.1; done
  fi
  kill "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
  rm -f "$work/display"
  ((attempt < 3)) || { echo "FAILED: Xvfb did not start" >&2; exit 1; }
done
if ((manager)); then
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  openbox_pid=$!
  # Running once it names itself on the root window.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
    { echo "FAILED: openbox did not start" >&2; cat "$work/openbox.log" >&2; exit 1; }
fi
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work"
"$program" "$@"
