#!/usr/bin/env bash
# Generates the game-world fixture tests/e2e/GameWorld: the world's node in
# the configuration, the yard level with its sprites, its motion track, its
# terrain built from shape lists and its map packed from pictures, all with
# the player's own tools. Usage: make-gameworld.sh [BUILD_DIR] (default
# build/test, where the test command builds storyloom-tool and the packer).
#
# Yard.xml, "ZSortOn" 1, layers z 2 (0, at the back), 1 (1) and 0 (2):
#   1 fox      XCharacter, priority 5, above the ledge of layer 1
#   2 fox      XCharacter, priority 2, on the ground of layer 2 far right
#   3 crate    BlockObject on the looping track "sway", layer 1
#   4 berry    PickAbleItem on the ledge with the effect sprite "sparkle" (action 1)
#   5 lamp     XEntity on layer 0, grey (0), yellow (1)
#   6 platform DynamicTerrain
#   10         XTrigger on layer 0, total 1: XGM_ChangeAnimation 1 in, 0 out, to the lamp
#   20 barrier AllLayerBlockObject on layer 1, last: it stops the fox on layer 0 too
# Each sprite action is one flat colour (below), so captures show who is where
# in which state.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs convert
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build/test}
build=$(samples_folder "$build")
pack="$build/tools/spritepack/storyloom-spritepack"
tool="$build/tools/storyloom-tool/storyloom-tool"
out="$top/tests/e2e/GameWorld"
samples_keep "$out"
rm -rf "$out/Data"
mkdir -p "$out/Data/AnimatedSprites" "$out/Data/Levels" "$out/Data/MotionTrack" "$out/Data/MapTextures"
work=$(mktemp -d)
samples_on_exit 'rm -rf "$work"'

# sprite NAME W H then "ACTION loop|once SECONDS COLOUR" lines: each action
# one flat frame of its colour, boxed about the position.
export SPRITEPACK="$pack"
source "$(dirname "${BASH_SOURCE[0]}")/world-title.sh"
sprite() { world_sprite "$out/Data/AnimatedSprites" "$@"; }
sprite fox 32 32 fall loop 1.0 '#a000ff' stand loop 1.0 '#ff8000' walk loop 1.0 '#ff00a0'
sprite crate 32 32 idle loop 1.0 '#804000'
sprite berry 16 16 idle loop 1.0 '#c00040'
sprite sparkle 24 24 none loop 1.0 'rgba(0,0,0,0)' sparkle loop 0.5 '#ffffa0'
sprite lamp 16 32 off loop 1.0 '#808080' on loop 1.0 '#ffff00'
sprite platform 64 16 idle loop 1.0 '#008080'
sprite barrier 16 64 stand loop 1.0 '#4040ff' break once 0.5 '#a0c0ff'
printf 'fox\ncrate\nberry\nsparkle\nlamp\nplatform\nbarrier\n' > "$out/Data/AnimatedSprites/AnimatedSpritesList.txt"

# The crate sways 40 to the right and back over four seconds, for ever.
world_track "$out/Data/MotionTrack" sway 0 '0 0 0 0' '0 40 0 2' '0 0 0 4'

# The terrain: a ground at y 200 on every layer, a ledge on layer 1 up to
# x 160 at y 150 and a slope on layer 0 rising to the right.
ground() {
  echo "<Terrain shapeType=\"Rectangle\" x1=\"-200\" y1=\"200\" x2=\"1400\" y2=\"272\" usage=\"Terrain\" attribute=\"Solid\"/>"
}
cat > "$work/yard-terrain.xml" <<XML
<Terrain id="1" TerrainViewOffsetCoefficient="0" TerrainViewOffsetDegree="0"><Terrains>
  <Layer z="2">$(ground)
    <Terrain shapeType="LineSegment" x1="640" y1="200" x2="840" y2="120" usage="Terrain" attribute="Slope"/>
  </Layer>
  <Layer z="1">$(ground)
    <Terrain shapeType="Rectangle" x1="-200" y1="150" x2="160" y2="200" usage="Terrain" attribute="Solid"/>
  </Layer>
  <Layer z="0">$(ground)</Layer>
</Terrains></Terrain>
XML
"$tool" terrain build "$work/yard-terrain.xml" "$out/Data/Levels/Yard_Game.xml" > /dev/null

# The map: a sky, the ground strip and a row of bushes a little slower than
# the camera.
convert -size 960x272 xc:'#203060' "PNG32:$work/sky.png"
convert -size 960x272 xc:none -fill '#406020' -draw "rectangle 0,208 959,271" "PNG32:$work/ground.png"
convert -size 960x272 xc:none -fill '#305018' -draw "rectangle 96,176 191,207" -draw "rectangle 640,176 767,207" \
  "PNG32:$work/bushes.png"
cat > "$work/yard-map.txt" <<DESC
textures $out/Data/MapTextures 1
layer 0 sky.png depth 100
layer 1 bushes.png depth 90 scroll 80 100
layer 2 ground.png depth 80 occluder
layer 3 - depth 70
layer 4 - depth 60
layer 5 - depth 50
DESC
"$tool" map pack "$work/yard-map.txt" "$out/Data/Levels/Yard.map" > /dev/null

cat > "$out/Data/Levels/Yard.xml" <<'XML'
<Level ZSortOn="1">
  <Entities>
    <Entity typeName="XCharacter" spriteName="fox" entityId="1" isPlayer="5" initialPositionX="40"
        initialPositionY="100" initialPositionZ="1" UpdateRectleft="-480" UpdateRecttop="-272"
        UpdateRectright="480" UpdateRectbottom="272"/>
    <Entity typeName="XCharacter" spriteName="fox" entityId="2" isPlayer="2" initialPositionX="900"
        initialPositionY="150" initialPositionZ="0" UpdateRectleft="-480" UpdateRecttop="-272"
        UpdateRectright="480" UpdateRectbottom="272"/>
    <Entity typeName="BlockObject" spriteName="crate" motionName="sway" entityId="3" initialPositionX="320"
        initialPositionY="184" initialPositionZ="1" UpdateRectleft="-480" UpdateRecttop="-272"
        UpdateRectright="480" UpdateRectbottom="272"/>
    <Entity typeName="PickAbleItem" spriteName="berry" entityId="4" initialPositionX="110" initialPositionY="138"
        initialPositionZ="1" param2="1" param3="sparkle" UpdateRectleft="-480" UpdateRecttop="-272"
        UpdateRectright="480" UpdateRectbottom="272"/>
    <Entity typeName="XEntity" spriteName="lamp" entityId="5" initialPositionX="420" initialPositionY="150"
        initialPositionZ="2" UpdateRectleft="-480" UpdateRecttop="-272" UpdateRectright="480"
        UpdateRectbottom="272"/>
    <Entity typeName="DynamicTerrain" spriteName="platform" entityId="6" initialPositionX="720"
        initialPositionY="120" initialPositionZ="0" UpdateRectleft="-480" UpdateRecttop="-272"
        UpdateRectright="480" UpdateRectbottom="272"/>
    <Entity typeName="AllLayerBlockObject" spriteName="barrier" entityId="20" initialPositionX="560"
        initialPositionY="168" initialPositionZ="1" UpdateRectleft="-480" UpdateRecttop="-272"
        UpdateRectright="480" UpdateRectbottom="272"/>
  </Entities>
  <Triggers>
    <Trigger trigTypeName="XTrigger" trigglerId="10" trigToEntityID="5" initialPositionX="420"
        initialPositionY="100" initialPositionZ="2" trigAreaStartX="400" trigAreaStartY="100" trigAreaEndX="440"
        trigAreaEndY="200" trigInCommand="XGM_ChangeAnimation" trigInParam1="1" trigOutCommand="XGM_ChangeAnimation"
        trigOutParam1="0" trigTotalCnt="1"/>
  </Triggers>
</Level>
XML

cat > "$out/Data/config.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<config>
  <node name="Yard" nodeType="childNode">
    <props nodeType="nodeProperty">
      <p name="LevelPath" type="string" value="Data/Levels"/>
      <p name="MapPath" type="string" value="Data/MapTextures"/>
      <p name="AnimatedPath" type="string" value="Data/AnimatedSprites"/>
      <p name="MotionPath" type="string" value="Data/MotionTrack"/>
      <p name="EntityFile" type="string" value="Yard.xml"/>
      <p name="MapFile" type="string" value="Yard.map"/>
    </props>
  </node>
</config>
XML
echo "tests/e2e/GameWorld: 7 sprites, 1 motion track, the yard level, its terrain and map"
provenance
