#!/usr/bin/env bash
# Runs every fuzz target for MINUTES minutes (default 1) from the seed corpora,
# FUZZ_JOBS targets at a time (default 1). Needs the fuzz build (build/fuzz,
# see README.md) and the test build's fuzz_seeds (bash tools/test.sh, or
# cmake --build build/test --target fuzz_seeds). Each target's log goes to
# build/fuzz/logs/TARGET.log; a finding leaves its crash file in build/fuzz.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
minutes=${1:-1}
jobs=${FUZZ_JOBS:-1}
fuzz="$top/build/fuzz"
seeds="$top/build/test/tests/fuzz/seeds/fuzz_seeds"
[ -x "$seeds" ] || { echo "run-all: $seeds missing: build the tests first" >&2; exit 1; }
ls "$fuzz"/tests/fuzz/fuzz_* >/dev/null 2>&1 || { echo "run-all: no fuzz targets in $fuzz" >&2; exit 1; }
"$seeds" "$fuzz/corpora"
mkdir -p "$fuzz/logs"
export fuzz minutes
run_one() {
  local target=$1 name
  name=$(basename "$target")
  mkdir -p "$fuzz/corpora/corpus-$name"
  # Full paths: several targets change their working folder on their first
  # input, and a relative corpus then reads as empty, a finding lands there.
  if (cd "$fuzz" && "$target" -max_total_time=$((minutes * 60)) -print_final_stats=1 \
        -artifact_prefix="$fuzz/" "$fuzz/corpora/corpus-$name" >"logs/$name.log" 2>&1); then
    echo "$name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$fuzz/logs/$name.log" | grep -o '[0-9]*$') runs, nothing found"
  else
    echo "$name: FOUND something, see $fuzz/logs/$name.log"
    return 1
  fi
}
export -f run_one
ls "$fuzz"/tests/fuzz/fuzz_* | xargs -P "$jobs" -I{} bash -c 'run_one {}'
