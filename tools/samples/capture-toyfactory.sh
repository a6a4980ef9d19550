#!/usr/bin/env bash
# Captures The Toy Factory's two games as a child meets them into
# docs/pictures/toy-GAME-STATE.png (intro, tutorial, lost, play, won) from
# one run from the title's first page through the book: the event script
# of the title's first run test (ToyFactoryRun, its first moment): the
# conveyor left alone and lost, then won by the drags that follow the
# crates; the gate held toward the rocks and lost, then won by the finger
# that turns it toward what comes.
# Usage: capture-toyfactory.sh [BUILD] (default build/test, after the test command)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/capture.sh"

rm -f "$out"/toy-*.png
events='60 touch 456 136
63 release
200 buttons 0x1
202 buttons 0
300 touch 240 210
303 release
1790 touch 180 215
1793 release
1830 touch 240 150
1833 release
2220 touch 39 245
2221 touch 220 245
2320 touch 102 245
2360 touch 230 245
2410 touch 110 245
2430 touch 118 245
2580 touch 216 245
2600 touch 208 245
2720 touch 104 245
2730 release
3025 touch 300 215
3028 release
3155 touch 240 210
3158 release
3305 buttons 0x1
3307 buttons 0
3405 touch 240 210
3408 release
3805 touch 240 100
4605 release
4715 touch 180 215
4718 release
4755 touch 240 150
4758 release
4920 touch 299 119
5030 touch 145 169
5140 touch 181 119
5250 touch 299 119
5470 touch 145 169
5590 touch 299 119
5650 release
5770 touch 300 215
5773 release
5900 touch 240 210
5903 release'
title_states TheToyFactory 0 toy belt 1 6100 "$events" intro:12,196:120,60,20:200 \
  tutorial:10,136:150,60,200:300 lost:240,68:130,130,130:670 play:420,8:90,40,20:2320 \
  won:240,68:250,210,40:1890
title_states TheToyFactory 0 toy gate 1 6100 "$events" intro:12,196:30,40,90:3300 \
  tutorial:10,136:150,60,200:3400 lost:240,68:130,130,130:3770 play:420,8:40,90,200:5120 \
  won:240,68:250,210,40:4820
