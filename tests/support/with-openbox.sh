#!/usr/bin/env bash
# Runs a command on a display of its own (Xvfb) under the openbox window manager, as a
# desktop has it: window frames, focus given and taken back by the manager. Without Xvfb or
# openbox the command is not run and the exit status is 77 (skipped).
# Usage: with-openbox.sh [--size WxH] COMMAND [ARGS...]
set -u
size=1280x1024
if [ "${1:-}" = "--size" ]; then
  size=$2
  shift 2
fi
for tool in Xvfb openbox xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "with-openbox: $tool is not installed: skipped (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=
wm_pid=
finish() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

# Xvfb picks a free display and writes its number to the pipe once it accepts clients.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
if ! read -r -t 30 number <"$work/display"; then
  echo "with-openbox: Xvfb did not start"
  cat "$work/xvfb.log"
  exit 1
fi
export DISPLAY=":$number"

# openbox sets _NET_SUPPORTING_WM_CHECK on the root window once it manages windows (the atom
# does not exist before, so the property is asked for until it is there, for 30 s at most).
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
if ! timeout 30 bash -c 'until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do sleep 0.05; done'; then
  echo "with-openbox: openbox did not start"
  cat "$work/openbox.log"
  exit 1
fi

"$@"
