#!/usr/bin/env bash
# Builds the Debian package: scripts/package.sh [OUTDIR]
# The source tree (the files git knows, committed or not, without the ignored ones) is copied to
# OUTDIR/fareboard-VERSION and built there with dpkg-buildpackage -b -us -uc, so no build product
# lands in the tree; then lintian checks the package. OUTDIR defaults to $TMPDIR/fareboard-package;
# the package is OUTDIR/fareboard_VERSION_ARCH.deb. JOBS: parallel build jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD

tools=(dpkg-dev debhelper devscripts lintian fakeroot)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "package: installing ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

version=$(dpkg-parsechangelog -S Version)
out=${1:-${TMPDIR:-/tmp}/fareboard-package}
mkdir -p "$out"
out=$(cd "$out" && pwd)
case "$out/" in "$src"/*) echo "package: OUTDIR must be outside the source tree" >&2; exit 2 ;; esac
tree="$out/fareboard-$version"
rm -rf "$tree"
mkdir -p "$tree"
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do
  [ -e "$f" ] && printf '%s\0' "$f"
done | (cd "$src" && xargs -0 cp --parents -t "$tree")

extra=""
if command -v ccache >/dev/null; then
  extra="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
fi
(
  cd "$tree"
  export FAREBOARD_CMAKE_EXTRA="$extra"
  export DEB_BUILD_OPTIONS="parallel=${JOBS:-$(nproc)} ${DEB_BUILD_OPTIONS:-}"
  dpkg-buildpackage -b -us -uc
)
changes=$(ls "$out"/fareboard_"${version}"_*.changes)
echo "package: lintian"
lintian --fail-on error --info --display-info "$changes"
ls -l "$out"/fareboard_"${version}"_*.deb
