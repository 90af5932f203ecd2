#!/usr/bin/env bash
# Installs what is missing, builds, and starts fareboard. On the first run (no settings file
# yet) it first writes a settings file for the demo data in samples/, so that entering route 1
# and pressing リセット runs a trip; a settings file that exists is never touched.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "fareboard: no display found; run it under a virtual display with: xvfb-run -s '-screen 0 1280x800x24' bash scripts/run.sh"
  exit 1
fi
bin="${BUILD_DIR:-build}/bin"
# Where the program keeps its settings: beside itself when a settings file is there or it may
# write there, otherwise the user's configuration folder under the same name.
settings="$bin/fareboard.in4"
if [ ! -e "$settings" ] && [ ! -w "$bin" ]; then
  settings="${XDG_CONFIG_HOME:-$HOME/.config}/fareboard/fareboard.in4"
fi
if [ ! -e "$settings" ]; then
  "$bin/fareboard-demo-settings" "$settings" "$PWD/samples"
fi
exec "$bin/fareboard" "$@"
