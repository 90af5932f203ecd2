#!/usr/bin/env bash
# Checks that every C++ source and header follows .clang-format.
#
#   scripts/check-format.sh              check every tracked *.cpp / *.h; non-zero exit on a difference
#   scripts/check-format.sh --fix        rewrite those files in place instead
#   scripts/check-format.sh [--fix] FILE...   only the files named
#
# The formatter is pinned to clang-format 14, the version Debian 12 ships (scripts/install-deps.sh
# installs it): another major version lays out some constructs differently, so the check would
# flip between machines. CLANG_FORMAT=/path/to/clang-format picks a binary; it must still be 14.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly pinned_major=14
# Generated files keep the generator's layout.
readonly excluded=(src/platform/Cp932Table.inc)

fix=""
files=()
for arg in "$@"; do
  case "$arg" in
    --fix) fix=1 ;;
    -h | --help)
      sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    -*)
      echo "check-format: unknown option '$arg' (try --help)" >&2
      exit 2
      ;;
    *) files+=("$arg") ;;
  esac
done

find_formatter() {
  if [ -n "${CLANG_FORMAT:-}" ]; then
    echo "$CLANG_FORMAT"
  elif command -v "clang-format-$pinned_major" >/dev/null 2>&1; then
    echo "clang-format-$pinned_major"
  elif command -v clang-format >/dev/null 2>&1; then
    echo clang-format
  fi
}

formatter=$(find_formatter)
if [ -z "$formatter" ]; then
  echo "check-format: clang-format $pinned_major not found; run scripts/install-deps.sh (package clang-format-$pinned_major)" >&2
  exit 2
fi
version_line=$("$formatter" --version 2>/dev/null | head -n 1 || true)
major=$(sed -n 's/.*clang-format version \([0-9][0-9]*\)\..*/\1/p' <<<"$version_line")
if [ "$major" != "$pinned_major" ]; then
  echo "check-format: '$formatter' is ${version_line:-not runnable}" >&2
  echo "check-format: the check is pinned to clang-format $pinned_major (Debian 12's); other versions format differently." >&2
  echo "check-format: install clang-format-$pinned_major or point CLANG_FORMAT at it." >&2
  exit 2
fi

if [ ${#files[@]} -eq 0 ]; then
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
  else
    # A source tree without git (an unpacked release): the same folders git tracks.
    mapfile -t files < <(find src tools tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)
  fi
fi
selected=()
for f in "${files[@]}"; do
  if [ ! -f "$f" ]; then
    echo "check-format: no such file: $f" >&2
    exit 2
  fi
  skip=""
  for x in "${excluded[@]}"; do
    if [ "$f" = "$x" ]; then skip=1; fi
  done
  if [ -z "$skip" ]; then selected+=("$f"); fi
done
if [ ${#selected[@]} -eq 0 ]; then
  echo "check-format: no files to check" >&2
  exit 0
fi

jobs=$(nproc 2>/dev/null || echo 4)
if [ -n "$fix" ]; then
  printf '%s\0' "${selected[@]}" | xargs -0 -n 16 -P "$jobs" "$formatter" -i --style=file
  echo "check-format: formatted ${#selected[@]} file(s) with $("$formatter" --version | head -n1)"
  exit 0
fi

# One file per call, so the list of failing files is exact; -Werror turns every would-be change
# into an error and a non-zero exit.
report=$(mktemp)
trap 'rm -f "$report"' EXIT
printf '%s\0' "${selected[@]}" | xargs -0 -P "$jobs" -I{} sh -c \
  '"$1" --dry-run -Werror --style=file "$2" >/dev/null 2>&1 || printf "%s\n" "$2"' sh "$formatter" {} \
  >"$report" || true
if [ -s "$report" ]; then
  count=$(wc -l <"$report")
  echo "check-format: $count of ${#selected[@]} file(s) differ from .clang-format:" >&2
  sort "$report" | sed 's/^/  /' >&2
  echo "check-format: see one file's differences with: $formatter --dry-run --style=file FILE" >&2
  echo "check-format: fix them with: scripts/check-format.sh --fix   (then review and commit)" >&2
  exit 1
fi
echo "check-format: ${#selected[@]} file(s) follow .clang-format"
