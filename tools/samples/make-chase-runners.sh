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
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
top=$(cd "$(dirname "$0")/../.." && pwd)
pack=${1:-$top/build/tools/spritepack/storyloom-spritepack}
out="$top/tests/MiniGames/Chase/Runners/Data/AnimatedSprites"
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

colours=('#00ff00' '#ff0000' '#0000ff' '#ff00ff' '#ffff00' '#ff8000' '#8000ff')
lengths=(1.0 0.4 0.5 0.6 0.7 1.0 0.8)
modes=(loop once once once once loop once)
for i in 0 1 2 3 4 5 6; do convert -size 32x32 "xc:${colours[$i]}" "PNG32:$work/a$i.png"; done
convert -size 32x32 xc:'#00ffff' "PNG32:$work/speedup.png"
convert -size 32x32 xc:'#ffffff' "PNG32:$work/invincible.png"

runner() {
  {
    echo "sprite $1 body"
    echo "box -16 -16 16 16"
    for i in 0 1 2 3 4 5 6; do
      echo "action a$i ${modes[$i]} ${lengths[$i]}"
      echo "key 0.0 $work/a$i.png 0 0"
      echo "keybox 0"
      echo "key ${lengths[$i]} $work/a$i.png 0 0"
      echo "keybox 0"
    done
  } > "$work/$1.txt"
  mkdir -p "$out/$1"
  "$pack" "$work/$1.txt" "$out/$1" > /dev/null
}
overlay() {
  printf 'sprite %s body\nbox -16 -16 16 16\naction idle loop 1.0\nkey 0.0 %s 0 0\nkeybox 0\nkey 1.0 %s 0 0\nkeybox 0\n' \
    "$1" "$work/$1.png" "$work/$1.png" > "$work/$1.txt"
  mkdir -p "$out/$1"
  "$pack" "$work/$1.txt" "$out/$1" > /dev/null
}
runner ruxen
runner skelvane
overlay speedup
overlay invincible
printf 'ruxen\nskelvane\nspeedup\ninvincible\n' > "$out/names.txt"
echo "tests/MiniGames/Chase/Runners: 4 sprites"
