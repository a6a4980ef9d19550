#!/usr/bin/env bash
# Writes the sample title samples/TheChase, a book of the chase games: the
# narrated title page (spread 0), the games spread (1) with one page per
# game (page 1 the tow truck's road, page 2 Skelvane's, page 3 the dog's)
# and the closing page (2). "MiniGame1" ("VozozerAderi", mini-game index 0:
# the tow truck races to the finish, a touch or the A button dodging it
# into the other lane), "MiniGame2" ("SkelvaneWorld", index 1: Skelvane
# changes lanes with the up and down arrows, drawn or the pad's, and wins
# only with the three letters at the finish) and "MiniGame3"
# ("VozozerAderi" again, index 2, "SaveRecord" "true": the dog jumps two
# crosses at a touch or the A button and wins only by beating its best
# time) are world games: their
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
script_needs sox
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-$top/build/test}
build=$(samples_folder "$build")
tool="$build/tools/storyloom-tool/storyloom-tool"
export SPRITEPACK="$build/tools/spritepack/storyloom-spritepack"
source "$here/catch-title.sh"
source "$here/world-title.sh"
title="$top/samples/TheChase"
samples_keep "$title"
book="$title/Data/Chase"
games="$book/MiniGame"
world="$title/Data/Chase/World"
export TITLE="$title" BOOK=Chase CATCH_SPEAK=yes SPREADS=no MENU_SOUNDS=Cues MENU_LABELS=yes CATCH_SCRIPTS="$here"
export BOOK_KEYS='        <p name="SoundPath" type="string" value="Data/Sound/Music/"/>
        <p name="SoundList" type="string" value="Data/Sound/Music/SoundList.xml"/>
'
rm -rf "$title"
work=$(mktemp -d)
samples_on_exit 'rm -rf "$work"'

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
# air, which chase runners learn later, where the floor falls away). The
# map's two layers scroll at their own pace: far away (layer 1, at 30 %)
# the sky, clouds and hills, flat sky above row 72; near (layer 2, with the
# camera) the verge with its trees, the road's lane behind (dark) above the
# one in front (light), each band under the wheels of a runner in its lane
# (a runner's lane is drawn 24 pixels above the next), a post every 160
# pixels at the roadside and the
# chequered finish line at x 1200. Each level packs its map into a texture
# folder of its own: chase_ground LEVEL FOLDER HILLS.
chase_ground() {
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
  local ink='#3a2414' x clouds="" hills="" trees="" posts=""
  for x in 40 290 560 820; do
    clouds="$clouds<path d=\"M$x 100 a14 14 0 0 1 24 -12 a16 16 0 0 1 30 2 a12 12 0 0 1 14 18 Z\" fill=\"#f6f8fa\" stroke=\"$ink\" stroke-width=\"2\"/>"
  done
  hills="<path d=\"M0 150 Q80 112 170 140 Q260 104 360 138 Q450 110 540 136 Q640 100 740 134 Q850 112 960 140 L960 272 L0 272 Z\" fill=\"$3\" stroke=\"$ink\" stroke-width=\"2\"/>"
  hills="$hills<path d=\"M0 178 Q120 150 250 172 Q380 146 500 170 Q620 148 740 172 Q860 150 960 170 L960 272 L0 272 Z\" fill=\"#8cc850\" stroke=\"$ink\" stroke-width=\"2\"/>"
  picture "$work/$1-far.png" 960 272 '<rect width="960" height="272" fill="rgb(150,200,240)"/>' "$clouds" "$hills"
  for x in $(seq 60 220 2360); do
    trees="$trees<rect x=\"$((x - 4))\" y=\"150\" width=\"8\" height=\"34\" fill=\"#8a5a34\" stroke=\"$ink\" stroke-width=\"2\"/><circle cx=\"$x\" cy=\"140\" r=\"20\" fill=\"#5ea735\" stroke=\"$ink\" stroke-width=\"2\"/><circle cx=\"$((x - 6))\" cy=\"134\" r=\"7\" fill=\"#7cc94a\"/>"
  done
  for x in $(seq 80 160 2320); do
    posts="$posts<rect x=\"$x\" y=\"236\" width=\"7\" height=\"36\" fill=\"rgb(110,60,30)\"/><rect x=\"$x\" y=\"236\" width=\"7\" height=\"6\" fill=\"#ffe14d\"/>"
  done
  picture "$work/$1-ground.png" 2400 272 \
    "<path d=\"M0 164 Q300 154 700 184 L2400 184 L2400 272 L0 272 Z\" fill=\"#7ab844\" stroke=\"$ink\" stroke-width=\"2\"/>" "$trees" \
    '<path d="M0 171 L700 194 L2400 194 L2400 218 L700 218 L0 195 Z" fill="rgb(90,70,50)"/>' \
    '<path d="M0 195 L700 218 L2400 218 L2400 272 L0 272 Z" fill="rgb(200,170,110)"/>' \
    "<path d=\"M0 171 L700 194 L2400 194\" fill=\"none\" stroke=\"$ink\" stroke-width=\"2\"/>" \
    '<path d="M0 195 L700 218 L2400 218" fill="none" stroke="#f0e6c8" stroke-width="2" stroke-dasharray="14 10"/>' \
    '<g fill="#3a2414"><rect x="1206" y="194" width="6" height="6"/><rect x="1200" y="200" width="6" height="6"/><rect x="1206" y="206" width="6" height="6"/><rect x="1200" y="212" width="6" height="6"/><rect x="1206" y="218" width="6" height="6"/><rect x="1200" y="224" width="6" height="6"/><rect x="1200" y="230" width="6" height="7"/><rect x="1206" y="237" width="6" height="7"/><rect x="1200" y="244" width="6" height="7"/><rect x="1206" y="251" width="6" height="7"/><rect x="1200" y="258" width="6" height="7"/><rect x="1206" y="265" width="6" height="7"/></g>' \
    "$posts"
  cat > "$work/$1-map.txt" <<DESC
textures $world/MapTextures $2
layer 0 - depth 100
layer 1 $1-far.png depth 90 scroll 30 100
layer 2 $1-ground.png depth 80
layer 3 - depth 70
layer 4 - depth 60
layer 5 - depth 50
DESC
  "$tool" map pack "$work/$1-map.txt" "$world/Levels/$1.map" > /dev/null
}

# ---- the runners, drawn (art/thechase/), each action in its own colour
# (the tow truck's paint, Skelvane's tunic, the dog's scarf), so that a
# capture tells the state, and the cues some actions start (a bump, the
# crate's crash, a letter's pick-up, the star's flight to the bar, by
# name in the sound list); the speed-up (cyan) and invincibility (white)
# glints. Ruxen: 0 run (green), 1 bumped into the lane in front (red), 2
# bumped into the lane behind (blue), 3 dodging to the front (magenta), 4
# dodging to the back (yellow), 5 sped up (orange), 6 (violet). Skelvane
# uses 0 run (teal), 1 bumped (red), 5 sped up (orange) and 6 a letter
# picked (pink); 2 to 4 run on as 0.
# chase_frame ART COLOUR: the path of ART drawn in COLOUR, a PNG of its size.
chase_frame() {
  local out="$work/art-$1-${2#\#}.png"
  if [ ! -f "$out" ]; then
    sed "s/STATE/$2/g" "$art_dir/thechase/$1.svg" > "$out.svg"
    svg_png "$out.svg" "$out"
  fi
  echo "$out"
}
chase_sprites() {
  local sprites="$world/AnimatedSprites" f=chase_frame
  world_sprite "$sprites" ruxen 48 32 run loop 1.0 "$($f towtruck '#20c020')" bumpfront once 0.6 "$($f towtruck '#e02020')@ChaseBump" \
    bumpback once 0.6 "$($f towtruck '#2040e0')@ChaseBump" dodgefront once 0.5 "$($f towtruck '#e020e0')" \
    dodgeback once 0.5 "$($f towtruck '#e0e020')" fast loop 1.0 "$($f towtruck '#ff8000')" turn once 0.8 "$($f towtruck '#8000ff')"
  world_sprite "$sprites" skelvane 32 40 run loop 1.0 "$($f skelvane '#109090')" bump once 0.6 "$($f skelvane '#e02020')" \
    run2 loop 1.0 "$($f skelvane '#109090')" run3 loop 1.0 "$($f skelvane '#109090')" run4 loop 1.0 "$($f skelvane '#109090')" \
    fast loop 1.0 "$($f skelvane '#ff8000')" letter once 0.8 "$($f skelvane '#ff80c0')"
  # The glints stand over the runner's middle, so that its own colour
  # shows beside them.
  world_sprite "$sprites" speedup 8 40 glow loop 1.0 "$($f glint '#00ffff')"
  world_sprite "$sprites" invincible 8 40 glow loop 1.0 "$($f glint '#ffffff')"
  # The dog: 0 run (tan), 1 knocked down (red), 2 and 3 the lengths of a
  # stone's and a water's knock-down, 5 sped up (orange), 7 the jump
  # (mint), 8 the air (pale green), 9 the landing (brown).
  world_sprite "$sprites" dog 40 32 run loop 1.0 "$($f dog '#c08040')" hit once 0.4 "$($f dog '#e02020')" \
    stone once 0.5 "$($f dog '#e02020')" water once 0.8 "$($f dog '#e02020')" run4 loop 1.0 "$($f dog '#c08040')" \
    fast loop 1.0 "$($f dog '#ff8000')" run6 loop 1.0 "$($f dog '#c08040')" jump once 0.2 "$($f dog '#00ff80')" \
    air loop 1.0 "$($f dog '#a0ffa0')" land once 0.3 "$($f dog '#804000')"
  # The obstacles stand in their first colour and show their hit in the
  # second: the crate (brown boards, a yellow burst when broken), the cross
  # (dark grey boards, light blue) and the crouch bar (purple; its hit is
  # action 9, pink).
  world_sprite "$sprites" crate 32 32 stand loop 1.0 "$($f crate '#a05020')" broken once 0.5 "$($f crate-broken '#ffd000')@ChaseCrash"
  world_sprite "$sprites" cross 24 32 stand loop 1.0 "$($f cross '#404040')" hit once 0.5 "$($f cross '#60e0ff')"
  local -a still=()
  local i
  for i in 1 2 3 4 5 6 7 8; do still+=("stand$i" loop 1.0 "$($f bar '#c040c0')"); done
  world_sprite "$sprites" bar 40 16 stand loop 1.0 "$($f bar '#c040c0')" "${still[@]}" hit once 0.3 "$($f bar '#ff80ff')"
  # The power-ups and letters wait in their first colour, show their
  # pick-up in the second and fly off in the third: the star (Invincible,
  # yellow; caught, it flies at once with its twinkle, the action longer
  # than the one-second flight so that it twinkles once), the boost (SpeedUp, pale cyan), the letter (a rose envelope;
  # it vanishes in place); the star's effect is invisible until its burst
  # (magenta rays).
  world_sprite "$sprites" star 24 24 wait loop 1.0 "$($f star '#ffff00')" taken once 0.2 "$($f star '#fff0a0')" \
    fly loop 2.0 "$($f star '#ffe000')@ChaseStar"
  world_sprite "$sprites" boost 24 24 wait loop 1.0 "$($f boost '#a0ffff')" taken once 0.2 "$($f boost '#e0ffff')" \
    fly loop 1.0 "$($f boost '#60c0c0')"
  world_sprite "$sprites" letter 24 24 wait loop 1.0 "$($f letter '#ff4080')" picked once 0.4 "$($f letter '#ffc0e0')@ChaseLetter"
  world_sprite "$sprites" sparkle 40 40 idle loop 1.0 none burst once 0.5 "$($f sparkle '#ff00ff')"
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
  chase_ground Tow 1 "#9cc8b4"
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
  WORLD_HUD_SCENE=TowHUD world_entry 1 VozozerAderi TowRun string:SaveRecord=false
  world_node TowRun $(chase_keys 15) string:MapFile=Tow.map string:EntityFile=Tow.xml string:BGM=TowTune \
    int:CutScenePageTotalNum=2 int:CutScenePos0=400 int:CutScenePos1=800
}

# ---- Skelvane's level: Skelvane starts in the lane in front at x 100 and
# runs over a boost at 180 that it cannot take; in the lane behind letters
# at 700, 800 and 900 give it a point each (each making it invincible and
# fast for a while) and a crate at 1050 stands, which it breaks while
# invincible. It wins only with all three letters: its score is the
# letters caught, which the bar and the cards show against the three.
skelvane_level() {
  chase_ground Skelvane 2 "#a8b8d8"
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
    echo '</Level>'
  } > "$world/Levels/Skelvane.xml"
}
skelvane_entry() {
  WORLD_HUD_SCENE=SkelvaneHUD world_entry 2 SkelvaneWorld SkelvaneRun
  world_node SkelvaneRun $(chase_keys) string:MapFile=Skelvane.map string:EntityFile=Skelvane.xml \
    string:BGM=SkelvaneTune int:ScoreRequied=3
}

# ---- the dog's level, the record run: the dog starts in the lane in front
# at x 100; a stone cross at 400 ("param1" 2: a knock-down as long as the
# dog's action 2) and a water cross at 800 ("param1" 3, action 3) stand in
# its way. A touch jumps it: over a cross ahead, or after the knock-down of
# a cross it ran into. The dog's collided speed is a speed of its own, not a
# part of its run speed as the tow truck's: a knock-down carries it back 100
# units a second, so that it gets up short of the cross, where it stands
# until a touch jumps it over.
dog_level() {
  chase_ground Dog 3 "#b8c89c"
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
  WORLD_HUD_SCENE=DogHUD world_entry 3 VozozerAderi DogRun string:SaveRecord=true
  # Its first run's time to beat, a par: a run knocked down at a cross and
  # jumped at once takes 10 s, one jumping a cross only every 5 s 18 s.
  world_node DogRun $(chase_keys 30 -100) string:MapFile=Dog.map string:EntityFile=Dog.xml string:BGM=DogTune \
    float:Gravity=600 float:JumpSpeedY=-360 float:FastSpeed=240 int:DefaultRecordTime=14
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
chase_sprites
tow_level
skelvane_level
dog_level

# ---- the pictures of the intros, outros and tutorials: each game's runner
# on its road with what stands in its way. chase_part ART COLOUR X Y W H
# sets ART drawn in COLOUR into a picture.
chase_part() {
  sed -e "s/STATE/$2/g" -e '1s# width="[^"]*"##; 1s# height="[^"]*"##' \
    -e "1s#<svg #<svg x=\"$3\" y=\"$4\" width=\"$5\" height=\"$6\" #" "$art_dir/thechase/$1.svg"
}
# chase_scene OUT SHAPES...: a picture of 180 x 118 (an SVG file) under the sky.
chase_scene() {
  local out=$1
  shift
  {
    echo '<svg xmlns="http://www.w3.org/2000/svg" width="180" height="118" viewBox="0 0 180 118">'
    echo '<rect x="2" y="2" width="176" height="114" rx="14" fill="rgb(150,200,240)" stroke="#3a2414" stroke-width="3"/>'
    echo '<path d="M3 80 Q60 66 120 78 Q150 72 177 76 L177 104 Q177 115 166 115 L14 115 Q3 115 3 104 Z" fill="#8cc850"/>'
    echo '<path d="M3 92 L177 92 L177 104 Q177 115 166 115 L14 115 Q3 115 3 104 Z" fill="rgb(200,170,110)" stroke="#3a2414" stroke-width="2"/>'
    printf '%s\n' "$@"
    echo '</svg>'
  } > "$out"
}
chase_scene "$work/tow.svg" "$(chase_part towtruck '#20c020' 14 50 84 56)" "$(chase_part cross '#404040' 120 54 36 48)"
chase_scene "$work/skelvane.svg" "$(chase_part skelvane '#109090' 18 36 54 68)" "$(chase_part letter '#ff4080' 84 30 26 26)" \
  "$(chase_part letter '#ff4080' 114 40 26 26)" "$(chase_part letter '#ff4080' 144 30 26 26)"
chase_scene "$work/dog.svg" "$(chase_part dog '#c08040' 16 40 80 64)" "$(chase_part cross '#404040' 116 56 34 46)"
# The up and down arrows Skelvane answers to, for its tutorial's picture.
cat > "$work/arrows.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="160" height="100" viewBox="0 0 160 100">
<rect x="50" y="2" width="60" height="44" rx="10" fill="#6cc3f0" stroke="#3a2414" stroke-width="3"/>
<path d="M80 10 L100 36 L60 36 Z" fill="#3a2414"/>
<rect x="50" y="54" width="60" height="44" rx="10" fill="#6cc3f0" stroke="#3a2414" stroke-width="3"/>
<path d="M80 90 L100 64 L60 64 Z" fill="#3a2414"/>
</svg>
SVG
# Each game's rule, on its tutorial card and read on its intro.
tow_rule="Tap to dodge into the other lane!"
skelvane_rule="Tap the arrows to change lanes. Get all three letters!"
dog_rule="Tap to jump! Beat your best time!"
kit_intro_outro "$games" MiniGame1 'rgb(40,130,40)' 'rgb(170,230,170)' "The Tow Truck" "See you on the road!" "$work/tow.svg" "$tow_rule"
kit_intro_outro "$games" MiniGame2 'rgb(20,100,110)' 'rgb(150,220,220)' "Skelvane's Letters" "Find letters again!" "$work/skelvane.svg" "$skelvane_rule"
kit_intro_outro "$games" MiniGame3 'rgb(140,80,30)' 'rgb(230,200,160)' "The Dog's Run" "Run again soon, dog!" "$work/dog.svg" "$dog_rule"

# ---- the book's pages drawn over catch_spread's: each page's colour as its
# sky, flat at the top left (where the tests read the page) and, on the
# title page, at (100, 100); the pictures keep below the book's bar (40
# pixels) and clear of its arrows, the words below them on their band
# (catch_words_band). chase_page FILE COLOUR SHAPES...
chase_page() {
  local out=$1 colour=$2
  shift 2
  picture "$out" 480 272 "<rect width=\"480\" height=\"272\" fill=\"$colour\"/>" "$@"
}
scene() { # SVG X Y W H: one of the scenes above set into a page
  sed -e '1s# width="[^"]*"##; 1s# height="[^"]*"##' -e "1s#<svg #<svg x=\"$2\" y=\"$3\" width=\"$4\" height=\"$5\" #" "$1"
}
road='<path d="M0 150 L480 150 L480 196 L0 196 Z" fill="rgb(200,170,110)" stroke="#3a2414" stroke-width="3"/><path d="M0 173 L480 173" stroke="#fff6e0" stroke-width="3" stroke-dasharray="18 12"/>'
chase_page "$book/Spread00/page1.png" 'rgb(230,150,60)' "$road" \
  '<circle cx="404" cy="76" r="22" fill="#ffe14d" stroke="#3a2414" stroke-width="3"/>' \
  '<rect x="124" y="48" width="232" height="62" rx="20" fill="#fff6e0" stroke="#3a2414" stroke-width="4"/>' \
  '<text x="240" y="93" font-family="DejaVu Sans" font-weight="bold" font-size="38" fill="#3a2414" text-anchor="middle">The Chase</text>' \
  "$(chase_part towtruck '#20c020' 40 110 96 64)" "$(chase_part skelvane '#109090' 200 100 54 68)" "$(chase_part dog '#c08040' 300 124 80 64)" \
  "$(catch_words_band 1)"
chase_page "$book/Spread01/page1.png" 'rgb(120,180,90)' "$(scene "$work/tow.svg" 129 46 223 146)" "$(catch_words_band 1)"
chase_page "$book/Spread01/page2.png" 'rgb(90,120,200)' "$(scene "$work/skelvane.svg" 129 46 223 146)" "$(catch_words_band 1)"
chase_page "$book/Spread01/page3.png" 'rgb(200,150,90)' "$(scene "$work/dog.svg" 129 46 223 146)" "$(catch_words_band 2)"
chase_page "$book/Spread02/page1.png" 'rgb(240,200,120)' "$road" \
  "$(chase_part star '#ffe14d' 90 70 40 40)" "$(chase_part star '#ffe14d' 220 50 40 40)" "$(chase_part star '#ffe14d' 350 70 40 40)" \
  "$(chase_part towtruck '#20c020' 40 110 96 64)" "$(chase_part skelvane '#109090' 200 100 54 68)" "$(chase_part dog '#c08040' 300 124 80 64)" \
  "$(catch_words_band 1)"
# The logo: the title on its band over the road and the three runners.
picture "$title/Data/Logo/logo.png" 480 272 '<rect width="480" height="272" fill="rgb(200,120,40)"/>' \
  '<path d="M0 190 L480 190 L480 250 L0 250 Z" fill="rgb(200,170,110)" stroke="#3a2414" stroke-width="3"/><path d="M0 220 L480 220" stroke="#fff6e0" stroke-width="3" stroke-dasharray="18 12"/>' \
  '<rect x="70" y="30" width="340" height="96" rx="26" fill="#fff6e0" stroke="#3a2414" stroke-width="5"/>' \
  '<text x="240" y="96" font-family="DejaVu Sans" font-weight="bold" font-size="56" fill="#3a2414" text-anchor="middle">The Chase</text>' \
  "$(chase_part towtruck '#20c020' 40 150 96 64)" "$(chase_part skelvane '#109090' 206 138 54 68)" "$(chase_part dog '#c08040' 320 164 80 64)"

# ---- the HUD: a scene per game, each with its rule said and shown, and
# its result cards saying how the run went. The tow truck's run has the two
# cut scenes; Skelvane's shows the arrows of its tutorial, a tap on one
# changing lanes as the pad's up and down buttons do, and the letters
# caught of the three, on the bar and on its cards.
hud="$games/Hud"
WORLD_HUD_CARD_TUNE=../../../Sound/Music/tow_tune.mid world_kit_hud "$hud" TowHUD tap "$tow_rule" "$work/tow.svg" "You got there!" \
  "Tap to dodge the cross!"
sed 's/STATE/#ff4080/' "$art_dir/thechase/letter.svg" > "$work/letter.svg"
WORLD_HUD_CUTS='' WORLD_HUD_ARROWS=yes WORLD_HUD_GOAL=3:letters WORLD_HUD_GOAL_ICON="$work/letter.svg" \
  WORLD_HUD_CARD_TUNE=../../../Sound/Music/skelvane_tune.mid world_kit_hud "$hud" SkelvaneHUD tap "$skelvane_rule" "$work/arrows.svg" "" ""
WORLD_HUD_CUTS='' WORLD_HUD_TIE="As fast as your best!" \
  WORLD_HUD_CARD_TUNE=../../../Sound/Music/dog_tune.mid world_kit_hud "$hud" DogHUD tap "$dog_rule" "$work/dog.svg" \
  "New best time!" "Jump sooner and try again!"

# ---- sound: each run's tune (music/*.abc) as MIDI, a loop of its eight
# bars (the file ends with the held note's end), the dog's knock-down
# sounds (a pluck at 740 Hz for the stone cross, a wobbling one at 880 Hz
# for the water cross) and the sprites' cues by name in the book's sound
# list, and the games' cue package 2 (loaded while a game runs).
music="$title/Data/Sound/Music"
mkdir -p "$music"
for tune in tow skelvane dog; do kit_tune "$tune" "$music/${tune}_tune.mid"; done
sox -n "${kit_fmt[@]}" "$work/stone.wav" synth 0.4 pluck 740 fade q 0 0.4 0.3
sox "$work/stone.wav" "$music/stone.wav" norm -10
sox -n "${kit_fmt[@]}" "$work/water.wav" synth 0.6 pluck 880 tremolo 12 60 fade q 0 0.6 0.5
sox "$work/water.wav" "$music/water.wav" norm -10
cat > "$music/SoundList.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<SFXList>
  <SFXNode SFXName="TowTune" SoundType="Music"><SFXSample FileName="tow_tune.mid" PlayType="Loop" Volume="160"/></SFXNode>
  <SFXNode SFXName="SkelvaneTune" SoundType="Music"><SFXSample FileName="skelvane_tune.mid" PlayType="Loop" Volume="160"/></SFXNode>
  <SFXNode SFXName="DogTune" SoundType="Music"><SFXSample FileName="dog_tune.mid" PlayType="Loop" Volume="160"/></SFXNode>
  <SFXNode SFXName="stone_Drev"><SFXSample FileName="stone.wav" Volume="160"/></SFXNode>
  <SFXNode SFXName="water_Drev"><SFXSample FileName="water.wav" Volume="160"/></SFXNode>
  <SFXNode SFXName="ChaseBump"><SFXSample FileName="bump.wav" Volume="160"/></SFXNode>
  <SFXNode SFXName="ChaseCrash"><SFXSample FileName="crash.wav" Volume="160"/></SFXNode>
  <SFXNode SFXName="ChaseLetter"><SFXSample FileName="letter.wav" Volume="160"/></SFXNode>
  <SFXNode SFXName="ChaseStar"><SFXSample FileName="star.wav" Volume="160"/></SFXNode>
</SFXList>
XML
kit_cue "$music/bump.wav" drum
kit_cue "$music/crash.wav" pop
kit_cue "$music/letter.wav" chime
kit_cue "$music/star.wav" twinkle
cues="$title/Data/Sound/Cues"
kit_cue "$cues/chase_item.wav" pick
kit_cue "$cues/chase_bump.wav" drum
catch_cues GameCues.xml ChaseItem=chase_item.wav ChaseBump=chase_bump.wav
# The worst case of a run: its tune, the rule (said before the run) or a
# knock-down (one at a time, during it), and eight cues.
for tune in Tow Skelvane Dog; do
  for voice in "$hud/rule_${tune}HUD.wav" "$music/stone.wav" "$music/water.wav"; do
    kit_levels_check "$music/${tune,,}_tune.mid" "$voice" "$cues/chase_item.wav" "$cues/chase_bump.wav" \
      "$music/bump.wav" "$music/crash.wav" "$music/letter.wav" "$music/star.wav"
  done
done

catch_menu_games "$games"
catch_twins "$tool"
provenance
