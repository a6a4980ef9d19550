#!/usr/bin/env bash
# Captures The Berry Patch's two games as a child meets them into
# docs/pictures/berry-GAME-STATE.png (intro, tutorial, lost, play, won),
# each from one run on the games spread's page that leaves a first round
# alone for its first half and plays it badly in its second, plays again
# and wins: the event scripts of the title's own run tests (BerryPatchRun).
# Usage: capture-berrypatch.sh [BUILD] (default build/test, after the test command)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/capture.sh"

rm -f "$out"/berry-*.png
again='1870 touch 180 215
1873 release
1910 touch 240 100
1913 release'
game_states TheBerryPatch berry tree 1 3300 "1220 touch 282 228
1221 touch 142 228
1800 release
$again
2100 touch 142 228
2101 touch 72 228
2215 touch 212 228
2290 touch 352 228
2440 release" intro:12,196:170,40,60:200 tutorial:10,136:150,60,200:300 lost:240,66:130,130,130:1700 \
  play:72,42:224,40,60:2100 won:240,66:250,210,40:3100
game_states TheBerryPatch berry boat 2 3300 "1220 touch 165 175
1221 touch 324 175
1800 release
$again
2070 touch 165 175
2071 touch 240 175
2140 touch 90 175
2260 touch 390 175
2410 release" intro:12,196:20,60,140:200 tutorial:10,136:150,60,200:300 lost:240,66:130,130,130:1700 \
  play:420,12:40,90,200:2150 won:240,66:250,210,40:3100
