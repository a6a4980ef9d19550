#!/usr/bin/env bash
# Builds the player and plays the sample title; extra arguments go to zuli-host
# (for example --headless --frames 600 --capture out --capture-at 60,600).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/install-deps.sh"
bash "$top/tools/samples/install-fonts.sh"
cmake -S "$top" -B "$top/build/play" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build/play"
app="$top/build/play/player/libStoryloom.so"
title="$top/samples/TheLanternFox"
exec "$top/build/play/platform/host/zuli-host" --device "$top/build/device" "$@" "$app" "$title"
