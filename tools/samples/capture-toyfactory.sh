#!/usr/bin/env bash
# Captures The Toy Factory's two games as a child meets them into
# docs/pictures/toy-GAME-STATE.png (intro, tutorial, lost, play, won), each
# from one run on the games spread's page that loses a first round, plays
# again and wins: the event scripts of the title's own run tests.
# Usage: capture-toyfactory.sh [BUILD] (default build/test, after the test command)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/capture.sh"

rm -f "$out"/toy-*.png
# The cart driven aside by the up arrow, the round lost; key code 2 plays
# again, a touch skips the tutorial and the finger drags the cart under
# the drops.
game_states TheToyFactory toy belt 1 3450 "710 buttons 0x1
810 buttons 0
2070 buttons 0x2
2074 buttons 0
2110 touch 240 150
2112 release
2210 touch 428 245
2211 touch 400 245
2212 touch 300 245
2213 touch 240 245
2310 release
2710 touch 248 245
2711 touch 200 245
2712 touch 125 245
2810 release
2830 touch 140 245
2831 touch 200 245
2832 touch 250 245
2910 release" intro:12,196:120,60,20:160 tutorial:10,136:150,60,200:310 lost:240,68:130,130,130:1700 \
  play:420,8:90,40,20:2780 won:240,68:250,210,40:3100
# The turnstile left in its middle, on the rocks' track, the round lost;
# "Retry", a touch past the tutorial and the finger turning it toward what
# comes.
game_states TheToyFactory toy gate 2 3300 "1870 touch 180 215
1872 release
1910 touch 240 150
1912 release
1985 touch 335 169
2005 touch 240 100
2025 touch 181 119
2270 touch 299 119
2400 touch 145 169
2530 touch 240 100
2655 touch 145 169
2740 touch 181 119
2820 touch 145 169
2940 touch 181 119
3040 touch 145 169
3160 release" intro:12,196:30,40,90:160 tutorial:10,136:150,60,200:310 lost:240,68:130,130,130:1700 \
  play:420,8:40,90,200:2590 won:240,68:250,210,40:3100
