#!/usr/bin/env bash
# The real client ended as a desktop ends it: by SIGTERM (a logout, a shut-down, kill) or SIGHUP
# (a closed terminal), on a private X display with a window manager and the demo server. What the
# user saved in the session is in the user's ini afterwards, and the process ends by itself with
# status 0 within 10 seconds:
#  1. A new user's first login: Report Settings, Generation Global, OK, "Yes" to save; SIGTERM. The
#     ini holds Global and the layout of a new user, Trex, as the session read it.
#  2. The next login: Report Settings, Format BSI, OK, "Yes"; SIGHUP. The ini holds Global and
#     BSI: the dialog of this login opened with Global and Trex, as the settings were read back.
#  3. SIGTERM while a dialog and its question box are open, and again during the end: they are
#     closed, nothing is asked, and the settings saved before the dialog opened are written.
#  4. Two clients of the same user, each with its own change (Report Settings' class model in one,
#     the clearing types' colours in the other), both ended by one SIGTERM at the same moment, as a
#     desktop's logout ends them: both changes are in the ini.
#  5. The activity log on, Report Settings saved, then the ini's folder made unwritable (a share
#     turned read-only) before SIGTERM: the client ends with status 1, and standard error and the
#     activity log name the file and the reason (run as another user when the test runs as root,
#     whom no mode stops).
#
# usage: client-ended-by-signal.sh VELMORA DEMO-SERVER
# VELMORA_E2E_SHOTS=DIR keeps screenshots of each step in DIR.
set -uo pipefail

client="$1"
server="$2"
shots="${VELMORA_E2E_SHOTS:-}"

fail() {
  echo "FAILED: $*" >&2
  shot failed
  [ -n "${ini:-}" ] && [ -f "$ini" ] && { echo "--- $ini" >&2; cat "$ini" >&2; }
  for log in "$work"/*.log; do
    [ -s "$log" ] && { echo "--- $log" >&2; tail -n 20 "$log" >&2; }
  done
  exit 1
}

user="E2E02"
trades=200
source "$(dirname "${BASH_SOURCE[0]}")/e2e-display.sh"
# The user's ini, in the folder of the application's: colours of the clearing types that the
# fourth case resets.
ini="$work/demo/Velmora.$user.qora.ini"
cat >"$ini" <<INI
[VelmoraConfig]
ClearingType=Allocation(255);Give-Up(65280);
INI

# Starts a client logged in, through the command words of $launch when set; sets $started to its
# process id and $main to its main window.
launch=()
start_logged_in() {
  local log="$1" before
  before="$(xdotool search --onlyvisible --name '^Velmora' 2>/dev/null | sort)"
  "${launch[@]}" "$client" >"$work/$log.log" 2>&1 &
  started=$!
  pids+=($started)
  main=""
  local i
  for i in $(seq 200); do
    main="$(comm -13 <(echo "$before") <(xdotool search --onlyvisible --name '^Velmora' 2>/dev/null | sort) | head -n1)"
    [ -n "$main" ] && break
    sleep 0.1
  done
  [ -n "$main" ] || fail "$log: no main window"
  xdotool windowactivate --sync "$main"
  xdotool key --clearmodifiers F9
  local login
  login="$(timeout 10 xdotool search --sync --onlyvisible --name '^Login Information' | head -n1)"
  [ -n "$login" ] || fail "$log: no login dialog"
  xdotool windowactivate --sync "$login"
  xdotool type --delay 20 "$user"
  xdotool key Tab
  xdotool type --delay 20 "$password"
  xdotool key Return
  wait_for 20 sh -c "xdotool getwindowname $main | grep -q 'User: $user'" || fail "$log: not logged in"
  # The download of 200 trades ends well within this.
  sleep 2
}

# The dialog of the given title once it is shown, activated; fails the test otherwise.
dialog() {
  local window
  window="$(timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -n1)"
  [ -n "$window" ] || fail "no window '$1'"
  xdotool windowactivate --sync "$window"
  sleep 0.3
  echo "$window"
}

# Presses the key until a window of the title shows (an action's button is enabled only a moment
# after the change that enables it), at most 5 times.
press_until() {
  local i
  for i in 1 2 3 4 5; do
    xdotool key --clearmodifiers "$2"
    wait_for 2 xdotool search --onlyvisible --name "$1" && return 0
  done
  return 1
}

# Class model All in the open Report Settings, clicked: 45,44 from the dialog's corner (its layout
# is of a fixed size). Moved by the arrow keys the class model's checked item stays where it is.
click_class_model_all() {
  local settings left top
  settings="$(xdotool search --onlyvisible --name '^Report Settings Form' | head -n1)"
  read -r left top < <(xwininfo -id "$settings" |
    awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
  xdotool mousemove $((left + 45)) $((top + 44)) click 1
  sleep 0.4
}

# Business Item > QUARLO Reports > Settings... in the main window $main.
open_report_settings() {
  xdotool windowactivate --sync "$main"
  xdotool key --clearmodifiers alt+b
  sleep 0.4
  xdotool key q
  sleep 0.4
  xdotool key s
  dialog '^Report Settings Form' >/dev/null
}

# In the open Report Settings: the radio group of mnemonic $1 moved one item down (up with a third
# argument Up), or class model All for "all"; then OK and "Yes" to save a schedule without times.
change_report_settings() {
  if [ "$1" = all ]; then
    click_class_model_all
  else
    xdotool key --clearmodifiers "alt+$1"
    sleep 0.6
    xdotool key "${3:-Down}"
    sleep 0.4
  fi
  shot "$2-settings"
  press_until '^Schedule Data Validation' alt+k || fail "$2: OK asks nothing"
  dialog '^Schedule Data Validation' >/dev/null
  shot "$2-question"
  xdotool key --clearmodifiers alt+y
  wait_for 10 sh -c "! xdotool search --onlyvisible --name '^Report Settings Form'" ||
    fail "$2: the Report Settings stay open"
}

# Sends the signal $1 to the clients $2...; each must end by itself with status $status_wanted
# (0 unless set) within 10 s. With again=1 the signal is sent a second time, during the end.
again=0
status_wanted=0
end_by() {
  local signal="$1" pid status
  shift
  kill "-$signal" "$@"
  if ((again)); then
    sleep 0.05
    kill "-$signal" "$@" 2>/dev/null
  fi
  for pid in "$@"; do
    if ! wait_for 10 sh -c "! kill -0 $pid"; then
      shot "end-$pid"
      fail "client $pid still runs 10 s after $signal"
    fi
    wait "$pid"
    status=$?
    ((status == status_wanted)) || fail "client $pid ended by $signal with status $status"
  done
}

# The value of the key in the user's ini (any section: the report settings have the user's own).
value_of() {
  awk -v key="$1" 'index($0, key "=") == 1 {print substr($0, length(key) + 2); exit}' "$ini"
}

# 1. Generation Global, saved; SIGTERM.
start_logged_in first
first=$started
open_report_settings
change_report_settings g 1-global
shot 1-saved
end_by TERM "$first"
[ "$(value_of ReportGeneration)" = 1 ] || fail "SIGTERM: Generation Global was not written back"
[ "$(value_of ReportType)" = 1 ] || fail "a new user's first session did not read the Trex layout its file names"
echo "SIGTERM after Report Settings: the user's ini holds ReportGeneration=1 and a new user's ReportType=1"

# 2. The next login has it: Format BSI, saved by the dialog that opened with what was read; SIGHUP.
start_logged_in second
second=$started
open_report_settings
change_report_settings o 2-bsi Up
end_by HUP "$second"
[ "$(value_of ReportType)" = 0 ] || fail "SIGHUP: Format BSI was not written back"
[ "$(value_of ReportGeneration)" = 1 ] || fail "the next login did not have Generation Global"
echo "SIGHUP after the next login's Report Settings: ReportType=0, ReportGeneration=1 kept"

# 3. Class model Equity Option saved, then the dialog open again with its question box: SIGTERM.
start_logged_in third
third=$started
open_report_settings
change_report_settings l 3-equity
open_report_settings
click_class_model_all
press_until '^Schedule Data Validation' alt+k || fail "3: OK asks nothing"
dialog '^Schedule Data Validation' >/dev/null
shot 3-question-open
again=1 end_by TERM "$third"
[ "$(value_of ClassModel)" = 1 ] || fail "SIGTERM with a dialog open: Equity Option was not written back"
echo "SIGTERM with a dialog and its question open: no question, ClassModel=1 written back"

# 4. Two clients of the user, one logout.
start_logged_in fourth
fourth=$started
fourth_main=$main
start_logged_in fifth
fifth=$started
fifth_main=$main
# The fourth: class model All (one up from Equity Option).
main=$fourth_main
open_report_settings
change_report_settings all 4-all
# The fifth: Business Item > Clearing Types... (the menu's last item), Reset All, OK.
main=$fifth_main
xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers alt+b
sleep 0.4
xdotool key Up
sleep 0.2
xdotool key Return
dialog '^ClearingType Visual Representation' >/dev/null
xdotool key --clearmodifiers alt+r
sleep 0.3
shot 4-clearing-types
xdotool key --clearmodifiers alt+k
wait_for 10 sh -c "! xdotool search --onlyvisible --name '^ClearingType Visual Representation'" ||
  fail "the clearing types stay open"
shot 4-both-saved
end_by TERM "$fourth" "$fifth"
[ "$(value_of ClassModel)" = 0 ] || fail "two clients ended together: the class model of one was lost"
grep -qx 'ClearingType=' "$ini" || fail "two clients ended together: the clearing types of the other were lost"
echo "two clients of one user ended by one SIGTERM: both changes written back"

# 5. The ini's folder unwritable at the end, with the activity log on.
ro="$work/readonly"
mkdir -p "$ro/home" "$ro/config/OrboTools" "$ro/run" "$ro/demo/logs"
chmod 700 "$ro/run"
cp "$work/demo/Velmora.ini" "$ro/demo/Velmora.ini"
sed -i "s|^LoggingDir=.*|LoggingDir=$ro/demo/logs|" "$ro/demo/Velmora.ini"
printf '[OrboTools/Velmora]\nIniFile=%s\n' "$ro/demo" >"$ro/config/OrboTools/registry.ini"
# The user's ini in the folder of the application's, where the registry leads.
ini="$ro/demo/Velmora.$user.qora.ini"
printf '[VelmoraConfig]\nExportToCSVDir=%s\n' "$ro/home" >"$ini"
launch=(env HOME="$ro/home" XDG_CONFIG_HOME="$ro/config" XDG_RUNTIME_DIR="$ro/run")
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || fail "setpriv is missing (util-linux)"
  chown -R 65534:65534 "$ro"
  chmod 711 "$work"
  launch+=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi
start_logged_in readonly
readonly_client=$started
xdotool key --clearmodifiers ctrl+KP_Multiply
wait_for 10 sh -c "ls '$ro/demo/logs' | grep -q VLR_Log_" || fail "5: the activity log did not start"
open_report_settings
change_report_settings g 5-global
chmod 444 "$ini"
chmod 555 "$ro/demo"
status_wanted=1 end_by TERM "$readonly_client"
chmod 755 "$ro/demo"
reason="$ini: Permission denied"
grep -qxF "Velmora: the settings could not be written to the ini file $reason" "$work/readonly.log" ||
  fail "5: standard error does not name the file and the reason"
grep -qF "Error(The settings of this session could not be written to the file $reason)" "$ro/demo/logs"/VLR_Log_* ||
  fail "5: the activity log does not name the file and the reason"
grep -q '^ReportGeneration=1' "$ini" && fail "5: the ini was written after all"
echo "SIGTERM with the ini's folder unwritable: status 1, the file and the reason on standard error and in the activity log"
exit 0
