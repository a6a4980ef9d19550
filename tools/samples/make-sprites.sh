#!/usr/bin/env bash
# Generates the scene-framework demo title's (tests/e2e/SceneDemo) animated character, the fox, and the sprite
# list: placeholder frames drawn with ImageMagick, packed by
# storyloom-spritepack into Data/AnimatedSprites/fox (atlas, UDI page,
# actions). Usage: make-sprites.sh [PATH/TO/storyloom-spritepack]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs convert
top=$(cd "$(dirname "$0")/../.." && pwd)
pack=${1:-$top/build/tools/spritepack/storyloom-spritepack}
pack=$(samples_program "$pack")
out="$top/tests/e2e/SceneDemo/Data/AnimatedSprites"
samples_keep "$out"
mkdir -p "$out/fox"
work=$(mktemp -d)
samples_on_exit 'rm -rf "$work"'

# frame OUT TAIL_X EYE_Y: a 32 x 32 fox head with its tail at TAIL_X, on clear ground.
frame() {
  convert -size 32x32 xc:none \
    -fill '#e07020' -draw "circle 16,18 16,6" \
    -fill '#e07020' -draw "polygon 6,10 10,0 14,8" -draw "polygon 18,8 22,0 26,10" \
    -fill '#ffffff' -draw "rectangle $1,26 $(($1 + 5)),31" \
    -fill '#202020' -draw "rectangle 11,$2 13,$(($2 + 2))" -draw "rectangle 19,$2 21,$(($2 + 2))" \
    "PNG32:$work/$3"
}
frame 2 14 idle0.png
frame 2 15 idle1.png
frame 0 14 walk0.png
frame 13 14 walk1.png
frame 26 14 walk2.png

cat > "$work/fox.txt" <<DESC
sprite fox body
box -10 -10 10 14
action idle loop 1.0
key 0.0 $work/idle0.png 0 0
keybox 0
key 0.5 $work/idle1.png 0 0
keybox 0
key 1.0 $work/idle1.png 0 0
action walk loop 0.6
key 0.0 $work/walk0.png 0 0 sound 1
keybox 0
key 0.2 $work/walk1.png 0 0
keybox 0
key 0.4 $work/walk2.png 0 0
keybox 0
key 0.6 $work/walk2.png 0 0
sound FoxStep
DESC
"$pack" "$work/fox.txt" "$out/fox"
printf 'fox\n' > "$out/AnimatedSpritesList.txt"
