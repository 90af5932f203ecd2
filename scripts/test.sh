#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, runs clang-tidy and the whole test suite
# (unit, integration, end-to-end under Xvfb, fuzz corpus replay).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Formatting first: it takes a second, and a tree that fails it is not worth building.
bash scripts/check-format.sh
bash scripts/build.sh

status=0
# clang-tidy over src/ and tools/ (under a minute on 15 cores); its findings fail the run, after
# the tests have run too.
bash scripts/check-tidy.sh || status=$?

# A sound server of this run's own for the integration tests of the real audio and speech path:
# its socket, cookie and runtime folder in a folder of this run, exported to the tests, so a
# second run on the same machine neither uses nor stops it.
sound_dir=""
if [ -x scripts/sound-server.sh ]; then
  sound_dir=$(mktemp -d "${TMPDIR:-/tmp}/fareboard-sound.XXXXXX")
  if scripts/sound-server.sh start "$sound_dir"; then
    . "$sound_dir/env"
  else
    rm -rf "$sound_dir"
    sound_dir=""
  fi
fi
cleanup() {
  if [ -n "$sound_dir" ]; then
    scripts/sound-server.sh stop "$sound_dir" || true
    rm -rf "$sound_dir"
  fi
}
trap cleanup EXIT

xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600 || status=$?

# The suite again under AddressSanitizer and UndefinedBehaviorSanitizer (leak checks on). The
# real sound, speech and installed-program tests and the package's test (label chroot) ran above;
# they add nothing here but time.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFAREBOARD_SANITIZE=ON -DFAREBOARD_BENCH=OFF >/dev/null
cmake --build build-asan -j "$(nproc)"
LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --timeout 600 -E "RealSound|RealSpeech|acceptance" -LE chroot || status=$?

# Fuzz targets: built with clang in their own tree, every library instrumented for the fuzzer;
# CI replays each seed corpus and fails a target whose coverage falls below its recorded floor.
if [ -d fuzz ] && ls fuzz/*/CMakeLists.txt >/dev/null 2>&1; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFAREBOARD_FUZZ=ON -DFAREBOARD_TESTS=OFF -DFAREBOARD_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j "$(nproc)"
  ctest --test-dir build-fuzz --output-on-failure -j "$(nproc)" || status=$?
fi
exit $status
