#!/usr/bin/env bash
# run-seeds.sh TARGET CORPUS: runs a fuzz target once over every seed in its
# corpus folder (a libFuzzer binary given files runs each of them once, whole);
# fails when the folder holds none.
set -euo pipefail
target=$1
corpus=$2
shopt -s nullglob
seeds=("$corpus"/*)
[ ${#seeds[@]} -gt 0 ] || { echo "run-seeds: no seeds in $corpus" >&2; exit 1; }
exec "$target" "${seeds[@]}"
