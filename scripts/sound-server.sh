#!/usr/bin/env bash
# Sound server for the tests of the real audio and speech path.
#   sound-server.sh start   start PulseAudio with a null sink unless a sound server already runs
#   sound-server.sh stop    stop the server that "start" started (and nothing else)
# Every wait is bounded; "start" fails (exit 1) when no server could be reached.
set -u
state="${TMPDIR:-/tmp}/fareboard-sound-server.$(id -u).pid"
log="${TMPDIR:-/tmp}/fareboard-sound-server.$(id -u).log"

reachable() { timeout 3 pactl info >/dev/null 2>&1; }

warm_up() {
  # A fresh server holds back its first stream for about a second: take that delay here.
  head -c 88200 /dev/zero | timeout 5 pacat --raw --format=s16le --rate=44100 --channels=2 >/dev/null 2>&1 || true
}

start() {
  if reachable; then
    echo "sound-server: a sound server is already running"
    return 0
  fi
  if ! command -v pulseaudio >/dev/null 2>&1; then
    echo "sound-server: pulseaudio is not installed" >&2
    return 1
  fi
  setsid pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit=yes --disable-shm=yes -n \
    --load="module-null-sink sink_name=fareboard_null sink_properties=device.description=fareboard_null" \
    --load="module-native-protocol-unix" --log-target=stderr >"$log" 2>&1 </dev/null &
  echo $! >"$state"
  for _ in $(seq 1 50); do
    if reachable; then
      pactl set-default-sink fareboard_null >/dev/null 2>&1 || true
      warm_up
      echo "sound-server: started PulseAudio (pid $(cat "$state")) with a null sink"
      return 0
    fi
    if ! kill -0 "$(cat "$state")" 2>/dev/null; then break; fi
    sleep 0.2
  done
  echo "sound-server: PulseAudio did not come up; see $log" >&2
  stop
  return 1
}

stop() {
  [ -f "$state" ] || return 0
  local pid
  pid=$(cat "$state")
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 25); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.2
    done
    kill -0 "$pid" 2>/dev/null && kill -9 "$pid" 2>/dev/null
  fi
  rm -f "$state"
  return 0
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
