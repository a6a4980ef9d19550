#!/usr/bin/env bash
# Generates the racing game's sprites for the tests, tests/MiniGames/DerUvad/
# Racers: each action its own colour and length, so that a picture shows the
# action and a state's time is the length of its action.
# Usage: make-deruvad-racers.sh [PATH/TO/storyloom-spritepack]
#
# Sprites (32 x 32, boxed -16 to 16 around the position):
#   quernelle, doubledog  actions 0..6, lengths 1.0 0.4 0.5 0.6 0.7 1.0 0.8
#                         (0 and 5 loop)
#   raceblock   actions 0 (grey, loops 1.0), 1 (red, once 0.5), 2 (blue, once 0.5)
#   dogbadge    one action played once in 0.25 s, orange (the dog's level sprite)
#   racestar, raceshield  actions 0 (loops 1.0), 1 and 2 (once 0.5): the items
#   speedup (cyan), invincible (white): one looping action, the overlays
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs convert
top=$(cd "$(dirname "$0")/../.." && pwd)
pack=${1:-$top/build/tools/spritepack/storyloom-spritepack}
pack=$(samples_program "$pack")
out="$top/tests/MiniGames/DerUvad/Racers/Data/AnimatedSprites"
samples_keep "$out"
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
samples_on_exit 'rm -rf "$work"'

colours=('#00ff00' '#ff0000' '#0000ff' '#ff00ff' '#ffff00' '#ff8000' '#8000ff')
lengths=(1.0 0.4 0.5 0.6 0.7 1.0 0.8)
modes=(loop once once once once loop once)
for i in 0 1 2 3 4 5 6; do convert -size 32x32 "xc:${colours[$i]}" "PNG32:$work/a$i.png"; done
for name in grey:'#808080' red:'#ff0000' blue:'#0000ff' orange:'#ff8000' yellow:'#ffff00' cyan:'#00ffff' \
  white:'#ffffff' pink:'#ff80c0'; do
  convert -size 32x32 "xc:${name#*:}" "PNG32:$work/${name%%:*}.png"
done

# sprite NAME, then ACTION-MODE-LENGTH-IMAGE words
sprite() {
  local name=$1
  shift
  {
    echo "sprite $name body"
    echo "box -16 -16 16 16"
    local i=0
    for action in "$@"; do
      IFS=: read -r mode length image <<< "$action"
      echo "action a$i $mode $length"
      echo "key 0.0 $work/$image.png 0 0"
      echo "keybox 0"
      echo "key $length $work/$image.png 0 0"
      echo "keybox 0"
      i=$((i + 1))
    done
  } > "$work/$name.txt"
  mkdir -p "$out/$name"
  "$pack" "$work/$name.txt" "$out/$name" > /dev/null
}
racer=()
for i in 0 1 2 3 4 5 6; do racer+=("${modes[$i]}:${lengths[$i]}:a$i"); done
sprite quernelle "${racer[@]}"
sprite doubledog "${racer[@]}"
sprite raceblock loop:1.0:grey once:0.5:red once:0.5:blue
sprite dogbadge once:0.25:orange
sprite racestar loop:1.0:yellow once:0.5:yellow once:0.5:pink
sprite raceshield loop:1.0:white once:0.5:white once:0.5:pink
sprite speedup loop:1.0:cyan
sprite invincible loop:1.0:white
printf 'quernelle\ndoubledog\nraceblock\ndogbadge\nracestar\nraceshield\nspeedup\ninvincible\n' > "$out/names.txt"
echo "tests/MiniGames/DerUvad/Racers: 8 sprites"
