#!/usr/bin/env bash
# Captures The Berry Patch's two games as a child meets them into
# docs/pictures/berry-GAME-STATE.png (intro, tutorial, countdown, lost,
# play, won)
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
1780 touch 180 215
1783 release
1820 touch 240 100
1823 release
2180 touch 419 228
2181 touch 71 228
2250 touch 212 228
2330 touch 351 228
2400 touch 72 228
2455 touch 212 228
2500 release
2974 touch 300 215
2977 release
3104 touch 240 210
3107 release
3234 buttons 0x1
3238 buttons 0
3334 touch 240 210
3337 release
3688 touch 165 175
3689 touch 315 175
4718 release
4818 touch 180 215
4821 release
4858 touch 240 100
4861 release
5125 touch 164 175
5126 touch 89 175
5405 touch 239 175
5430 touch 259 175
5435 touch 319 175
5455 touch 339 175
5460 touch 399 175
5480 touch 419 175
5485 touch 389 175
5730 touch 89 175
5900 release
6012 touch 300 215
6015 release
6142 touch 240 210
6145 release'
title_states TheBerryPatch 0 berry tree 1 6342 "$events" intro:12,196:170,40,60:200 \
  tutorial:10,136:150,60,200:300 countdown:240,82:250,140,20:600 lost:240,66:130,130,130:900:30 \
  play:20,10:40,90,200:2300 won:240,66:250,210,40:2000:30
title_states TheBerryPatch 0 berry boat 1 6342 "$events" intro:12,196:20,60,140:3180 \
  tutorial:10,136:150,60,200:3300 countdown:240,82:250,140,20:3580 lost:240,66:130,130,130:3900:30 \
  play:20,10:40,90,200:5300 won:240,66:250,210,40:5000:30
