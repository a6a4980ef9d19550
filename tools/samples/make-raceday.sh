#!/usr/bin/env bash
# Writes the sample title samples/TheRaceDay, a book of the racing and train
# games: the narrated title page (spread 0), the games spread (1) with one
# page per game, and the closing page (2). Each game is one function below
# that adds its entry, its page of the games spread, its intro and outro,
# its level and its cues; the train, "MiniGame3" ("HobrinTrainTrip", the
# tutorial word 12, achievement 16), is on the games spread's page 1. The
# mini-game HUD "RaceHud" (layer 7, class MiniGameHUD) is the games' own:
# every page shows its own colour. The book's frame (HUD, reader's menu,
# loading scene, popups, the book's cues) comes from the catch titles'
# functions in catch-title.sh, the sprites and settings nodes from the
# world games' in world-title.sh.
# Usage: make-raceday.sh [BUILD_DIR] (default build/test, where the test
# command builds storyloom-tool and storyloom-spritepack)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs python3 sox
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-$top/build/test}
build=$(samples_folder "$build")
tool="$build/tools/storyloom-tool/storyloom-tool"
export SPRITEPACK="$build/tools/spritepack/storyloom-spritepack"
source "$here/catch-title.sh"
source "$here/world-title.sh"
title="$top/samples/TheRaceDay"
samples_keep "$title"
# The title's art parts (art.sh's part takes them from art_dir).
art_dir="$here/art/theraceday"
art=$art_dir
# Each game's rule, on its tutorial card and read on its intro.
train_rule="Tap the red button to speed the train to the station!"
quernelle_rule="Tilt back to the star lane and reach the flag in time!"
dog_race_rule="Hold up to run fast and jump lanes past the rocks!"
export TITLE="$title" BOOK=RaceDay CATCH_SPEAK=yes SPREADS=no MENU_SOUNDS=Cues MENU_LABELS=yes CATCH_SCRIPTS="$here"
rm -rf "$title"
book="$title/Data/$BOOK"
games="$book/MiniGame"
cues="$title/Data/Sound/Cues"
work=$(mktemp -d)
samples_on_exit 'rm -rf "$work"'
mkdir -p "$games" "$cues"

# What the game functions gather: the configuration's entries and badges,
# the games spread's pages ("COLOUR:WORDS"), the book's game list
# ("PAGE:ENTRY"), the cues of package 2 ("NAME=SOUND") and the absolute
# keys of the games ("TYPE:KEY=VALUE").
entries="" badges="" pages=() book_games="" game_cues=() game_keys=()

# A sprite of the title's levels (world_sprite), listed for the player:
# sprite NAME W H ACTIONS...
sprite() {
  world_sprite "$title/Data/AnimatedSprites" "$@"
  echo "$1" >> "$title/Data/AnimatedSprites/AnimatedSpritesList.txt"
}

# ---- the train's HUD of layer 7 (class MiniGameHUD) in the game kit's
# look. Frame 0, where it opens, shows the tutorial card (the tap on the
# engine button and the rule, on violet) while the rule is said; then the
# pages: "321GO" the drawn 3, 2, 1, Go! (orange), a second a number with its
# sound (kit_count_sound's file, played by the page, "Go!" with the go cue),
# with the "321GO" element's own look (the engine button on the card's tab)
# from "321Go" to "End321Go"; "HudPage"
# the top bar (cream, a blue rule under it) with the ride's time "YourTime" by a clock and the
# best "TimeRecord" by a star and the way to the station "Goal" (a rail,
# its green fill), shown from then on, and at the lower right the red
# "Engine" button with the engine gauge "EngineSilder" (yellow fill,
# flashing red when full) above it, shown only while the train rides (by a
# card they would do nothing); "WinPage" the win card (gold) and
# "NewRecordPage" the record card (pink), whose words name the challenge,
# the time on the bar above them, each with "Retry" and "Continue" under
# it; "ExitGame" at the upper right throughout (40 x 32, hanging below the
# bar right of the station: a child's finger wide and tall). The train has
# no losing: a ride ends on one of the two cards. Each page keeps a flat region of its
# colour where a test reads the state: the tutorial's margin (10, 136), the
# countdown card's corner (170, 86), the cards' rim (240, 58).
hud_dir="$games/Hud"
raceday_hud() {
  local ink='#3a2414'
  mkdir -p "$hud_dir"
  kit_tutorial "$hud_dir/listen.png" tap 'rgb(150,60,200)' "Tap the red button to speed the train to the station!" "$art/engine-button.svg"
  kit_count "$hud_dir" 160 120 'rgb(250,140,20)'
  kit_count_sound "$hud_dir/count.wav"
  # The "321GO" element's own look, on the count card's tab through the
  # whole count: the engine button to get ready on, not a "Go!" beside the 3.
  picture "$hud_dir/GoLook_321Go.png" 80 40 "<rect x=\"1.5\" y=\"1.5\" width=\"77\" height=\"37\" rx=\"16\" fill=\"rgb(250,140,20)\" stroke=\"#3a2414\" stroke-width=\"3\"/>" \
    "$(part engine-button 22 4 36 32)"
  picture "$hud_dir/bar.png" 480 24 '<path d="M0 0 L480 0 L480 16 Q480 24 472 24 L8 24 Q0 24 0 16 Z" fill="#fff6e0"/>' \
    '<path d="M0 21.5 L480 21.5" stroke="rgb(40,90,200)" stroke-width="5"/>' \
    "<circle cx=\"14\" cy=\"11\" r=\"8\" fill=\"#fff6e0\" stroke=\"$ink\" stroke-width=\"2\"/><path d=\"M14 6 L14 11 L18 13\" fill=\"none\" stroke=\"$ink\" stroke-width=\"2\" stroke-linecap=\"round\"/>" \
    "<path transform=\"translate(110 11) scale(8)\" d=\"M0,-1 L0.29,-0.4 L0.95,-0.31 L0.47,0.15 L0.59,0.81 L0,0.5 L-0.59,0.81 L-0.47,0.15 L-0.95,-0.31 L-0.29,-0.4 Z\" fill=\"#ffe14d\" stroke=\"$ink\" stroke-width=\"0.22\"/>" \
    "<rect x=\"408\" y=\"5\" width=\"22\" height=\"14\" rx=\"2\" fill=\"#e8504a\" stroke=\"$ink\" stroke-width=\"1.5\"/><path d=\"M406 5 L432 5\" stroke=\"$ink\" stroke-width=\"3\" stroke-linecap=\"round\"/>"
  kit_card "$hud_dir/win.png" 240 100 win 'rgb(250,210,40)' "You made it!" "Now ride faster!"
  kit_card "$hud_dir/record.png" 240 100 win 'rgb(240,120,200)' "New record!" "Your fastest ride!"
  # The countdown a second a number and "Go!" (kit_count_frames,
  # kit_go_frames), the ride starting as it ends; the pages after it.
  local c0=1 c1 h0 h1 w0 w1 r0 r1 last
  c1=$((c0 + 3 * kit_count_frames + kit_go_frames)) && h0=$((c1 + 2)) && h1=$((h0 + 2)) && w0=$((h1 + 2))
  w1=$((w0 + 34)) && r0=$((w1 + 2)) && r1=$((r0 + 34)) && last=$((r1 + 2))
  # Only the tutorial card shows before a page plays: the others start
  # clear and their pages show them.
  hidden() { sed '0,/<\/Properties>/s##<Opacity>0</Opacity></Properties>#'; }
  catch_canvas RaceHud MiniGameHUD "$(catch_image ListenCard 0 0 480 272 listen.png)
$(kit_countdown 160 76 160 120)
    <XuiSoundXAudio><Properties><Id>CountSay</Id><File>count.wav</File><State>4</State></Properties></XuiSoundXAudio>
$(catch_element XuiControl 321GO 200 30 80 40 GoLook | hidden)
$(catch_image Bar 0 0 480 24 bar.png 0)
$(catch_element XuiLabel YourTime 26 2 70 20 HudText | hidden)
$(catch_element XuiLabel TimeRecord 122 2 70 20 HudText | hidden)
$(catch_element XuiSlider Goal 200 6 200 12 GoalBar | hidden)
$(catch_element XuiSlider EngineSilder 355 158 100 16 EngineBar | hidden)
$(catch_element XuiButton Engine 370 190 80 60 EngineLook | hidden)
$(catch_image WinCard 120 50 240 100 win.png 0)
$(catch_image RecordCard 120 50 240 100 record.png 0)
$(catch_element XuiButton Retry 130 170 100 50 HudRetry | hidden)
$(catch_element XuiButton Continue 250 170 100 50 HudContinue | hidden)
$(catch_element XuiButton ExitGame 440 0 40 32 HudExit)
    <Timelines>
      <NamedFrames>
        <NamedFrame><Name>321GO</Name><Time>$c0</Time><Command>play</Command></NamedFrame><NamedFrame><Name>End321GO</Name><Time>$c1</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>HudPage</Name><Time>$h0</Time><Command>play</Command></NamedFrame><NamedFrame><Name>EndHudPage</Name><Time>$h1</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>WinPage</Name><Time>$w0</Time><Command>play</Command></NamedFrame><NamedFrame><Name>EndWinPage</Name><Time>$w1</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>NewRecordPage</Name><Time>$r0</Time><Command>play</Command></NamedFrame><NamedFrame><Name>EndNewRecordPage</Name><Time>$r1</Time><Command>stop</Command></NamedFrame>
      </NamedFrames>
$(catch_shown ListenCard 0 0 "$last")
$(kit_countdown_track $c0 $((c1 - 1)) $last "$kit_count_frames")
$(catch_sounding CountSay $c0 $((c1 - 1)) $last)
$(catch_shown 321GO $c0 $((c1 - 1)) $last)
$(catch_shown Bar $h0 $last $last)
$(catch_shown YourTime $h0 $last $last)
$(catch_shown TimeRecord $h0 $last $last)
$(catch_shown Goal $h0 $last $last)
$(catch_shown EngineSilder $h0 $h1 $last)
$(catch_shown Engine $h0 $h1 $last)
$(catch_shown WinCard $w0 $w1 $last)
$(catch_shown RecordCard $r0 $r1 $last)
$(catch_shown Retry $w0 $last $last)
$(catch_shown Continue $w0 $last $last)
    </Timelines>" > "$hud_dir/RaceHud.xui"
  # The engine button: the drawing, pressed down and darker.
  picture "$hud_dir/EngineLook_Normal.png" 80 60 "$(part engine-button 0 0 80 60)"
  picture "$hud_dir/EngineLook_Press.png" 80 60 "$(part engine-button 0 4 80 56)" '<rect width="80" height="60" rx="14" fill="#000000" fill-opacity="0.25"/>'
  # The gauge: a rounded track, its fill flat yellow; full, it flashes red
  # with a shine along its top.
  picture "$hud_dir/EngineBar.png" 100 16 '<rect x="1" y="1" width="98" height="14" rx="7" fill="rgb(250,230,40)"/>'
  picture "$hud_dir/Red MaskOver_SliderSFX.png" 100 16 \
    "<rect x=\"0.75\" y=\"0.75\" width=\"98.5\" height=\"14.5\" rx=\"7.25\" fill=\"rgb(250,60,60)\" stroke=\"$ink\" stroke-width=\"1.5\"/>" \
    '<path d="M8 5 L92 5" stroke="#ffc4b8" stroke-width="2.5" stroke-linecap="round"/>'
  picture "$hud_dir/GoalBar.png" 200 12 '<rect x="1" y="1" width="198" height="10" rx="5" fill="rgb(60,200,90)"/>'
  {
    echo '<XuiCanvas version="000c">'
    echo '  <Properties><Id>RaceHudSkin</Id></Properties>'
    catch_text_visual HudText 70 20 ff3a2414 15
    catch_visual GoLook 80 40 "$hud_dir" 'Rest=rgba(0,0,0,0):0' '321Go=drawn:50'
    raceday_fill_visual GoalBar 200 12 "$hud_dir" 'rgb(20,40,110)'
    raceday_fill_visual EngineBar 100 16 "$hud_dir" '#8a6a48'
    # The HUD's flash over a full engine gauge: the gauge glowing red.
    catch_visual 'Red MaskOver' 100 16 "$hud_dir" 'SliderSFX=drawn:30'
    catch_visual EngineLook 80 60 "$hud_dir" 'Normal=drawn:0' 'Press=drawn:4'
    kit_button_visual HudRetry 100 50 "$hud_dir" retry
    kit_button_visual HudContinue 100 50 "$hud_dir" continue
    kit_button_visual HudExit 40 32 "$hud_dir" exit
    echo '</XuiCanvas>'
  } > "$hud_dir/RaceHudSkin.xui"
}

# A gauge's look for a slider of width W: a rounded track of TRACK, and its
# body's picture DIR/ID.png (the fill) growing from nothing at value 0 to W
# at 100: raceday_fill_visual ID W H DIR TRACK
raceday_fill_visual() {
  picture "$4/${1}_track.png" "$2" "$3" "<rect x=\"0.75\" y=\"0.75\" width=\"$(($2 - 1)).5\" height=\"$(($3 - 1)).5\" rx=\"$(($3 / 2))\" fill=\"$5\" stroke=\"#3a2414\" stroke-width=\"1.5\"/>"
  printf '  <XuiVisual>\n    <Properties><Id>%s</Id><Width>%s</Width><Height>%s</Height></Properties>\n    <XuiImage><Properties><Id>Track</Id><Width>%s</Width><Height>%s</Height><ImagePath>%s_track.png</ImagePath></Properties></XuiImage>\n    <XuiElement>\n      <Properties><Id>SliderBody</Id><Width>%s</Width><Height>%s</Height></Properties>\n      <XuiImage><Properties><Id>Fill</Id><Width>0</Width><Height>%s</Height><ImagePath>%s.png</ImagePath></Properties></XuiImage>\n      <Timelines>\n        <NamedFrames><NamedFrame><Name>Normal</Name><Time>0</Time><Command>stop</Command></NamedFrame><NamedFrame><Name>EndNormal</Name><Time>100</Time><Command>stop</Command></NamedFrame></NamedFrames>\n        <Timeline><Id>Fill</Id><TimelineProp>Width</TimelineProp><KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>100</Time><Prop>%s</Prop></KeyFrame></Timeline>\n      </Timelines>\n    </XuiElement>\n  </XuiVisual>\n' \
    "$1" "$2" "$3" "$2" "$3" "$1" "$2" "$3" "$3" "$1" "$2"
}

# The entry of game N, its own node Book.RaceDay.MiniGameN holding the
# race HUD and its level's folders and files: raceday_entry N NAME
# TYPE:KEY=VALUE...
raceday_entry() {
  world_node "MiniGame$1" "string:Name=$2" string:Type=GE2D "string:Path=Book.$BOOK.MiniGame$1" \
    "string:HudPath=Data/$BOOK/MiniGame/Hud/" string:Hud=RaceHud.xui string:HudSkin=RaceHudSkin.xui string:HudSkin2= \
    string:LevelPath=Data/Levels string:MapPath=Data/MapTextures string:AnimatedPath=Data/AnimatedSprites \
    string:MotionPath=Data/MotionTrack "${@:3}"
}

# The engine's chuffing, a loop of four puffs PERIOD seconds apart, at
# the cues' peak: raceday_chuff OUT PERIOD
raceday_chuff() {
  sox -n "${kit_fmt[@]}" "$1.raw.wav" synth 0.09 brownnoise fade q 0.004 0.09 0.07 highpass 200 pad 0 "$(awk -v p="$2" 'BEGIN {print p - 0.09}')" repeat 3
  sox "$1.raw.wav" "$1" norm "$kit_cue_peak"
  rm -f "$1.raw.wav"
}

# ---- the train, "MiniGame3": a long track that slopes up and down again to
# the finish at x 1400. Sprites: the engine (actions 0 slow, 1 normal, 2 fast:
# dark red, red, orange), its face (greys), the carriage behind it (blues),
# the penguins riding on it (black, grey, white), the star effects (action 0
# cyan, 2 magenta), a thrown star (yellow); smoke white, a heart pink, a
# star gold.
raceday_train() {
  local level="$title/Data/Levels"
  mkdir -p "$level" "$title/Data/MapTextures" "$title/Data/MotionTrack"
  [ -f "$title/Data/MotionTrack/MotionTrack.txt" ] || : > "$title/Data/MotionTrack/MotionTrack.txt"
  # The sprites drawn: the engine (slow, running, fast with speed lines),
  # the driver's face in its cab, the carriage, a penguin, the star's glow
  # and sparks and the thrown star; each keeps a flat region of the colour
  # a test reads it by (the star's, the glow's, the sparks', the smokes').
  local d="$work/sprites" ink='#3a2414' i
  mkdir -p "$d"
  # speed_sprite NAME W H: the sprite NAME of the pictures NAME0 to NAME2,
  # one for each of its speeds (slow, normal, fast).
  speed_sprite() {
    sprite "$1" "$2" "$3" slow loop 1.0 "$d/${1}0.png" normal loop 1.0 "$d/${1}1.png" fast loop 1.0 "$d/${1}2.png"
  }
  # speeds NAME W H VALUES PART...: the pictures NAME0 to NAME2 of W x H,
  # each the PARTs with "@" standing for that speed's entry of the array
  # VALUES, and their sprite.
  speeds() {
    local name=$1 w=$2 h=$3 part i
    local -n values=$4
    shift 4
    for i in 0 1 2; do
      local -a parts=()
      for part in "$@"; do parts+=("${part//@/${values[$i]}}"); done
      picture "$d/$name$i.png" "$w" "$h" "${parts[@]}"
    done
    speed_sprite "$name" "$w" "$h"
  }
  local -a engine_fill=('#c23a35' '#e8504a' '#f07a3a')
  for i in 0 1 2; do
    # Facing right: the open cab in the middle (the driver's face looks out
    # over it), the boiler and its funnel in front.
    picture "$d/train$i.png" 64 32 "<rect x=\"34\" y=\"10\" width=\"26\" height=\"15\" rx=\"5\" fill=\"${engine_fill[$i]}\" stroke=\"$ink\" stroke-width=\"2\"/>" \
      "<rect x=\"20\" y=\"3\" width=\"24\" height=\"22\" rx=\"3\" fill=\"${engine_fill[$i]}\" stroke=\"$ink\" stroke-width=\"2\"/>" \
      "<rect x=\"24\" y=\"7\" width=\"16\" height=\"7\" rx=\"2\" fill=\"#fff6e0\" stroke=\"$ink\" stroke-width=\"1.5\"/>" \
      "<rect x=\"49\" y=\"2\" width=\"7\" height=\"9\" rx=\"1\" fill=\"$ink\"/><rect x=\"60\" y=\"18\" width=\"3\" height=\"6\" fill=\"$ink\"/>" \
      "<circle cx=\"27\" cy=\"26\" r=\"5\" fill=\"#5a5a5a\" stroke=\"$ink\" stroke-width=\"2\"/><circle cx=\"41\" cy=\"26\" r=\"5\" fill=\"#5a5a5a\" stroke=\"$ink\" stroke-width=\"2\"/><circle cx=\"54\" cy=\"26\" r=\"5\" fill=\"#5a5a5a\" stroke=\"$ink\" stroke-width=\"2\"/>" \
      "<path d=\"M14 22 L20 22\" stroke=\"$ink\" stroke-width=\"3\"/>" \
      "$([ $i = 2 ] && echo "<path d=\"M12 10 L2 10 M14 15 L4 15\" stroke=\"$ink\" stroke-width=\"2\" stroke-linecap=\"round\"/>")"
  done
  # The game lets the smoke out 35 right of and 45 above the engine's
  # anchor: the engine and its box are moved 15 right and 31 up from it, so
  # that its funnel's top stands there and its wheels on the rails.
  SHIFT='15 -31' speed_sprite train 64 32
  local -a face_mouth=('M6 9 L14 9' 'M6 8 Q10 11 14 8' 'M5 7 Q10 13 15 7')
  # The face, the carriage, its penguins and the star's effects ride at
  # fixed offsets from the engine's anchor, the places the game gives them:
  # each picture is moved as the engine is and further, so that the face
  # looks out of the cab and the carriage stands on the rails coupled
  # behind the engine, its penguins in it.
  SHIFT='30 -40' speeds trainface 20 12 face_mouth "<circle cx=\"10\" cy=\"6\" r=\"5.5\" fill=\"#ffd9a8\" stroke=\"$ink\" stroke-width=\"1\"/>" \
      "<circle cx=\"8\" cy=\"5\" r=\"0.9\" fill=\"$ink\"/><circle cx=\"12\" cy=\"5\" r=\"0.9\" fill=\"$ink\"/>" \
      "<path d=\"@\" transform=\"translate(10 6) scale(0.45) translate(-10 -8)\" fill=\"none\" stroke=\"$ink\" stroke-width=\"2\"/>"
  local -a coach_fill=('#2f5fae' '#4f86d9' '#7aa8ee')
  SHIFT='95 -21' speeds trainbody 96 24 coach_fill "<rect x=\"4\" y=\"2\" width=\"88\" height=\"16\" rx=\"4\" fill=\"@\" stroke=\"$ink\" stroke-width=\"2\"/>" \
      "<rect x=\"12\" y=\"5\" width=\"14\" height=\"8\" rx=\"2\" fill=\"#cfe8ff\" stroke=\"$ink\" stroke-width=\"1.5\"/><rect x=\"41\" y=\"5\" width=\"14\" height=\"8\" rx=\"2\" fill=\"#cfe8ff\" stroke=\"$ink\" stroke-width=\"1.5\"/><rect x=\"70\" y=\"5\" width=\"14\" height=\"8\" rx=\"2\" fill=\"#cfe8ff\" stroke=\"$ink\" stroke-width=\"1.5\"/>" \
      "<circle cx=\"20\" cy=\"19\" r=\"4.5\" fill=\"#5a5a5a\" stroke=\"$ink\" stroke-width=\"1.5\"/><circle cx=\"76\" cy=\"19\" r=\"4.5\" fill=\"#5a5a5a\" stroke=\"$ink\" stroke-width=\"1.5\"/>"
  local -a flap=('0' '-8' '-20')
  SHIFT='77 -35' speeds penguin 12 40 flap "<ellipse cx=\"6\" cy=\"16\" rx=\"5.2\" ry=\"8\" fill=\"#2a2a3a\" stroke=\"$ink\" stroke-width=\"1\"/>" \
      "<ellipse cx=\"6\" cy=\"18\" rx=\"3.4\" ry=\"5.5\" fill=\"#ffffff\"/>" \
      "<circle cx=\"6\" cy=\"8\" r=\"3.8\" fill=\"#2a2a3a\" stroke=\"$ink\" stroke-width=\"1\"/><circle cx=\"7.2\" cy=\"7.4\" r=\"0.9\" fill=\"#ffffff\"/>" \
      "<path d=\"M9 8.5 L11.5 9.2 L9 10 Z\" fill=\"#f3a93a\"/>" \
      "<path d=\"M1.5 14 L0.5 20\" transform=\"rotate(@ 1.5 14)\" stroke=\"#2a2a3a\" stroke-width=\"2\" stroke-linecap=\"round\"/>"
  local star_path='M0,-1 L0.29,-0.4 L0.95,-0.31 L0.47,0.15 L0.59,0.81 L0,0.5 L-0.59,0.81 L-0.47,0.15 L-0.95,-0.31 L-0.29,-0.4 Z'
  picture "$d/glow.png" 40 40 '<circle cx="20" cy="20" r="17" fill="none" stroke="rgb(40,230,230)" stroke-width="5"/>' \
    "<circle cx=\"20\" cy=\"20\" r=\"19.5\" fill=\"none\" stroke=\"$ink\" stroke-width=\"1\"/>"
  picture "$d/none.png" 40 40 ''
  picture "$d/spark.png" 40 40 "<path transform=\"translate(20 20) scale(18)\" d=\"$star_path\" fill=\"rgb(230,40,230)\" stroke=\"$ink\" stroke-width=\"0.06\"/>"
  picture "$d/star.png" 24 24 "<path transform=\"translate(12 13) scale(11)\" d=\"$star_path\" fill=\"rgb(250,240,30)\" stroke=\"$ink\" stroke-width=\"0.12\"/>"
  SHIFT='15 -31' sprite trainsfx 40 40 glow loop 0.5 "$d/glow.png" none loop 0.5 "$d/none.png" spark loop 0.5 "$d/spark.png"
  sprite trainstar 24 24 spin loop 1.0 "$d/star.png" caught loop 1.0 "$d/star.png"
  # The smoke: a puff, a heart and a star, each flat in its middle.
  local smoke="$title/Data/Smoke"
  mkdir -p "$smoke"
  picture "$smoke/smoke_normal.png" 32 32 '<circle cx="16" cy="17" r="11" fill="rgb(240,240,240)" stroke="#b8c0c8" stroke-width="2"/>' \
    '<circle cx="9" cy="12" r="6" fill="rgb(240,240,240)"/><circle cx="22" cy="10" r="6" fill="rgb(240,240,240)"/>'
  picture "$smoke/smoke_heart.png" 32 32 "<path d=\"M16 28 C4 19 2 12 6 7 C10 3 15 6 16 10 C17 6 22 3 26 7 C30 12 28 19 16 28 Z\" fill=\"rgb(250,100,170)\" stroke=\"$ink\" stroke-width=\"1.5\"/>"
  picture "$smoke/smoke_star.png" 32 32 "<path transform=\"translate(16 17) scale(14)\" d=\"$star_path\" fill=\"rgb(250,200,40)\" stroke=\"$ink\" stroke-width=\"0.1\"/>"

  # The track: one long slope rising from y 160 at x -400 to y 100 at x
  # 2400, the finish post at x 1400. The camera starts on the train's
  # centre (x 160, y 131) and glides ahead of it, so without walls left of
  # the map's first column and above its first row its first frames would
  # show 80 pixels of nothing on the left and 5 at the top.
  cat > "$work/track.xml" <<XML
<Terrain id="1" TerrainViewOffsetCoefficient="0" TerrainViewOffsetDegree="0"><Terrains>
  <Layer z="0">
    <Terrain shapeType="LineSegment" x1="-400" y1="160" x2="2400" y2="100" usage="Terrain" attribute="Slope"/>
    <Terrain shapeType="Rectangle" x1="-1000" y1="-1000" x2="0" y2="1000" usage="Camera" attribute="ForbidLeft"/>
    <Terrain shapeType="Rectangle" x1="-1000" y1="-1000" x2="3400" y2="0" usage="Camera" attribute="ForbidUp"/>
  </Layer>
</Terrains></Terrain>
XML
  "$tool" terrain build "$work/track.xml" "$level/Train_Game.xml" > /dev/null
  # The scenery: the sky; hills and trees on a layer of their own that the
  # camera moves more slowly than the track (a greater depth); the grass
  # with its rails; and the station on its platform at the finish, on the
  # layer in front of the grass (the grass's layer hides the layers behind
  # its tiles, so it holds no tile that is partly sky).
  picture "$work/sky.png" 2400 272 '<rect width="2400" height="272" fill="rgb(150,200,240)"/>' \
    "$(for x in 140 620 1100 1580 2060; do printf '<path d="M%s 60 q12 -16 30 -6 q14 -14 30 2 q16 0 14 14 L%s 70 Z" fill="#fff6e0" stroke="#c8d8e8" stroke-width="2"/>' "$x" "$x"; done)"
  picture "$work/hills.png" 2400 272 \
    "$(for x in 0 400 800 1200 1600 2000; do printf '<path d="M%s 160 Q%s 96 %s 160 Z" fill="#9ccf6a" stroke="#3a2414" stroke-width="2"/>' "$x" "$((x + 200))" "$((x + 400))"; done)" \
    "$(for x in 120 520 920 1320 1720 2120; do printf '<path d="M%s 150 L%s 112" stroke="#6b4a2e" stroke-width="5"/><circle cx="%s" cy="104" r="16" fill="#5ea735" stroke="#3a2414" stroke-width="2"/>' "$x" "$x" "$x"; done)"
  picture "$work/ground.png" 2400 272 '<path d="M0 151 L2400 100 L2400 272 L0 272 Z" fill="rgb(90,150,60)"/>' \
    '<path d="M0 153 L2400 102" stroke="#6b4a2e" stroke-width="4"/>' \
    "$(for x in $(seq 0 40 2360); do printf '<path d="M%s %s l0 8" stroke="#3a2414" stroke-width="3"/>' "$x" "$(awk -v x="$x" 'BEGIN { printf "%.1f", 152 - x * 51 / 2400 }')"; done)"
  picture "$work/station.png" 2400 272 "<rect x=\"1352\" y=\"108\" width=\"126\" height=\"19\" rx=\"3\" fill=\"#b8a88a\" stroke=\"$ink\" stroke-width=\"2\"/>" \
    "<rect x=\"1360\" y=\"56\" width=\"110\" height=\"58\" rx=\"4\" fill=\"#f3c24a\" stroke=\"$ink\" stroke-width=\"3\"/>" \
    "<path d=\"M1350 58 L1415 26 L1480 58 Z\" fill=\"#e8504a\" stroke=\"$ink\" stroke-width=\"3\" stroke-linejoin=\"round\"/>" \
    "<rect x=\"1404\" y=\"78\" width=\"22\" height=\"34\" rx=\"3\" fill=\"#8a5a34\" stroke=\"$ink\" stroke-width=\"2\"/>" \
    "<rect x=\"1372\" y=\"72\" width=\"20\" height=\"16\" rx=\"2\" fill=\"#cfe8ff\" stroke=\"$ink\" stroke-width=\"2\"/><rect x=\"1438\" y=\"72\" width=\"20\" height=\"16\" rx=\"2\" fill=\"#cfe8ff\" stroke=\"$ink\" stroke-width=\"2\"/>" \
    "<circle cx=\"1415\" cy=\"44\" r=\"7\" fill=\"#fff6e0\" stroke=\"$ink\" stroke-width=\"2\"/>"
  cat > "$work/track-map.txt" <<DESC
textures $title/Data/MapTextures 3
layer 0 sky.png depth 100
layer 1 hills.png depth 90
layer 2 ground.png depth 80 occluder
layer 3 station.png depth 70
layer 4 - depth 60
layer 5 - depth 50
DESC
  (cd "$work" && "$tool" map pack "$work/track-map.txt" "$level/Train.map" > /dev/null)
  cat > "$level/Train.xml" <<'XML'
<Level ZSortOn="0">
  <Entities>
    <Entity typeName="HobrinMiniGameTrain" spriteName="train" entityId="1" isPlayer="5" initialPositionX="145"
        initialPositionY="162" initialPositionZ="0" UpdateRectleft="-480" UpdateRecttop="-272"
        UpdateRectright="2400" UpdateRectbottom="272"/>
  </Entities>
</Level>
XML

  local k=Book.Hobrin.Game7
  game_keys+=(
    "string:$k.AnimationModelName.SmokeModelName=trainsmoke" "string:$k.AnimationModelName.Penguin01ModelName=penguin"
    "string:$k.AnimationModelName.Penguin02ModelName=penguin" "string:$k.AnimationModelName.TrainModelName=trainbody"
    "string:$k.AnimationModelName.HobrinFaceModelName=trainface" "string:$k.AnimationModelName.StarModelName=trainstar"
    "string:$k.AnimationModelName.SFXModelName=trainsfx"
    "float:$k.SpeedValue.MaxSpeed=260" "float:$k.SpeedValue.MinSpeed=60" "float:$k.SpeedValue.SlowSpeed=80"
    "float:$k.SpeedValue.FastSpeed=180" "float:$k.SpeedValue.SpeedUp=40" "float:$k.SpeedValue.SpeedDown=-30"
    "float:$k.SpeedValue.SpeedStar=320"
    "int:$k.OtherConfig.TotalDistance=1400" "int:$k.OtherConfig.PlayNormalSmokeCount=5"
    "int:$k.OtherConfig.TapCountOfStarSmokeAppear=3" "int:$k.OtherConfig.FirstTimeRecord=15"
    "vector3:$k.OtherConfig.Camera_X_Offset=60 0 0" "float:$k.OtherConfig.StarSpeedUpTime=1.5"
    "vector2:$k.OtherConfig.StarDistance=120 0" "float:$k.OtherConfig.StarIncrease=26"
    "float:$k.OtherConfig.StarDecrease=-4"
    "string:$k.SmokeParam.NormalSmokeTex=Data/Smoke/smoke_normal.png" "string:$k.SmokeParam.HeartSmokeTex=Data/Smoke/smoke_heart.png"
    "string:$k.SmokeParam.StarSmokeTex=Data/Smoke/smoke_star.png" "int:$k.SmokeParam.ParticleMaxNum=64"
    "float:$k.SmokeParam.ParticleInterval=0.15" "float:$k.SmokeParam.ParticleTotalLife=1.5"
    "float:$k.SmokeParam.ParticleMaxSize=24" "float:$k.SmokeParam.HeartSmokeTime=2"
  )
  # The sounds: the tune (music/train.abc, cut at its length: the game
  # plays it again at its end), the
  # spoken rule and prompts, the engine's chuffing at three paces (loops),
  # and the kit's cues. Together they stay below full scale
  # (kit_levels_check): the tune, a voice and eight of the loudest cue.
  local cue sound
  kit_tune_audio train "$cues/train_BackgroundMusic.wav" 8.889
  kit_say "$cues/train_TutorialSound.wav" "$train_rule"
  kit_say "$cues/train_InactivityPrompt.wav" "Tap the engine button!"
  kit_say "$cues/train_PlayAgain.wav" "Tap Retry to ride again!"
  raceday_chuff "$cues/train_HobrinSlowly.wav" 0.5
  raceday_chuff "$cues/train_HobrinNormal.wav" 0.33
  raceday_chuff "$cues/train_HobrinQuickly.wav" 0.2
  for desc in HobrinGetStar=chime TapButton=pick StarJump=hurry HobrinRunInStar=chime HeartShapeRise=go \
    PenguinSlowly=purr PenguinQuickly=pop NormalWin=win BreakRecord=ride NormalWinSFX=chime BreakRecordSFX=chime; do
    kit_cue "$cues/train_${desc%%=*}.wav" "${desc#*=}"
  done
  for cue in BackgroundMusic TutorialSound HobrinSlowly HobrinNormal HobrinQuickly HobrinGetStar TapButton StarJump \
    HobrinRunInStar HeartShapeRise PenguinSlowly PenguinQuickly NormalWin BreakRecord InactivityPrompt NormalWinSFX \
    BreakRecordSFX PlayAgain; do
    game_keys+=("string:$k.SequenceName.$cue=Train$cue")
    game_cues+=("Train$cue=train_$cue.wav")
  done
  local -a every=()
  for sound in "$cues"/train_*.wav; do
    case $sound in *BackgroundMusic*|*TutorialSound*|*InactivityPrompt*|*PlayAgain*) ;; *) every+=("$sound") ;; esac
  done
  kit_levels_check "$cues/train_BackgroundMusic.wav" "$cues/train_TutorialSound.wav" "${every[@]}"
  # Arriving counts the game's badge, achievement 16.
  badges="$badges$(catch_badge 16)"$'\n'
  entries="$entries$(raceday_entry 3 HobrinTrainTrip float:LoadingTime=1 string:MapFile=Train.map string:EntityFile=Train.xml)
"
  pages+=('rgb(230,120,40):Press the red engine button and ride the train to the station!')
  book_games="$book_games ${#pages[@]}:MiniGame3"
  kit_intro_outro "$games" MiniGame3 'rgb(180,60,20)' 'rgb(250,200,150)' "The Train Ride" "Ride again soon!" "$art/train.svg" "$train_rule"
}

# ---- the races, "MiniGame1" (Quernelle, the record race: word 15) and
# "MiniGame2" (DoubleDog, the plain race: word 16), on the world games' HUD
# (WorldHud: tutorial, countdown, bar, win and lose cards, "Retry" and
# "ExitGame"). Both run on two layers of floor (depth 1 behind, drawn 24
# pixels higher, and 0 in front) that slope down from y 200 at x -200 to y
# 230 at x 700 and run flat to the end; the finish is at x 1500. Sprites:
# Quernelle's kart in each action's colour (0 run green, 1 bumped red, 5
# sped up orange; 2 blue, 3 magenta, 4 yellow and 6 violet on the green
# kart's door), the dog's vest in each action's colour, the pet a puppy (0 and 1 run brown, 3 sped up tan), the blocks
# crates (0 grey, 1 hit red, 2 hit from the right blue; the tracked blocks
# indigo and olive) and the dog's rocks likewise, a star yellow, the invincibility item pink, the
# overlays speed-up (cyan streaks) and invincible (a white ring and
# sparkle), the dog's level badge teal; the pet's loop "PetBg" and the race
# music are tones of their own pitch in the book's sound list.
world_hud_dir="$games/WorldHud"
race_sprites() {
  [ -f "$title/Data/AnimatedSprites/quernelle/quernelle.anim" ] && return
  local d="$work/race-sprites" ink='#3a2414'
  mkdir -p "$d"
  # Quernelle in her kart, facing right. Running, bumped and sped up, the
  # kart is in the action's colour; the passing actions (2 to 4 and 6, a
  # lane change among them) keep the running kart's green and show their
  # colour only on its door, so a lane change cut short by a bump does not
  # flash the whole kart. Each drawing keeps a flat patch of its colour
  # where the races read it: the kart's body runs the sprite's full width
  # (rows 14 to 22) and its door (columns 10 to 21) fills its middle; the
  # pet's body its full width (rows 11 to 17); a block its left strip and
  # its bottom row; the overlays' white over the racer's top and their
  # cyan behind it.
  racer_png() { # OUT COLOUR or OUT BODY/DOOR
    local body=${2%%/*} door=${2#*/}
    picture "$1" 32 32 "<path d=\"M24 10 L30 7 L30 14 Z\" fill=\"#ffc83d\" stroke=\"$ink\" stroke-width=\"1\"/>" \
      "<circle cx=\"9\" cy=\"7\" r=\"5\" fill=\"#ffd9a8\" stroke=\"$ink\" stroke-width=\"1.2\"/>" \
      "<path d=\"M4 6 Q9 -1 14 6 Z\" fill=\"#f58a7a\" stroke=\"$ink\" stroke-width=\"1.2\"/>" \
      "<circle cx=\"11\" cy=\"7.5\" r=\"0.9\" fill=\"$ink\"/><path d=\"M4 6 Q1 8 1 11\" fill=\"none\" stroke=\"#e9a91c\" stroke-width=\"2\" stroke-linecap=\"round\"/>" \
      "<path d=\"M0 12 L4 12 Q9 9 14 12 L32 12 L32 26 L0 26 Z\" fill=\"$body\"/>" \
      "<rect x=\"10\" y=\"12\" width=\"12\" height=\"14\" fill=\"$door\"/>" \
      "<path d=\"M0 12 L4 12 Q9 9 14 12 L32 12\" fill=\"none\" stroke=\"$ink\" stroke-width=\"1.2\"/>" \
      "<circle cx=\"7\" cy=\"27\" r=\"4.5\" fill=\"#5a5a5a\" stroke=\"$ink\" stroke-width=\"1.2\"/><circle cx=\"25\" cy=\"27\" r=\"4.5\" fill=\"#5a5a5a\" stroke=\"$ink\" stroke-width=\"1.2\"/>" \
      "<circle cx=\"7\" cy=\"27\" r=\"1.5\" fill=\"#d8d8d8\"/><circle cx=\"25\" cy=\"27\" r=\"1.5\" fill=\"#d8d8d8\"/>"
  }
  # drawn_sprite NAME W H DRAW (ACTION MODE SECONDS COLOUR)...: as sprite
  # takes its actions, each one's picture drawn by DRAW OUT COLOUR.
  drawn_sprite() {
    local name=$1 w=$2 h=$3 draw=$4 c=0
    local -a actions=()
    shift 4
    while [ $# -ge 4 ]; do
      "$draw" "$d/$name$c.png" "$4"
      actions+=("$1" "$2" "$3" "$d/$name$c.png")
      c=$((c + 1))
      shift 4
    done
    sprite "$name" "$w" "$h" "${actions[@]}"
  }
  drawn_sprite quernelle 32 32 racer_png run loop 1.0 'rgb(0,200,0)' bumped once 0.6 'rgb(230,0,0)' a2 once 0.5 'rgb(0,200,0)/rgb(0,0,230)' \
    a3 once 0.6 'rgb(0,200,0)/rgb(230,0,230)' a4 once 0.7 'rgb(0,200,0)/rgb(230,230,0)' fast loop 1.0 'rgb(250,130,0)' \
    a6 once 0.8 'rgb(0,200,0)/rgb(130,0,250)'
  # The dog, facing right, in a running vest of its action's colour.
  dog_png() { # OUT COLOUR
    picture "$1" 32 32 "<path d=\"M3 14 Q0 9 2 6\" fill=\"none\" stroke=\"$ink\" stroke-width=\"2\" stroke-linecap=\"round\"/>" \
      "<path d=\"M7 22 L5 30 M12 22 L12 30 M21 22 L20 30 M26 21 L28 30\" stroke=\"#6b3e1e\" stroke-width=\"3\" stroke-linecap=\"round\"/>" \
      "<rect x=\"3\" y=\"12\" width=\"25\" height=\"12\" rx=\"6\" fill=\"#b8743a\" stroke=\"$ink\" stroke-width=\"1.2\"/>" \
      "<rect x=\"9\" y=\"12.5\" width=\"12\" height=\"11\" fill=\"$2\"/>" \
      "<circle cx=\"25\" cy=\"10\" r=\"6\" fill=\"#b8743a\" stroke=\"$ink\" stroke-width=\"1.2\"/>" \
      "<path d=\"M21 5 Q18 9 21 14\" fill=\"#6b3e1e\" stroke=\"$ink\" stroke-width=\"1\"/>" \
      "<circle cx=\"27\" cy=\"9\" r=\"1\" fill=\"$ink\"/><circle cx=\"31\" cy=\"11.5\" r=\"1.3\" fill=\"$ink\"/>"
  }
  # The dog's states play other actions: 0 slow, and bumped (a rock's
  # parameter is always 0) for its length, 1 running, 2 fast, 5 changing
  # lanes.
  drawn_sprite doubledog 32 32 dog_png slow loop 1.6 'rgb(0,150,0)' run loop 1.0 'rgb(0,200,0)' fast loop 1.0 'rgb(250,130,0)' \
    a3 once 0.6 'rgb(230,0,230)' a4 once 0.7 'rgb(230,230,0)' lane once 0.3 'rgb(0,0,230)' a6 once 0.8 'rgb(130,0,250)'
  # The pet, a puppy facing right, its body across the sprite's width.
  pet_png() { # OUT COLOUR
    picture "$1" 24 24 "<path d=\"M4 20 L3 24 M9 20 L9 24 M15 20 L15 24 M20 20 L21 24\" stroke=\"#6b3e1e\" stroke-width=\"2.5\" stroke-linecap=\"round\"/>" \
      "<path d=\"M0 10 L24 10 L24 19 Q12 22 0 19 Z\" fill=\"$2\"/>" \
      "<path d=\"M0 10 L14 10 M24 19 Q12 22 0 19\" fill=\"none\" stroke=\"$ink\" stroke-width=\"1\"/>" \
      "<path d=\"M2 10 Q0 4 3 2\" fill=\"none\" stroke=\"$ink\" stroke-width=\"1.5\" stroke-linecap=\"round\"/>" \
      "<circle cx=\"19\" cy=\"7\" r=\"4.5\" fill=\"$2\" stroke=\"$ink\" stroke-width=\"1\"/>" \
      "<path d=\"M16 3 Q14 6 16 9\" fill=\"#6b3e1e\"/><circle cx=\"20.5\" cy=\"6\" r=\"0.9\" fill=\"$ink\"/><circle cx=\"23\" cy=\"8\" r=\"1\" fill=\"$ink\"/>"
  }
  pet_png "$d/pet.png" 'rgb(120,70,30)'
  pet_png "$d/petfast.png" 'rgb(210,180,140)'
  sprite pet 24 24 run loop 1.0 "$d/pet.png" run loop 1.0 "$d/pet.png" jump loop 1.0 "$d/pet.png" \
    fast loop 1.0 "$d/petfast.png"
  # A crate in the block's colour: its planks shaded on the right (light
  # on a dark crate, where ink would not show), its left strip and bottom
  # row flat.
  crate_png() { # OUT COLOUR H [PLANKS]
    local planks=${4:-$ink}
    picture "$1" 32 "$3" "<path d=\"M0 $3 L0 2 Q0 0 2 0 L30 0 Q32 0 32 2 L32 $3 Z\" fill=\"$2\"/>" \
      "<path d=\"M1 0.6 L31 0.6 M31.4 1 L31.4 $(($3 - 1))\" stroke=\"$ink\" stroke-width=\"1.2\"/>" \
      "<rect x=\"7\" y=\"5\" width=\"21\" height=\"$(($3 - 10))\" fill=\"none\" stroke=\"$planks\" stroke-opacity=\"0.45\" stroke-width=\"2\"/>" \
      "<path d=\"M8 6 L27 $(($3 - 6)) M27 6 L8 $(($3 - 6))\" stroke=\"$planks\" stroke-opacity=\"0.45\" stroke-width=\"2\"/>"
  }
  # A rock in the block's colour: a boulder with its cracks and a shine,
  # its left strip (below its shoulder) and bottom row flat.
  rock_png() { # OUT COLOUR H
    local h=$3
    picture "$1" 32 "$h" "<path d=\"M0 $h L0 14 Q1 5 10 3 Q19 0 26 5 Q32 9 32 18 L32 $h Z\" fill=\"$2\"/>" \
      "<path d=\"M0 14 Q1 5 10 3 Q19 0 26 5 Q31.4 9 31.4 18 L31.4 $((h - 1))\" fill=\"none\" stroke=\"$ink\" stroke-width=\"1.2\"/>" \
      "<path d=\"M9 15 Q13 11 17 13 M19 21 Q23 18 27 21 M8 25 Q11 23 14 26\" fill=\"none\" stroke=\"$ink\" stroke-opacity=\"0.45\" stroke-width=\"1.6\" stroke-linecap=\"round\"/>" \
      "<ellipse cx=\"12\" cy=\"8\" rx=\"4.5\" ry=\"2\" fill=\"#ffffff\" fill-opacity=\"0.4\"/>"
  }
  block() { # NAME H COLOUR [PLANKS]; BLOCK_DRAW the drawing (crate_png unless set)
    local draw=${BLOCK_DRAW:-crate_png}
    "$draw" "$d/$1-still.png" 'rgb(230,0,0)' "$2"
    mv "$d/$1-still.png" "$d/$1-hit.png"
    "$draw" "$d/$1-right.png" 'rgb(0,0,230)' "$2"
    "$draw" "$d/$1-still.png" "$3" "$2" "${4:-}"
    sprite "$1" 32 "$2" still loop 1.0 "$d/$1-still.png" hit once 0.5 "$d/$1-hit.png" hitright once 0.5 "$d/$1-right.png"
  }
  block raceblock 32 'rgb(128,128,128)'
  BLOCK_DRAW=rock_png block racerock 32 'rgb(128,128,128)'
  block allblock 48 'rgb(60,60,60)' '#ffffff'
  block bobblock 32 'rgb(70,0,140)' '#ffffff'
  block dropblock 32 'rgb(100,100,0)'
  # The star, the shield and the dog's badge drawn, each flat in its
  # colour inside its outline.
  picture "$d/star.png" 20 20 "<path transform=\"translate(10 11) scale(9.2)\" d=\"M0,-1 L0.29,-0.4 L0.95,-0.31 L0.47,0.15 L0.59,0.81 L0,0.5 L-0.59,0.81 L-0.47,0.15 L-0.95,-0.31 L-0.29,-0.4 Z\" fill=\"rgb(250,250,0)\" stroke=\"$ink\" stroke-width=\"0.13\" stroke-linejoin=\"round\"/>"
  picture "$d/shield.png" 24 24 "<path d=\"M12 1.5 L21.5 5 L21 12 Q20 19 12 22.5 Q4 19 3 12 L2.5 5 Z\" fill=\"rgb(255,190,230)\" stroke=\"$ink\" stroke-width=\"1.5\" stroke-linejoin=\"round\"/>" \
    "<path d=\"M12 6 L12 18 M7 11 L17 11\" stroke=\"#ffffff\" stroke-width=\"2.5\" stroke-linecap=\"round\"/>"
  picture "$d/badge.png" 16 16 "<circle cx=\"8\" cy=\"8\" r=\"7\" fill=\"rgb(0,120,120)\" stroke=\"$ink\" stroke-width=\"1.2\"/>" \
    "<path transform=\"translate(8 8.4) scale(3.6)\" d=\"M0,-1 L0.29,-0.4 L0.95,-0.31 L0.47,0.15 L0.59,0.81 L0,0.5 L-0.59,0.81 L-0.47,0.15 L-0.95,-0.31 L-0.29,-0.4 Z\" fill=\"#ffe14d\"/>"
  # The speed-up: cyan streaks trailing behind the racer (the overlay's
  # left quarter, clear of the kart); invincible: a white ring round the
  # racer, wide enough to show the kart's body through it, and a sparkle
  # over its top.
  picture "$d/speedup.png" 64 12 "<path d=\"M2 2.5 L14 2.5 M5 6 L15 6 M1 9.5 L13 9.5\" stroke=\"rgb(0,255,255)\" stroke-width=\"2.4\" stroke-linecap=\"round\"/>"
  picture "$d/invincible.png" 44 44 "<circle cx=\"22\" cy=\"22\" r=\"19.8\" fill=\"none\" stroke=\"rgb(255,255,255)\" stroke-width=\"4\"/>" \
    "<path d=\"M24.5 0 L27.7 4.3 L32 7.5 L27.7 10.7 L24.5 15 L21.3 10.7 L17 7.5 L21.3 4.3 Z\" fill=\"rgb(255,255,255)\" stroke=\"#e9a91c\" stroke-width=\"0.8\"/>"
  sprite racestar 20 20 wait loop 1.0 "$d/star.png" picked once 0.5 "$d/star.png" fly once 0.5 "$d/star.png"
  sprite raceshield 24 24 wait loop 1.0 "$d/shield.png" picked once 0.5 "$d/shield.png" fly once 0.5 "$d/shield.png"
  sprite speedup 64 12 glow loop 1.0 "$d/speedup.png"
  sprite invincible 44 44 glow loop 1.0 "$d/invincible.png"
  sprite dogbadge 16 16 badge once 0.25 "$d/badge.png"
  # Each race's HUD in the kit's look: its rule on the tutorial card, said
  # aloud, and cards that say why a race was lost and tell aloud what to
  # do next, then play the race's tune softly while they wait. A race
  # keeps no score (Quernelle's stars speed her up), so the bars show no
  # score counter.
  local say="You did it! Tap Retry to race again, or Continue to go on!|Oh no! Tap Retry to try again!"
  local tune=../../../Sound/Music/race_tune.wav
  WORLD_HUD_SCORE=no WORLD_HUD_SAY=$say WORLD_HUD_TIE="As fast as your best!" \
    WORLD_HUD_TIE_SAY="Well done! As fast as your best! Tap Retry to race again!" WORLD_HUD_CARD_TUNE=$tune \
    world_kit_hud "$world_hud_dir" QuernelleHUD tilt "$quernelle_rule" \
    "$art/racer.svg" "A new best time!" "Too slow this time!"
  WORLD_HUD_SCORE=no WORLD_HUD_SAY=$say WORLD_HUD_CARD_TUNE=$tune world_kit_hud "$world_hud_dir" DogHUD pad "$dog_race_rule" \
    "$art/dog.svg" "Fast dog!" "Out of time!"
  # The races' sound list: the tune (music/race.abc, in G over a held low
  # G) loops while a race runs; the pet trots to a patter of plucked G sharp
  # (a note the tune does not have), which it plays round itself.
  local music="$title/Data/Sound/Music"
  mkdir -p "$music"
  kit_tune_audio race "$music/race_tune.wav" 7.273
  sox -n "${kit_fmt[@]}" "$music/pet_bg.raw.wav" synth 0.2 pluck G#5 fade q 0 0.2 0.15 pad 0 0.05 repeat 3
  # As loud as the tune, below the spoken rule.
  sox "$music/pet_bg.raw.wav" "$music/pet_bg.wav" norm "$kit_music_peak"
  rm -f "$music/pet_bg.raw.wav"
  cat > "$music/SoundList.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<SFXList>
  <SFXNode SFXName="PetBg"><SFXSample FileName="pet_bg.wav" Volume="160"/></SFXNode>
  <SFXNode SFXName="RaceTune" SoundType="Music"><SFXSample FileName="race_tune.wav" PlayType="Loop" Volume="160"/></SFXNode>
</SFXList>
XML
  export BOOK_KEYS='        <p name="SoundPath" type="string" value="Data/Sound/Music/"/>
        <p name="SoundList" type="string" value="Data/Sound/Music/SoundList.xml"/>
'
}

# The ground of a race level NAME: its terrain and its map, whose tiles go
# into folder FOLDER of the map textures (each level its own: a map packed
# later into the same folder would replace its tiles).
race_ground() { # NAME FOLDER
  local level="$title/Data/Levels" lanes="" z
  mkdir -p "$level" "$title/Data/MapTextures" "$title/Data/MotionTrack"
  [ -f "$title/Data/MotionTrack/MotionTrack.txt" ] || : > "$title/Data/MotionTrack/MotionTrack.txt"
  for z in 1 0; do
    lanes="$lanes  <Layer z=\"$z\">
    <Terrain shapeType=\"LineSegment\" x1=\"-200\" y1=\"200\" x2=\"700\" y2=\"230\" usage=\"Terrain\" attribute=\"Slope\"/>
    <Terrain shapeType=\"Rectangle\" x1=\"700\" y1=\"230\" x2=\"2600\" y2=\"272\" usage=\"Terrain\" attribute=\"Solid\"/>
    <Terrain shapeType=\"Rectangle\" x1=\"-1000\" y1=\"-1000\" x2=\"0\" y2=\"1000\" usage=\"Camera\" attribute=\"ForbidLeft\"/>
  </Layer>
"
  done
  printf '<Terrain id="1" TerrainViewOffsetCoefficient="24" TerrainViewOffsetDegree="-1.5707964"><Terrains>\n%s</Terrains></Terrain>\n' \
    "$lanes" > "$work/$1-terrain.xml"
  "$tool" terrain build "$work/$1-terrain.xml" "$level/$1_Game.xml" > /dev/null
  # The ground reaches 80 rows below the screen: the camera keeps the racer
  # at the middle of the view, which then runs past the map's 272nd row.
  # The lanes' strips, flat at their tops (the tests read the floor there
  # by their colours), a dashed line along the foot of the lane behind;
  # under the lane in front a red and white kerb and the grass verge with
  # its tufts, pebbles and daisies (the art part verge, one after another
  # down the slope); behind them, on layers of their own that the camera
  # moves more slowly, hills with trees and the sky with clouds. The
  # ground's layer hides the layers behind its tiles, so it holds the
  # ground alone: the chequered flag at the finish, its tiles mostly clear
  # round the pole, stands on the layer in front of it.
  local ink='#3a2414' x verge=""
  for x in $(seq 0 240 2160); do
    verge="$verge$(part verge "$x" "$(awk -v x="$x" 'BEGIN { printf "%d", 241 + (x < 700 ? x : 700) * 23 / 700 }')" 240 80)"
  done
  picture "$work/$1-ground.png" 2400 352 '<path d="M0 183 L700 206 L2400 206 L2400 230 L700 230 L0 207 Z" fill="rgb(90,70,50)"/>' \
    '<path d="M0 204 L700 227 L2400 227" fill="none" stroke="#e8d8b0" stroke-width="2" stroke-dasharray="14 10"/>' \
    '<path d="M0 207 L700 230 L2400 230 L2400 254 L700 254 L0 231 Z" fill="rgb(200,170,110)"/>' \
    '<path d="M0 231 L700 254 L2400 254 L2400 262 L700 262 L0 239 Z" fill="#d9483b"/>' \
    '<path d="M0 235 L700 258 L2400 258" fill="none" stroke="#fff6e0" stroke-width="8" stroke-dasharray="16 16"/>' \
    '<path d="M0 239 L700 262 L2400 262 L2400 352 L0 352 Z" fill="#7ab844"/>' \
    "<path d=\"M0 231 L700 254 L2400 254 M0 239 L700 262 L2400 262\" fill=\"none\" stroke=\"$ink\" stroke-width=\"1.5\"/>" \
    "$verge"
  picture "$work/$1-flag.png" 2400 352 "<path d=\"M1500 230 L1500 120\" stroke=\"$ink\" stroke-width=\"5\" stroke-linecap=\"round\"/><path d=\"M1502 120 L1546 120 L1546 150 L1502 150 Z\" fill=\"#fff6e0\" stroke=\"$ink\" stroke-width=\"2\"/>" \
    "<path d=\"M1502 120 h11 v15 h-11 Z M1524 120 h11 v15 h-11 Z M1513 135 h11 v15 h-11 Z M1535 135 h11 v15 h-11 Z\" fill=\"$ink\"/>"
  picture "$work/$1-sky.png" 2400 352 '<rect width="2400" height="352" fill="rgb(150,200,240)"/>' \
    "$(for x in 180 660 1140 1620 2100; do printf '<path d="M%s 80 q12 -16 30 -6 q14 -14 30 2 q16 0 14 14 L%s 90 Z" fill="#fff6e0" stroke="#c8d8e8" stroke-width="2"/>' "$x" "$x"; done)"
  picture "$work/$1-hills.png" 2400 352 \
    "$(for x in 0 360 720 1080 1440 1800 2160; do printf '<path d="M%s 200 Q%s 120 %s 200 Z" fill="#9ccf6a" stroke="%s" stroke-width="2"/>' "$x" "$((x + 180))" "$((x + 360))" "$ink"; done)" \
    "$(for x in 90 450 810 1170 1530 1890 2250; do printf '<path d="M%s 190 L%s 150" stroke="#6b4a2e" stroke-width="5"/><circle cx="%s" cy="142" r="16" fill="#5ea735" stroke="%s" stroke-width="2"/>' "$x" "$x" "$x" "$ink"; done)"
  cat > "$work/$1-map.txt" <<DESC
textures $title/Data/MapTextures $2
layer 0 $1-sky.png depth 100
layer 1 $1-hills.png depth 90
layer 2 $1-ground.png depth 80 occluder
layer 3 $1-flag.png depth 70
layer 4 - depth 60
layer 5 - depth 50
DESC
  (cd "$work" && "$tool" map pack "$work/$1-map.txt" "$level/$1.map" > /dev/null)
}

# The keys of a race: raceday_race_entry N NAME RECORD LEVEL SECONDS RUN HUD
# [TYPE:KEY=VALUE...], its time limit SECONDS (the default best time too),
# its racer's run speed, its HUD scene and the keys of its racer or pet
# alone.
raceday_race_entry() {
  world_node "MiniGame$1" "string:Name=$2" string:Type=GE2D "string:Path=Book.$BOOK.MiniGame$1" \
    "string:HudPath=Data/$BOOK/MiniGame/WorldHud/" "string:Hud=$7.xui" string:HudSkin=MiniGameHUDSkin.xui \
    string:HudSkin2= "string:SaveRecord=$3" \
    string:LevelPath=Data/Levels string:MapPath=Data/MapTextures string:AnimatedPath=Data/AnimatedSprites \
    string:MotionPath=Data/MotionTrack float:LoadingTime=0.5 int:CameraMode=1 vector3:Camera_X_Offset=120,120,120 \
    "string:MapFile=$4.map" "string:EntityFile=$4.xml" string:BGM=RaceTune \
    int:GameLength=1500 "float:TotalTime=$5" "int:DefaultRecordTime=$5" \
    int:AcceleroMeterRate=5 int:AcceleroMeterSensorRange=30 float:AccelerometerSleepTime=0.5 \
    "float:RunSpeed=$6" float:Gravity=800 float:ColliedSpeedReduce=0.5 float:SpeedUpTime=3 float:InvincibleTime=3 \
    string:SpeedUpModelName=speedup string:InvincibleModelName=invincible "${@:8}"
}

# ---- "MiniGame1": Quernelle starts in front at x 100 with the pet behind
# it; six stars wait behind at x 300 to 550, then the invincibility item
# at 640; further behind two blocks ride tracks: one (indigo) at 1000 rises
# 50 off the floor and comes down again every two seconds from the start,
# the other (olive) hangs 60 above the floor at 1250 until a trigger at 1040
# to 1080 drops it onto the floor in half a second; in front still blocks
# stand at 450 and 900; an all-layer block stands past the finish. The
# blocks stand on the floor.
raceday_race1() {
  race_sprites
  race_ground Race1 1
  world_track "$title/Data/MotionTrack" bob 0 '0 0 0 0' '0 0 -50 1' '0 0 0 2'
  world_track "$title/Data/MotionTrack" drop 1 '0 0 0 0' '0 0 60 0.5'
  {
    echo '<Level ZSortOn="1">'
    echo '  <Entities>'
    world_entity Quernelle 1 quernelle 100 190 0 isPlayer=5
    world_entity Pet 2 pet 60 190 0
    local i
    for i in 0 1 2 3 4 5; do world_entity_around DerUvadStar $((10 + i)) racestar $((300 + 50 * i)) 180 1; done
    world_entity_around DerUvadInvincible 20 raceshield 640 190 1
    world_entity_around DerUvadBlockObject 22 raceblock 450 "$(ground_y 450 32)" 0
    world_entity_around DerUvadBlockObject 23 raceblock 900 "$(ground_y 900 32)" 0
    world_entity_around AllLayerBlockObject 24 allblock 1700 "$(ground_y 1700 48)" 0
    world_entity_around DerUvadBlockObject 25 bobblock 1000 "$(ground_y 1000 32)" 1 motionName=bob
    world_entity_around DerUvadBlockObject 26 dropblock 1250 "$(ground_y 1250 152)" 1 motionName=drop
    echo '  </Entities>'
    echo '  <Triggers>'
    world_trigger 30 26 1040 1080 1 XGM_StartMotion
    echo '  </Triggers>'
    echo '</Level>'
  } > "$title/Data/Levels/Race1.xml"
  entries="$entries$(raceday_race_entry 1 DerUvad true Race1 10 150 QuernelleHUD \
    float:Pet_NormalSpeed=150 float:Pet_FastSpeed=260 float:Pet_SlowSpeed=60 float:Pet_Gravity=800 \
    float:Pet_ShortDistance=40 float:Pet_YYDistance=60 float:Pet_LongDistance=200 float:Pet_JumpSpeedY=300 \
    float:Pet_JumpDectectDistance=60)
"
  pages+=('rgb(60,170,60):Tilt to the back lane, catch six stars and race to the finish!')
  book_games="$book_games ${#pages[@]}:MiniGame1"
  kit_intro_outro "$games" MiniGame1 'rgb(30,110,30)' 'rgb(170,230,170)' "Quernelle's Race" "Race again soon!" "$art/racer.svg" "$quernelle_rule"
}

# ---- "MiniGame2": DoubleDog in front at x 100, its level badge on it
# ("param3" dogbadge, action "param2" 0). Rocks stand in both lanes, two in
# front (450, 1050) and two behind (750, 1300), each stopping the dog that
# runs into it for the length of its action 0 (1.6 s). Running at its plain speed the dog
# needs more than the race's eight seconds even with no rock in the way;
# only running fast (up, or a tilt) and changing lanes past the rocks
# arrives in time.
raceday_race2() {
  race_sprites
  race_ground Race2 2
  {
    echo '<Level ZSortOn="1">'
    echo '  <Entities>'
    world_entity DoubleDog 1 doubledog 100 190 0 isPlayer=5 param3=dogbadge param2=0
    local at id=2
    for at in 450:0 1050:0 750:1 1300:1; do
      world_entity_around DerUvadBlockObject "$id" racerock "${at%%:*}" "$(ground_y "${at%%:*}" 32)" "${at#*:}"
      id=$((id + 1))
    done
    echo '  </Entities>'
    echo '</Level>'
  } > "$title/Data/Levels/Race2.xml"
  entries="$entries$(raceday_race_entry 2 DerUvad false Race2 8 110 DogHUD \
    float:FastSpeed=240 float:SlowSpeed=60 float:InvincibleSpeed=260 int:AccelerometerX=20 int:AccelerometerY=20)
"
  pages+=('rgb(60,90,190):Race the dog to the finish!')
  book_games="$book_games ${#pages[@]}:MiniGame2"
  kit_intro_outro "$games" MiniGame2 'rgb(30,50,140)' 'rgb(160,180,240)' "The Dog's Race" "Race the dog soon!" "$art/dog.svg" "$dog_race_rule"
}

# The games' intros and outros play the book's tune: it comes first.
catch_book_tune
raceday_hud
raceday_race1
raceday_race2
raceday_train

CATCH_GAMES=$book_games catch_book 2003 SL-RD-0001 'rgb(200,90,30)' "$entries      <node name=\"Achievements\" nodeType=\"childNode\">
$badges      </node>
"
catch_spread 0 'rgb(220,150,60):The Race Day'
catch_spread 1 "${pages[@]}"
catch_spread 2 'rgb(240,200,120):The end. What a day!'

# ---- the book's pages drawn over catch_spread's: each page's colour as its
# sky, flat at the top left (where the tests read the page), at (100, 100)
# on the title page and at (240, 150) on the closing one; the pictures keep
# below the book's bar and clear of its arrows, the words below them on
# their band (catch_words_band). raceday_page FILE COLOUR SHAPES...
raceday_page() {
  local out=$1 colour=$2
  shift 2
  picture "$out" 480 272 "<rect width=\"480\" height=\"272\" fill=\"$colour\"/>" "$@"
}
track='<path d="M40 176 L440 176 L440 196 L40 196 Z" fill="rgb(200,170,110)" stroke="#3a2414" stroke-width="3"/><path d="M48 186 L432 186" stroke="#fff6e0" stroke-width="3" stroke-dasharray="16 10"/>'
flag='<path d="M404 176 L404 112" stroke="#3a2414" stroke-width="4" stroke-linecap="round"/><path d="M405 112 L436 112 L436 136 L405 136 Z" fill="#ffffff" stroke="#3a2414" stroke-width="2"/><path d="M405 112 h8 v12 h-8 Z M421 112 h8 v12 h-8 Z M413 124 h8 v12 h-8 Z M429 124 h7 v12 h-7 Z" fill="#3a2414"/>'
raceday_page "$book/Spread00/page1.png" 'rgb(220,150,60)' "$track" "$flag" \
  '<rect x="126" y="40" width="228" height="56" rx="18" fill="#fff6e0" stroke="#3a2414" stroke-width="4"/>' \
  '<text x="240" y="78" font-family="DejaVu Sans" font-weight="bold" font-size="27" fill="#3a2414" text-anchor="middle">The Race Day</text>' \
  "$(part racer 64 104 114 72)" "$(part dog 186 110 100 66)" "$(part train 290 118 110 72)" "$(catch_words_band 1)"
raceday_page "$book/Spread01/page1.png" 'rgb(60,170,60)' "$(part racer 129 46 223 146)" "$(catch_words_band 2)"
raceday_page "$book/Spread01/page2.png" 'rgb(60,90,190)' "$(part dog 129 46 223 146)" "$(catch_words_band 1)"
raceday_page "$book/Spread01/page3.png" 'rgb(230,120,40)' "$(part train 129 46 223 146)" "$(catch_words_band 2)"
raceday_page "$book/Spread02/page1.png" 'rgb(240,200,120)' \
  "$(part racer 50 40 110 72)" "$(part train 320 40 110 72)" "$(catch_words_band 1)" \
  '<path transform="translate(240 64) scale(18)" d="M0,-1 L0.29,-0.4 L0.95,-0.31 L0.47,0.15 L0.59,0.81 L0,0.5 L-0.59,0.81 L-0.47,0.15 L-0.95,-0.31 L-0.29,-0.4 Z" fill="#ffe14d" stroke="#3a2414" stroke-width="0.2"/>'
# The logo: the title on its band over the track and the three games.
picture "$title/Data/Logo/logo.png" 480 272 '<rect width="480" height="272" fill="rgb(200,90,30)"/>' \
  '<path d="M0 214 L480 214 L480 250 L0 250 Z" fill="rgb(200,170,110)" stroke="#3a2414" stroke-width="3"/><path d="M0 232 L480 232" stroke="#fff6e0" stroke-width="3" stroke-dasharray="18 12"/>' \
  '<rect x="50" y="26" width="380" height="90" rx="26" fill="#fff6e0" stroke="#3a2414" stroke-width="5"/>' \
  '<text x="240" y="86" font-family="DejaVu Sans" font-weight="bold" font-size="44" fill="#3a2414" text-anchor="middle">The Race Day</text>' \
  "$(part racer 30 130 140 92)" "$(part dog 180 144 116 76)" "$(part train 312 140 140 92)"
catch_cues GameCues.xml "${game_cues[@]}"
# The games' absolute keys go into the title's configuration.
catch_config "$work/keys.xml" "${game_keys[@]}"
python3 - "$title/Data/config.xml" "$work/keys.xml" <<'PY'
import sys
config, keys = sys.argv[1], sys.argv[2]
text = open(config).read()
extra = open(keys).read().split("<config>", 1)[1].rsplit("</config>", 1)[0]
# The keys file's top node is "Book": its children ("Hobrin") join the
# title's Book node.
inner = extra.split('<node name="Book" nodeType="childNode">', 1)[1].rsplit("</node>", 1)[0]
at = text.rfind("  </node>\n</config>")
open(config, "w").write(text[:at] + inner + text[at:])
PY
catch_menu_games "$games"
catch_twins "$tool"
echo "samples/TheRaceDay: the races' and the train's pages, levels, HUDs and cues"
provenance
