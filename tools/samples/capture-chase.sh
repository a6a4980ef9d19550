#!/usr/bin/env bash
# Captures The Chase's three games as a child meets them, state by state,
# into docs/pictures/chase-GAME-STATE.png (intro, tutorial, countdown,
# play, won, lost), for docs/samples.md. Each run opens a copy of the title on the
# game's page of the games spread, shows the intro with the up arrow and
# launches the game with its start button; each state's frame is found by
# the flat colour its drawing keeps, as TheChaseRun finds it. The save file
# starts empty in every run: a won card shows its time as the best, a lost
# one no best.
# Usage: capture-chase.sh [BUILD] (default build/test, after the test command)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/capture.sh"

# states NAME PAGE FRAMES EVENTS STATE...: game_states of The Chase.
states() { game_states TheChase chase "$@"; }
rm -f "$out"/chase-*.png
intro=12,196 tutorial=10,136 count=170,86:250,140,20 card=240,34
# Each game's run starts later than these times were set by, as much as its
# HUD's countdown ends later than frame 152, less its first start's old
# loading time (t, s, d); after a skipped
# tutorial as much as its countdown is longer than 60 frames (ds).
hud=TheChase/Data/Chase/MiniGame/Hud
t=$(first_later $hud/TowHUD.xui End321Page 152 30) s=$(first_later $hud/SkelvaneHUD.xui End321Page 152 30)
d=$(first_later $hud/DogHUD.xui End321Page 152 30)
ds=$(($(hud_later $hud/DogHUD.xui End321Page 152) - $(hud_later $hud/DogHUD.xui EndTutorialPage 90)))
# The tow truck: dodged at 560 into the lane in front, it wins; left alone
# it is held at the cross until the time is up.
states towtruck 1 $((1100 + t)) "$((560 + t)) touch 240 150
$((563 + t)) release" intro:$intro:40,130,40:160 tutorial:$tutorial:150,60,200:400 countdown:$count:400 \
  play:466,12:40,90,200:$((660 + t)) won:$card:250,210,40:$((700 + t))
states towtruck 1 $((1500 + t)) '' lost:$card:130,130,130:$((1300 + t))
# Skelvane: into the lane behind at 560 by a tap on its drawn up arrow, for
# the letters, it wins (in play with two of them on its bar); left alone it
# gets to the finish without them.
states skelvane 2 $((1200 + s)) "$((560 + s)) touch 38 84
$((563 + s)) release" intro:$intro:20,100,110:160 tutorial:$tutorial:150,60,200:400 countdown:$count:400 \
  play:466,12:40,90,200:$((850 + s)) won:$card:250,210,40:$((900 + s))
states skelvane 2 $((1400 + s)) '' lost:$card:130,130,130:$((900 + s))
# The dog: jumped at 675 and 875 over the crosses, its first time is a
# record, which the same jumps after "Retry" equal; left alone it is
# knocked down once at the stone cross and waits there until the time is
# up.
states dog 3 $((1200 + d)) "$((675 + d)) touch 240 150
$((678 + d)) release
$((875 + d)) touch 240 150
$((878 + d)) release" intro:$intro:140,80,30:160 tutorial:$tutorial:150,60,200:400 countdown:$count:400 \
  play:466,12:40,90,200:$((700 + d)) won:$card:250,210,40:$((900 + d))
states dog 3 $((2500 + d)) '' lost:$card:130,130,130:$((2200 + d))
states dog 3 $((2000 + d + ds)) "$((675 + d)) touch 240 150
$((678 + d)) release
$((875 + d)) touch 240 150
$((878 + d)) release
$((1200 + d)) touch 180 195
$((1203 + d)) release
$((1260 + d)) touch 240 100
$((1263 + d)) release
$((1495 + d + ds)) touch 240 150
$((1498 + d + ds)) release
$((1695 + d + ds)) touch 240 150
$((1698 + d + ds)) release" tie:$card:250,210,40:$((1700 + d + ds))
