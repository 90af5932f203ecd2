#!/usr/bin/env bash
# Sound server for the tests of the real audio and speech path.
#   sound-server.sh start   start PulseAudio with a null sink unless a sound server already runs
#   sound-server.sh stop    stop the server that "start" started, and the speech-dispatcher that
#                           clients spawned while it ran (it would hang its next client without it)
# Every wait is bounded; "start" fails (exit 1) when no server could be reached.
set -u
state="${TMPDIR:-/tmp}/fareboard-sound-server.$(id -u).pid"
log="${TMPDIR:-/tmp}/fareboard-sound-server.$(id -u).log"

reachable() { timeout 3 pactl info >/dev/null 2>&1; }

# Start time of a process in clock ticks since boot (field 22 of /proc/PID/stat), or nothing.
started_at() { [ -r "/proc/$1/stat" ] && sed 's/^.*) //' "/proc/$1/stat" | cut -d' ' -f20; }

# speech-dispatcher, spawned on demand by the speech tests, opens the sound server once and hangs
# for good when that server goes: a later client then waits for it in vain. Stop every
# speech-dispatcher of this user (with its output modules) that started after our server did.
stop_speech_spawned_since() {
  local since=$1 pid t pids=""
  for pid in $(pgrep -u "$(id -u)" -x speech-dispatch 2>/dev/null); do
    t=$(started_at "$pid")
    [ -n "$t" ] && [ "$t" -ge "$since" ] && pids="$pids $pid $(pgrep -P "$pid" 2>/dev/null | tr '\n' ' ')"
  done
  pids=$(echo $pids | tr ' ' '\n' | sort -u | tr '\n' ' ')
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

# A speech-dispatcher left over from an earlier session may have lost the sound server or the
# session bus it started with and no longer answer: its next client would wait for it in vain.
# Stop one of this user's that does not answer a short request; a new one is spawned on demand.
stop_unanswering_speech() {
  local pids
  pids=$(pgrep -u "$(id -u)" -x speech-dispatch 2>/dev/null | tr '\n' ' ')
  [ -n "${pids// /}" ] || return 0
  command -v spd-say >/dev/null 2>&1 || return 0
  timeout 8 spd-say -w "." >/dev/null 2>&1 && return 0
  local all="$pids"
  for pid in $pids; do all="$all $(pgrep -P "$pid" 2>/dev/null | tr '\n' ' ')"; done
  echo "sound-server: stopping a speech-dispatcher that does not answer (pid $pids)"
  kill $all 2>/dev/null || true
  sleep 1
  kill -9 $all 2>/dev/null || true
}

warm_up() {
  # A fresh server holds back its first stream for about a second: take that delay here.
  head -c 88200 /dev/zero | timeout 5 pacat --raw --format=s16le --rate=44100 --channels=2 >/dev/null 2>&1 || true
}

start() {
  if reachable; then
    echo "sound-server: a sound server is already running"
    stop_unanswering_speech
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
  started_at "$!" >>"$state"
  for _ in $(seq 1 50); do
    if reachable; then
      pactl set-default-sink fareboard_null >/dev/null 2>&1 || true
      warm_up
      stop_unanswering_speech
      echo "sound-server: started PulseAudio (pid $(sed -n 1p "$state")) with a null sink"
      return 0
    fi
    if ! kill -0 "$(sed -n 1p "$state")" 2>/dev/null; then break; fi
    sleep 0.2
  done
  echo "sound-server: PulseAudio did not come up; see $log" >&2
  stop
  return 1
}

stop() {
  [ -f "$state" ] || return 0
  local pid since
  pid=$(sed -n 1p "$state")
  since=$(sed -n 2p "$state")
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 25); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.2
    done
    kill -0 "$pid" 2>/dev/null && kill -9 "$pid" 2>/dev/null
  fi
  [ -n "$since" ] && stop_speech_spawned_since "$since"
  rm -f "$state"
  return 0
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
