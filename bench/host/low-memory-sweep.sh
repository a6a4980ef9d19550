#!/usr/bin/env bash
# Plays titles under address-space limits (ulimit -v) and checks that every
# run ends with a line of its own: "heap: FRAMES BYTES" when it played its
# frames, else the reason it stopped; never a signal. A Release build only:
# a sanitizer's shadow memory cannot live under ulimit -v.
#
#   bash bench/host/low-memory-sweep.sh [FROM_MB TO_MB STEP_MB RUNS FRAMES]
#
# Defaults: 50 to 1300 MB in steps of 50, three runs each, 300 frames, for
# a storybook, a title with games and the recorder. Uses build/play (as
# tools/play.sh builds it) or the build folder in $BUILD.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$top/build/play}
from=${1:-50} to=${2:-1300} step=${3:-50} runs=${4:-3} frames=${5:-300}
host=$build/platform/host/zuli-host
[ -x "$host" ] || { echo "low-memory-sweep: no $host (run tools/play.sh once, or set BUILD)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
titles=("player/libStoryloom.so samples/TheLanternFox" "player/libStoryloom.so samples/TheChase"
        "widget/libLarkspur.so samples/Larkspur")
total=0 bad=0
for ((mb = from; mb <= to; mb += step)); do
  for title in "${titles[@]}"; do
    read -r app folder <<<"$title"
    for ((run = 1; run <= runs; run++)); do
      rm -rf "$work/device"
      (ulimit -v $((mb * 1024)); exec timeout 300 "$host" --headless --virtual-clock --frames "$frames" \
         --heap-at "$frames" --device "$work/device" "$build/$app" "$top/$folder") >"$work/out" 2>&1
      status=$?
      # GLib's own warnings are no line of ours.
      last=$(grep -v '^$\|^\*\* \|^(process' "$work/out" | tail -1)
      total=$((total + 1))
      verdict=ok
      if [ $status -gt 128 ] || [ -z "$last" ]; then verdict=BAD; bad=$((bad + 1)); fi
      printf '%5d MB  %-14s run %d  status %3d  %-4s %s\n' "$mb" "${folder#samples/}" "$run" "$status" "$verdict" \
        "${last:0:110}"
    done
  done
done
echo "low-memory-sweep: $total runs, $bad ended by a signal or without a line"
[ $bad -eq 0 ]
