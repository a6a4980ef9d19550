#!/usr/bin/env bash
# Builds what playing needs (the host, the player, storyloom-tool; no tests or
# benchmarks) and plays a title: The Lantern Fox, or the one "--title T"
# names (a sample's name such as TheLanternFox, or a title folder). Other
# arguments go to zuli-host (for example --headless --frames 600 --capture
# out --capture-at 60,600).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
title="$top/samples/TheLanternFox"
args=()
while [ $# -gt 0 ]; do
  if [ "$1" = --title ]; then
    [ $# -ge 2 ] || { echo "play.sh: --title needs a title" >&2; exit 2; }
    if [ -d "$2" ]; then
      title=$(cd "$2" && pwd)
    elif [ -d "$top/samples/$2" ]; then
      title="$top/samples/$2"
    elif [ -d "$top/$2" ]; then
      title="$top/$2"
    else
      echo "play.sh: no title $2 (neither a folder nor a sample's name)" >&2
      exit 2
    fi
    shift 2
  else
    args+=("$1")
    shift
  fi
done
bash "$top/tools/install-deps.sh"
bash "$top/tools/samples/install-fonts.sh"
cmake -S "$top" -B "$top/build/play" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSTORYLOOM_TESTS=OFF -DSTORYLOOM_BENCH=OFF >/dev/null
cmake --build "$top/build/play" --target play
app="$top/build/play/player/libStoryloom.so"
# Relative paths in the arguments are the caller's: zuli-host resolves them
# against the folder it starts in, which exec keeps.
exec "$top/build/play/platform/host/zuli-host" --device "$top/build/device" ${args[@]+"${args[@]}"} "$app" "$title"
