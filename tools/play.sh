#!/usr/bin/env bash
# Builds what playing needs (the host, the player, storyloom-tool; no tests or
# benchmarks) and plays the sample title; extra arguments go to zuli-host
# (for example --headless --frames 600 --capture out --capture-at 60,600).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/install-deps.sh"
bash "$top/tools/samples/install-fonts.sh"
cmake -S "$top" -B "$top/build/play" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSTORYLOOM_TESTS=OFF -DSTORYLOOM_BENCH=OFF >/dev/null
cmake --build "$top/build/play" --target play
app="$top/build/play/player/libStoryloom.so"
title="$top/samples/TheLanternFox"
# Relative paths in the arguments are the caller's: zuli-host resolves them
# against the folder it starts in, which exec keeps.
exec "$top/build/play/platform/host/zuli-host" --device "$top/build/device" "$@" "$app" "$title"
