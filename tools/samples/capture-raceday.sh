#!/usr/bin/env bash
# Captures The Race Day's three games as a child meets them, state by
# state, into docs/pictures/raceday-GAME-STATE.png (intro, tutorial, play,
# won, lost; the train has no losing, its record card stands in), for
# docs/samples.md. Each run opens a copy of the title on the game's page of
# the games spread, shows the intro with the up arrow and launches the game
# with its start button; each state's frame is found by the flat colour
# its drawing keeps, as RaceDayRaceRun and RaceDayTrainRun find it.
# Usage: capture-raceday.sh [BUILD] (default build/test, after the test command)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/capture.sh"

# states NAME PAGE FRAMES EVENTS STATE...: game_states of The Race Day.
states() { game_states TheRaceDay raceday "$@"; }
# presses FROM TO: taps on the engine button every 8 frames.
presses() {
  local frame
  for ((frame = $1; frame < $2; frame += 8)); do printf '%s touch 410 220\n%s release\n' "$frame" "$((frame + 3))"; done
}
rm -f "$out"/raceday-*.png
intro=12,196 tutorial=10,136 card=240,34
# Quernelle: tilted into the star lane at 560 she wins (in play with the
# stars' streaks and the shield's ring round her kart); left alone the
# blocks in front hold her until the time is up.
states race 1 1100 '560 tilt 40 0 0
566 tilt 0 0 0' intro:$intro:30,110,30:160 tutorial:$tutorial:150,60,200:310 play:466,12:40,90,200:740 \
  won:$card:250,210,40:900
states race 1 1300 '' lost:$card:130,130,130:1000
# Ridden the same after "Retry", she equals her best.
states race 1 2100 '560 tilt 40 0 0
566 tilt 0 0 0
1200 touch 180 195
1203 release
1260 touch 240 100
1263 release
1380 tilt 40 0 0
1386 tilt 0 0 0' tie:$card:250,210,40:1700
# The dog: up held from 500, the left and right arrows past the rocks, it
# wins; left alone it runs out of time.
states dog 2 1000 '500 buttons 0x1
558 buttons 0x9
566 buttons 0x1
630 buttons 0x5
638 buttons 0x1
705 buttons 0x9
713 buttons 0x1
770 buttons 0x5
778 buttons 0x1
900 buttons 0' intro:$intro:30,50,140:160 tutorial:$tutorial:150,60,200:310 play:466,12:40,90,200:600 \
  won:$card:250,210,40:800
states dog 2 1100 '' lost:$card:130,130,130:900
# The train: the engine tapped from 620 on ends on the record card; the
# second ride, left alone after "Retry", on the win card.
states train 3 1100 "$(presses 620 1000)" intro:$intro:180,60,20:160 tutorial:$tutorial:150,60,200:310 \
  play:240,21:40,90,200:700 won:240,58:240,120,200:800
states train 3 2400 "$(presses 620 1000)
1100 touch 180 195
1103 release
1180 touch 240 100
1183 release
$(presses 1300 1310)" slower:240,58:250,210,40:1400
