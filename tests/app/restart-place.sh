#!/usr/bin/env bash
# The real program under a window manager (run by tests/support/with-openbox.sh): started and
# closed five times through its close question, the console and the display window come back
# where they were, the console wholly on the screen; at twice the scale, with no settings file,
# the console is on the screen too.
# Usage: restart-place.sh FAREBOARD_BINARY
set -u
binary=$1
for tool in xdotool wmctrl xwininfo xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "restart-place: $tool is not installed: skipped (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
pid=
finish() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')

# The outer frame of a window as "x y width height": its client area widened by the frame
# extents the window manager set.
frame_of() {
  local id=$1 x y w h l=0 r=0 t=0 b=0
  read -r x y w h < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
  local ext
  ext=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ,)
  [ -n "$ext" ] && read -r l r t b <<<"$ext"
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

find_window() {
  timeout 30 xdotool search --all --sync --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -1
}

# One start in folder $1 (the program and its settings file); prints "console-frame | board-frame"
# as found while the close question is up, then answers it with Yes and waits for the end.
run_once() {
  local folder=$1 console board question
  (cd "$folder" && exec ./fareboard </dev/null >>"$folder/out.log" 2>&1) &
  pid=$!
  console=$(find_window '^集中操作盤$')
  board=$(find_window '^ミモザ - 型番:')
  if [ -z "$console" ] || [ -z "$board" ]; then
    echo "restart-place: the program's windows did not appear" >&2
    cat "$folder/out.log" >&2
    return 1
  fi
  # The close as the operator does it: the window manager's close, then Yes to the question.
  # The question is asked from the event loop, after everything the start placed.
  wmctrl -i -c "$console"
  question=$(find_window '^ミモザの終了確認$')
  if [ -z "$question" ]; then
    echo "restart-place: no close question" >&2
    return 1
  fi
  echo "$(frame_of "$console") | $(frame_of "$board")"
  xdotool windowactivate --sync "$question" key Return
  if ! timeout 30 tail --pid="$pid" -f /dev/null; then
    echo "restart-place: the program did not end after Yes" >&2
    return 1
  fi
  wait "$pid"
  pid=
}

on_screen() {
  local what=$1 x y w h
  read -r x y w h <<<"$2"
  if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + w)) -gt "$screen_w" ] || [ $((y + h)) -gt "$screen_h" ]; then
    fail "$what at $x,$y size ${w}x$h is not wholly on the ${screen_w}x$screen_h screen"
  fi
}

mkdir "$work/five"
cp "$binary" "$work/five/fareboard"
first=
for i in 1 2 3 4 5; do
  seen=$(run_once "$work/five") || exit 1
  echo "start $i: console, board (x y width height): $seen"
  on_screen "start $i: the console" "${seen%% |*}"
  if [ -z "$first" ]; then
    first=$seen
  elif [ "$seen" != "$first" ]; then
    fail "start $i placed the windows at $seen, the first at $first"
  fi
done

mkdir "$work/scaled"
cp "$binary" "$work/scaled/fareboard"
seen=$(QT_SCALE_FACTOR=2 run_once "$work/scaled") || exit 1
echo "twice the scale, no settings file: $seen"
on_screen "at twice the scale, the console" "${seen%% |*}"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "the windows came back where they were at every start"
