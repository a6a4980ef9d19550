#!/usr/bin/env bash
# Writes the sample title samples/TheChase, a book of the two chase games:
# the narrated title page (spread 0), the games spread (1) with one page per
# game (page 1 the tow truck's road, page 2 Skelvane's) and the closing page
# (2). "MiniGame1" ("VozozerAderi", mini-game index 0: the tow truck races to
# the finish, a touch or the A button dodging it into the other lane) and
# "MiniGame2" ("SkelvaneWorld", index 1: Skelvane changes lanes with the up
# and down arrows and wins only with 50 points at the finish) are world
# games: their entries and settings nodes, levels (two lanes of ground with
# a slope, a trigger giving 50 points on one lane), map, runner sprites,
# intro and outro pages, music in the sound list and the world games' HUD.
# The book's frame and pages come from catch-title.sh, the HUD and sprites
# from world-title.sh; each game and level is one function below.
# Usage: make-chase.sh [BUILD_DIR] (default build/test, where the test
# command builds storyloom-tool and the sprite packer).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-$top/build/test}
tool="$build/tools/storyloom-tool/storyloom-tool"
export SPRITEPACK="$build/tools/spritepack/storyloom-spritepack"
source "$here/catch-title.sh"
source "$here/world-title.sh"
title="$top/samples/TheChase"
book="$title/Data/Chase"
games="$book/MiniGame"
world="$title/Data/Chase/World"
export TITLE="$title" BOOK=Chase SPREADS=no MENU_SOUNDS=Cues MENU_LABELS=yes CATCH_SCRIPTS="$here"
export BOOK_KEYS='        <p name="SoundPath" type="string" value="Data/Sound/Music/"/>
        <p name="SoundList" type="string" value="Data/Sound/Music/SoundList.xml"/>
'
rm -rf "$title"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The keys both runs share: the data folders, the runner's and the HUD's.
# The lane behind is drawn 24 pixels above the one in front.
chase_keys() {
  echo "string:LevelPath=Data/Chase/World/Levels string:MapPath=Data/Chase/World/MapTextures" \
    "string:AnimatedPath=Data/Chase/World/AnimatedSprites string:MotionPath=Data/Chase/World/MotionTrack" \
    "float:LoadingTime=0.5 int:CameraMode=1 vector3:Camera_X_Offset=120,120,120" \
    "float:RunSpeed=120 float:ColliedSpeedReduce=0.5 float:SpeedUpTime=3 float:InvincibleTime=2" \
    "string:SpeedUpModelName=speedup string:InvincibleModelName=invincible" \
    "int:GameLength=1200 float:TotalTime=30"
}

# ---- the ground both levels run on: two lanes (depth 1 behind, 0 in
# front), sloping down from y 200 at x -200 to y 230 at x 700, then flat to
# the end (a runner keeps to a floor that bends up under it; it takes to the
# air, which chase runners learn later, where the floor falls away); the map
# draws the lane behind (dark) above the one in front (light) with a post
# every 160 pixels, under the sky.
chase_ground() { # LEVEL
  local lanes="" z camera
  # The camera keeps to the picture: right of x 0, within its height.
  camera='    <Terrain shapeType="Rectangle" x1="-1000" y1="-1000" x2="0" y2="1000" usage="Camera" attribute="ForbidLeft"/>
    <Terrain shapeType="Rectangle" x1="-1000" y1="-1000" x2="4000" y2="0" usage="Camera" attribute="ForbidUp"/>
    <Terrain shapeType="Rectangle" x1="-1000" y1="272" x2="4000" y2="1000" usage="Camera" attribute="ForbidDown"/>
'
  for z in 1 0; do
    lanes="$lanes  <Layer z=\"$z\">
    <Terrain shapeType=\"LineSegment\" x1=\"-200\" y1=\"200\" x2=\"700\" y2=\"230\" usage=\"Terrain\" attribute=\"Slope\"/>
    <Terrain shapeType=\"Rectangle\" x1=\"700\" y1=\"230\" x2=\"2600\" y2=\"272\" usage=\"Terrain\" attribute=\"Solid\"/>
${camera}  </Layer>
"
    camera=""
  done
  printf '<Terrain id="1" TerrainViewOffsetCoefficient="24" TerrainViewOffsetDegree="-1.5707964"><Terrains>\n%s</Terrains></Terrain>\n' \
    "$lanes" > "$work/$1-terrain.xml"
  "$tool" terrain build "$work/$1-terrain.xml" "$world/Levels/$1_Game.xml" > /dev/null
  local -a posts=()
  local x
  for x in $(seq 80 160 2320); do posts+=(-draw "rectangle $x,150 $((x + 7)),271"); done
  convert -size 2400x272 xc:'rgb(150,200,240)' -fill 'rgb(90,70,50)' -draw 'polygon 0,183 700,206 2399,206 2399,230 700,230 0,207' \
    -fill 'rgb(200,170,110)' -draw 'polygon 0,207 700,230 2399,230 2399,271 0,271' \
    -fill 'rgb(110,60,30)' "${posts[@]}" "PNG32:$work/$1-ground.png"
  cat > "$work/$1-map.txt" <<DESC
textures $world/MapTextures 1
layer 0 - depth 100
layer 1 - depth 90
layer 2 $1-ground.png depth 80 occluder
layer 3 - depth 70
layer 4 - depth 60
layer 5 - depth 50
DESC
  "$tool" map pack "$work/$1-map.txt" "$world/Levels/$1.map" > /dev/null
}

# ---- the runners: each action its own colour; the speed-up (cyan) and
# invincibility (white) overlays. Ruxen: 0 run (green), 1 bumped into the
# lane in front (red), 2 bumped into the lane behind (blue), 3 dodging to the
# front (magenta), 4 dodging to the back (yellow), 5 sped up (orange), 6
# (violet). Skelvane uses 0 run (teal), 1 bumped (red), 5 sped up (orange)
# and 6 a letter picked (pink); 2 to 4 run on as 0.
chase_sprites() {
  local sprites="$world/AnimatedSprites"
  world_sprite "$sprites" ruxen 48 32 run loop 1.0 '#20c020' bumpfront once 0.6 '#e02020' bumpback once 0.6 '#2040e0' \
    dodgefront once 0.5 '#e020e0' dodgeback once 0.5 '#e0e020' fast loop 1.0 '#ff8000' turn once 0.8 '#8000ff'
  world_sprite "$sprites" skelvane 32 40 run loop 1.0 '#109090' bump once 0.6 '#e02020' run2 loop 1.0 '#109090' \
    run3 loop 1.0 '#109090' run4 loop 1.0 '#109090' fast loop 1.0 '#ff8000' letter once 0.8 '#ff80c0'
  world_sprite "$sprites" speedup 48 40 glow loop 1.0 '#00ffff'
  world_sprite "$sprites" invincible 48 40 glow loop 1.0 '#ffffff'
  printf 'ruxen\nskelvane\nspeedup\ninvincible\n' > "$sprites/AnimatedSpritesList.txt"
  mkdir -p "$world/MotionTrack"
  : > "$world/MotionTrack/MotionTrack.txt"
}

# ---- the tow truck's level: the truck starts in the lane behind at x 100;
# in the lane in front a trigger at x 560 to 600 gives it 50 points (the
# item message); cut scenes at x 400 and 800.
tow_level() {
  chase_ground Tow
  {
    echo '<Level ZSortOn="1">'
    echo '  <Entities>'
    world_entity Ruxen 1 ruxen 100 194 1 isPlayer=5
    echo '  </Entities>'
    echo '  <Triggers>'
    world_trigger 10 1 560 600 0 XGM_GotItem
    echo '  </Triggers>'
    echo '</Level>'
  } > "$world/Levels/Tow.xml"
}
tow_entry() {
  world_entry 1 VozozerAderi TowRun string:SaveRecord=false
  world_node TowRun $(chase_keys) string:MapFile=Tow.map string:EntityFile=Tow.xml string:BGM=TowTune \
    int:CutScenePageTotalNum=2 int:CutScenePos0=400 int:CutScenePos1=800
}

# ---- Skelvane's level: Skelvane starts in the lane in front at x 100; in
# the lane behind a trigger at x 560 to 600 gives it 50 points.
skelvane_level() {
  chase_ground Skelvane
  {
    echo '<Level ZSortOn="1">'
    echo '  <Entities>'
    world_entity Skelvane 1 skelvane 100 190 0 isPlayer=5
    echo '  </Entities>'
    echo '  <Triggers>'
    world_trigger 10 1 560 600 1 XGM_GotItem
    echo '  </Triggers>'
    echo '</Level>'
  } > "$world/Levels/Skelvane.xml"
}
skelvane_entry() {
  world_entry 2 SkelvaneWorld SkelvaneRun
  world_node SkelvaneRun $(chase_keys) string:MapFile=Skelvane.map string:EntityFile=Skelvane.xml \
    string:BGM=SkelvaneTune int:ScoreRequied=50
}

mkdir -p "$world/Levels" "$world/MapTextures"
catch_book 2005 SL-CH-0001 'rgb(200,120,40)' "$(tow_entry)
$(skelvane_entry)
"
catch_spread 0 'rgb(230,150,60):The Chase'
catch_spread 1 'rgb(120,180,90):Race the tow truck to the finish!' 'rgb(90,120,200):Help Skelvane find the letters!'
catch_spread 2 'rgb(240,200,120):The end. What a race!'
catch_intro_outro "$games" MiniGame1 'rgb(40,130,40)' 'rgb(170,230,170)'
catch_intro_outro "$games" MiniGame2 'rgb(20,100,110)' 'rgb(150,220,220)'
world_hud "$games/Hud"
chase_sprites
tow_level
skelvane_level

# The music of each run, by name in the book's sound list.
music="$title/Data/Sound/Music"
catch_tone "$music/tow_tune.wav" 4 392
catch_tone "$music/skelvane_tune.wav" 4 294
cat > "$music/SoundList.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<SFXList>
  <SFXNode SFXName="TowTune"><SFXSample FileName="tow_tune.wav" Volume="160"/></SFXNode>
  <SFXNode SFXName="SkelvaneTune"><SFXSample FileName="skelvane_tune.wav" Volume="160"/></SFXNode>
</SFXList>
XML
# The games' cue package 2 (loaded while a game runs), a tone each.
cues="$title/Data/Sound/Cues"
catch_tone "$cues/chase_item.wav" 0.3 1320
catch_tone "$cues/chase_bump.wav" 0.3 220
catch_cues GameCues.xml ChaseItem=chase_item.wav ChaseBump=chase_bump.wav

catch_twins "$tool"
