#!/usr/bin/env bash
# Formats the project's C and C++ sources and headers in the style of
# .clang-format. With --check nothing is changed: the files that are not
# formatted are named and the status is 1. Files given after the options are
# the ones formatted or checked (those outside its scope are left out);
# without any, every tracked source and header of the project.
#
#   bash tools/format.sh                    format the whole tree
#   bash tools/format.sh --check            check the whole tree
#   bash tools/format.sh --check FILE...    check those files
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/script.sh
script_start format.sh "" "$@"

check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
for file in "$@"; do
  case "$file" in -*) script_mistake "unknown option $file (see --help)" ;; esac
done
command -v git >/dev/null || { echo "format.sh: no git: the files are the checkout's" >&2; exit 1; }
# The house style is clang-format 14's layout of .clang-format: another
# version lays out some lines otherwise and would fail an untouched tree.
version=14
formatter=clang-format-$version
command -v "$formatter" >/dev/null || formatter=clang-format
found=$("$formatter" --version 2>/dev/null | sed -n 's/.*clang-format version \([0-9]*\)\..*/\1/p')
if [ "$found" != "$version" ]; then
  echo "format.sh: the house style is clang-format $version's (clang-format-$version, tools/install-deps.sh);" \
    "found ${found:-none}" >&2
  exit 2
fi

# Files kept as they are written, and why:
#   player/RenderSystem/DefaultFontData.cpp  written by tools/fontgen, byte for byte
excluded='^(player/RenderSystem/DefaultFontData\.cpp)$'

if [ $# -gt 0 ]; then
  files=$(printf '%s\n' "$@")
else
  files=$(git ls-files -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
fi
files=$(printf '%s\n' "$files" | grep -E '\.(c|cc|cpp|h|hpp)$' | grep -Ev "$excluded" || true)
[ -n "$files" ] || exit 0

if [ $check = 1 ]; then
  # Each batch of files names those that would change in one short write,
  # so that the batches running side by side do not mix their lines.
  unformatted=$(printf '%s\n' "$files" | xargs -d '\n' -P "$(nproc)" -n 40 sh -c \
    '"$0" --dry-run --Werror "$@" 2>&1 | sed -n "s/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p" | sort -u' "$formatter" |
    sort -u)
  if [ -n "$unformatted" ]; then
    printf '%s\n' "$unformatted" | sed 's/^/not formatted: /'
    echo "format.sh: $(printf '%s\n' "$unformatted" | wc -l) file(s) not formatted; bash tools/format.sh FILE... formats them" >&2
    exit 1
  fi
else
  printf '%s\n' "$files" | xargs -d '\n' -P "$(nproc)" -n 50 "$formatter" -i
fi
