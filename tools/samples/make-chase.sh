#!/usr/bin/env bash
# Writes the sample title samples/TheChase, a book of the chase games: the
# narrated title page (spread 0), the games spread (1) with one page per
# game (page 1 the tow truck's road, page 2 Skelvane's, page 3 the dog's)
# and the closing page (2). "MiniGame1" ("VozozerAderi", mini-game index 0:
# the tow truck races to the finish, a touch or the A button dodging it
# into the other lane), "MiniGame2" ("SkelvaneWorld", index 1: Skelvane
# changes lanes with the up and down arrows and wins only with 50 points and
# three letters at the finish) and "MiniGame3" ("VozozerAderi" again, index
# 2, "SaveRecord" "true": the dog jumps two crosses at a touch or the A
# button and wins only by beating its best time) are world games: their
# entries and settings nodes, levels (two lanes of ground with a slope, a
# trigger giving 50 points on one lane, the obstacles, power-ups and letters
# of each run), map, runner, obstacle and pick-up sprites, the crouch bar's
# motion track, intro and outro pages, music and the dog's knock-down
# sounds in the sound list, the menu's game pictures and the world games'
# HUD.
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

# The keys the runs share: the data folders, the runner's and the HUD's:
# chase_keys [TOTAL_TIME [COLLIED_SPEED]]. The lane behind is drawn 24
# pixels above the one in front.
chase_keys() {
  echo "string:LevelPath=Data/Chase/World/Levels string:MapPath=Data/Chase/World/MapTextures" \
    "string:AnimatedPath=Data/Chase/World/AnimatedSprites string:MotionPath=Data/Chase/World/MotionTrack" \
    "float:LoadingTime=0.5 int:CameraMode=1 vector3:Camera_X_Offset=120,120,120" \
    "float:RunSpeed=120 float:ColliedSpeedReduce=${2:-0.5} float:SpeedUpTime=3 float:InvincibleTime=2" \
    "string:SpeedUpModelName=speedup string:InvincibleModelName=invincible" \
    "int:GameLength=1200 float:TotalTime=${1:-30}"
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
  # The overlays are thin bars over the runner's middle, so that its own
  # colour shows beside them.
  world_sprite "$sprites" speedup 8 40 glow loop 1.0 '#00ffff'
  world_sprite "$sprites" invincible 8 40 glow loop 1.0 '#ffffff'
  # The dog: 0 run (tan), 1 knocked down (red), 2 and 3 the lengths of a
  # stone's and a water's knock-down, 5 sped up (orange), 7 the jump
  # (mint), 8 the air (pale green), 9 the landing (brown).
  world_sprite "$sprites" dog 40 32 run loop 1.0 '#c08040' hit once 0.4 '#e02020' stone once 0.5 '#e02020' \
    water once 0.8 '#e02020' run4 loop 1.0 '#c08040' fast loop 1.0 '#ff8000' run6 loop 1.0 '#c08040' \
    jump once 0.2 '#00ff80' air loop 1.0 '#a0ffa0' land once 0.3 '#804000'
  # The obstacles stand in their first colour and show their hit in the
  # second: the crate (brown, yellow when broken), the cross (dark grey,
  # light blue) and the crouch bar (purple; its hit is action 9, pink).
  world_sprite "$sprites" crate 32 32 stand loop 1.0 '#a05020' broken once 0.5 '#ffd000'
  world_sprite "$sprites" cross 24 32 stand loop 1.0 '#404040' hit once 0.5 '#60e0ff'
  local -a still=()
  local i
  for i in 1 2 3 4 5 6 7 8; do still+=("stand$i" loop 1.0 '#c040c0'); done
  world_sprite "$sprites" bar 40 16 stand loop 1.0 '#c040c0' "${still[@]}" hit once 0.3 '#ff80ff'
  # The power-ups and letters wait in their first colour, show their
  # pick-up in the second and fly off in the third: the star (Invincible,
  # yellow), the boost (SpeedUp, pale cyan), the letter (rose; it vanishes
  # in place); the star's effect is invisible until its burst (magenta).
  world_sprite "$sprites" star 24 24 wait loop 1.0 '#ffff00' taken once 0.2 '#fff0a0' fly loop 1.0 '#ffe000'
  world_sprite "$sprites" boost 24 24 wait loop 1.0 '#a0ffff' taken once 0.2 '#e0ffff' fly loop 1.0 '#60c0c0'
  world_sprite "$sprites" letter 24 24 wait loop 1.0 '#ff4080' picked once 0.4 '#ffc0e0'
  world_sprite "$sprites" sparkle 40 40 idle loop 1.0 none burst once 0.5 '#ff00ff'
  printf '%s\n' ruxen skelvane speedup invincible dog crate cross bar star boost letter sparkle \
    > "$sprites/AnimatedSpritesList.txt"
  # The crouch bar's lift: 60 pixels up over a second, waiting for its start.
  world_track "$world/MotionTrack" lift 1 '0 0 0 0' '0 0 -60 1'
}

# ---- the tow truck's level: the truck starts in the lane behind at x 100;
# in the lane in front a trigger at x 560 to 600 gives it 50 points (the
# item message, which an invincible truck would not take); cut scenes at x
# 400 and 800. In the lane in front after that trigger: the star at 620 (its
# effect the sparkle's burst), which makes the truck invincible, a crate at
# 740 that it then breaks, and the crouch bar at 1000 that a trigger at 640
# to 680 lifts out of the way; in the lane
# behind a cross at 600, which bumps a truck that stayed there and holds it
# until the time is up.
tow_level() {
  chase_ground Tow
  {
    echo '<Level ZSortOn="1">'
    echo '  <Entities>'
    world_entity Ruxen 1 ruxen 100 194 1 isPlayer=5
    world_entity_around CrossObject 2 cross 600 "$(ground_y 600 32)" 1 param1=6
    world_entity_around Invincible 3 star 620 "$(ground_y 620 40)" 0 param3=sparkle param2=1
    world_entity_around BreakAbleObject 4 crate 740 "$(ground_y 740 32)" 0
    world_entity_around CrouchObject 5 bar 1000 "$(ground_y 1000 48)" 0 motionName=lift
    echo '  </Entities>'
    echo '  <Triggers>'
    world_trigger 10 1 560 600 0 XGM_GotItem
    world_trigger 11 5 640 680 0 XGM_StartMotion
    echo '  </Triggers>'
    echo '</Level>'
  } > "$world/Levels/Tow.xml"
}
tow_entry() {
  world_entry 1 VozozerAderi TowRun string:SaveRecord=false
  world_node TowRun $(chase_keys 15) string:MapFile=Tow.map string:EntityFile=Tow.xml string:BGM=TowTune \
    int:CutScenePageTotalNum=2 int:CutScenePos0=400 int:CutScenePos1=800
}

# ---- Skelvane's level: Skelvane starts in the lane in front at x 100 and
# runs over a boost at 180 that it cannot take; in the lane behind a trigger
# at x 560 to 600 gives it 50 points, letters at 700, 800 and 900 one each
# (each making it invincible and fast for a while) and a crate at 1050 that
# it breaks while invincible. It wins only with all three letters.
skelvane_level() {
  chase_ground Skelvane
  {
    echo '<Level ZSortOn="1">'
    echo '  <Entities>'
    world_entity Skelvane 1 skelvane 100 190 0 isPlayer=5
    world_entity_around SpeedUp 2 boost 180 "$(ground_y 180 40)" 0
    world_entity_around PomberlyLetter 3 letter 700 "$(ground_y 700 40)" 1
    world_entity_around PomberlyLetter 4 letter 800 "$(ground_y 800 40)" 1
    world_entity_around PomberlyLetter 5 letter 900 "$(ground_y 900 40)" 1
    world_entity_around BreakAbleObject 6 crate 1050 "$(ground_y 1050 32)" 1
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
    string:BGM=SkelvaneTune int:ScoreRequied=53
}

# ---- the dog's level, the record run: the dog starts in the lane in front
# at x 100; a stone cross at 400 ("param1" 2: a knock-down as long as the
# dog's action 2) and a water cross at 800 ("param1" 3, action 3) stand in
# its way. A touch jumps it: over a cross ahead, or after the knock-down of
# a cross it ran into. The dog's collided speed is a speed of its own, not a
# part of its run speed as the tow truck's: a knock-down carries it back 100
# units a second, so that it gets up short of the cross and a touch on its
# way there jumps it over.
dog_level() {
  chase_ground Dog
  {
    echo '<Level ZSortOn="1">'
    echo '  <Entities>'
    world_entity Dog 1 dog 100 194 0 isPlayer=5
    world_entity_around CrossObject 2 cross 400 "$(ground_y 400 32)" 0 param1=2
    world_entity_around CrossObject 3 cross 800 "$(ground_y 800 32)" 0 param1=3
    echo '  </Entities>'
    echo '</Level>'
  } > "$world/Levels/Dog.xml"
}
dog_entry() {
  world_entry 3 VozozerAderi DogRun string:SaveRecord=true
  world_node DogRun $(chase_keys 30 -100) string:MapFile=Dog.map string:EntityFile=Dog.xml string:BGM=DogTune \
    float:Gravity=600 float:JumpSpeedY=-360 float:FastSpeed=240
}

mkdir -p "$world/Levels" "$world/MapTextures"
# A badge for each game, achievements 14 to 16 (of the ids "MiniGame1" to
# "MiniGame3"), counted whenever a run gets to the finish, won or not.
CATCH_GAMES="1:MiniGame1 2:MiniGame2 3:MiniGame3" catch_book 2005 SL-CH-0001 'rgb(200,120,40)' "$(tow_entry)
$(skelvane_entry)
$(dog_entry)
      <node name=\"Achievements\" nodeType=\"childNode\">
$(catch_badge 14)
$(catch_badge 15)
$(catch_badge 16)
      </node>
"
catch_spread 0 'rgb(230,150,60):The Chase'
catch_spread 1 'rgb(120,180,90):Race the tow truck to the finish!' 'rgb(90,120,200):Help Skelvane find the letters!' \
  'rgb(200,150,90):Jump the dog over the crosses, faster than ever!'
catch_spread 2 'rgb(240,200,120):The end. What a race!'
catch_intro_outro "$games" MiniGame1 'rgb(40,130,40)' 'rgb(170,230,170)'
catch_intro_outro "$games" MiniGame2 'rgb(20,100,110)' 'rgb(150,220,220)'
catch_intro_outro "$games" MiniGame3 'rgb(140,80,30)' 'rgb(230,200,160)'
world_hud "$games/Hud"
chase_sprites
tow_level
skelvane_level
dog_level

# The music of each run and the dog's knock-down sounds, by name in the
# book's sound list.
catch_music "$title/Data/Sound/Music" TowTune:tow_tune.wav:4:392 SkelvaneTune:skelvane_tune.wav:4:294 \
  DogTune:dog_tune.wav:4:330 stone_Drev:stone.wav:0.4:740 water_Drev:water.wav:0.4:880
# The games' cue package 2 (loaded while a game runs), a tone each.
cues="$title/Data/Sound/Cues"
catch_tone "$cues/chase_item.wav" 0.3 1320
catch_tone "$cues/chase_bump.wav" 0.3 220
catch_cues GameCues.xml ChaseItem=chase_item.wav ChaseBump=chase_bump.wav

catch_menu_games "$games"
catch_twins "$tool"
