#!/usr/bin/env bash
# The conventions a tool can check, over the tracked files of a checkout:
#
#   check-conventions.sh [TOP]
#
# Fails, naming each fault, on
#   - two tracked paths that differ only in case (a checkout on a file system
#     that ignores case merges them);
#   - a bare number where the engine's calls take a named layer or reading
#     mode (ISCore_CurrentScene(6) instead of ISCore_CurrentScene(IStage::eLayer_MiniGame));
#   - a C or C++ source or header over 1,000 lines.
# TOP is the checkout (default: the one this script is in).
set -euo pipefail
source "$(dirname "$0")/../script.sh"
script_start check-conventions.sh "" "$@"
case "${1:-}" in -*) script_mistake "unknown option $1 (see --help)" ;; esac
[ $# -le 1 ] || script_mistake "one checkout folder, not $* (see --help)"
script_needs git

top=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
cd "$top"
faults=0
fault() {
  echo "check-conventions: $*" >&2
  faults=$((faults + 1))
}

readonly kMaxLines=1000

# Every folder and file of the tree, as a lower-case path, once each.
while IFS= read -r same; do
  fault "paths that differ only in case: $same"
done < <(git ls-files | awk -F/ '{ p = ""; for (i = 1; i <= NF; i++) { p = p (i > 1 ? "/" : "") $i; print p } }' |
  sort -u | awk '{ k = tolower($0); if (k in seen) print seen[k] " and " $0; else seen[k] = $0 }')

calls='ISCore_(CurrentScene|InTransition|Navigate[A-Za-z]*|LoadLoadingPage|LoadFirstScene|GetCurrentPopupPageEx|ClearPopupPages|SetReadMode)|IS(CurrentScene|InTransition|Navigate[A-Za-z]*|LoadLoadingPage|LoadFirstScene)'
while IFS= read -r line; do
  fault "a bare number where a name is taken: $line"
done < <(git grep -n -E "\\b($calls)\\([[:space:]]*-?[0-9]" -- '*.cpp' '*.h' || true)

while IFS= read -r file; do
  [ -f "$file" ] || continue
  lines=$(wc -l <"$file")
  [ "$lines" -le "$kMaxLines" ] || fault "$file: $lines lines, more than $kMaxLines"
done < <(git ls-files '*.cpp' '*.h' '*.c' '*.cc')

if [ "$faults" -gt 0 ]; then
  echo "check-conventions: $faults fault(s)" >&2
  exit 1
fi
echo "check-conventions: no paths differing only in case, no bare number at a layer or reading-mode call," \
  "no source over $kMaxLines lines"
