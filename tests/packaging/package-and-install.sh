#!/usr/bin/env bash
# The ctest of the package (label "chroot"): builds it with scripts/package.sh in a temporary
# folder outside the tree, then installs, starts and purges it on a fresh Debian 12
# (install-in-chroot.sh). Exit status 77 (skipped) without root or network.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ "$(id -u)" -eq 0 ] || { echo "skipped: needs root"; exit 77; }
host=deb.debian.org
timeout 20 bash -c "exec 3<>/dev/tcp/$host/80" 2>/dev/null || { echo "skipped: no network ($host)"; exit 77; }
out=$(mktemp -d "${TMPDIR:-/tmp}/fareboard-package.XXXXXX")
trap 'rm -rf "$out"' EXIT
JOBS=${JOBS:-4} "$here/../../scripts/package.sh" "$out" >"$out/package.log" 2>&1 || { tail -40 "$out/package.log"; exit 1; }
sed -n '/^package: lintian/,$p' "$out/package.log"
exec "$here/install-in-chroot.sh" "$(ls "$out"/fareboard_*_*.deb | grep -v dbgsym)" "$out/shots"
