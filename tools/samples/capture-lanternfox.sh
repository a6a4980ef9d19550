#!/usr/bin/env bash
# Captures the frames of the README's "What it looks like" from headless
# runs of samples/TheLanternFox on the virtual clock, into docs/pictures/.
# Each shot opens a copy of the book at a spread (without the logo), plays
# an event script and keeps one frame.
# Usage: capture-lanternfox.sh [BUILD] (default build/test, after the test command)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build/test}
out="$top/docs/pictures"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# shot NAME SPREAD FRAME EVENTS [SAVED]: plays the book opened at SPREAD
# with the event lines EVENTS and keeps frame FRAME as NAME.png. With SAVED
# the run starts from the save file an earlier run left at SPREAD.
shot() {
  local name=$1 spread=$2 frame=$3 events=$4 saved=${5:-}
  local run="$work/$name"
  mkdir -p "$run"
  cp -r "$top/samples/TheLanternFox" "$run/LanternFox"
  sed -i -e "s#<p name=\"StartSpread\" type=\"int\" value=\"[0-9]*\"/>#<p name=\"StartSpread\" type=\"int\" value=\"$spread\"/>#" \
    -e '/<p name="Logo1"/d' "$run/LanternFox/Data/config.xml"
  [ -z "$saved" ] || cp -r "$saved" "$run/device"
  printf '%s\n' "$events" > "$run/events.txt"
  "$build/platform/host/zuli-host" --headless --virtual-clock --frames "$((frame + 1))" --device "$run/device" \
    --events "$run/events.txt" --capture "$run/cap" --capture-at "$frame" \
    "$build/player/libStoryloom.so" "$run/LanternFox" >"$run/log.txt" 2>&1
  cp "$run/cap/$frame.png" "$out/$name.png"
}

shot title-page 0 75 ''
shot story-page 1 150 ''
# The branch page's right arrow asks which way.
shot branch-box 2 300 '200 touch 458 136
204 release'
shot glossary-box 6 120 '60 touch 110 140
62 release'
shot reader-menu 1 160 '100 touch 240 20
102 release'
shot activity 5 440 '150 touch 80 246
152 release'
shot badge-board 8 60 ''
# The resume question: a first run leaves the book at the story's second
# page; the next one asks whether to go on there.
shot story-saved 1 280 '200 buttons 0x1
202 buttons 0'
shot resume-question 0 60 '' "$work/story-saved/device"
rm -f "$out/story-saved.png"
