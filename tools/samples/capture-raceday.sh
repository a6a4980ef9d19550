#!/usr/bin/env bash
# Captures The Race Day's three games as a child meets them, state by
# state, into docs/pictures/raceday-GAME-STATE.png (intro, tutorial,
# countdown, play, won, lost; the train has no losing, its record card
# stands in), for docs/samples.md. Each run opens a copy of the title on
# the game's page of the games spread, shows the intro with the up arrow
# and launches the game with its start button; each state's frame is found
# by the flat colour its drawing keeps, as RaceDayRaceRun and
# RaceDayTrainRun find it.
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
intro=12,196 tutorial=10,136 count=170,86:250,140,20 card=240,34
# Each game's run starts later than these times were set by, as much as its
# HUD's countdown ends later than they were, less its first start's old
# loading time (q, d, the train's t1); after a skipped tutorial as much as
# its countdown is longer than it was (qs, the train's t).
hud=TheRaceDay/Data/RaceDay/MiniGame
q=$(first_later $hud/WorldHud/QuernelleHUD.xui End321Page 152 30) d=$(first_later $hud/WorldHud/DogHUD.xui End321Page 152 30)
qs=$(($(hud_later $hud/WorldHud/QuernelleHUD.xui End321Page 152) - $(hud_later $hud/WorldHud/QuernelleHUD.xui EndTutorialPage 90)))
t=$(hud_later $hud/Hud/RaceHud.xui End321GO 60) t1=$(first_later $hud/Hud/RaceHud.xui End321GO 60 60)
# Quernelle: tilted into the star lane at 560 she wins (in play with the
# stars' streaks and the shield's ring round her kart); left alone the
# blocks in front hold her until the time is up.
states race 1 $((1100 + q)) "$((560 + q)) tilt 40 0 0
$((566 + q)) tilt 0 0 0" intro:$intro:30,110,30:160 tutorial:$tutorial:150,60,200:400 countdown:$count:400 \
  play:466,12:40,90,200:$((740 + q)) won:$card:250,210,40:$((900 + q))
states race 1 $((1300 + q)) '' lost:$card:130,130,130:$((1000 + q))
# Ridden the same after "Retry", she equals her best.
states race 1 $((2100 + q + qs)) "$((560 + q)) tilt 40 0 0
$((566 + q)) tilt 0 0 0
$((1200 + q)) touch 180 195
$((1203 + q)) release
$((1260 + q)) touch 240 100
$((1263 + q)) release
$((1380 + q + qs)) tilt 40 0 0
$((1386 + q + qs)) tilt 0 0 0" tie:$card:250,210,40:$((1700 + q + qs))
# The dog: up held from 500, the left and right arrows past the rocks, it
# wins; left alone it runs out of time.
states dog 2 $((1000 + d)) "$((500 + d)) buttons 0x1
$((558 + d)) buttons 0x9
$((566 + d)) buttons 0x1
$((630 + d)) buttons 0x5
$((638 + d)) buttons 0x1
$((705 + d)) buttons 0x9
$((713 + d)) buttons 0x1
$((770 + d)) buttons 0x5
$((778 + d)) buttons 0x1
$((900 + d)) buttons 0" intro:$intro:30,50,140:160 tutorial:$tutorial:150,60,200:400 countdown:$count:400 \
  play:466,12:40,90,200:$((600 + d)) won:$card:250,210,40:$((800 + d))
states dog 2 $((1100 + d)) '' lost:$card:130,130,130:$((900 + d))
# The train: the engine tapped from 620 on ends on the record card; the
# second ride, left alone after "Retry", on the win card.
states train 3 $((1100 + t1)) "$(presses $((620 + t1)) $((1000 + t1)))" intro:$intro:180,60,20:160 \
  tutorial:$tutorial:150,60,200:310 countdown:$count:400 play:240,21:40,90,200:$((700 + t1)) \
  won:240,58:240,120,200:$((800 + t1))
states train 3 $((2400 + t1 + t)) "$(presses $((620 + t1)) $((1000 + t1)))
$((1100 + t1)) touch 180 195
$((1103 + t1)) release
$((1180 + t1)) touch 240 100
$((1183 + t1)) release
$(presses $((1300 + t1 + t)) $((1310 + t1 + t)))" slower:240,58:250,210,40:$((1400 + t1 + t))
