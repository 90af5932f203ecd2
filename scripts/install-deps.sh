#!/usr/bin/env bash
# Installs everything fareboard needs to build, run and test on Debian 12.
# Idempotent: when every package is already present it only checks and returns.
set -euo pipefail

PKGS=(
  # toolchain and build
  build-essential cmake ninja-build git pkg-config ca-certificates python3
  # tests, benchmarks, fuzzing
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  # the format and lint checks, pinned to 14 (scripts/check-format.sh, scripts/check-tidy.sh)
  clang-format-14 clang-tidy-14
  # Qt and the program's libraries
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libgl-dev
  # Qt's own texts in Japanese (standard buttons, dialogs, the command line's help)
  qt6-translations-l10n
  qt6-multimedia-dev
  qt6-speech-dev qt6-declarative-dev qt6-speech-speechd-plugin speech-dispatcher espeak-ng speech-dispatcher-espeak-ng
  libsndfile1-dev libfluidsynth-dev timgm6mb-soundfont
  # the built-in voice (Japanese, no speech service needed)
  libespeak-ng-dev
  libzint-dev libzip-dev
  # the console on a phone: a small web server and its socket (only the module fareboard-remote links them)
  qt6-httpserver-dev qt6-websockets-dev
  # readings of kanji announcements for kana-only voices: MeCab and the NAIST Japanese dictionary
  libmecab-dev mecab-naist-jdic
  # recording the board to video (H.264/AAC, VP9/Opus); ffmpeg's ffprobe checks the files in tests
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev ffmpeg
  # fonts: seven-segment faces, Japanese faces, a fallback
  fonts-dseg fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu-core fontconfig
  # running under a virtual display, screenshots, a sound server for tests
  xvfb xauth x11-utils imagemagick pulseaudio pulseaudio-utils
  # a real window manager for the placement and focus tests, and the tools that drive it
  openbox wmctrl xdotool
  # setpriv: the settings tests that must run as an ordinary user drop to nobody
  util-linux
  # the acceptance trip drives the installed program over the accessibility bus
  dbus-daemon at-spi2-core python3-pyatspi python3-xlib
  # the phone console's trip: a real browser at a phone's size (tests/remote)
  chromium chromium-driver python3-selenium
  # the Debian package (scripts/package.sh), its checks (lintian, the desktop entry, AppStream data)
  # and the test of the package on a fresh Debian (tests/packaging)
  dpkg-dev debhelper devscripts lintian fakeroot desktop-file-utils appstream debootstrap
)

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "install-deps: installing ${#missing[@]} package(s): ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
