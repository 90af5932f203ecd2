#!/usr/bin/env bash
# Installs what is missing, builds, and starts fareboard.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "fareboard: no display found; run it under a virtual display with: xvfb-run -s '-screen 0 1280x800x24' bash scripts/run.sh"
  exit 1
fi
exec build/bin/fareboard "$@"
