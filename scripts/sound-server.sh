#!/usr/bin/env bash
# Sound server for the tests of the real audio and speech path, one per test run.
#   sound-server.sh start DIR   start PulseAudio with a null sink, all of its state in the empty
#                               folder DIR: its runtime folder (socket, pid file), cookie and log.
#                               DIR/env then holds the exports that send a run's clients to it
#                               (XDG_RUNTIME_DIR, PULSE_RUNTIME_PATH, PULSE_SERVER, PULSE_COOKIE):
#                               source it before the tests.
#   sound-server.sh stop DIR    stop the server that "start DIR" started, and the speech-dispatcher
#                               its clients spawned (it would hang its next client without it).
# Two runs on one machine (a developer's and CI's) each have their own server, socket and
# speech-dispatcher: stopping one leaves the other serving. Without pulseaudio, a sound server the
# caller already reaches is used as it is (DIR/env empty; stop leaves it alone). Every wait is
# bounded; "start" fails (exit 1) when no server could be reached.
set -u

usage() { echo "usage: $0 start|stop DIR" >&2; exit 2; }
[ $# -eq 2 ] || usage
dir=$2
[ -n "$dir" ] || usage
runtime="$dir/runtime"
pidfile="$dir/server.pid"
log="$dir/server.log"
envfile="$dir/env"

# The clients' environment for this run's server.
server_env() {
  echo "export XDG_RUNTIME_DIR='$runtime'"
  echo "export PULSE_RUNTIME_PATH='$runtime/pulse'"
  echo "export PULSE_SERVER='unix:$runtime/pulse/native'"
  echo "export PULSE_COOKIE='$dir/cookie'"
}

reachable() { timeout 3 pactl info >/dev/null 2>&1; }
reachable_here() { (eval "$(server_env)" && reachable); }

# speech-dispatcher, spawned on demand by the speech tests, opens the sound server once and hangs
# for good when that server goes: a later client then waits for it in vain. Stop each one (with
# its output modules) that was spawned for this run: its environment names this run's folder.
stop_speech_of_this_run() {
  local pid pids=""
  for pid in $(pgrep -u "$(id -u)" -x speech-dispatch 2>/dev/null); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$runtime"; then
      pids="$pids $pid $(pgrep -P "$pid" 2>/dev/null | tr '\n' ' ')"
    fi
  done
  [ -n "${pids// /}" ] || return 0
  kill $pids 2>/dev/null || true
  for _ in $(seq 1 10); do
    local alive=""
    for pid in $pids; do kill -0 "$pid" 2>/dev/null && alive="$alive $pid"; done
    [ -z "$alive" ] && return 0
    sleep 0.2
  done
  kill -9 $alive 2>/dev/null || true
}

warm_up() {
  # A fresh server holds back its first stream for about a second: take that delay here.
  head -c 88200 /dev/zero | (eval "$(server_env)" &&
    timeout 5 pacat --raw --format=s16le --rate=44100 --channels=2 >/dev/null 2>&1) || true
}

start() {
  mkdir -p "$dir" || return 1
  : >"$envfile"
  if ! command -v pulseaudio >/dev/null 2>&1; then
    if reachable; then
      echo "sound-server: pulseaudio is not installed; using the sound server already running"
      return 0
    fi
    echo "sound-server: pulseaudio is not installed" >&2
    return 1
  fi
  mkdir -p -m 700 "$runtime" && chmod 700 "$runtime" || return 1
  (
    eval "$(server_env)"
    exec setsid pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit=yes --disable-shm=yes -n \
      --load="module-null-sink sink_name=fareboard_null sink_properties=device.description=fareboard_null" \
      --load="module-native-protocol-unix socket=$runtime/pulse/native auth-cookie=$dir/cookie" \
      --log-target=stderr >"$log" 2>&1 </dev/null
  ) &
  echo $! >"$pidfile"
  for _ in $(seq 1 50); do
    if reachable_here; then
      (eval "$(server_env)" && pactl set-default-sink fareboard_null >/dev/null 2>&1) || true
      warm_up
      server_env >"$envfile"
      echo "sound-server: started PulseAudio (pid $(cat "$pidfile")) with a null sink in $dir"
      return 0
    fi
    if ! kill -0 "$(cat "$pidfile")" 2>/dev/null; then break; fi
    sleep 0.2
  done
  echo "sound-server: PulseAudio did not come up; see $log" >&2
  stop
  return 1
}

stop() {
  [ -f "$pidfile" ] || return 0
  local pid
  pid=$(cat "$pidfile")
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 25); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.2
    done
    kill -0 "$pid" 2>/dev/null && kill -9 "$pid" 2>/dev/null
  fi
  stop_speech_of_this_run
  rm -f "$pidfile"
  : >"$envfile"
  return 0
}

case "$1" in
  start) start ;;
  stop) stop ;;
  *) usage ;;
esac
