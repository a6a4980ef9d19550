#!/usr/bin/env bash
# Captures The Berry Patch's two games as a child meets them into
# docs/pictures/berry-GAME-STATE.png (intro, tutorial, lost, play, won)
# from one run from the title's first page through the book: the event
# script of the title's first run test (BerryPatchRun, its first moment):
# the berry tree left alone and lost, then won by the drags that follow
# the berries; the penguin boat played badly and lost, then won by the
# drags that follow the penguins.
# Usage: capture-berrypatch.sh [BUILD] (default build/test, after the test command)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/capture.sh"

rm -f "$out"/berry-*.png
events='60 touch 456 136
63 release
200 buttons 0x1
204 buttons 0
300 touch 240 210
303 release
1600 touch 180 215
1603 release
1640 touch 240 100
1643 release
1810 touch 281 228
1811 touch 71 228
2075 touch 211 228
2150 touch 351 228
2235 touch 71 228
2535 release
2645 touch 300 215
2648 release
2775 touch 240 210
2778 release
2905 buttons 0x1
2909 buttons 0
3005 touch 240 210
3008 release
3405 touch 165 175
3406 touch 315 175
4205 release
4305 touch 180 215
4308 release
4345 touch 240 100
4348 release
4440 touch 164 175
4441 touch 89 175
4625 touch 389 175
4830 touch 89 175
4870 touch 389 175
5045 touch 239 175
5075 touch 389 175
5240 release
5350 touch 300 215
5353 release
5480 touch 240 210
5483 release'
title_states TheBerryPatch 0 berry tree 1 5680 "$events" intro:12,196:170,40,60:200 \
  tutorial:10,136:150,60,200:300 lost:240,66:130,130,130:670 play:20,10:40,90,200:2120 \
  won:240,66:250,210,40:1700
title_states TheBerryPatch 0 berry boat 1 5680 "$events" intro:12,196:20,60,140:2900 \
  tutorial:10,136:150,60,200:3000 lost:240,66:130,130,130:3370 play:20,10:40,90,200:4520 \
  won:240,66:250,210,40:4410
