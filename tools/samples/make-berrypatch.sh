#!/usr/bin/env bash
# Writes the sample title samples/TheBerryPatch, a book of the two catch
# games: the narrated title page (spread 0), the games spread (1) with one
# page per game (page 1 the berry tree, page 2 the penguins' boat), and the
# closing page (2). "MiniGame3" (berries and worms dropping from a tree into
# the basket; slot 3, whose record word 17 is the one the berry game keeps
# its best in) and "MiniGame2" (penguins dropping into a moving boat) are
# XUI2 games with their intro and outro pages, one catch HUD, their scenes,
# skins and configurations, cues in the title's mini-game package and music
# where the games look for it. The HUD, the reader's menu, the loading
# scene, the popups and the book's cues come from the fixture book's
# scripts, pointed at this title; catch-title.sh holds the catch pieces.
# Usage: make-berrypatch.sh [STORYLOOM_TOOL]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs python3
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
tool=${1:-$top/build/test/tools/storyloom-tool/storyloom-tool}
tool=$(samples_program "$tool")
source "$here/catch-title.sh"
title="$top/samples/TheBerryPatch"
samples_keep "$title"
export TITLE="$title" BOOK=BerryPatch SPREADS=no MENU_SOUNDS=Cues MENU_LABELS=yes CATCH_SCRIPTS="$here"
rm -rf "$title"
book="$title/Data/BerryPatch"
games="$book/MiniGame"
export CATCH_GAMES="1:MiniGame3 2:MiniGame2"
catch_book 2002 SL-BP-0001 'rgb(40,110,50)' "$(catch_entry 3 BerryCatch Berry Berry BerryHud)
$(catch_entry 2 PenguinCatch Penguin Penguin)
"
# The pages' words read in the kit's voice.
CATCH_SPEAK=yes
catch_spread 0 'rgb(60,140,70):The Berry Patch'
catch_spread 1 'rgb(200,70,90):Catch the berries, not the worms!' 'rgb(70,140,210):Help the penguins into the boat!'
catch_spread 2 'rgb(240,200,120):The end. Well played!'

# The pages drawn: each keeps its flat colour on the left half, where the
# tests read which page shows, the picture on the right below the book's bar
# and left of its arrow, and a dark band under the (white) words. art/theberrypatch/ holds the title's parts.
bp_art="$art_dir/theberrypatch"
page_art() { # N PAGE COLOUR PICTURE
  picture "$book/Spread0$1/page$2.png" 480 272 "<rect width=\"480\" height=\"272\" fill=\"$3\"/>" \
    '<path d="M0 180 Q240 160 480 180 L480 272 L0 272 Z" fill="#8cc850"/><path d="M0 180 Q240 160 480 180" fill="none" stroke="#3a2414" stroke-width="3"/>' \
    '<g fill="#ffffff" fill-opacity="0.18"><circle cx="30" cy="30" r="10"/><circle cx="200" cy="20" r="6"/><circle cx="60" cy="150" r="8"/><circle cx="210" cy="140" r="5"/></g>' \
    "$(part "theberrypatch/$4" 232 46 200 128)" \
    '<rect x="50" y="196" width="396" height="52" rx="14" fill="#3a2414" fill-opacity="0.6" stroke="#fff6e0" stroke-width="2"/>'
}
page_art 0 1 'rgb(60,140,70)' tree
page_art 1 1 'rgb(200,70,90)' tree
page_art 1 2 'rgb(70,140,210)' boat-scene
page_art 2 1 'rgb(240,200,120)' boat-scene
# The logo: the berry tree under the title's name.
picture "$title/Data/Logo/logo.png" 480 272 '<rect width="480" height="272" fill="rgb(40,110,50)"/>' \
  '<circle cx="240" cy="120" r="200" fill="#3c8a34"/>' \
  "$(part theberrypatch/tree 120 14 240 160)" \
  '<rect x="60" y="182" width="360" height="66" rx="20" fill="#fff6e0" stroke="#3a2414" stroke-width="4"/>' \
  '<text x="240" y="228" font-family="DejaVu Sans" font-weight="bold" font-size="36" fill="#3a2414" text-anchor="middle">The Berry Patch</text>'

# The HUDs in the kit's look, each speaking its game's rule as its
# tutorial page starts, the card showing as long as the rule is said. The
# berry game's own scene shows its time and score (its update writes them
# there), so its HUD has no bar of its own over them. The cards count what
# was caught, "5 berries!" or "2 of 3 penguins" under "Try again!"; a worm
# costs the basket a point, so the berry cards count the berries and name
# the worms on a line of their own ("a worm got in" over "3 berries"),
# never a count against the goal that a worm could make read as won; the
# outros, after a win or a loss alike, ask the child back. The berry
# game's music plays on under its cards; the penguins' stops with the round,
# and its HUD plays it again, softer, under the cards while the child waits.
berry_rule="Drag the basket and catch three berries!"
penguin_rule="Drag the boat and catch three penguins!"
cues="$title/Data/Sound/Cues"
kit_say_rule "$cues/game_rule_berry.wav" "$berry_rule"
kit_say_rule "$cues/game_rule_penguin.wav" "$penguin_rule"
TUTORIAL_FRAMES=$(catch_rule_frames "$cues/game_rule_berry.wav") HUD_RULE="$berry_rule" HUD_GESTURE=drag \
  HUD_THING="$bp_art/basket.svg" HUD_SAY=BerryRule HUD_THINGS=berries HUD_GOAL=3 HUD_LOSE_TITLE="Try again!" \
  HUD_LOSE_WORDS=berries HUD_CARD_MORE=yes \
  HUD_OWN_BAR=no catch_hud "$games/BerryHud"
TUTORIAL_FRAMES=$(catch_rule_frames "$cues/game_rule_penguin.wav") HUD_RULE="$penguin_rule" HUD_GESTURE=drag \
  HUD_THING="$bp_art/boat.svg" HUD_SAY=PenguinRule HUD_GOAL=3 HUD_THINGS=penguins HUD_LOSE_TITLE="Try again!" \
  HUD_CARD_TUNE=../../../Hobrin/MiniGame/Sounds/files/MUS_VOICE_1_BG.ogg catch_hud "$games/Hud"
kit_intro_outro "$games" MiniGame3 'rgb(170,40,60)' 'rgb(250,160,170)' "The Berry Tree" "Play again soon!" "$bp_art/tree.svg" "$berry_rule"
kit_intro_outro "$games" MiniGame2 'rgb(20,60,140)' 'rgb(160,210,250)' "Penguin Boat" "Play again soon!" "$bp_art/boat-scene.svg" "$penguin_rule"

# bp_visual ID W H DIR RANGE=KIND[:FRAMES]...: a look whose ranges each
# show a picture already drawn: KIND "still" DIR/ID_RANGE.png, "shake"
# DIR/ID_RANGE_A.png and _B.png in turn every 4 frames. Only the first
# range's picture shows before a range plays.
bp_visual() {
  local id=$1 w=$2 h=$3 dir=$4 desc range length at=0 names="" images="" tracks="" i n
  shift 4
  local -a ranges=() starts=() lengths=() pictures=()
  for desc in "$@"; do
    range=${desc%%=*}
    length=8
    case $desc in *:*) length=${desc##*:} ;; esac
    ranges+=("$range") starts+=("$at") lengths+=("$length")
    names="$names        <NamedFrame><Name>$range</Name><Time>$at</Time><Command>play</Command></NamedFrame><NamedFrame><Name>End$range</Name><Time>$((at + length))</Time><Command>stop</Command></NamedFrame>"$'\n'
    at=$((at + length + 2))
  done
  for i in "${!ranges[@]}"; do
    desc=${*:i+1:1}
    desc=${desc#*=}
    desc=${desc%%:*}
    range=${ranges[$i]}
    if [ "$desc" = shake ]; then
      for n in A B; do
        images="$images    <XuiImage><Properties><Id>${range}$n</Id><Width>$w</Width><Height>$h</Height><ImagePath>${id}_${range}_$n.png</ImagePath><Opacity>0</Opacity></Properties></XuiImage>"$'\n'
      done
      tracks="$tracks$(python3 - "$range" "${starts[$i]}" "${lengths[$i]}" "$at" <<'PY'
import sys
range_, start, length, last = sys.argv[1], *map(int, sys.argv[2:])
for k, name in enumerate("AB"):
    keys = [(0, 0), (start - 1, 0)]
    for f in range(start, start + length + 1):
        on = 1 if ((f - start) // 4) % 2 == k else 0
        keys.append((f, on))
    keys.append((start + length + 1, 0))
    keys.append((last, 0))
    out = "".join(f"<KeyFrame><Time>{t}</Time><Prop>{v}</Prop></KeyFrame>" for t, v in keys)
    print(f"      <Timeline><Id>{range_}{name}</Id><TimelineProp>Opacity</TimelineProp>{out}</Timeline>")
PY
)"$'\n'
    else
      images="$images    <XuiImage><Properties><Id>$range</Id><Width>$w</Width><Height>$h</Height><ImagePath>${id}_$range.png</ImagePath>$([ "$i" -gt 0 ] && echo '<Opacity>0</Opacity>' || true)</Properties></XuiImage>"$'\n'
      tracks="$tracks$(catch_shown "$range" "${starts[$i]}" "$((starts[i] + lengths[i]))" "$at")"$'\n'
    fi
  done
  printf '  <XuiVisual>\n    <Properties><Id>%s</Id><Width>%s</Width><Height>%s</Height></Properties>\n%s    <Timelines>\n      <NamedFrames>\n%s      </NamedFrames>\n%s    </Timelines>\n  </XuiVisual>\n' \
    "$id" "$w" "$h" "$images" "$names" "$tracks"
}
# A sparkle (a caught thing) and a splat (a missed one), in a box of W x H.
sparkle() { # W H COLOUR
  local cx=$(($1 / 2)) cy=$(($2 / 2)) r=$((($2 < $1 ? $2 : $1) / 2 - 1))
  echo "<path transform=\"translate($cx $cy) scale($r)\" d=\"M0,-1 L0.29,-0.4 L0.95,-0.31 L0.47,0.15 L0.59,0.81 L0,0.5 L-0.59,0.81 L-0.47,0.15 L-0.95,-0.31 L-0.29,-0.4 Z\" fill=\"$3\" stroke=\"#3a2414\" stroke-width=\"$(awk -v r=$r 'BEGIN {printf "%.3f", 1.2 / r}')\" stroke-linejoin=\"round\"/>"
}

# The berry game: the berry tree's crown across the top with three berries
# and two worms on it, the sky and the grass under it, the basket on the
# grass. A berry is red; it shakes (tilting left and right, with wiggle
# marks) before it falls, sparkles gold when caught and bursts dark when it
# drops to the grass; a worm is pink and wiggles the same way. Each is
# 40 px square, its berry 32 px across, big enough to follow and catch; they
# hang 70 px apart, so that the 80 px basket can sit under a worm between
# two berries. The basket starts right of the tree (x 380..460), 8 px clear
# of Berry3, under nothing that falls, so that a round left alone catches
# nothing and is lost. At 1200 px/s it is under a finger dragged across the field
# (x 40..440) within a quarter of a second of the finger's stop: a step of
# 20 px a frame (at 60 frames a second) is as far as it goes without
# swinging about the finger, which it stops within 10 px of. Each look
# keeps a flat colour where the tests read it: a berry's red and a worm's
# pink in their middles (20, 20), the basket's tan across row 15. The bar
# shows the count toward the goal ("0/3") and the best made (none before a
# first berry), each dark on a light pill. A drag starts on the basket's
# element, 44 px tall over its 30 px look (drawn 22 px tall), so that a
# finger on or just under the basket takes it; the boat's likewise.
berry="$games/Berry"
mkdir -p "$berry"
svg_png "$bp_art/field.svg" "$berry/field.png"
svg_png "$bp_art/bar.svg" "$berry/bar.png"
# tree ID X LOOK: a thing on the tree centred on x X, 40 px square.
tree() { catch_element ISCatchObjectItemFrame "$1" $(($2 - 20)) 24 40 40 "$3"; }
catch_canvas Berry ISBerryCatchScene "$(catch_image Field 0 0 480 272 field.png)
$(catch_image Bar 0 0 480 24 bar.png)
$(tree Berry1 72 BerryLook)
$(tree Berry2 212 BerryLook)
$(tree Berry3 352 BerryLook)
$(tree Worm1 142 WormLook)
$(tree Worm2 282 WormLook)
$(catch_element XuiElement LettersWillAppearInThisLayer 0 0 480 272)
$(catch_element XuiElement EffectLayer 0 0 480 272)
$(catch_element ISCatchObjectVehicle Vehicle 380 222 80 44 BasketLook)
$(catch_element ISCatchObjectBlocker Blocker_Control 0 0 480 272)
$(catch_element XuiSlider Time 60 4 200 16 BerryTime)
$(catch_element XuiLabel Score 268 2 50 20 BerryCount)
    <XuiLabel><Properties><Id>Goal</Id><Position>324,2,0</Position><Width>40</Width><Height>20</Height><Visual>BerryGoal</Visual><Text>/3</Text></Properties></XuiLabel>
$(catch_element XuiLabel HighScore 394 2 42 20 BerryBest)" > "$berry/Berry.xui"
wiggle='<path d="M1.5 8 q-1.5 4 0 8 M22.5 8 q1.5 4 0 8" fill="none" stroke="#ffe14d" stroke-width="2.5" stroke-linecap="round"/>'
# Drawn in the parts' 24 px square, shown at 40 px.
big() { echo "<g transform=\"scale($(awk 'BEGIN {printf "%.4f", 40 / 24}'))\">$*</g>"; }
for thing in Berry Worm; do
  look=${thing}Look part_name=$(echo "$thing" | tr 'A-Z' 'a-z')
  for state in Normal Fall Reset; do picture "$berry/${look}_$state.png" 40 40 "$(part "theberrypatch/$part_name" 0 0 40 40)"; done
  picture "$berry/${look}_Effect_A.png" 40 40 "$(big "<g transform=\"rotate(-14 12 14)\">$(part "theberrypatch/$part_name" 0 0 24 24)</g>" "$wiggle")"
  picture "$berry/${look}_Effect_B.png" 40 40 "$(big "<g transform=\"rotate(14 12 14)\">$(part "theberrypatch/$part_name" 0 0 24 24)</g>" "$wiggle")"
  picture "$berry/${look}_Caught.png" 40 40 "$(sparkle 40 40 '#ffe14d')"
  picture "$berry/${look}_Disappear.png" 40 40 \
    "$(big '<path d="M2 20 Q6 14 8 18 Q10 10 12 16 Q15 9 16 17 Q19 13 22 20 Q12 24 2 20 Z" fill="#7a1a28" stroke="#3a2414" stroke-width="1.2"/>')"
done
picture "$berry/BasketLook_Normal.png" 80 30 "$(part theberrypatch/basket 0 0 80 30)"
{
  echo '<XuiCanvas version="000c">'
  echo '  <Properties><Id>BerrySkin</Id></Properties>'
  bp_visual BerryLook 40 40 "$berry" Normal=still Effect=shake:36 Fall=still Caught=still Disappear=still Reset=still
  bp_visual WormLook 40 40 "$berry" Normal=still Effect=shake:36 Fall=still Caught=still Disappear=still Reset=still
  catch_visual BasketLook 80 30 "$berry" 'Normal=drawn:0'
  kit_bar_visual BerryTime 200 16 "$berry"
  catch_text_visual BerryCount 50 20 ff3a2414 14 | sed 's#<TextStyle>5136<#<TextStyle>4624<#'
  catch_text_visual BerryGoal 40 20 ff3a2414 14 | sed 's#<TextStyle>5136<#<TextStyle>4112<#'
  catch_text_visual BerryBest 42 20 ff3a2414 14
  echo '</XuiCanvas>'
} > "$berry/BerrySkin.xui"
# A thing is drawn from the tree every 0.7 to 1 s, three in four of them
# berries, so that a child who plays well has twice the goal of berries in
# reach in every round (CatchSamplesTest measures it over many rounds).
catch_config "$berry/Berry.xml" \
  float:CatchObject.Game.TotalTime=14 float:CatchObject.Game.FirstHalfTime=7 int:CatchObject.Game.Goal=3 \
  int:CatchObject.Game.HighScoreMin=3 float:CatchObject.Game.DisappearLine=262 int:CatchObject.Game.CleanBorder=100 \
  int:CatchObject.Game.ScreenBottom=0 int:CatchObject.Game.ScreenTop=480 \
  float:CatchObject.Game.CreateIntervalMin=0.7 float:CatchObject.Game.CreateIntervalMax=1 \
  float:CatchObject.Game.CreateIntervalMinEx=0.8 float:CatchObject.Game.CreateIntervalMaxEx=1.2 \
  int:CatchObject.Game.BorderLeft=40 int:CatchObject.Game.BorderRight=440 \
  int:CatchObject.Vehicle.JudgeWidth=80 int:CatchObject.Vehicle.JudgeHeight=30 \
  float:CatchObject.Vehicle.Speed=1200 float:CatchObject.Vehicle.SpeedEx=1200 \
  int:CatchObject.Vehicle.StartPosX=420 int:CatchObject.Vehicle.StartPosY=237 \
  string:CatchObject.Sound.Sound1=BerryBonus string:CatchObject.Sound.Sound2=BerryWon string:CatchObject.Sound.Sound3=BerryWonCheer \
  string:CatchObject.Sound.Sound4=BerryLost string:CatchObject.Sound.Sound5=BerryBest string:CatchObject.Sound.Sound6=BerryBestCheer \
  string:CatchObject.Sound.Sound7=BerryBonusAppears \
  int:CatchObject.ItemType.Count=2 \
  string:CatchObject.ItemType.Type1.BaseType=Clickable float:CatchObject.ItemType.Type1.Frequency=3 \
  string:CatchObject.ItemType.Type1.PreNameInXUI=Berry \
  string:CatchObject.ItemType.Type2.BaseType=Clickable float:CatchObject.ItemType.Type2.Frequency=1 \
  string:CatchObject.ItemType.Type2.PreNameInXUI=Worm \
  int:CatchObject.ItemType.Berry.Score=1 'vector2:CatchObject.ItemType.Berry.SpeedFall=0 120' \
  float:CatchObject.ItemType.Berry.Width=40 float:CatchObject.ItemType.Berry.Height=40 \
  float:CatchObject.ItemType.Berry.FlashTime=0.6 int:CatchObject.ItemType.Berry.MinOnTree=1 \
  int:CatchObject.ItemType.Berry.RestoreCount=2 \
  int:CatchObject.ItemType.Worm.Score=-1 'vector2:CatchObject.ItemType.Worm.SpeedFall=0 120' \
  float:CatchObject.ItemType.Worm.Width=40 float:CatchObject.ItemType.Worm.Height=40 \
  float:CatchObject.ItemType.Worm.FlashTime=0.6 int:CatchObject.ItemType.Worm.MinOnTree=1 \
  int:CatchObject.ItemType.Worm.RestoreCount=1

# The penguin game: the sky with the ice floe the penguins drop from along
# its top, the sea under it, the boat on the water and over it the layer
# its riders sit in (at the screen's origin, so that they keep their screen
# positions and are drawn in the boat). A penguin drops with its flippers
# up and sits smiling once caught; it splashes where it falls in the sea.
# The boat starts at x 165, where no penguin's line (centred on 90, 240 and
# 390, each penguin 40 px square, drawn 38 x 36 px with its flippers, big
# enough to follow with a finger) meets its opening (40 px either side,
# inside its walls: a penguin whose middle comes within 60 px of the boat's
# gets in), so that a round left alone catches none; it follows a drag at
# 1200 px/s as the basket does. Flat colours the tests read: the boat's
# brown across its keel (row 28), a penguin's white belly (rows 16 to 32).
penguin="$games/Penguin"
mkdir -p "$penguin"
svg_png "$bp_art/sky.svg" "$penguin/sky.png"
svg_png "$bp_art/sea.svg" "$penguin/sea.png"
catch_canvas Penguin ISPenguinCatchScene "$(catch_image Sky 0 0 480 180 sky.png)
$(catch_image Sea 0 180 480 92 sea.png)
$(catch_element XuiElement LowerLayerAnimationWillApearHear 0 0 480 272)
$(catch_element XuiElement LettersWillAppearInThisLayer 0 0 480 272)
$(catch_element ISCatchObjectVehicle Vehicle 115 160 100 44 BoatLook)
$(catch_element XuiElement PlaceHolderForItemInVehicle 0 0 480 272)
$(catch_element ISCatchObjectBlocker Blocker_VehicleControl 0 0 480 272)" > "$penguin/Penguin.xui"
picture "$penguin/BoatLook_Normal.png" 100 30 "$(part theberrypatch/boat 0 0 100 30)"
picture "$penguin/PenguinLook_Normal.png" 40 40 "$(part theberrypatch/penguin 0 0 40 40)"
picture "$penguin/PenguinLook_Caught.png" 40 40 "$(part theberrypatch/penguin 0 0 40 40)" \
  '<path transform="scale(2)" d="M7 10.2 q3 2 6 0" fill="none" stroke="#3a2414" stroke-width="1" stroke-linecap="round"/>'
# Gone: a penguin missed drops into the sea under its splash, and at a
# round's end those still in the air go, with no water in the sky.
picture "$penguin/PenguinLook_Disappear.png" 40 40 ''
drops() { # COLOUR
  echo "<g fill=\"$1\" stroke=\"#3a2414\" stroke-width=\"1\"><path d=\"M15 2 Q19 9 15 12 Q11 9 15 2 Z\"/><path d=\"M5 8 Q8 13 5 15 Q2 13 5 8 Z\"/><path d=\"M25 8 Q28 13 25 15 Q22 13 25 8 Z\"/></g><path d=\"M1 19 Q15 13 29 19\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2\"/>"
}
picture "$penguin/SplashLook_Caught.png" 30 20 "$(drops 'rgb(170,220,250)')"
cp "$penguin/SplashLook_Caught.png" "$penguin/SplashLook_Disappear.png"
picture "$penguin/BigSplashLook_Caught.png" 30 20 "$(drops 'rgb(90,160,220)')"
cp "$penguin/BigSplashLook_Caught.png" "$penguin/BigSplashLook_Disappear.png"
picture "$penguin/StarLook_Caught.png" 20 20 "$(sparkle 20 20 '#ffe14d')"
cp "$penguin/StarLook_Caught.png" "$penguin/StarLook_Disappear.png"
{
  echo '<XuiCanvas version="000c">'
  echo '  <Properties><Id>PenguinSkin</Id></Properties>'
  catch_visual BoatLook 100 30 "$penguin" 'Normal=drawn:0'
  catch_visual PenguinLook 40 40 "$penguin" 'Normal=drawn' 'Caught=drawn:60' 'Disappear=drawn'
  catch_visual SplashLook 30 20 "$penguin" 'Caught=drawn' 'Disappear=drawn'
  catch_visual BigSplashLook 30 20 "$penguin" 'Caught=drawn' 'Disappear=drawn'
  catch_visual StarLook 20 20 "$penguin" 'Caught=drawn' 'Disappear=drawn'
  echo '</XuiCanvas>'
} > "$penguin/PenguinSkin.xui"
# penguin_type N X: penguins dropping centred on x X; the hot point is the
# judge box's corner on screen, on the element's.
penguin_type() {
  local t=CatchObject.ItemType.Type$1 x=$(($2 - 20))
  echo "string:$t.BaseType=Physical float:$t.Frequency=1 string:$t.Visual=PenguinLook int:$t.Score=1" \
    "int:$t.Width=40 int:$t.Height=40 int:$t.StartPosX=$x int:$t.StartPosY=26 int:$t.HotPointX=$x" \
    "int:$t.HotPointY=26 vector2:$t.Speed=0,60"
}
catch_config "$penguin/Penguin.xml" \
  float:CatchObject.Game.TotalTime=14 int:CatchObject.Game.Goal=3 float:CatchObject.Game.DisappearLine=200 \
  int:CatchObject.Game.CleanBorder=100 int:CatchObject.Game.ScreenBottom=0 int:CatchObject.Game.ScreenTop=480 \
  float:CatchObject.Game.CreateIntervalMin=1.5 float:CatchObject.Game.CreateIntervalMax=2 \
  float:CatchObject.Game.CreateIntervalMinEx=1.5 float:CatchObject.Game.CreateIntervalMaxEx=2 \
  int:CatchObject.Game.BorderLeft=60 int:CatchObject.Game.BorderRight=420 \
  int:CatchObject.Vehicle.StartPosX=165 int:CatchObject.Vehicle.StartPosY=160 \
  float:CatchObject.Vehicle.Speed=1200 float:CatchObject.Vehicle.SpeedEx=1200 \
  'vector2:CatchObject.Vehicle.CheckGetInAA=-40 -10' 'vector2:CatchObject.Vehicle.CheckGetInBB=40 0' \
  'vector2:CatchObject.Vehicle.CheckGetCatchedAA=-40 0' 'vector2:CatchObject.Vehicle.CheckGetCatchedBB=40 25' \
  'vector2:CatchObject.Vehicle.CheckNoCatchAA=-70 -10' 'vector2:CatchObject.Vehicle.CheckNoCatchBB=-60 25' \
  float:CatchObject.Vehicle.Border=4 \
  int:CatchObject.ItemType.Count=3 \
  $(penguin_type 1 90) $(penguin_type 2 240) $(penguin_type 3 390) \
  string:CatchObject.ItemType.MissEffect.Visual=SplashLook string:CatchObject.ItemType.MissEffect1.Visual=BigSplashLook \
  string:CatchObject.ItemType.CatchEffect.Visual=StarLook

# The games' cues (package 2): the kit's plucks, chimes and the spoken
# rules. The countdown's sounds are the HUD's own (kit_count_sound), played
# with its pictures; neither game names a count-down cue of its own. Their notes are the ones
# the tests listen for: a catch E6 (pick), a miss A4 (place), won G5 last,
# lost D4 last; the tunes leave out D, E and A.
kit_cue "$cues/game_tutorial.wav" chime
kit_cue "$cues/game_catch.wav" pick
kit_cue "$cues/game_praise.wav" chime
kit_cue "$cues/game_miss.wav" place
kit_cue "$cues/game_won.wav" win
kit_cue "$cues/game_lost.wav" lose
kit_cue "$cues/game_again.wav" hurry
kit_cue "$cues/game_bonus.wav" ride
catch_cues GameCues.xml 2B_1_A_G2_Intro_Tutorial=game_tutorial.wav 2B_1_A_Game_CA=game_catch.wav \
  2B_1_A_Game_CA05_Sorv=game_praise.wav 2B_1_A_Game_CA10_Sorv=game_praise.wav 2B_1_A_Game_CA15_Sorv=game_praise.wav \
  2B_1_A_Game_WA1=game_miss.wav 2B_1_A_Game_WA2=game_miss.wav 2B_1_A_Game_PlayAgain=game_again.wav \
  BerryBonus=game_bonus.wav BerryBonusAppears=game_bonus.wav BerryWon=game_won.wav BerryWonCheer=game_won.wav \
  BerryLost=game_lost.wav BerryBest=game_won.wav BerryBestCheer=game_won.wav BerryRule=game_rule_berry.wav \
  2_2_A_Game_CA=game_catch.wav 2_2_A_Game_BonusCatch=game_catch.wav 2_2_A_Game_Penalty=game_miss.wav 2_2_A_Game_WA=game_miss.wav \
  2_2_A_Game_OutroWin1=game_won.wav 2_2_A_Game_OutroWinSFX=game_won.wav 2_2_A_Game_TimerEnd=game_lost.wav \
  2_2_A_Game_OutroTimeOverSFX=game_lost.wav PenguinRule=game_rule_penguin.wav

# The music, where each game starts it: a tune each (music/berry.abc,
# music/penguin.abc), cut at its last bar so that its loop goes round
# without a gap. The worst case of each game, its music, its rule and
# eight of its loudest cue at once, stays below full scale.
berry_music="$title/Data/Pirrows/MiniGame/Sounds/files/berry_game_music.ogg"
penguin_music="$title/Data/Hobrin/MiniGame/Sounds/files/MUS_VOICE_1_BG.ogg"
kit_tune_audio berry "$berry_music" 15.2381
kit_tune_audio penguin "$penguin_music" 11.4286
kit_levels_check "$berry_music" "$cues/game_rule_berry.wav" "$cues"/game_[!r]*.wav
kit_levels_check "$penguin_music" "$cues/game_rule_penguin.wav" "$cues"/game_[!r]*.wav

catch_menu_games "$games"
catch_twins "$tool"
provenance
