#!/usr/bin/env bash
# Captures The Chase's three games as a child meets them, state by state,
# into docs/pictures/chase-GAME-STATE.png (intro, tutorial, play, won,
# lost), for docs/samples.md. Each run opens a copy of the title on the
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
intro=12,196 tutorial=10,136 card=240,34
# The tow truck: dodged at 560 into the lane in front, it wins; left alone
# it is held at the cross until the time is up.
states towtruck 1 1100 '560 touch 240 150
563 release' intro:$intro:40,130,40:160 tutorial:$tutorial:150,60,200:310 play:466,12:40,90,200:660 \
  won:$card:250,210,40:700
states towtruck 1 1500 '' lost:$card:130,130,130:1300
# Skelvane: into the lane behind at 560 by a tap on its drawn up arrow, for
# the letters, it wins (in play with two of them on its bar); left alone it
# gets to the finish without them.
states skelvane 2 1200 '560 touch 38 84
563 release' intro:$intro:20,100,110:160 tutorial:$tutorial:150,60,200:310 play:466,12:40,90,200:850 \
  won:$card:250,210,40:900
states skelvane 2 1400 '' lost:$card:130,130,130:900
# The dog: jumped at 675 and 875 over the crosses, its first time is a
# record, which the same jumps after "Retry" equal; left alone it is
# knocked down once at the stone cross and waits there until the time is
# up.
states dog 3 1200 '675 touch 240 150
678 release
875 touch 240 150
878 release' intro:$intro:140,80,30:160 tutorial:$tutorial:150,60,200:310 play:466,12:40,90,200:700 \
  won:$card:250,210,40:900
states dog 3 2500 '' lost:$card:130,130,130:2200
states dog 3 2000 '675 touch 240 150
678 release
875 touch 240 150
878 release
1200 touch 180 195
1203 release
1260 touch 240 100
1263 release
1495 touch 240 150
1498 release
1695 touch 240 150
1698 release' tie:$card:250,210,40:1700
