#!/usr/bin/env bash
# Captures the frames of docs/samples.md, "What The Lantern Fox looks like",
# from headless runs of samples/TheLanternFox on the virtual clock, into
# docs/pictures/.
# Each shot opens a copy of the book at a spread (without the logo), plays
# an event script and keeps one frame.
# Usage: capture-lanternfox.sh [BUILD] (default build/test, after the test command)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/capture.sh"

# shot NAME SPREAD FRAME EVENTS [SAVED]: plays the book opened at SPREAD
# with the event lines EVENTS and keeps frame FRAME as NAME.png. With SAVED
# the run starts from the save file an earlier run left at SPREAD.
shot() {
  local name=$1 spread=$2 frame=$3 events=$4 saved=${5:-}
  local run="$work/$name"
  title_copy "$run" TheLanternFox "$spread" 1
  [ -z "$saved" ] || cp -r "$saved" "$run/device"
  printf '%s\n' "$events" > "$run/events.txt"
  capture_frame "$run" "$frame" "$out/$name.png"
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
