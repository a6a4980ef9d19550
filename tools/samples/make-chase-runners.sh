#!/usr/bin/env bash
# Generates the chase runners' sprites for the tests, tests/MiniGames/Chase/
# Runners: each action its own colour and length, so that a picture shows the
# action and a state's time is the length of its action.
# Usage: make-chase-runners.sh [PATH/TO/storyloom-spritepack]
#
# Sprites (32 x 32, boxed -16 to 16 around the position):
#   ruxen      actions 0..6, lengths 1.0 0.4 0.5 0.6 0.7 1.0 0.8 (0 and 5 loop)
#   skelvane   the same actions and lengths
#   speedup    one looping action, cyan; invincible: one looping action, white
#   dog        actions 0..9, lengths 1.0 0.4 0.5 0.6 0.7 1.0 0.8 0.3 1.0 0.25
#              (0, 5 and 8 loop; 7 the jump, 8 the air, 9 the landing)
#   obstacle   actions 0..9 (0 loops, 1 lasts 0.5 s, 9 lasts 0.3 s)
#   item       actions 0..9 (0 and 2 loop, 1 lasts 0.4 s)
#   letter     actions 0..1 (1, the pick-up, lasts 0.4 s); letterlong: 1.2 s
#   effect     actions 0..1 (0 loops, 1 lasts 0.5 s)
# Every action of these has its own colour: the i-th of the palette below.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs convert
top=$(cd "$(dirname "$0")/../.." && pwd)
pack=${1:-$top/build/tools/spritepack/storyloom-spritepack}
pack=$(samples_program "$pack")
out="$top/tests/MiniGames/Chase/Runners/Data/AnimatedSprites"
samples_keep "$out"
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
samples_on_exit 'rm -rf "$work"'

colours=('#00ff00' '#ff0000' '#0000ff' '#ff00ff' '#ffff00' '#ff8000' '#8000ff' '#00ff80' '#808080' '#804000')
lengths=(1.0 0.4 0.5 0.6 0.7 1.0 0.8)
modes=(loop once once once once loop once)
for i in 0 1 2 3 4 5 6 7 8 9; do convert -size 32x32 "xc:${colours[$i]}" "PNG32:$work/a$i.png"; done
convert -size 32x32 xc:'#00ffff' "PNG32:$work/speedup.png"
convert -size 32x32 xc:'#ffffff' "PNG32:$work/invincible.png"

overlay() {
  printf 'sprite %s body\nbox -16 -16 16 16\naction idle loop 1.0\nkey 0.0 %s 0 0\nkeybox 0\nkey 1.0 %s 0 0\nkeybox 0\n' \
    "$1" "$work/$1.png" "$work/$1.png" > "$work/$1.txt"
  mkdir -p "$out/$1"
  "$pack" "$work/$1.txt" "$out/$1" > /dev/null
}
# NAME "LENGTH..." "MODE...": action i of the i-th length, mode and colour.
actions() {
  local -a len=($2) mode=($3)
  {
    echo "sprite $1 body"
    echo "box -16 -16 16 16"
    for i in "${!len[@]}"; do
      echo "action a$i ${mode[$i]} ${len[$i]}"
      echo "key 0.0 $work/a$i.png 0 0"
      echo "keybox 0"
      echo "key ${len[$i]} $work/a$i.png 0 0"
      echo "keybox 0"
    done
  } > "$work/$1.txt"
  mkdir -p "$out/$1"
  "$pack" "$work/$1.txt" "$out/$1" > /dev/null
}
actions ruxen "${lengths[*]}" "${modes[*]}"
actions skelvane "${lengths[*]}" "${modes[*]}"
overlay speedup
overlay invincible
actions dog "1.0 0.4 0.5 0.6 0.7 1.0 0.8 0.3 1.0 0.25" "loop once once once once loop once once loop once"
actions obstacle "1.0 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.3" "loop once once once once once once once once once"
actions item "1.0 0.4 1.0 0.5 0.5 1.0 0.5 0.5 1.0 0.5" "loop once loop once once loop once once loop once"
actions letter "1.0 0.4" "loop once"
actions letterlong "1.0 1.2" "loop once"
actions effect "1.0 0.5" "loop once"
names="ruxen skelvane speedup invincible dog obstacle item letter letterlong effect"
printf '%s\n' $names > "$out/names.txt"
echo "tests/MiniGames/Chase/Runners: $(wc -w <<< "$names") sprites"
