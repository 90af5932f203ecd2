#!/usr/bin/env bash
# Two test runs on one machine, each with its own sound server (scripts/sound-server.sh): both
# start at once, each client reaches its own, and stopping one leaves the other serving.
# Exit status 77 (skipped) without pulseaudio or pactl.
set -u
script="$1"
command -v pulseaudio >/dev/null 2>&1 && command -v pactl >/dev/null 2>&1 || {
  echo "pulseaudio or pactl is not installed" >&2
  exit 77
}
a=$(mktemp -d "${TMPDIR:-/tmp}/sound-server-test.XXXXXX")
b=$(mktemp -d "${TMPDIR:-/tmp}/sound-server-test.XXXXXX")
cleanup() {
  "$script" stop "$a" >/dev/null 2>&1
  "$script" stop "$b" >/dev/null 2>&1
  rm -rf "$a" "$b"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The server a run's environment reaches: its own socket, from pactl's answer.
server_of() { (. "$1/env" && timeout 5 pactl info 2>/dev/null | sed -n 's/^Server String: //p'); }
# The same through an environment kept from before a stop (a stop empties DIR/env, and an empty
# one would reach whatever server the caller's own environment names, such as the test run's).
server_with() { (eval "$1" && timeout 5 pactl info 2>/dev/null | sed -n 's/^Server String: //p'); }

"$script" start "$a" & start_a=$!
"$script" start "$b" & start_b=$!
wait "$start_a" || fail "the first run's server did not start"
wait "$start_b" || fail "the second run's server did not start"

server_a=$(server_of "$a")
server_b=$(server_of "$b")
[ -n "$server_a" ] || fail "the first run reaches no server"
[ -n "$server_b" ] || fail "the second run reaches no server"
[ "$server_a" != "$server_b" ] || fail "both runs reach one server: $server_a"
case "$server_a" in "unix:$a"/*) ;; *) fail "the first run's server is not in its folder: $server_a" ;; esac
for run in "$a" "$b"; do
  sink=$(. "$run/env" && timeout 5 pactl get-default-sink 2>/dev/null)
  [ "$sink" = fareboard_null ] || fail "the default sink of $run is '$sink', not the null sink"
done

env_a=$(cat "$a/env")
env_b=$(cat "$b/env")
"$script" stop "$a" || fail "the first run's server did not stop"
[ -z "$(server_with "$env_a")" ] || fail "the first run's server still answers after its stop"
[ "$(server_of "$b")" = "$server_b" ] || fail "stopping the first run stopped the second's server"
# A stop of a run that has stopped already, or never started, touches nothing.
"$script" stop "$a" || fail "a second stop failed"
[ "$(server_of "$b")" = "$server_b" ] || fail "a second stop of the first run stopped the second's server"

"$script" stop "$b" || fail "the second run's server did not stop"
[ -z "$(server_with "$env_b")" ] || fail "the second run's server still answers after its stop"
echo "two sound servers side by side: ok"
