#!/usr/bin/env bash
# Writes the sample title samples/TheToyFactory, a book of the two catch
# games on a belt and a turnstile: the narrated title page (spread 0), the
# games spread (1) with one page per game (page 1 the conveyor belt, page 2
# the turnstile) and the closing page (2). "MiniGame1" (letter crates rolling
# along a belt and dropping into the cart) and "MiniGame2" (stars, targets
# and obstacles coming along five tracks to a turnstile) are XUI2 games with
# their intro and outro pages, their catch HUDs, scenes, skins and
# configurations, cues in the title's mini-game package and music where the
# games look for it. catch-title.sh holds what titles of catch games share.
# Usage: make-toyfactory.sh [STORYLOOM_TOOL]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
tool=${1:-$top/build/test/tools/storyloom-tool/storyloom-tool}
source "$here/catch-title.sh"
title="$top/samples/TheToyFactory"
export TITLE="$title" BOOK=ToyFactory SPREADS=no MENU_SOUNDS=Cues MENU_LABELS=yes CATCH_SCRIPTS="$here"
rm -rf "$title"
games="$title/Data/ToyFactory/MiniGame"
catch_book 2003 SL-TF-0001 'rgb(110,70,30)' "$(catch_entry 1 Crateloft Crates Crates BeltHud)
$(catch_entry 2 Gantrix Turnstile Turnstile)
"
catch_spread 0 'rgb(150,100,50):The Toy Factory'
catch_spread 1 'rgb(210,120,40):Catch the letter crates!' 'rgb(60,90,150):Turn the turnstile!'
catch_spread 2 'rgb(230,210,170):The end. Well played!'

# The belt game shows its time and score in its own scene; the turnstile
# game's are on the HUD.
HUD_OWN_BAR=no catch_hud "$games/BeltHud"
catch_hud "$games/Hud"
catch_intro_outro "$games" MiniGame1 'rgb(120,60,20)' 'rgb(250,190,120)'
catch_intro_outro "$games" MiniGame2 'rgb(30,40,90)' 'rgb(150,170,240)'

# ---- the conveyor game ----
# A grey wall, the belt near the top with its stripes (the belt graphic
# "RollingThings" scrolls inside a frame 40 px left of the screen, so that
# its 40 px period never shows an edge), the three "Fall" boxes marked under
# it, the cart on the floor, and the game's own bar with "Time", "Score"
# and "ScoreEnd". Each letter has its own colour; caught crates turn white,
# lost ones dark; the bonus star is gold. The cart follows a drag at
# 1200 px/s: across the floor (x 40..440) in a third of a second; its boost
# keeps that speed, as a step over 20 px a frame would swing it about the
# finger (its dead zone is 10 px).
crates="$games/Crates"
catch_png "$crates/wall.png" 480 272 'rgb(110,110,130)'
convert -size 20x16 xc:'rgb(40,40,40)' -size 20x16 xc:'rgb(230,200,30)' +append -write mpr:tile +delete \
  -size 560x16 tile:mpr:tile "PNG32:$crates/belt.png"
catch_png "$crates/bar.png" 480 24 'rgb(90,40,20)'
catch_png "$crates/mark.png" 4 8 'rgb(250,250,250)'
belt="$(catch_image RollingThings 0 0 560 16 belt.png)"
catch_canvas Crates ISCrateloftScene "$(catch_image Wall 0 0 480 272 wall.png)
    <XuiElement><Properties><Id>BeltFrame</Id><Position>-40,62,0</Position><Width>560</Width><Height>16</Height></Properties>
$belt    </XuiElement>
$(catch_image Mark1 140 80 4 8 mark.png)
$(catch_image Mark2 260 80 4 8 mark.png)
$(catch_image Mark3 380 80 4 8 mark.png)
$(catch_element XuiElement LowerLayerAnimationWillApearHear 0 0 480 272)
$(catch_element XuiElement LettersWillAppearInThisLayer 0 0 480 272)
$(catch_element ISCatchObjectVehicle Vehicle 205 230 70 30 CartLook)
$(catch_element XuiElement HighterLayerAnimationWillApearHear 0 0 480 272)
$(catch_element ISCatchObjectBlocker Blocker_VehicleControl 0 0 480 272)
$(catch_image Bar 0 0 480 24 bar.png)
$(catch_element XuiSlider Time 60 4 200 16 BeltTime)
$(catch_element XuiLabel Score 300 2 100 20 BeltText)
$(catch_element XuiLabel ScoreEnd 400 248 80 20 BeltText)" > "$crates/Crates.xui"

# The crate: the letter control at rest, white while caught, dark when lost.
crate_visual() {
  catch_png "$crates/CrateLook_Caught.png" 40 30 'rgb(255,255,255)'
  catch_png "$crates/CrateLook_Disappear.png" 40 30 'rgb(40,30,20)'
  printf '  <XuiVisual>\n    <Properties><Id>CrateLook</Id><Width>40</Width><Height>30</Height></Properties>\n'
  printf '    <XuiControl><Properties><Id>Letter</Id><Width>40</Width><Height>30</Height></Properties></XuiControl>\n'
  printf '    <XuiImage><Properties><Id>Caught</Id><Width>40</Width><Height>30</Height><ImagePath>CrateLook_Caught.png</ImagePath></Properties></XuiImage>\n'
  printf '    <XuiImage><Properties><Id>Disappear</Id><Width>40</Width><Height>30</Height><ImagePath>CrateLook_Disappear.png</ImagePath></Properties></XuiImage>\n'
  printf '    <Timelines>\n      <NamedFrames>\n'
  printf '        <NamedFrame><Name>Normal</Name><Time>0</Time><Command>play</Command></NamedFrame><NamedFrame><Name>EndNormal</Name><Time>8</Time><Command>stop</Command></NamedFrame>\n'
  printf '        <NamedFrame><Name>Caught</Name><Time>10</Time><Command>play</Command></NamedFrame><NamedFrame><Name>EndCaught</Name><Time>30</Time><Command>stop</Command></NamedFrame>\n'
  printf '        <NamedFrame><Name>Disappear</Name><Time>32</Time><Command>play</Command></NamedFrame><NamedFrame><Name>EndDisappear</Name><Time>40</Time><Command>stop</Command></NamedFrame>\n'
  printf '      </NamedFrames>\n%s\n%s\n    </Timelines>\n  </XuiVisual>\n' "$(catch_shown Caught 10 30 42)" "$(catch_shown Disappear 32 40 42)"
}
{
  echo '<XuiCanvas version="000c">'
  echo '  <Properties><Id>CratesSkin</Id></Properties>'
  crate_visual
  for letter in 'A=rgb(230,60,60)' 'B=rgb(60,200,90)' 'C=rgb(60,110,230)' 'D=rgb(240,220,60)' 'E=rgb(170,80,210)'; do
    catch_visual "Letter${letter%%=*}" 40 30 "$crates" "Normal=${letter#*=}:0"
  done
  catch_visual CartLook 70 30 "$crates" 'Normal=rgb(200,120,60):0'
  catch_visual StarLook 20 20 "$crates" 'Normal=rgb(255,200,0):0' 'Caught=rgb(255,255,200)' 'Disappear=rgb(120,90,0)'
  catch_visual SparkLook 20 20 "$crates" 'Normal=rgb(255,250,220)'
  catch_visual SplashLook 40 10 "$crates" 'Normal=rgb(90,70,50)'
  catch_visual PlusLook 40 20 "$crates" 'Normal=rgb(120,250,120):20'
  catch_visual BoostLook 20 10 "$crates" 'Left=rgb(255,120,0):60' 'Right=rgb(255,120,0):60'
  catch_visual BeltTime 200 16 "$crates" 'Normal=rgb(250,250,250):0'
  catch_text_visual BeltText 80 20 ffffffff 14
  echo '</XuiCanvas>'
} > "$crates/CratesSkin.xui"
letter_type() { # N LETTER
  local t=CatchObject.ItemType.Type$1
  echo "string:$t.BaseType=Letter float:$t.Frequency=2 string:$t.Visual=Letter$2"
}
fall_box() { # N X
  local a=CatchObject.ItemBaseType.Normal.AutoAction$1
  echo "string:$a.Action=Fall vector2:$a.CheckAA=$2,20 vector2:$a.CheckBB=$(($2 + 2)),70 float:$a.Rate=0.5"
}
catch_config "$crates/Crates.xml" \
  float:CatchObject.Game.TotalTime=20 float:CatchObject.Game.FirstHalfTime=10 int:CatchObject.Game.Goal=3 \
  int:CatchObject.Game.CleanBorder=100 int:CatchObject.Game.ScreenBottom=0 int:CatchObject.Game.ScreenTop=480 \
  float:CatchObject.Game.CreateIntervalMin=0.5 float:CatchObject.Game.CreateIntervalMax=1 \
  float:CatchObject.Game.CreateIntervalMinEx=0.3 float:CatchObject.Game.CreateIntervalMaxEx=0.6 \
  float:CatchObject.Game.RollingSpeed=30 float:CatchObject.Game.RollingSpeedEx=2 float:CatchObject.Game.RollingLoop=40 \
  int:CatchObject.Game.BorderLeft=40 int:CatchObject.Game.BorderRight=440 \
  int:CatchObject.Vehicle.JudgeWidth=70 int:CatchObject.Vehicle.JudgeHeight=30 \
  float:CatchObject.Vehicle.Speed=1200 float:CatchObject.Vehicle.SpeedEx=1200 float:CatchObject.Vehicle.SpeedUpTime=3 \
  int:CatchObject.Vehicle.StartPosX=240 int:CatchObject.Vehicle.StartPosY=245 \
  string:CatchObject.ItemBaseType.Letter.Visual=CrateLook \
  int:CatchObject.ItemBaseType.Letter.StartPosX=0 int:CatchObject.ItemBaseType.Letter.StartPosY=32 \
  int:CatchObject.ItemBaseType.Letter.StartPosYDelta=0 vector2:CatchObject.ItemBaseType.Letter.Speed=60,0 \
  vector2:CatchObject.ItemBaseType.Letter.SpeedFall=0,150 vector2:CatchObject.ItemBaseType.Letter.SpeedFallDelta=20,0 \
  int:CatchObject.ItemBaseType.Letter.DisappearLine=262 int:CatchObject.ItemBaseType.Letter.CompleteAppearLine=20 \
  float:CatchObject.ItemBaseType.Normal.SpeedEx=1.5 \
  int:CatchObject.ItemBaseType.Normal.ReverseLineLeft=60 int:CatchObject.ItemBaseType.Normal.ReverseLineRight=420 \
  int:CatchObject.ItemBaseType.Normal.AutoActionCount=3 $(fall_box 1 140) $(fall_box 2 260) $(fall_box 3 380) \
  int:CatchObject.ItemType.Count=6 \
  $(letter_type 1 A) $(letter_type 2 B) $(letter_type 3 C) $(letter_type 4 D) $(letter_type 5 E) \
  string:CatchObject.ItemType.Type6.BaseType=Normal float:CatchObject.ItemType.Type6.Frequency=1 \
  string:CatchObject.ItemType.Type6.Visual=StarLook vector2:CatchObject.ItemType.Type6.Speed=60,0 \
  vector2:CatchObject.ItemType.Type6.SpeedFall=0,120 int:CatchObject.ItemType.Type6.StartPosX=0 \
  int:CatchObject.ItemType.Type6.StartPosY=42 int:CatchObject.ItemType.Type6.HotPointX=0 \
  int:CatchObject.ItemType.Type6.HotPointY=42 int:CatchObject.ItemType.Type6.Width=20 \
  int:CatchObject.ItemType.Type6.Height=20 \
  string:CatchObject.ItemType.CatchWordEffect1.Visual=SparkLook string:CatchObject.ItemType.CatchWordEffect2.Visual=SplashLook \
  string:CatchObject.ItemType.CatchStarEffect.Visual=SparkLook string:CatchObject.ItemType.SpeedUpEffect.Visual=BoostLook \
  vector2:CatchObject.ItemType.SpeedUpEffect.HotPointDelta=25,-12 \
  string:CatchObject.ItemType.AddTimeEffect.Visual=PlusLook vector2:CatchObject.ItemType.AddTimeEffect.HotPointDelta=270,26

# ---- the turnstile game ----
# Night blue, five tracks fanning out above the turnstile at (240, 200)
# between the radio lines 0, 36, 72, 108, 144 and 180 degrees, a gate mark
# 60 px out on each track's middle. The turnstile shows its position by its
# colour; stars are yellow, targets green, obstacles red.
turn="$games/Turnstile"
catch_png "$turn/night.png" 480 272 'rgb(20,25,50)'
catch_png "$turn/gate.png" 6 6 'rgb(200,200,220)'
gates="" gate_keys="" k=0
for degrees in 18 54 90 126 162; do
  k=$((k + 1))
  read -r gx gy < <(python3 -c "import math; a=math.radians($degrees); print(round(240-60*math.cos(a)), round(200-60*math.sin(a)))")
  gates="$gates$(catch_image Gate$k $((gx - 3)) $((gy - 3)) 6 6 gate.png)"$'\n'
  gate_keys="$gate_keys vector2:CatchObject.ItemBaseType.GXItem.GatePoint$k=$gx,$gy"
done
catch_canvas Turnstile ISGantrixScene "$(catch_image Night 0 0 480 272 night.png)
$gates$(catch_element XuiElement LettersWillAppearInThisLayer 0 0 480 272)
$(catch_element XuiElement EffectLayer 0 0 480 272)
$(catch_element ISGantrixVehicle Vehicle 220 180 40 40 TurnstileLook)
$(catch_element ISCatchObjectBlocker Blocker_Control 0 0 480 272)" > "$turn/Turnstile.xui"
{
  echo '<XuiCanvas version="000c">'
  echo '  <Properties><Id>TurnstileSkin</Id></Properties>'
  catch_visual TurnstileLook 40 40 "$turn" 'State1=rgb(230,80,80):0' 'State2=rgb(240,160,40):0' \
    'State3=rgb(240,240,80):0' 'State4=rgb(80,200,120):0' 'State5=rgb(80,140,240):0' 'LightLeft=rgb(255,255,255):30' |
    sed 's#<Name>EndLightLeft</Name>#<Name>EndLightRight</Name>#'
  for item in 'Star=rgb(250,220,40)' 'Target=rgb(60,200,100)' 'Obstacle=rgb(220,40,40)'; do
    colour=${item#*=}
    catch_visual "${item%%=*}Look" 16 16 "$turn" "Normal=$colour:0" 'Caught=rgb(255,255,255)' "TurnBack=$colour:60" \
      'TurningBack=rgb(120,120,120)' "Pause=$colour:200" 'Disappear=rgb(60,60,60):4'
  done
  catch_visual BangLook 30 30 "$turn" 'Normal=rgb(255,90,0)'
  catch_visual SparkLook 20 20 "$turn" 'Normal=rgb(255,255,220)'
  catch_visual PlusLook 20 12 "$turn" 'Normal=rgb(120,250,120):20'
  catch_visual CoinLook 12 12 "$turn" 'Normal=rgb(255,200,0):0' 'Disappear=rgb(255,200,0):4'
  echo '</XuiCanvas>'
} > "$turn/TurnstileSkin.xui"
# track_type N KIND DEGREES SCORE: items of that kind starting 180 px out
# on the track at that angle; their element is centred on the hot point.
track_type() {
  local t=CatchObject.ItemType.Type$1 hx hy
  read -r hx hy < <(python3 -c "import math; a=math.radians($3); print(round(240-180*math.cos(a)), round(200-180*math.sin(a)))")
  echo "string:$t.BaseType=GXItem float:$t.Frequency=1 string:$t.ItemType=$2 string:$t.Visual=${2}Look" \
    "int:$t.Score=$4 float:$t.Radio=10 int:$t.HotPointX=$hx int:$t.HotPointY=$hy int:$t.StartPosX=$((hx - 8))" \
    "int:$t.StartPosY=$((hy - 8)) vector2:$t.Speed=0,60 vector2:$t.SpeedEx=0,120"
}
catch_config "$turn/Turnstile.xml" \
  float:CatchObject.Game.TotalTime=20 int:CatchObject.Game.Goal=3 float:CatchObject.Game.AppearLine=200 \
  int:CatchObject.Game.CleanBorder=100 int:CatchObject.Game.ScreenBottom=0 int:CatchObject.Game.ScreenTop=480 \
  float:CatchObject.Game.CreateIntervalMin=1.5 float:CatchObject.Game.CreateIntervalMax=2 \
  int:CatchObject.Vehicle.StartPosX=240 int:CatchObject.Vehicle.StartPosY=200 \
  vector2:CatchObject.Vehicle.RadioPoint=240,200 int:CatchObject.Vehicle.RadioLineCount=6 \
  float:CatchObject.Vehicle.Radio1=0 float:CatchObject.Vehicle.Radio2=36 float:CatchObject.Vehicle.Radio3=72 \
  float:CatchObject.Vehicle.Radio4=108 float:CatchObject.Vehicle.Radio5=144 float:CatchObject.Vehicle.Radio6=180 \
  float:CatchObject.ItemBaseType.GXItem.ObstacleStunTime=1.5 int:CatchObject.ItemBaseType.GXItem.GatePointCount=5 \
  $gate_keys vector2:CatchObject.ItemBaseType.GXItem.EnterPoint=240,200 float:CatchObject.ItemBaseType.GXItem.EnterRadio=12 \
  int:CatchObject.ItemType.Count=6 \
  $(track_type 1 Target 18 1) $(track_type 2 Obstacle 54 -1) $(track_type 3 Star 90 0) \
  $(track_type 4 Target 126 1) $(track_type 5 Target 162 1) $(track_type 6 Obstacle 126 -1) \
  string:CatchObject.ItemType.CatchObstacleEffect.Visual=BangLook vector2:CatchObject.ItemType.CatchObstacleEffect.HotPointDelta=-15,-15 \
  string:CatchObject.ItemType.CatchPenguinEffect.Visual=SparkLook vector2:CatchObject.ItemType.CatchPenguinEffect.HotPointDelta=-10,-40 \
  string:CatchObject.ItemType.AddScoreEffect.Visual=PlusLook vector2:CatchObject.ItemType.AddScoreEffect.HotPointDelta=-10,-60 \
  string:CatchObject.ItemType.AddScoreEffect2.Visual=PlusLook vector2:CatchObject.ItemType.AddScoreEffect2.HotPointDelta=-10,-60 \
  string:CatchObject.ItemType.ScoreEffect.Visual=CoinLook int:CatchObject.ItemType.ScoreEffect.Score=2 \
  vector2:CatchObject.ItemType.ScoreEffect.Speed=0,-300 int:CatchObject.ItemType.ScoreEffect.Width=12 \
  int:CatchObject.ItemType.ScoreEffect.Height=12 vector2:CatchObject.ItemType.ScoreEffect.HotPointDelta=-6,-6 \
  vector2:CatchObject.ItemType.ScoreEffect.TargetPoint=20,12

# The games' cues (package 2).
cues="$title/Data/Sound/Cues"
catch_tone "$cues/game_catch.wav" 0.2 1320
catch_tone "$cues/game_miss.wav" 0.3 220
catch_tone "$cues/game_bonus.wav" 0.3 1760
catch_tone "$cues/game_star_bonus.wav" 0.3 1568
catch_tone "$cues/game_turn.wav" 0.1 880
catch_tone "$cues/game_won.wav" 0.8 784
catch_tone "$cues/game_lost.wav" 0.8 196
catch_cues GameCues.xml 6_1_A_Game_CA=game_catch.wav 6_1_A_Game_WA=game_miss.wav 6_1_A_Game_Bonus=game_bonus.wav \
  6_1_A_Game_Win=game_won.wav 6_1_A_Game_Lose=game_lost.wav \
  5_4_A_Game_CA=game_catch.wav 5_4_A_Game_PenaltyObject=game_miss.wav 5_4_A_Game_SpecialBonusObject=game_star_bonus.wav \
  5_4_A_Game_Turnstile=game_turn.wav 5_4_A_Game_OutroWin=game_won.wav 5_4_A_Game_OutroWinSFX=game_won.wav \
  5_4_A_Game_OutroTimeOver=game_lost.wav 5_4_A_Game_OutroTimeOverSFX=game_lost.wav

# The music and the driving sound, where the games start them.
catch_tone "$title/Data/Pomberly/MiniGame/Sounds/MUS_conveyor_belt_game.ogg" 4 349
catch_tone "$title/Data/Pomberly/MiniGame/Sounds/skel_vane_driving.wav" 1 110
catch_tone "$title/Data/Hobrin/MiniGame/Sounds/files/MUS_HOBRIN_7_IDEA.ogg" 4 294

catch_menu_games "$games"
catch_twins "$tool"
