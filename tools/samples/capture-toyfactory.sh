#!/usr/bin/env bash
# Captures The Toy Factory's two games as a child meets them into
# docs/pictures/toy-GAME-STATE.png (intro, tutorial, countdown, lost, play,
# won) from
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
2433 touch 180 215
2436 release
2473 touch 240 150
2476 release
2810 touch 39 245
2811 touch 102 245
2940 touch 94 245
3050 touch 222 245
3100 touch 96 245
3230 touch 226 245
3300 release
4287 touch 300 215
4290 release
4417 touch 240 210
4420 release
4567 buttons 0x1
4569 buttons 0
4667 touch 240 210
4670 release
5330 touch 181 119
6130 release
6240 touch 180 215
6243 release
6280 touch 240 150
6283 release
6560 touch 335 169
6670 touch 145 169
6780 touch 299 119
6820 touch 145 169
6870 touch 299 119
7220 touch 335 169
7250 release
7444 touch 300 215
7447 release
7574 touch 240 210
7577 release'
title_states TheToyFactory 0 toy belt 1 7774 "$events" intro:12,196:120,60,20:200 \
  tutorial:10,136:150,60,200:300 countdown:240,82:250,140,20:600 lost:240,68:130,130,130:900:30 \
  play:420,8:90,40,20:2890 won:240,68:250,210,40:2690:30
title_states TheToyFactory 0 toy gate 1 7774 "$events" intro:12,196:30,40,90:4540 \
  tutorial:10,136:150,60,200:4660 countdown:240,82:250,140,20:5000 lost:240,68:130,130,130:5300:30 \
  play:420,8:40,90,200:6690 won:240,68:250,210,40:6490:30
