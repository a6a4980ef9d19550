#!/usr/bin/env bash
# The layering check over graphs of the fixture libraries: green for a sound
# pair, red, naming the symbol, the circle or the folder, for each fault.
#   check-layers-test.sh CHECK LOW LOW_CALLS_UP HIGH OVERRIDE LOW_INCLUDES_UP SOURCES
set -uo pipefail
check=$1 low=$2 lowup=$3 high=$4 override=$5 lowinc=$6 src=$7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME STATUS PATTERN GRAPH-LINES...: the check's status and a line of
# its output matching the pattern.
expect() {
  local name=$1 status=$2 pattern=$3
  shift 3
  printf '%s\n' "$@" >"$work/$name.txt"
  local out rc
  out=$(bash "$check" "$work/$name.txt" 2>&1)
  rc=$?
  if [ "$rc" -ne "$status" ] || ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL $name: status $rc (want $status), output:"
    echo "$out" | sed 's/^/  /'
    failures=$((failures + 1))
  else
    echo "ok   $name: $(grep -E -- "$pattern" <<<"$out" | head -1)"
  fi
}

expect sound 0 'one a folder: no upward use or include, no weak stand-in, no cycle of libraries or folders' \
  "Low|$low|player||$src/Low.cpp|$src/low" "High|$high|player|Low|$src/High.cpp|$src/high"
# Two libraries defined in one folder: that folder is not one layer.
expect two-in-a-folder 1 "^two libraries in one folder: $src/low builds (Low High|High Low)\$" \
  "Low|$low|player||$src/Low.cpp|$src/low" "High|$high|player|Low|$src/High.cpp|$src/low"
expect upward 1 '^upward: Low uses HighValue\(\) of High$' \
  "Low|$lowup|player|" "High|$high|player|Low"
expect include 1 "^upward include: Low includes High.h of High \\($src/LowIncludesUp.cpp\\)$" \
  "Low|$lowinc|player||$src/Low.cpp $src/LowIncludesUp.cpp" "High|$high|player|Low|$src/High.cpp"
# A library including its own header is no fault.
expect own-include 0 'no upward use or include' \
  "Low|$low|player||$src/Low.cpp" "High|$lowinc|player|Low|$src/High.cpp $src/LowIncludesUp.cpp"
expect weak 1 '^weak stand-in: Low defines LowHook\(\) weakly, Override strongly$' \
  "Low|$low|player|" "Override|$override|player|Low"
expect cycle 1 '^cycle: (Low -> High -> Low|High -> Low -> High)$' \
  "Low|$low|player|High" "High|$high|player|Low"
# Libraries of the other deliverable never link with these: no finding.
expect apart 0 'no upward use' \
  "Low|$lowup|player|" "High|$high|widget|"
expect unbuilt 2 'no file' "Low|$work/missing.a|player|"

exit $((failures > 0))
