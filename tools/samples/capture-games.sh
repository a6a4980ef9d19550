#!/usr/bin/env bash
# Captures a frame of each sample title's games in play for the table of
# docs/samples.md, into docs/pictures/game-NAME.png: each shot opens a
# copy of the title on the game's page of the games spread (without the
# logo), shows the intro with the up arrow, launches the game with the
# intro's start button, plays an event script on the virtual clock and
# keeps one frame. Then The Lantern Fox's games state by state (intro,
# tutorial, play, won, lost) into docs/pictures/fair-GAME-STATE.png.
# Usage: capture-games.sh [BUILD] (default build/test, after the test command)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/capture.sh"

# shot NAME TITLE SPREAD PAGE FRAME EVENTS: the game on page PAGE of spread
# SPREAD of samples/TITLE, launched at frame 300, with the event lines
# EVENTS after it; frame FRAME kept as game-NAME.png.
shot() {
  local name=$1 title=$2 spread=$3 page=$4 frame=$5 events=$6
  local run="$work/$name"
  title_copy "$run" "$title" "$spread" "$page"
  printf '200 buttons 0x1\n204 buttons 0\n300 touch 240 210\n303 release\n%s\n' "$events" > "$run/events.txt"
  capture_frame "$run" "$frame" "$out/game-$name.png"
}

# A drag of eight frames from X Y to the cake's plate: drag FRAME X Y.
drag() {
  local i
  for i in 0 1 2 3 4 5 6 7 8; do echo "$(($1 + i)) touch $(($2 + (240 - $2) * i / 8)) $(($3 + (150 - $3) * i / 8))"; done
  echo "$(($1 + 9)) release"
}
# Taps every GAP frames from FROM to TO, in turn on the places: taps FROM TO GAP "X Y"...
taps() {
  local from=$1 to=$2 gap=$3 n=0 frame
  shift 3
  local places=("$@")
  for ((frame = from; frame < to; frame += gap, n++)); do
    echo "$frame touch ${places[n % ${#places[@]}]}"
    echo "$((frame + 2)) release"
  done
}

# The fair's countdown (a second a number and half a second of "Go!") is
# 151 frames longer than the one its shots were first timed by; L is that,
# rounded up to a tenth frame, which the state captures keep.
L=$(((3 * 60 + 30 - 59 + 9) / 10 * 10))
shot cake TheLanternFox 7 1 $((1000 + L)) "$(drag $((940 + L)) 60 140)"
shot whackamole TheLanternFox 7 2 $((711 + L)) "$(taps $((671 + L)) $((711 + L)) 4 '90 170' '240 170' '390 170')"
shot thrumbo TheLanternFox 7 3 $((980 + L)) "$(taps $((800 + L)) $((1000 + L)) 10 '190 235' '290 235')"
shot berry TheBerryPatch 1 1 840 '790 touch 282 237
791 touch 152 237
792 touch 72 237'
shot penguin TheBerryPatch 1 2 890 ''
shot crateloft TheToyFactory 1 1 1000 '920 touch 40 245
921 touch 80 245
922 touch 125 245'
shot gantrix TheToyFactory 1 2 1410 ''
# Each world game's run starts as much later than its shot was first timed
# by as its HUD's countdown ends later than frame 152, less its first
# start's old loading time (first_later).
chase=TheChase/Data/Chase/MiniGame/Hud races=TheRaceDay/Data/RaceDay/MiniGame/WorldHud
T=$(first_later $chase/TowHUD.xui End321Page 152 30) S=$(first_later $chase/SkelvaneHUD.xui End321Page 152 30)
D=$(first_later $chase/DogHUD.xui End321Page 152 30) Q=$(first_later $races/QuernelleHUD.xui End321Page 152 30)
R=$(first_later $races/DogHUD.xui End321Page 152 30)
shot towtruck TheChase 1 1 $((640 + T)) "$((560 + T)) touch 240 150
$((563 + T)) release"
shot skelvane TheChase 1 2 $((600 + S)) "$((560 + S)) touch 38 84
$((563 + S)) release"
shot dog TheChase 1 3 $((700 + D)) "$((675 + D)) touch 240 150
$((678 + D)) release"
shot race TheRaceDay 1 1 $((650 + Q)) "$((560 + Q)) tilt 40 0 0
$((566 + Q)) tilt 0 0 0"
shot dograce TheRaceDay 1 2 $((590 + R)) ''
# The train's likewise, as its countdown ends later than frame 60.
N=$(first_later TheRaceDay/Data/RaceDay/MiniGame/Hud/RaceHud.xui End321GO 60 60)
shot train TheRaceDay 1 3 $((800 + N)) "$(taps $((620 + N)) $((800 + N)) 8 '410 220')"

# The Lantern Fox's games as a child meets them, each state's frame found by
# its flat colour as the fair's run test finds it (title_states, capture.sh).
states() { title_states TheLanternFox 7 fair "$@"; }
rm -f "$out"/fair-*.png
runs=0
start='150 buttons 0x1
154 buttons 0
300 touch 240 210
302 release'
# The countdowns a second on from their "3", at the "2".
states cake 1 $((1900 + L)) "$start
$(drag $((1000 + L)) 60 140)
$(drag $((1080 + L)) 318 48)
$(drag $((1160 + L)) 314 144)
$((1240 + L)) touch 370 242
$((1242 + L)) release" intro:12,196:200,60,120:160 tutorial:10,136:150,60,200:310 \
  countdown:170,86:250,140,20:700:60 play:240,136:250,215,225:$((800 + L)) won:130,10:250,210,40:$((1240 + L))
states moles 2 $((1500 + L)) "$start" intro:12,196:60,110,30:160 tutorial:10,136:150,60,200:310 \
  countdown:170,86:250,140,20:450:60 lost:240,58:130,130,130:$((1000 + L))
states moles 2 $((1400 + L)) "$start
$(taps $((500 + L)) $((1300 + L)) 4 '90 170' '240 170' '390 170')" play:240,12:40,90,200:$((600 + L)) \
  won:240,58:250,210,40:$((600 + L))
states thrumbo 3 $((1800 + L)) "$start" intro:12,196:200,100,20:160 tutorial:10,136:150,60,200:310 \
  countdown:315,106:250,140,20:450:60 lost:240,68:130,130,130:$((1300 + L))
states thrumbo 3 $((2000 + L)) "$start
$(taps $((760 + L)) $((1950 + L)) 10 '190 235' '290 235')" play:240,136:90,160,80:$((900 + L)) \
  won:240,68:250,210,40:$((800 + L))
