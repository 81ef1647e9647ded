#!/usr/bin/env bash
# The real client as a user meets it: the demo server and the velmora program on a private X
# display with a window manager. Logs in through the login dialog, opens a trade-allocation and
# an agreement window from the menu and a command-history window from a configuration file saved
# far outside the screen, and checks that every data window is of a usable size, those from the
# menu inside the main window and the saved one of its saved size with its title bar within reach
# (the area scrolls to the rest), that the idle client stays under 5% of a core over 5 seconds, that clicks on a dialog's
# button take effect at once, and that File > Exit ends the program with status 0 within 10
# seconds, leaving nothing running.
#
# usage: client-on-x-display.sh VELMORA DEMO-SERVER
# VELMORA_E2E_SHOTS=DIR keeps screenshots of each step in DIR.
set -uo pipefail

client="$1"
server="$2"
shots="${VELMORA_E2E_SHOTS:-}"

fail() {
  echo "FAILED: $*" >&2
  for log in "$work"/*.log; do
    [ -s "$log" ] && { echo "--- $log" >&2; tail -n 20 "$log" >&2; }
  done
  exit 1
}

user="E2E01"
trades=2000
source "$(dirname "${BASH_SOURCE[0]}")/e2e-display.sh"
# A command-history window saved by a main window much larger than this screen.
cat >"$work/history.cfg" <<INI
[Application]
Name=Velmora.exe
[DataWindow]
History=3
[History]
Left=2400
Top=1700
Height=1500
Width=2100
INI

"$client" >"$work/client.log" 2>&1 &
client_pid=$!
pids+=($client_pid)

main="$(timeout 20 xdotool search --sync --onlyvisible --name '^Velmora' | head -n1)"
[ -n "$main" ] || fail "no main window"
xdotool windowmove "$main" 0 0 windowsize "$main" 1200 960
xdotool windowactivate --sync "$main"
shot 1-main

# Login (F9) through the dialog, as typed.
xdotool key --clearmodifiers F9
login="$(timeout 10 xdotool search --sync --onlyvisible --name '^Login Information' | head -n1)"
[ -n "$login" ] || fail "no login dialog"
xdotool windowactivate --sync "$login"
shot 2-login
xdotool type --delay 20 "$user"
xdotool key Tab
xdotool type --delay 20 "$password"
xdotool key Return
wait_for 20 sh -c "xdotool getwindowname $main | grep -q 'User: $user'" || fail "not logged in"
# The initial download of 2000 trades ends well within this.
sleep 3
xdotool windowactivate --sync "$main"

# Business Item > Trade Allocation (the first item: its letter T is also Clearing Types'),
# Business Item > Agreement.
open_from_menu() {
  xdotool windowactivate --sync "$main"
  xdotool key --clearmodifiers alt+b
  sleep 0.4
  xdotool key "$1"
  sleep 1
}
open_from_menu Return
shot 3-trades
open_from_menu m
# File > Open Window (F11): the configuration file.
xdotool key --clearmodifiers F11
chooser="$(timeout 10 xdotool search --sync --onlyvisible --name '^Load Configuration' | head -n1)"
[ -n "$chooser" ] || fail "no file chooser for Open Window"
xdotool windowactivate --sync "$chooser"
xdotool type --delay 5 "$work/history.cfg"
xdotool key Return
sleep 1.5
shot 4-three-windows

# The windows as the client keeps them: File > Save Workspace As (Shift+F12).
xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers shift+F12
chooser="$(timeout 10 xdotool search --sync --onlyvisible --name '^Save Workspace As' | head -n1)"
[ -n "$chooser" ] || fail "no file chooser for Save Workspace As"
xdotool windowactivate --sync "$chooser"
xdotool type --delay 5 "$work/e2e.wrk"
xdotool key Return
wait_for 10 test -s "$work/e2e.wrk" || fail "the workspace was not saved"
sleep 0.5

# Each data window: a frame (title bar and borders around the client area) that holds at least
# 592x370 and lies inside the main window's client area; the one from the file keeps its size,
# the left end of its title bar inside the area.
read -r area_w area_h < <(xwininfo -id "$main" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
# The section names of the data windows, then their places.
windows="$(awk '/^\[/ {s = ($0 == "[DataWindow]")} s && index($0, "=") {sub(/=/, " "); print}' "$work/e2e.wrk")"
count=0
while read -r section kind; do
  count=$((count + 1))
  geometry="$(awk -v want="[$section]" '{sub(/\r$/, "")} /^\[/ {s = ($0 == want); next}
      s && index($0, "=") {k = substr($0, 1, index($0, "=") - 1); v[k] = substr($0, index($0, "=") + 1)}
      END {print v["Left"] + 0, v["Top"] + 0, v["Width"] + 0, v["Height"] + 0}' "$work/e2e.wrk")"
  read -r left top width height <<<"$geometry"
  echo "data window $section: frame ${width}x${height} at $left,$top (main window ${area_w}x${area_h})"
  ((width >= 592 + 2 && height >= 370 + 20)) || fail "data window $section is ${width}x${height}: no room for 592x370"
  # The command history (kind 3) is the window from the file.
  if [ "$kind" = 3 ]; then
    ((width == 2100 && height == 1500)) || fail "data window $section is ${width}x${height}, saved 2100x1500"
    ((left >= 0 && top >= 0 && left + 60 <= area_w && top + 20 <= area_h)) ||
      fail "data window $section at $left,$top: its title bar is out of reach"
  else
    ((left >= 0 && top >= 0 && left + width <= area_w && top + height <= area_h)) ||
      fail "data window $section at $left,$top ${width}x${height} is outside the main window"
  fi
done <<<"$windows"
((count == 3)) || fail "$count data windows open, 3 expected"
# Window > Cascade, for the screenshots.
xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers alt+w
sleep 0.4
xdotool key c
sleep 0.5
shot 5-cascaded
# File > Save Workspace (F12), so that Exit has no unsaved changes to ask about.
xdotool key --clearmodifiers F12
sleep 0.5

# Idle: the client's CPU time over 5 seconds.
cpu_ticks() { awk '{sub(/^.*\) /, ""); print $12 + $13}' "/proc/$client_pid/stat"; }
sleep 1
before="$(cpu_ticks)"
sleep 5
after="$(cpu_ticks)"
hz="$(getconf CLK_TCK)"
percent=$(((after - before) * 100 * 100 / (hz * 5)))
echo "idle client: $((after - before)) ticks in 5 s, $((percent / 100)).$(printf %02d $((percent % 100)))% of a core"
((percent < 500)) || fail "the idle client used ${percent}/100 % of a core"
children="$(pgrep -P "$client_pid" | tr '\n' ' ')"

# Clicks take effect at once: Help > About, then a click on its OK, again and again, with the
# mouse moved only where the box is elsewhere than the last time. A click whose effect waits for
# the next input (a mouse move) is not on screen within 2.5 s.
about_shown() { xdotool search --onlyvisible --name '^About$' >/dev/null 2>&1; }
# The client area of the window $1 (left top width height, from the root window's origin, which
# xdotool's geometry does not give for a framed window) once two looks 0.1 s apart agree.
settled_place() {
  local last="" now i
  for i in $(seq 50); do
    now="$(xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {if (w > 0) print x, y, w, h}')"
    [ -n "$now" ] && [ "$now" = "$last" ] && { echo "$now"; return 0; }
    last="$now"
    sleep 0.1
  done
  return 1
}
# Waits up to 2.5 s for the About box to be shown ($1 = 1) or gone ($1 = 0).
about_state() {
  local i
  for i in $(seq 25); do
    if about_shown; then [ "$1" = 1 ] && return 0; else [ "$1" = 0 ] && return 0; fi
    sleep 0.1
  done
  return 1
}
# Input that waited: moves let it through, so the run goes on and counts every wait.
nudge_until() {
  local i
  for i in 1 2 3 4 5; do
    xdotool mousemove_relative 3 0 mousemove_relative -- -3 0
    about_state "$1" && return 0
  done
  return 1
}
clicks=30
held=0
pointed=""
for ((i = 1; i <= clicks; i++)); do
  xdotool key --clearmodifiers alt+h
  sleep 0.2
  xdotool key a
  if ! about_state 1; then
    held=$((held + 1))
    echo "Help > About $i waited for the next input"
    nudge_until 1 || fail "Help > About does not open"
  fi
  # The OK button where the box is now: centred, below the panel.
  about="$(xdotool search --onlyvisible --name '^About$' | head -n1)"
  place="$(settled_place "$about")" || fail "the About box does not settle"
  read -r left top width height <<<"$place"
  target="$((left + width / 2)) $((top + height * 87 / 100))"
  if [ "$target" != "$pointed" ]; then
    ((i == 1)) || echo "About $i opened at $left,$top, elsewhere than the one before"
    # shellcheck disable=SC2086
    xdotool mousemove $target
    sleep 0.3
    pointed="$target"
    ((i == 1)) && shot 6-about
  fi
  sleep 0.2
  xdotool click 1
  if ! about_state 0; then
    held=$((held + 1))
    echo "click $i on About's OK waited for the next input"
    nudge_until 0 || fail "About's OK does not close the box"
  fi
done
echo "$clicks clicks on About's OK, $held inputs held back"
((held == 0)) || fail "$held of $((2 * clicks)) inputs took effect only with the next input"

# File > Exit.
xdotool windowactivate --sync "$main"
shot 7-before-exit
xdotool key --clearmodifiers alt+f
sleep 0.4
xdotool key x
if ! wait_for 10 sh -c "! kill -0 $client_pid"; then
  shot 8-after-exit
  fail "the client still runs 10 s after File > Exit"
fi
wait "$client_pid"
status=$?
((status == 0)) || fail "the client ended with status $status"
for child in $children; do
  kill -0 "$child" 2>/dev/null && fail "process $child started by the client still runs"
done
echo "File > Exit ended the client with status 0"
exit 0
