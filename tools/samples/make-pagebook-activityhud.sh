#!/usr/bin/env bash
# Writes the activity menu of the fixture title tests/e2e/PageBook: the
# activity overlay in two placements, a strip along the top
# ("ActivityHUDTop.xui", used while the story text lies in the lower half)
# and one along the bottom ("ActivityHUDBottom.xui"), each with the
# overlay's five controls: the time, the right and wrong answer counts and
# the exit and restart buttons.
# Usage: [TITLE=FOLDER] make-pagebook-activityhud.sh (TITLE: another title to write it into)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
top=$(cd "$(dirname "$0")/../.." && pwd)
title=${TITLE:-$top/tests/e2e/PageBook}
xui="$title/Data/Xui"
mkdir -p "$xui"

source "$(dirname "${BASH_SOURCE[0]}")/art.sh"
# The strip: an orange band drawn in SVG with a rim and a shaded lower half.
picture "$xui/activitybar.png" 480 44 '<rect x="1" y="1" width="478" height="42" rx="12" fill="rgb(236,150,40)"/>' \
  '<path d="M1 22 H479 V31 Q479 43 467 43 H13 Q1 43 1 31 Z" fill="rgb(214,122,26)"/>' \
  '<rect x="1" y="1" width="478" height="42" rx="12" fill="none" stroke="rgb(122,74,30)" stroke-width="2"/>'
for place in Top Bottom; do
  y=0
  [ "$place" = "Bottom" ] && y=228
  cat > "$xui/ActivityHUD$place.xui" <<XML
<XuiCanvas version="000c">
  <Properties><Id>ActivityRoot</Id><Width>480</Width><Height>272</Height></Properties>
  <ActivityHUD>
    <Properties><Id>ActivityHUD$place</Id><Width>480</Width><Height>272</Height></Properties>
    <XuiImage><Properties><Id>Bar</Id><Position>0,$y,0</Position><Width>480</Width><Height>44</Height><ImagePath>activitybar.png</ImagePath></Properties></XuiImage>
    <XuiLabel><Properties><Id>ActivityTime</Id><Position>10,$((y + 12)),0</Position><Width>80</Width><Height>20</Height></Properties></XuiLabel>
    <XuiLabel><Properties><Id>CorrectAnswer</Id><Position>100,$((y + 12)),0</Position><Width>60</Width><Height>20</Height></Properties></XuiLabel>
    <XuiLabel><Properties><Id>WrongAnswer</Id><Position>170,$((y + 12)),0</Position><Width>60</Width><Height>20</Height></Properties></XuiLabel>
    <XuiButton><Properties><Id>ButtonRestart</Id><Position>310,$((y + 2)),0</Position><Width>80</Width><Height>40</Height><Text>Again</Text></Properties></XuiButton>
    <XuiButton><Properties><Id>ButtonExit</Id><Position>396,$((y + 2)),0</Position><Width>80</Width><Height>40</Height><Text>Stop</Text></Properties></XuiButton>
  </ActivityHUD>
</XuiCanvas>
XML
done
provenance
