# Sourced by the end-to-end scripts, after they set client, server, shots, user and trades and
# defined fail: a private X display with openbox, the demo server with a generated day of $trades
# trade allocations for $user, and an application ini naming it in $work/demo, which the registry
# of a home of its own in $work points to. Everything it starts ends with the script.
# Missing tools are a failure, never a skip: scripts/setup installs them.
for tool in Xvfb openbox xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "FAILED: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done

work="$(mktemp -d)"
chmod 700 "$work"
pids=()
cleanup() {
  # Only what this script started, newest first.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null && wait "${pids[i]}" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

# Waits up to $1 seconds for the command to succeed.
wait_for() {
  local seconds="$1"
  shift
  local end=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

shot() {
  [ -n "$shots" ] && mkdir -p "$shots" && import -window root "$shots/$1.png" 2>/dev/null
  return 0
}

# A display of our own; Xvfb picks a free number and tells it. Other programs may be starting
# displays at the same moment: a display that does not answer is tried again.
for attempt in 1 2 3; do
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  pids+=($xvfb_pid)
  if wait_for 10 test -s "$work/display"; then
    export DISPLAY=":$(head -n1 "$work/display")"
    wait_for 10 xprop -root && break
  fi
  kill "$xvfb_pid" 2>/dev/null
  ((attempt < 3)) || fail "Xvfb did not start"
done
# The client talks to this display, not to the offscreen platform the other tests use; its
# settings, runtime files and home stay in the work folder.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/OrboTools" "$XDG_RUNTIME_DIR" "$work/demo/logs"
chmod 700 "$XDG_RUNTIME_DIR"

for attempt in 1 2 3; do
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  openbox_pid=$!
  pids+=($openbox_pid)
  wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' && break
  kill "$openbox_pid" 2>/dev/null
  ((attempt < 3)) || fail "openbox did not start"
done

password="e2e-$(od -An -N4 -tx4 /dev/urandom | tr -d ' ')"
"$server" --user "$user" --password "$password" --port-file "$work/port" --trades "$trades" >"$work/server.log" 2>&1 &
pids+=($!)
wait_for 10 test -s "$work/port" || fail "the demo server did not start"
port="$(cat "$work/port")"
cat >"$work/demo/Velmora.ini" <<INI
[VelmoraConfig]
HostNameList=127.0.0.1
PortList=$port
HistoricalHostNameList=127.0.0.1
HistoricalPortList=$port
LoggingDir=$work/demo/logs
INI
cat >"$XDG_CONFIG_HOME/OrboTools/registry.ini" <<INI
[OrboTools/Velmora]
IniFile=$work/demo
INI
