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
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
tool=${1:-$top/build/test/tools/storyloom-tool/storyloom-tool}
source "$here/catch-title.sh"
title="$top/samples/TheBerryPatch"
export TITLE="$title" BOOK=BerryPatch SPREADS=no MENU_SOUNDS=Cues MENU_LABELS=yes CATCH_SCRIPTS="$here"
rm -rf "$title"
book="$title/Data/BerryPatch"
games="$book/MiniGame"
export CATCH_GAMES="1:MiniGame3 2:MiniGame2"
catch_book 2002 SL-BP-0001 'rgb(40,110,50)' "$(catch_entry 3 BerryCatch Berry Berry BerryHud)
$(catch_entry 2 PenguinCatch Penguin Penguin)
"
catch_spread 0 'rgb(60,140,70):The Berry Patch'
catch_spread 1 'rgb(200,70,90):Catch the berries, not the worms!' 'rgb(70,140,210):Help the penguins into the boat!'
catch_spread 2 'rgb(240,200,120):The end. Well played!'

# The catch HUD of the penguins; the berry game's own scene shows its time
# and score (its update writes them there), so its HUD has no bar of its
# own over them.
catch_hud "$games/Hud"
HUD_OWN_BAR=no catch_hud "$games/BerryHud"
catch_intro_outro "$games" MiniGame3 'rgb(170,40,60)' 'rgb(250,160,170)'
catch_intro_outro "$games" MiniGame2 'rgb(20,60,140)' 'rgb(160,210,250)'

# The berry game: a green field, the tree's crown at the top with three
# berries and two worms on it, the basket on the grass. Berries are red at
# rest, orange while they shake, pink falling and white when caught; worms
# brown, yellow shaking, violet falling; the basket is tan. The basket
# starts under Worm2, clear of every berry, so that a round left alone is
# lost. At 1200 px/s it is under a finger dragged across the field
# (x 40..440) within a quarter of a second of the finger's stop: a step of
# 20 px a frame (at 60 frames a second) is as far as it goes without
# swinging about the finger, which it stops within 10 px of.
berry="$games/Berry"
catch_png "$berry/field.png" 480 272 'rgb(120,200,110)'
catch_png "$berry/crown.png" 480 70 'rgb(30,100,40)'
catch_png "$berry/bar.png" 480 24 'rgb(40,90,200)'
tree() { catch_element ISCatchObjectItemFrame "$1" "$2" 30 24 24 "$3"; }
catch_canvas Berry ISBerryCatchScene "$(catch_image Field 0 0 480 272 field.png)
$(catch_image Crown 0 24 480 70 crown.png)
$(catch_image Bar 0 0 480 24 bar.png)
$(tree Berry1 60 BerryLook)
$(tree Berry2 200 BerryLook)
$(tree Berry3 340 BerryLook)
$(tree Worm1 130 WormLook)
$(tree Worm2 270 WormLook)
$(catch_element XuiElement LettersWillAppearInThisLayer 0 0 480 272)
$(catch_element XuiElement EffectLayer 0 0 480 272)
$(catch_element ISCatchObjectVehicle Vehicle 242 222 80 30 BasketLook)
$(catch_element ISCatchObjectBlocker Blocker_Control 0 0 480 272)
$(catch_element XuiSlider Time 60 4 200 16 BerryTime)
$(catch_element XuiLabel Score 300 2 100 20 BerryText)
$(catch_element XuiLabel HighScore 380 2 100 20 BerryText)" > "$berry/Berry.xui"
{
  echo '<XuiCanvas version="000c">'
  echo '  <Properties><Id>BerrySkin</Id></Properties>'
  catch_visual BerryLook 24 24 "$berry" 'Normal=rgb(220,30,40)' 'Effect=rgb(250,150,20)' 'Fall=rgb(250,120,200)' \
    'Caught=rgb(255,255,255)' 'Disappear=rgb(90,20,30)' 'Reset=rgb(220,30,40)'
  catch_visual WormLook 24 24 "$berry" 'Normal=rgb(120,70,30)' 'Effect=rgb(240,230,40)' 'Fall=rgb(150,60,200)' \
    'Caught=rgb(255,255,255)' 'Disappear=rgb(60,40,20)' 'Reset=rgb(120,70,30)'
  catch_visual BasketLook 80 30 "$berry" 'Normal=rgb(200,150,80):0'
  kit_bar_visual BerryTime 200 16 "$berry"
  catch_text_visual BerryText 100 20 ffffffff 14
  echo '</XuiCanvas>'
} > "$berry/BerrySkin.xui"
catch_config "$berry/Berry.xml" \
  float:CatchObject.Game.TotalTime=20 float:CatchObject.Game.FirstHalfTime=10 int:CatchObject.Game.Goal=3 \
  int:CatchObject.Game.HighScoreMin=3 float:CatchObject.Game.DisappearLine=262 int:CatchObject.Game.CleanBorder=100 \
  int:CatchObject.Game.ScreenBottom=0 int:CatchObject.Game.ScreenTop=480 \
  float:CatchObject.Game.CreateIntervalMin=1 float:CatchObject.Game.CreateIntervalMax=1.5 \
  float:CatchObject.Game.CreateIntervalMinEx=0.8 float:CatchObject.Game.CreateIntervalMaxEx=1.2 \
  int:CatchObject.Game.BorderLeft=40 int:CatchObject.Game.BorderRight=440 \
  int:CatchObject.Vehicle.JudgeWidth=80 int:CatchObject.Vehicle.JudgeHeight=30 \
  float:CatchObject.Vehicle.Speed=1200 float:CatchObject.Vehicle.SpeedEx=1200 \
  int:CatchObject.Vehicle.StartPosX=282 int:CatchObject.Vehicle.StartPosY=237 \
  string:CatchObject.Sound.321Go=BerryGo \
  string:CatchObject.Sound.Sound1=BerryBonus string:CatchObject.Sound.Sound2=BerryWon string:CatchObject.Sound.Sound3=BerryWonCheer \
  string:CatchObject.Sound.Sound4=BerryLost string:CatchObject.Sound.Sound5=BerryBest string:CatchObject.Sound.Sound6=BerryBestCheer \
  string:CatchObject.Sound.Sound7=BerryBonusAppears \
  int:CatchObject.ItemType.Count=2 \
  string:CatchObject.ItemType.Type1.BaseType=Clickable float:CatchObject.ItemType.Type1.Frequency=3 \
  string:CatchObject.ItemType.Type1.PreNameInXUI=Berry \
  string:CatchObject.ItemType.Type2.BaseType=Clickable float:CatchObject.ItemType.Type2.Frequency=1 \
  string:CatchObject.ItemType.Type2.PreNameInXUI=Worm \
  int:CatchObject.ItemType.Berry.Score=1 'vector2:CatchObject.ItemType.Berry.SpeedFall=0 120' \
  float:CatchObject.ItemType.Berry.Width=24 float:CatchObject.ItemType.Berry.Height=24 \
  float:CatchObject.ItemType.Berry.FlashTime=0.6 int:CatchObject.ItemType.Berry.MinOnTree=1 \
  int:CatchObject.ItemType.Berry.RestoreCount=2 \
  int:CatchObject.ItemType.Worm.Score=-1 'vector2:CatchObject.ItemType.Worm.SpeedFall=0 120' \
  float:CatchObject.ItemType.Worm.Width=24 float:CatchObject.ItemType.Worm.Height=24 \
  float:CatchObject.ItemType.Worm.FlashTime=0.6 int:CatchObject.ItemType.Worm.MinOnTree=1 \
  int:CatchObject.ItemType.Worm.RestoreCount=1

# The penguin game: sky over the sea, the boat on the water and over it the
# layer its riders sit in (at the screen's origin, so that they keep their
# screen positions and are drawn in the boat). Penguins are black at rest, white when caught; the
# splashes are light blue, a big one darker. The boat starts at x 165, where
# no penguin's line (80, 230 and 380, each 20 px wide) meets its opening
# (50 px either side), so that a round left alone catches none; it follows a
# drag at 1200 px/s as the basket does.
penguin="$games/Penguin"
catch_png "$penguin/sky.png" 480 180 'rgb(200,230,250)'
catch_png "$penguin/sea.png" 480 92 'rgb(20,90,160)'
catch_canvas Penguin ISPenguinCatchScene "$(catch_image Sky 0 0 480 180 sky.png)
$(catch_image Sea 0 180 480 92 sea.png)
$(catch_element XuiElement LowerLayerAnimationWillApearHear 0 0 480 272)
$(catch_element XuiElement LettersWillAppearInThisLayer 0 0 480 272)
$(catch_element ISCatchObjectVehicle Vehicle 115 160 100 30 BoatLook)
$(catch_element XuiElement PlaceHolderForItemInVehicle 0 0 480 272)
$(catch_element ISCatchObjectBlocker Blocker_VehicleControl 0 0 480 272)" > "$penguin/Penguin.xui"
{
  echo '<XuiCanvas version="000c">'
  echo '  <Properties><Id>PenguinSkin</Id></Properties>'
  catch_visual BoatLook 100 30 "$penguin" 'Normal=rgb(150,80,30):0'
  catch_visual PenguinLook 20 20 "$penguin" 'Normal=rgb(20,20,20)' 'Caught=rgb(250,250,250):60' 'Disappear=rgb(20,20,20)'
  catch_visual SplashLook 30 20 "$penguin" 'Caught=rgb(170,220,250)' 'Disappear=rgb(170,220,250)'
  catch_visual BigSplashLook 30 20 "$penguin" 'Caught=rgb(90,160,220)' 'Disappear=rgb(90,160,220)'
  catch_visual StarLook 20 20 "$penguin" 'Caught=rgb(250,230,60)' 'Disappear=rgb(250,230,60)'
  echo '</XuiCanvas>'
} > "$penguin/PenguinSkin.xui"
# penguin_type N X: penguins dropping at x X; the hot point is the judge
# box's corner on screen, on the element's.
penguin_type() {
  local t=CatchObject.ItemType.Type$1
  echo "string:$t.BaseType=Physical float:$t.Frequency=1 string:$t.Visual=PenguinLook int:$t.Score=1" \
    "int:$t.Width=20 int:$t.Height=20 int:$t.StartPosX=$2 int:$t.StartPosY=30 int:$t.HotPointX=$2" \
    "int:$t.HotPointY=30 vector2:$t.Speed=0,60"
}
catch_config "$penguin/Penguin.xml" \
  float:CatchObject.Game.TotalTime=20 int:CatchObject.Game.Goal=3 float:CatchObject.Game.DisappearLine=200 \
  int:CatchObject.Game.CleanBorder=100 int:CatchObject.Game.ScreenBottom=0 int:CatchObject.Game.ScreenTop=480 \
  float:CatchObject.Game.CreateIntervalMin=1.5 float:CatchObject.Game.CreateIntervalMax=2 \
  float:CatchObject.Game.CreateIntervalMinEx=1.5 float:CatchObject.Game.CreateIntervalMaxEx=2 \
  int:CatchObject.Game.BorderLeft=60 int:CatchObject.Game.BorderRight=420 \
  int:CatchObject.Vehicle.StartPosX=165 int:CatchObject.Vehicle.StartPosY=160 \
  float:CatchObject.Vehicle.Speed=1200 float:CatchObject.Vehicle.SpeedEx=1200 \
  'vector2:CatchObject.Vehicle.CheckGetInAA=-50 -10' 'vector2:CatchObject.Vehicle.CheckGetInBB=50 0' \
  'vector2:CatchObject.Vehicle.CheckGetCatchedAA=-50 0' 'vector2:CatchObject.Vehicle.CheckGetCatchedBB=50 25' \
  'vector2:CatchObject.Vehicle.CheckNoCatchAA=-70 -10' 'vector2:CatchObject.Vehicle.CheckNoCatchBB=-60 25' \
  float:CatchObject.Vehicle.Border=4 \
  string:CatchObject.Sound.321Go=PenguinGo \
  int:CatchObject.ItemType.Count=3 \
  $(penguin_type 1 80) $(penguin_type 2 230) $(penguin_type 3 380) \
  string:CatchObject.ItemType.MissEffect.Visual=SplashLook string:CatchObject.ItemType.MissEffect1.Visual=BigSplashLook \
  string:CatchObject.ItemType.CatchEffect.Visual=StarLook

# The games' cues (package 2) and the book's count-down cue (package 0).
cues="$title/Data/Sound/Cues"
catch_tone "$cues/game_tutorial.wav" 1.0 520
catch_tone "$cues/game_go.wav" 0.5 990
catch_tone "$cues/game_catch.wav" 0.2 1320
catch_tone "$cues/game_praise.wav" 0.4 1480
catch_tone "$cues/game_miss.wav" 0.3 220
catch_tone "$cues/game_won.wav" 0.8 784
catch_tone "$cues/game_lost.wav" 0.8 196
catch_tone "$cues/game_again.wav" 0.4 587
catch_tone "$cues/game_bonus.wav" 0.3 1760
catch_cues GameCues.xml 2B_1_A_G2_Intro_Tutorial=game_tutorial.wav 2B_1_A_Game_CA=game_catch.wav \
  2B_1_A_Game_CA05_Sorv=game_praise.wav 2B_1_A_Game_CA10_Sorv=game_praise.wav 2B_1_A_Game_CA15_Sorv=game_praise.wav \
  2B_1_A_Game_WA1=game_miss.wav 2B_1_A_Game_WA2=game_miss.wav 2B_1_A_Game_PlayAgain=game_again.wav \
  BerryBonus=game_bonus.wav BerryBonusAppears=game_bonus.wav BerryWon=game_won.wav BerryWonCheer=game_won.wav \
  BerryLost=game_lost.wav BerryBest=game_won.wav BerryBestCheer=game_won.wav \
  2_2_A_Game_CA=game_catch.wav 2_2_A_Game_CA2=game_catch.wav 2_2_A_Game_Penalty=game_miss.wav 2_2_A_Game_WA=game_miss.wav \
  2_2_A_Game_OutroWin1=game_won.wav 2_2_A_Game_OutroWinSFX=game_won.wav 2_2_A_Game_TimerEnd=game_lost.wav \
  2_2_A_Game_OutroTimeOverSFX=game_lost.wav
# The count-down cue plays from the book's package.
sed -i "s#</SoundCues>#  <SoundCue SoundCueName=\"BerryGo\" SequenceName=\"Game\">\n    <SoundNode FilePath=\"game_go.wav\" WaitTime=\"0\" Volume=\"80\"/>\n  </SoundCue>\n  <SoundCue SoundCueName=\"PenguinGo\" SequenceName=\"Game\">\n    <SoundNode FilePath=\"game_go.wav\" WaitTime=\"0\" Volume=\"80\"/>\n  </SoundCue>\n</SoundCues>#" "$cues/BookCues.xml"

# The music, where each game starts it.
catch_tone "$title/Data/Pirrows/MiniGame/Sounds/files/berry_game_music.ogg" 4 330
catch_tone "$title/Data/Hobrin/MiniGame/Sounds/files/MUS_VOICE_1_BG.ogg" 4 262

catch_menu_games "$games"
catch_twins "$tool"
