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
#   - a trace literal in player/ or widget/ without its tag: the text a trace
#     call prints begins with the speaker in brackets ("[ISScene] ...");
#   - a "failed!"-style message there ("failed!", "Failed!", "faild!"): the
#     message says what did not happen, in words;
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

# The format literal of each trace call, as FILE:LINE:TEXT: the first literal
# argument, or for trace() the one after its source, line and three flags. A
# bare "%s" passes on a text already tagged where it was written.
trace_literals='
    for my $file (@ARGV) {
      open my $in, "<", $file or next;
      my $text = do { local $/; <$in> };
      while ($text =~ /\b([A-Z][A-Z_]*_TRACE[A-Z_]*|trace|XuiTrace|traceMessage|traceApply|traceAll)\s*\(/g) {
        my ($name, $at) = ($1, pos($text));
        my $before = substr($text, 0, $at - length($name) - 1);
        next if $before =~ /#define\s*$/ or $before =~ /\b(void|int|bool|char const\*|const char\*)\s*$/;
        my $args = substr($text, $at, 2000);
        my $skip = 0;
        if ($name eq "trace") { $args =~ /^(?:[^,;]*,){5}/ or next; $skip = $+[0]; $args = substr($args, $skip); }
        $args =~ /^([^;"?]*?)"((?:[^"\\]|\\.)*)"/ or next;
        my $line = (substr($text, 0, $at + $skip + $-[2]) =~ tr/\n//) + 1;
        print "$file:$line:$2\n";
      }
    }'
while IFS= read -r line; do
  fault "a trace literal without its [tag]: $line"
done < <(git ls-files -z 'player/*.cpp' 'player/*.h' 'widget/*.cpp' 'widget/*.h' | xargs -0 -r perl -e "$trace_literals" |
  grep -v -E '^[^:]*:[0-9]+:(\[|%s(\\n)?$)' || true)

while IFS= read -r line; do
  fault "a \"failed!\" message, not what went wrong in words: $line"
done < <(git grep -n -i -E '\bfail(ed|d)?!' -- 'player/*.cpp' 'player/*.h' 'widget/*.cpp' 'widget/*.h' || true)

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
  "no untagged trace literal, no \"failed!\" message, no source over $kMaxLines lines"
