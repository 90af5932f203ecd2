#!/usr/bin/env bash
# The package where users install it: a fresh minimal Debian 12, the .deb installed with apt
# (which pulls every dependency from the archive), then
#   fareboard --version, faredata --help,
#   a first start as an ordinary user under Xvfb: the demo's settings written by the program
#   itself, route 1 of the demo set from them (--route 1), both windows painted (a screenshot),
#   the README's first trip (route 3-1) run to its end by the automatic ride,
#   apt-get remove --purge, and no file of the package left behind.
#
#   tests/packaging/install-in-chroot.sh PACKAGE.deb [SHOTDIR]
#
# The minimal system (debootstrap --variant=minbase, about 200 MB) is made once and kept in
# $FAREBOARD_CHROOT_CACHE (default /var/cache/fareboard-test); each run works on an overlay of
# it, so the cached system stays fresh. The screenshot goes to SHOTDIR (default: the run's
# temporary folder, kept when the run fails). Needs root and the network: exit status 77 (skipped)
# without them.
set -euo pipefail

deb=${1:?usage: install-in-chroot.sh PACKAGE.deb [SHOTDIR]}
deb=$(readlink -f "$deb")
mirror=${FAREBOARD_CHROOT_MIRROR:-http://deb.debian.org/debian}
cache=${FAREBOARD_CHROOT_CACHE:-/var/cache/fareboard-test}
skip() { echo "install-in-chroot: skipped: $*"; exit 77; }

[ "$(id -u)" -eq 0 ] || skip "needs root (debootstrap, chroot, mounts)"
command -v debootstrap >/dev/null || skip "debootstrap is not installed"
[ -f "$deb" ] || { echo "install-in-chroot: no package $deb" >&2; exit 2; }
host=${mirror#*://}; host=${host%%/*}
getent hosts "$host" >/dev/null || skip "no network (cannot resolve $host)"
timeout 20 bash -c "exec 3<>/dev/tcp/$host/80" 2>/dev/null || skip "no network (cannot reach $host)"

started=$(date +%s)
say() { echo "install-in-chroot: [$(( $(date +%s) - started ))s] $*"; }

mkdir -p "$cache"
base="$cache/bookworm-minbase"
if [ ! -x "$base/usr/bin/apt-get" ]; then
  say "making the minimal Debian 12 in $base"
  rm -rf "$base.tmp"
  debootstrap --variant=minbase bookworm "$base.tmp" "$mirror" >"$cache/debootstrap.log" 2>&1 \
    || { tail -20 "$cache/debootstrap.log" >&2; exit 1; }
  mv "$base.tmp" "$base"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/fareboard-chroot.XXXXXX")
root="$work/root"
mounts=()
ok=0
cleanup() {
  local i
  for (( i=${#mounts[@]}-1; i>=0; i-- )); do umount -l "${mounts[$i]}" 2>/dev/null || true; done
  if [ "$ok" = 1 ] && [ -z "${2:-}" ]; then rm -rf "$work"; else echo "install-in-chroot: kept $work"; fi
}
trap cleanup EXIT
mkdir -p "$root" "$work/upper" "$work/overlay-work"
if mount -t overlay overlay -o "lowerdir=$base,upperdir=$work/upper,workdir=$work/overlay-work" "$root" 2>/dev/null; then
  mounts+=("$root")
else
  say "no overlay file system: copying the minimal system"
  cp -a "$base/." "$root/"
fi
mount -t proc proc "$root/proc" && mounts+=("$root/proc")
mount --bind /dev "$root/dev" && mounts+=("$root/dev")
mount -t tmpfs tmpfs "$root/dev/shm" && mounts+=("$root/dev/shm")
cp /etc/resolv.conf "$root/etc/resolv.conf"
cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://security.debian.org/debian-security bookworm-security main
SOURCES
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }

say "apt-get install ./$(basename "$deb") (with every dependency)"
cp "$deb" "$root/tmp/"
in_root apt-get update -qq
in_root apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" >"$work/install.log" 2>&1 \
  || { tail -30 "$work/install.log" >&2; exit 1; }
grep -E "^(Setting up|Unpacking) fareboard" "$work/install.log" | head -2
say "installed: $(grep -c '^Setting up' "$work/install.log") packages"
in_root dpkg -L fareboard | while read -r f; do [ -d "$root$f" ] || echo "$f"; done | sort >"$work/files"
say "the package holds $(wc -l <"$work/files") files"

say "fareboard --version: $(in_root fareboard --version)"
in_root faredata --help | head -c 200; echo

say "a first start under Xvfb"
in_root apt-get install -y -q --no-install-recommends xvfb xauth x11-utils imagemagick >"$work/xvfb.log" 2>&1 \
  || { tail -30 "$work/xvfb.log" >&2; exit 1; }
in_root useradd --create-home rider
install -d -m 1777 "$root/tmp/.X11-unix"
cat >"$root/tmp/first-start.sh" <<'START'
#!/bin/sh
# As rider, on a display of its own (Xvfb picks a free number: the chroot shares the host's
# abstract sockets, so a fixed one may be taken): start fareboard with route 1, wait (bounded) for both windows, take
# a screenshot, end it. Prints what it saw; exit status 0 when both windows came up and the
# program was still running.
set -u
export HOME=/home/rider XDG_RUNTIME_DIR=/tmp/rider-run QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
: >/tmp/display
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>/tmp/display >/tmp/xvfb.err 2>&1 &
xvfb=$!
i=0; until [ -s /tmp/display ]; do i=$((i+1)); [ $i -gt 100 ] && { echo "no X server"; exit 1; }; sleep 0.1; done
export DISPLAY=":$(cat /tmp/display)"
xdpyinfo >/dev/null || { echo "no X server on $DISPLAY"; exit 1; }
fareboard --route 1 >/tmp/fareboard.out 2>/tmp/fareboard.err &
program=$!
status=1
i=0
while [ $i -lt 300 ]; do
  kill -0 $program 2>/dev/null || break
  tree=$(xwininfo -root -tree 2>/dev/null)
  if echo "$tree" | grep -q '"集中操作盤"' && echo "$tree" | grep -q '"ミモザ - 型番:fareboard"'; then status=0; break; fi
  i=$((i+1)); sleep 0.1
done
if [ $status = 0 ]; then
  # The route is set on the event loop's first turn; one that cannot be set says why on
  # standard error (a run with --route shows no message box). Route setting lights every
  # segment for three seconds, then shows the first stop: look after that.
  sleep 5
  kill -0 $program 2>/dev/null || status=1
  import -window root /tmp/first-start.png
fi
xwininfo -root -tree | grep -E '"(集中操作盤|ミモザ - 型番:fareboard)"' | sed 's/^ */window: /'
kill $program 2>/dev/null; wait $program 2>/dev/null
kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null
echo "standard error:"; cat /tmp/fareboard.err
exit $status
START
chmod 755 "$root/tmp/first-start.sh"
first=0
chroot "$root" setpriv --reuid=rider --regid=rider --init-groups env -i PATH=/usr/bin:/bin LANG=C.UTF-8 \
  /tmp/first-start.sh || first=$?
settings="$root/home/rider/.config/fareboard/fareboard.in4"
shotdir=${2:-$work}
mkdir -p "$shotdir"
[ -f "$root/tmp/first-start.png" ] && cp "$root/tmp/first-start.png" "$shotdir/first-start.png"
if [ "$first" != 0 ]; then
  echo "install-in-chroot: FAILED: the first start did not show both windows running" >&2
  cat "$root/tmp/xvfb.err" >&2 2>/dev/null || true
  exit 1
fi
[ -s "$settings" ] || { echo "install-in-chroot: FAILED: no settings file written at ${settings#$root}" >&2; exit 1; }
grep -q "デモの設定ファイルを作りました" "$root/tmp/fareboard.err" \
  || { echo "install-in-chroot: FAILED: the first start did not say it wrote the demo's settings" >&2; exit 1; }
others=$(grep '^fareboard: ' "$root/tmp/fareboard.err" | grep -v "デモの設定ファイルを作りました" || true)
[ -z "$others" ] || { echo "install-in-chroot: FAILED: the program said: $others" >&2; exit 1; }
colours=$(chroot "$root" identify -format '%k' /tmp/first-start.png)
say "settings written: ${settings#$root} ($(stat -c %s "$settings") bytes); screenshot $shotdir/first-start.png, $colours colours"
[ "$colours" -ge 16 ] || { echo "install-in-chroot: FAILED: the screenshot is nearly blank" >&2; exit 1; }

# The README's first trip, by the automatic ride: route 3 from section 1 to its last stop with
# the demo's sounds and announcements (the built-in voice; no sound server, so heard by nobody),
# a short dwell so that it takes a minute and a half, then the program ends itself. A scripted
# run says every message on standard error and ends non-zero, so exit status 0 and no message
# mean the whole trip ran.
cat >"$root/tmp/first-trip.sh" <<'TRIP'
#!/bin/sh
set -u
export HOME=/home/rider XDG_RUNTIME_DIR=/tmp/rider-run QT_QPA_PLATFORM=xcb
: >/tmp/display
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>/tmp/display >/tmp/xvfb.err 2>&1 &
xvfb=$!
i=0; until [ -s /tmp/display ]; do i=$((i+1)); [ $i -gt 100 ] && { echo "no X server"; exit 1; }; sleep 0.1; done
export DISPLAY=":$(cat /tmp/display)"
printf 'dwellMs=500\n' >"$HOME/.config/fareboard/fareboard.view"
status=0
timeout 300 fareboard --route 3-1 --auto --quit-at-end >/tmp/trip.out 2>/tmp/trip.err || status=$?
kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null
echo "standard error:"; cat /tmp/trip.err
exit $status
TRIP
chmod 755 "$root/tmp/first-trip.sh"
say "the first trip: fareboard --route 3-1 --auto --quit-at-end"
trip=0
chroot "$root" setpriv --reuid=rider --regid=rider --init-groups env -i PATH=/usr/bin:/bin LANG=C.UTF-8 \
  /tmp/first-trip.sh >"$work/trip.log" 2>&1 || trip=$?
if [ "$trip" != 0 ]; then
  echo "install-in-chroot: FAILED: the first trip ended with status $trip" >&2
  cat "$work/trip.log" >&2
  exit 1
fi
said=$(grep '^fareboard: ' "$root/tmp/trip.err" || true)
[ -z "$said" ] || { echo "install-in-chroot: FAILED: the first trip said: $said" >&2; exit 1; }
say "the first trip ran to route 3's last stop and ended by itself"

say "apt-get remove --purge fareboard"
in_root apt-get remove --purge -y -q fareboard >"$work/remove.log" 2>&1 || { tail -20 "$work/remove.log" >&2; exit 1; }
left=$(while read -r f; do if [ -e "$root$f" ] || [ -L "$root$f" ]; then echo "$f"; fi; done <"$work/files")
if [ -n "$left" ]; then echo "install-in-chroot: FAILED: left after purge:" >&2; echo "$left" >&2; exit 1; fi
[ -z "$(ls -A "$root/usr/share/fareboard" 2>/dev/null)" ] || { echo "install-in-chroot: FAILED: usr/share/fareboard not empty" >&2; exit 1; }
say "purged: none of the package's $(wc -l <"$work/files") files is left"
ok=1
say "passed"
