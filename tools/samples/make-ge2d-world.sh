#!/usr/bin/env bash
# Generates the game-world test title tests/GE2D/World: a level with its
# terrain, five flat-colour sprites, three motion tracks and the common action
# script. Usage: make-ge2d-world.sh [PATH/TO/storyloom-spritepack]
#
# Sprites (32 x 32, drawn and boxed -16 to 16 around the position):
#   red, green   one looping action "idle"
#   blue         0 "idle" (key sound 1), 1 "walk" (key sound 2), 2 "hush"
#                (key sound 32766, the stop key), 3 "outline" (a white ring)
#   crate        brown, one looping action "idle"
#   barrier      yellow, 0 "stand" (loops), 1 "break" and 2 "shake" (0.5 s once)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs convert
source "$(dirname "${BASH_SOURCE[0]}")/world-title.sh"
top=$(cd "$(dirname "$0")/../.." && pwd)
pack=${1:-$top/build/tools/spritepack/storyloom-spritepack}
pack=$(samples_program "$pack")
out="$top/tests/GE2D/World/Data"
samples_keep "$out"
rm -rf "$out"
mkdir -p "$out/AnimatedSprites" "$out/Levels" "$out/MotionTrack" "$out/XActionScript"
work=$(mktemp -d)
samples_on_exit 'rm -rf "$work"'

flat() { convert -size 32x32 "xc:$1" "PNG32:$work/$2"; }
flat '#ff0000' red.png
flat '#00ff00' green.png
flat '#0000ff' blue.png
flat '#8b4513' crate.png
flat '#ffff00' barrier.png
convert -size 32x32 xc:none -fill none -stroke '#ffffff' -strokewidth 4 -draw "rectangle 2,2 29,29" \
  "PNG32:$work/ring.png"

plain() {
  cat > "$work/$1.txt" <<DESC
sprite $1 body
box -16 -16 16 16
action idle loop 1.0
key 0.0 $work/$1.png 0 0
keybox 0
key 1.0 $work/$1.png 0 0
keybox 0
DESC
  mkdir -p "$out/AnimatedSprites/$1"
  "$pack" "$work/$1.txt" "$out/AnimatedSprites/$1" > /dev/null
}
plain red
plain green
plain crate

cat > "$work/blue.txt" <<DESC
sprite blue body
box -16 -16 16 16
action idle loop 1.0
key 0.0 $work/blue.png 0 0 sound 1
keybox 0
key 1.0 $work/blue.png 0 0
keybox 0
action walk loop 1.0
key 0.0 $work/blue.png 0 0 sound 2
keybox 0
key 1.0 $work/blue.png 0 0
keybox 0
action hush loop 1.0
key 0.0 $work/blue.png 0 0 sound 32766
keybox 0
key 1.0 $work/blue.png 0 0
keybox 0
action outline once 1.0
key 0.0 $work/ring.png 0 0
keybox 0
key 1.0 $work/ring.png 0 0
keybox 0
DESC
mkdir -p "$out/AnimatedSprites/blue"
"$pack" "$work/blue.txt" "$out/AnimatedSprites/blue" > /dev/null
cat > "$work/barrier.txt" <<DESC
sprite barrier body
box -16 -16 16 16
action stand loop 1.0
key 0.0 $work/barrier.png 0 0
keybox 0
key 1.0 $work/barrier.png 0 0
keybox 0
action break once 0.5
key 0.0 $work/barrier.png 0 0
keybox 0
key 0.5 $work/barrier.png 0 0
keybox 0
action shake once 0.5
key 0.0 $work/barrier.png 0 0
keybox 0
key 0.5 $work/barrier.png 0 0
keybox 0
DESC
mkdir -p "$out/AnimatedSprites/barrier"
"$pack" "$work/barrier.txt" "$out/AnimatedSprites/barrier" > /dev/null
printf 'red\ngreen\nblue\ncrate\nbarrier\n' > "$out/AnimatedSprites/AnimatedSpritesList.txt"

# loop starts at once and plays again: it asks for animation 0, then hides
# the entity (a key below 0), then animation 1 while it turns the entity round.
world_track "$out/MotionTrack" loop 0 '1 0 0 0' '-1 20 0 0.5' '2 40 0 1 ChangeDirection' '2 0 0 2'
# wait waits for XGM_StartMotion and stops at its end.
world_track "$out/MotionTrack" wait 1 '2 0 0 0' '2 0 40 1'
# patrol starts at once and goes 40 to the right and back in 2 s, showing
# animation 0 all along.
world_track "$out/MotionTrack" patrol 0 '1 0 0 0' '1 40 0 1' '1 0 0 2'

# The common script: five groups, each a timed idle with an action.
cat > "$out/XActionScript/XAS001.xml" <<'XML'
<ActionScript>
  <CommandGroup><Command Name="Idle" Param="0.1"/><Command Name="Stop" Param="0.1"/></CommandGroup>
  <CommandGroup><Command Name="Idle" Param="0.1"/><Command Name="ChangeDir" Param="left"/></CommandGroup>
  <CommandGroup><Command Name="Idle" Param="0.2" Period="0.2"/><Command Name="Wait" Period="0.2"/></CommandGroup>
  <CommandGroup><Command Name="Idle" Param="0.2" Period="0.2"/><Command Name="ChangeDir" Param="right"/></CommandGroup>
  <CommandGroup><Command Name="Idle" Param="0.2" Period="0.2"/><Command Name="Stop" Param="0.2"/></CommandGroup>
</ActionScript>
XML

# The level: three entities overlapping at the screen centre at depths 5, 1
# and 3, the player (priority 2) on the left with the waiting track, one on
# the right with the looping track, and a trigger.
cat > "$out/Levels/Level1.xml" <<'XML'
<Level ZSortOn="0">
  <Entities>
    <Entity typeName="XEntity" spriteName="red" entityId="1" initialPositionX="240" initialPositionY="136"
        initialPositionZ="5" UpdateRectleft="0" UpdateRecttop="0" UpdateRectright="480" UpdateRectbottom="272"/>
    <Entity typeName="XEntity" spriteName="green" entityId="2" initialPositionX="240" initialPositionY="136"
        initialPositionZ="1" UpdateRectleft="0" UpdateRecttop="0" UpdateRectright="480" UpdateRectbottom="272"/>
    <Entity typeName="XEntity" spriteName="blue" entityId="3" initialPositionX="240" initialPositionY="136"
        initialPositionZ="3" UpdateRectleft="0" UpdateRecttop="0" UpdateRectright="480" UpdateRectbottom="272"/>
    <Entity typeName="XEntity" spriteName="red" motionName="wait" entityId="4" isPlayer="2" initialPositionX="60"
        initialPositionY="200" initialPositionZ="0" UpdateRectleft="0" UpdateRecttop="0" UpdateRectright="480"
        UpdateRectbottom="272"/>
    <Entity typeName="DynamicTerrain" spriteName="blue" motionName="loop" entityId="5" initialPositionX="420"
        initialPositionY="60" initialPositionZ="0" initialDirection="3" UpdateRectleft="0" UpdateRecttop="0"
        UpdateRectright="480" UpdateRectbottom="272"/>
  </Entities>
  <Triggers>
    <Trigger trigTypeName="XTrigger" trigglerId="10" initialPositionX="300" initialPositionY="200"
        trigAreaStartX="280" trigAreaStartY="180" trigAreaEndX="320" trigAreaEndY="220"/>
  </Triggers>
</Level>
XML

# Its terrain: layers 5, 3, 1 and 0, a floor at y 240 on layer 0.
cat > "$out/Levels/Level1_Game.xml" <<'XML'
<Level id="1" TerrainViewOffsetCoefficient="0" TerrainViewOffsetDegree="0">
  <LayerZValue><a z="5"/><b z="3"/><c z="1"/><d z="0"/></LayerZValue>
  <QuatTree FileType="QuatTreeFile">
    <Tree QuadTreeSize="1">
      <QuadTreeNode QTNodeIndex="0" BBoxMinX="0" BBoxMinY="0" BBoxMaxX="960" BBoxMaxY="544"
          indexChild0="-1" indexChild1="-1" indexChild2="-1" indexChild3="-1">
        <QuadTreeNodeData LayerZValue="0"><QuadTreeLayerData LayerData="0"/></QuadTreeNodeData>
      </QuadTreeNode>
    </Tree>
    <Shapes ShapeDataSize="1">
      <shapeNode id="0" z="0" geoShapeType="3" X1="0" Y1="240" X2="960" Y2="260" geoUsage="1"/>
    </Shapes>
  </QuatTree>
</Level>
XML
echo "tests/GE2D/World: 5 sprites, 3 motion tracks, 1 level"
provenance
