#!/usr/bin/env bash
# Runs clang-tidy with the repo's .clang-tidy over every translation unit in src/ and tools/.
#
#   scripts/check-tidy.sh            all of them; non-zero exit on any finding
#   scripts/check-tidy.sh FILE...    only these sources (paths as in the repo, e.g. src/fare/FareFile.cpp)
#
# It reads the build's compile_commands.json: BUILD_DIR picks the build (default build/), which is
# configured and built first when it has none (moc's output must exist for the sources to parse).
# JOBS sets how many run at once (default: all cores). The whole output, with each finding's
# notes and source line, goes to $BUILD_DIR/clang-tidy.log; the summary lists each finding once.
# Pinned to clang-tidy 14, the version Debian 12 ships (scripts/install-deps.sh installs it): the
# checks and what they report change between versions. CLANG_TIDY=/path picks a binary; it must
# still be 14.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

readonly pinned_major=14
build_dir=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 4)}

for arg in "$@"; do
  case "$arg" in
    -h | --help)
      sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    -*)
      echo "check-tidy: unknown option '$arg' (try --help)" >&2
      exit 2
      ;;
  esac
done

tidy=${CLANG_TIDY:-}
if [ -z "$tidy" ]; then
  if command -v "clang-tidy-$pinned_major" >/dev/null 2>&1; then
    tidy="clang-tidy-$pinned_major"
  elif command -v clang-tidy >/dev/null 2>&1; then
    tidy=clang-tidy
  else
    echo "check-tidy: clang-tidy $pinned_major not found; run scripts/install-deps.sh (package clang-tidy-$pinned_major)" >&2
    exit 2
  fi
fi
version_line=$("$tidy" --version 2>/dev/null | grep -m 1 'LLVM version' | sed 's/^ *//' || true)
major=$(sed -n 's/.*LLVM version \([0-9][0-9]*\)\..*/\1/p' <<<"$version_line")
if [ "$major" != "$pinned_major" ]; then
  echo "check-tidy: '$tidy' is ${version_line:-not a runnable clang-tidy}" >&2
  echo "check-tidy: the check is pinned to clang-tidy $pinned_major (Debian 12's); other versions report differently." >&2
  echo "check-tidy: install clang-tidy-$pinned_major or point CLANG_TIDY at it." >&2
  exit 2
fi

if [ ! -f "$build_dir/compile_commands.json" ]; then
  echo "check-tidy: no $build_dir/compile_commands.json; building $build_dir first"
  BUILD_DIR=$build_dir bash scripts/build.sh
fi

# The translation units: every source under src/ or tools/ that the build compiles, once.
mapfile -t units < <(python3 - "$build_dir/compile_commands.json" "$root" "$@" <<'EOF'
import json, os, sys
database, root, wanted = sys.argv[1], sys.argv[2], sys.argv[3:]
wanted = {os.path.normpath(os.path.join(root, w)) for w in wanted}
seen = set()
for entry in json.load(open(database)):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    rel = os.path.relpath(path, root)
    if not (rel.startswith("src/") or rel.startswith("tools/")) or path in seen:
        continue
    if wanted and path not in wanted:
        continue
    seen.add(path)
    print(path)
missing = wanted - seen
for path in sorted(missing):
    print(f"check-tidy: {os.path.relpath(path, root)} is not a source of {database}", file=sys.stderr)
if missing:
    sys.exit(1)
EOF
)
if [ ${#units[@]} -eq 0 ]; then
  echo "check-tidy: no sources to check" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=$(date +%s)
# One log per unit, so parallel runs do not interleave; a unit that clang-tidy cannot finish
# (a parse error, a crash) leaves a .failed file beside its log.
printf '%s\0' "${units[@]}" | xargs -0 -P "$jobs" -n 1 sh -c \
  'name=$(printf %s "$4" | tr / _); "$1" -p "$2" --quiet "$4" >"$3/$name.log" 2>&1 || echo "$4" >"$3/$name.failed"' \
  sh "$tidy" "$build_dir" "$work"
elapsed=$(($(date +%s) - start))

log="$build_dir/clang-tidy.log"
for f in "$work"/*.log; do cat "$f"; done >"$log"
# A header's finding is reported once per unit that includes it: list each once, paths relative.
findings=$(grep -h -E '^/[^:]+:[0-9]+:[0-9]+: (warning|error): .*\[[^]]+\]$' "$work"/*.log |
  sed "s|^$root/||" | sort -u -t: -k1,1 -k2,2n -k3,3n -k4 || true)
failed=$(cat "$work"/*.failed 2>/dev/null | sed "s|^$root/||" | sort || true)

echo "check-tidy: ${#units[@]} unit(s) in ${elapsed}s with $jobs job(s), $version_line"
status=0
if [ -n "$findings" ]; then
  count=$(wc -l <<<"$findings")
  echo "check-tidy: $count finding(s):" >&2
  sed 's/^/  /' <<<"$findings" >&2
  echo "check-tidy: by check:" >&2
  sed -E 's/.*\[([^]]+)\]$/\1/' <<<"$findings" | sort | uniq -c | sort -rn | sed 's/^/  /' >&2
  status=1
fi
if [ -n "$failed" ]; then
  echo "check-tidy: clang-tidy did not finish on:" >&2
  sed 's/^/  /' <<<"$failed" >&2
  status=1
fi
if [ $status -ne 0 ]; then
  echo "check-tidy: the notes and source lines of each finding are in $log" >&2
  echo "check-tidy: fix the code; where a finding is wrong, say why in a NOLINT(check-name) comment on that line" >&2
  exit $status
fi
echo "check-tidy: no findings"
