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
script_needs python3 sox
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
tool=${1:-$top/build/test/tools/storyloom-tool/storyloom-tool}
tool=$(samples_program "$tool")
source "$here/catch-title.sh"
title="$top/samples/TheToyFactory"
samples_keep "$title"
export TITLE="$title" BOOK=ToyFactory SPREADS=no MENU_SOUNDS=Cues MENU_LABELS=yes CATCH_SCRIPTS="$here"
rm -rf "$title"
games="$title/Data/ToyFactory/MiniGame"
catch_book 2003 SL-TF-0001 'rgb(110,70,30)' "$(catch_entry 1 Crateloft Crates Crates BeltHud)
$(catch_entry 2 Gantrix Turnstile Turnstile)
"
CATCH_SPEAK=yes
catch_spread 0 'rgb(150,100,50):The Toy Factory'
catch_spread 1 'rgb(210,120,40):Catch the letter crates!' 'rgb(60,90,150):Let the presents in at the gate!'
catch_spread 2 'rgb(230,210,170):The end. Well played!'

# The pages drawn: each keeps its flat colour on the left half, where the
# tests read which page shows, the picture on the right below the book's bar
# and left of its arrow, and a dark band under the (white) words.
page_art() { # N PAGE COLOUR PICTURE.svg
  picture "$title/Data/ToyFactory/Spread0$1/page$2.png" 480 272 "<rect width=\"480\" height=\"272\" fill=\"$3\"/>" \
    '<path d="M0 176 L480 176 L480 272 L0 272 Z" fill="#c88a50"/><path d="M0 176 L480 176" stroke="#3a2414" stroke-width="3"/>' \
    '<g stroke="#3a2414" stroke-width="1.5" stroke-opacity="0.5"><path d="M0 200 L480 200 M0 228 L480 228 M0 256 L480 256 M90 176 L90 200 M250 200 L250 228 M140 228 L140 256 M380 176 L380 200 M420 228 L420 256"/></g>' \
    '<g fill="#ffffff" fill-opacity="0.18"><circle cx="30" cy="30" r="10"/><circle cx="200" cy="20" r="6"/><circle cx="60" cy="150" r="8"/><circle cx="210" cy="140" r="5"/></g>' \
    "$(part "toyfactory/$4" 232 46 200 128)" \
    '<rect x="50" y="196" width="396" height="52" rx="14" fill="#3a2414" fill-opacity="0.6" stroke="#fff6e0" stroke-width="2"/>'
}
toy_art="$art_dir/toyfactory"
page_art 0 1 'rgb(150,100,50)' factory
page_art 1 1 'rgb(210,120,40)' belt
page_art 1 2 'rgb(60,90,150)' gate
page_art 2 1 'rgb(230,210,170)' factory
# The logo: the factory under the title's name.
picture "$title/Data/Logo/logo.png" 480 272 '<rect width="480" height="272" fill="rgb(110,70,30)"/>' \
  '<circle cx="240" cy="120" r="200" fill="#8a5a2a"/>' \
  "$(part toyfactory/factory 130 20 220 150)" \
  '<rect x="60" y="182" width="360" height="66" rx="20" fill="#fff6e0" stroke="#3a2414" stroke-width="4"/>' \
  '<text x="240" y="228" font-family="DejaVu Sans" font-weight="bold" font-size="36" fill="#3a2414" text-anchor="middle">The Toy Factory</text>'

# The HUDs in the kit's look, each speaking its game's rule as its
# tutorial page starts, the card showing as long as the rule is said. The
# belt game shows its time and score in its own scene; the turnstile
# game's are on the HUD. The cards count what was caught, "5 crates!" or
# "2 of 3 crates" under "Try again!". The gate's score mixes kinds (a star
# adds 2, a rock costs 1), so its cards count the presents let in and name
# the stars and rocks on a line of their own ("a star too!" over "2 presents!"),
# lost or won alike, never a count against the goal that a rock could make
# read as won ("3 of 3 presents"); the outros, after a win or a loss
# alike, ask the child back. The gate's tutorial touches a track above the
# wheel, clear of it. Each game's music stops with its round; its HUD plays
# it again, softer, under the cards while the child waits.
belt_rule="Drag the cart and catch three crates!"
gate_rule="Turn the gate: let presents in, keep rocks out!"
cues="$title/Data/Sound/Cues"
kit_say_rule "$cues/game_rule_belt.wav" "$belt_rule"
kit_say_rule "$cues/game_rule_gate.wav" "$gate_rule"
TUTORIAL_FRAMES=$(catch_rule_frames "$cues/game_rule_belt.wav") HUD_RULE="$belt_rule" HUD_GESTURE=drag \
  HUD_THING="$toy_art/belt.svg" HUD_SAY=ToyBeltRule HUD_THINGS=crates HUD_GOAL=3 HUD_LOSE_TITLE="Try again!" \
  HUD_OWN_BAR=no HUD_CARD_TUNE=../../../Pomberly/MiniGame/Sounds/MUS_conveyor_belt_game.ogg catch_hud "$games/BeltHud"
TUTORIAL_FRAMES=$(catch_rule_frames "$cues/game_rule_gate.wav") HUD_RULE="$gate_rule" HUD_GESTURE=point \
  HUD_THING="$toy_art/gate.svg" HUD_SAY=ToyGateRule HUD_GOAL=3 HUD_THINGS=presents HUD_LOSE_TITLE="Try again!" \
  HUD_LOSE_WORDS=presents HUD_CARD_MORE=yes \
  HUD_CARD_TUNE=../../../Hobrin/MiniGame/Sounds/files/MUS_HOBRIN_7_IDEA.ogg catch_hud "$games/Hud"
kit_intro_outro "$games" MiniGame1 'rgb(120,60,20)' 'rgb(250,190,120)' "The Crate Belt" "Play again soon!" "$toy_art/belt.svg" "$belt_rule"
kit_intro_outro "$games" MiniGame2 'rgb(30,40,90)' 'rgb(150,170,240)' "The Toy Gate" "Play again soon!" "$toy_art/gate.svg" "$gate_rule"

# ---- the conveyor game ----
# The factory's wall with its windows, the belt near the top (the belt
# picture "RollingThings", rubber with a yellow cleat every 40 px, scrolls
# inside a frame 40 px left of the screen, so that its period never shows
# an edge) between its two rollers, a chute arrow under each of the three
# "Fall" boxes, the wooden floor with the cart, and the game's own bar with
# "Time" and "Score", the one count (no "ScoreEnd": a second count would
# show the same number twice), dark on a light pill before the goal: "0/3". Each letter's crate has its own colour;
# caught crates shine, lost ones break; the bonus star is gold. A crate is
# 44 x 36 px and the star 38 px, big enough to follow with a finger. The
# cart starts at the floor's left end, where no crate dropping from a chute
# (its middle 22 px left of the chute's box, drifting by up to 11 px as it
# falls) meets it, so that a round left alone catches none. The cart
# follows a drag at 1200 px/s: across the floor (x 40..440) in a third of a
# second; its boost keeps that speed, as a step over 20 px a frame would
# swing it about the finger (its dead zone is 10 px). Crates ride the belt
# at 100 px/s, the next one 4 px behind, and each chute drops three in four
# of those that reach it, so that a child who plays well has twice the goal
# of crates in reach in every round (CatchSamplesTest measures it over many
# rounds).
crates="$games/Crates"
mkdir -p "$crates"
picture "$crates/wall.png" 480 272 '<rect width="480" height="272" fill="rgb(110,110,130)"/>' \
  '<g fill="#9a9ab4" stroke="#3a2414" stroke-width="1" stroke-opacity="0.4"><rect x="0" y="100" width="60" height="22"/><rect x="60" y="100" width="60" height="22"/><rect x="30" y="122" width="60" height="22"/><rect x="360" y="100" width="60" height="22"/><rect x="420" y="100" width="60" height="22"/><rect x="390" y="122" width="60" height="22"/><rect x="0" y="170" width="60" height="22"/><rect x="420" y="170" width="60" height="22"/></g>' \
  '<g stroke="#3a2414" stroke-width="3"><rect x="110" y="108" width="70" height="60" rx="8" fill="#bfe6f7"/><rect x="300" y="108" width="70" height="60" rx="8" fill="#bfe6f7"/><path d="M145 108 L145 168 M110 138 L180 138 M335 108 L335 168 M300 138 L370 138" stroke-width="2.5"/></g>' \
  '<g fill="#ffffff" fill-opacity="0.5"><path d="M116 114 L132 114 L116 130 Z"/><path d="M306 114 L322 114 L306 130 Z"/></g>' \
  '<path d="M0 222 L480 222 L480 272 L0 272 Z" fill="#c88a50"/><path d="M0 222 L480 222" stroke="#3a2414" stroke-width="3"/>' \
  '<g stroke="#3a2414" stroke-width="1.5" stroke-opacity="0.5"><path d="M0 247 L480 247 M60 222 L60 247 M200 222 L200 247 M330 222 L330 247 M130 247 L130 272 M270 247 L270 272 M410 247 L410 272"/></g>' \
  '<g stroke="#3a2414" stroke-width="2.5"><rect x="8" y="78" width="10" height="144" fill="#8a8aa0"/><rect x="462" y="78" width="10" height="144" fill="#8a8aa0"/><rect x="0" y="56" width="480" height="6" fill="#5a5a70"/><rect x="0" y="78" width="480" height="6" fill="#5a5a70"/></g>' \
  '<g stroke="#3a2414" stroke-width="2.5" fill="#d0d0dc"><circle cx="12" cy="70" r="11"/><circle cx="468" cy="70" r="11"/></g><g fill="#3a2414"><circle cx="12" cy="70" r="3"/><circle cx="468" cy="70" r="3"/></g>'
picture "$crates/belt.png" 560 16 '<rect width="560" height="16" fill="rgb(60,60,72)"/>' \
  '<rect width="560" height="3" fill="#8a8aa0"/><rect y="13" width="560" height="3" fill="#2a2a34"/>' \
  "$(for ((x = 0; x < 560; x += 40)); do printf '<rect x="%s" y="2" width="8" height="12" rx="2" fill="rgb(243,194,74)"/><rect x="%s" y="2" width="8" height="3" fill="#ffe9a8"/>' "$x" "$x"; done)"
picture "$crates/bar.png" 480 24 '<path d="M0 0 L480 0 L480 16 Q480 24 472 24 L8 24 Q0 24 0 16 Z" fill="rgb(90,40,20)"/>' \
  '<path d="M0 21 L480 21" stroke="#3a2414" stroke-width="4"/>' \
  '<circle cx="40" cy="12" r="8" fill="#fff6e0" stroke="#3a2414" stroke-width="2"/><path d="M40 7 L40 12 L44 14" fill="none" stroke="#3a2414" stroke-width="2" stroke-linecap="round"/>' \
  '<rect x="280" y="4" width="16" height="14" rx="2" fill="#d49a55" stroke="#3a2414" stroke-width="1.5"/><path d="M280 11 L296 11" stroke="#a8733a" stroke-width="1.5"/>' \
  '<rect x="300" y="3" width="100" height="18" rx="9" fill="#fff6e0" stroke="#3a2414" stroke-width="1.5"/>'
picture "$crates/mark.png" 16 14 '<path d="M2 2 L14 2 L8 12 Z" fill="#ffe14d" stroke="#3a2414" stroke-width="2" stroke-linejoin="round"/>'
belt="$(catch_image RollingThings 0 0 560 16 belt.png)"
catch_canvas Crates ISCrateloftScene "$(catch_image Wall 0 0 480 272 wall.png)
    <XuiElement><Properties><Id>BeltFrame</Id><Position>-40,62,0</Position><Width>560</Width><Height>16</Height></Properties>
$belt    </XuiElement>
$(catch_image Mark1 134 86 16 14 mark.png)
$(catch_image Mark2 254 86 16 14 mark.png)
$(catch_image Mark3 374 86 16 14 mark.png)
$(catch_element XuiElement LowerLayerAnimationWillApearHear 0 0 480 272)
$(catch_element XuiElement LettersWillAppearInThisLayer 0 0 480 272)
$(catch_element ISCatchObjectVehicle Vehicle 5 230 70 42 CartLook)
$(catch_element XuiElement HighterLayerAnimationWillApearHear 0 0 480 272)
$(catch_element ISCatchObjectBlocker Blocker_VehicleControl 0 0 480 272)
$(catch_image Bar 0 0 480 24 bar.png)
$(catch_element XuiSlider Time 60 4 200 16 BeltTime)
$(catch_element XuiLabel Score 286 2 50 20 BeltCount)
    <XuiLabel><Properties><Id>Goal</Id><Position>342,2,0</Position><Width>60</Width><Height>20</Height><Visual>BeltGoal</Visual><Text>/3</Text></Properties></XuiLabel>" > "$crates/Crates.xui"

# The crate: the letter control at rest (a wooden crate with its letter on
# a panel of the letter's colour), shining while caught, broken when lost.
star_path='d="M0,-1 L0.29,-0.4 L0.95,-0.31 L0.47,0.15 L0.59,0.81 L0,0.5 L-0.59,0.81 L-0.47,0.15 L-0.95,-0.31 L-0.29,-0.4 Z"'
crate_svg() { # PANEL_COLOUR LETTER
  echo '<rect x="1.5" y="1.5" width="41" height="33" rx="3" fill="#d49a55" stroke="#3a2414" stroke-width="2.5"/>'
  echo '<path d="M2 9 L42 9 M2 27 L42 27" stroke="#a8733a" stroke-width="2"/>'
  echo "<rect x=\"11\" y=\"5\" width=\"22\" height=\"26\" rx=\"3\" fill=\"$1\" stroke=\"#3a2414\" stroke-width=\"2\"/>"
  echo "<text x=\"22\" y=\"25.5\" font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"19\" fill=\"#ffffff\" stroke=\"#3a2414\" stroke-width=\"0.8\" text-anchor=\"middle\">$2</text>"
}
sparkles() { # W H
  echo "<g fill=\"#fff8c8\" stroke=\"#e0a020\" stroke-width=\"1\"><path transform=\"translate(4 4) scale(4)\" $star_path/><path transform=\"translate($(( $1 - 4 )) 5) scale(4)\" $star_path/><path transform=\"translate($(( $1 / 2 )) $(( $2 - 4 ))) scale(3.5)\" $star_path/></g>"
}
crate_visual() {
  picture "$crates/CrateLook_Caught.png" 44 36 '<rect x="1" y="1" width="42" height="34" rx="4" fill="#ffffff" fill-opacity="0.7" stroke="#ffe14d" stroke-width="2"/>' "$(sparkles 44 36)"
  picture "$crates/CrateLook_Disappear.png" 44 36 '<g transform="translate(2 6)" stroke="#3a2414" stroke-width="2" fill="#6a4a2a"><path d="M2 18 L18 14 L16 28 L3 28 Z"/><path d="M22 16 L38 20 L37 28 L24 28 Z"/><path d="M14 8 L26 6 L24 12 L15 13 Z"/></g>'
  printf '  <XuiVisual>\n    <Properties><Id>CrateLook</Id><Width>44</Width><Height>36</Height></Properties>\n'
  printf '    <XuiControl><Properties><Id>Letter</Id><Width>44</Width><Height>36</Height></Properties></XuiControl>\n'
  printf '    <XuiImage><Properties><Id>Caught</Id><Width>44</Width><Height>36</Height><ImagePath>CrateLook_Caught.png</ImagePath></Properties></XuiImage>\n'
  printf '    <XuiImage><Properties><Id>Disappear</Id><Width>44</Width><Height>36</Height><ImagePath>CrateLook_Disappear.png</ImagePath></Properties></XuiImage>\n'
  printf '    <Timelines>\n      <NamedFrames>\n'
  printf '        <NamedFrame><Name>Normal</Name><Time>0</Time><Command>play</Command></NamedFrame><NamedFrame><Name>EndNormal</Name><Time>8</Time><Command>stop</Command></NamedFrame>\n'
  printf '        <NamedFrame><Name>Caught</Name><Time>10</Time><Command>play</Command></NamedFrame><NamedFrame><Name>EndCaught</Name><Time>30</Time><Command>stop</Command></NamedFrame>\n'
  printf '        <NamedFrame><Name>Disappear</Name><Time>32</Time><Command>play</Command></NamedFrame><NamedFrame><Name>EndDisappear</Name><Time>40</Time><Command>stop</Command></NamedFrame>\n'
  printf '      </NamedFrames>\n%s\n%s\n    </Timelines>\n  </XuiVisual>\n' "$(catch_shown Caught 10 30 42)" "$(catch_shown Disappear 32 40 42)"
}
# The cart: a red toy cart on two wheels, its body's band flat where the
# tests find it on row 15. A drag starts on its element, 42 px tall over
# the 30 px look, down to the screen's foot, so that a finger on or just
# under the cart takes it.
picture "$crates/CartLook_Normal.png" 70 30 '<path d="M1.5 3 L68.5 3 L62 22 L8 22 Z" fill="rgb(200,120,60)" stroke="#3a2414" stroke-width="2.5" stroke-linejoin="round"/>' \
  '<path d="M4 8 L66 8" stroke="#ffd28a" stroke-width="3"/>' \
  '<g stroke="#3a2414" stroke-width="2.5"><circle cx="18" cy="23" r="6" fill="#4a4a5a"/><circle cx="52" cy="23" r="6" fill="#4a4a5a"/></g>' \
  '<g fill="#ffe14d"><circle cx="18" cy="23" r="2"/><circle cx="52" cy="23" r="2"/></g>'
star_png() { # OUT SIZE FILL
  local c=$(( $2 / 2 ))
  picture "$1" "$2" "$2" "<path transform=\"translate($c $c) scale($(( c - 1 )))\" $star_path fill=\"$3\" stroke=\"#3a2414\" stroke-width=\"0.14\" stroke-linejoin=\"round\"/>" \
    "<path transform=\"translate($(( c - 2 )) $(( c - 2 ))) scale($(( c / 3 )))\" $star_path fill=\"#ffffff\" fill-opacity=\"0.6\"/>"
}
star_png "$crates/StarLook_Normal.png" 38 'rgb(255,200,0)'
star_png "$crates/StarLook_Caught.png" 38 'rgb(255,250,200)'
star_png "$crates/StarLook_Disappear.png" 38 'rgb(150,110,30)'
picture "$crates/SparkLook_Normal.png" 20 20 "$(sparkles 20 20)"
picture "$crates/SplashLook_Normal.png" 40 10 '<g fill="#d8c8b0" stroke="#3a2414" stroke-width="1.5"><circle cx="8" cy="6" r="4"/><circle cx="20" cy="5" r="4.5"/><circle cx="32" cy="6" r="4"/></g>'
picture "$crates/PlusLook_Normal.png" 40 20 '<rect x="1" y="1" width="38" height="18" rx="9" fill="#7cc94a" stroke="#3a2414" stroke-width="2"/>' \
  '<text x="20" y="15" font-family="DejaVu Sans" font-weight="bold" font-size="13" fill="#ffffff" text-anchor="middle">+time</text>'
for side in Left Right; do
  picture "$crates/BoostLook_$side.png" 20 10 "<g transform=\"$([ $side = Left ] && echo 'translate(20 0) scale(-1 1)')\" stroke=\"rgb(255,120,0)\" stroke-width=\"2.5\" stroke-linecap=\"round\"><path d=\"M2 2 L16 2 M6 5 L18 5 M2 8 L14 8\"/></g>"
done
{
  echo '<XuiCanvas version="000c">'
  echo '  <Properties><Id>CratesSkin</Id></Properties>'
  crate_visual
  for letter in 'A=rgb(230,60,60)' 'B=rgb(60,200,90)' 'C=rgb(60,110,230)' 'D=rgb(240,200,40)' 'E=rgb(170,80,210)'; do
    picture "$crates/Letter${letter%%=*}_Normal.png" 44 36 "$(crate_svg "${letter#*=}" "${letter%%=*}")"
    catch_visual "Letter${letter%%=*}" 44 36 "$crates" "Normal=drawn:0"
  done
  catch_visual CartLook 70 30 "$crates" 'Normal=drawn:0'
  catch_visual StarLook 38 38 "$crates" 'Normal=drawn:0' 'Caught=drawn' 'Disappear=drawn'
  catch_visual SparkLook 20 20 "$crates" 'Normal=drawn'
  catch_visual SplashLook 40 10 "$crates" 'Normal=drawn'
  catch_visual PlusLook 40 20 "$crates" 'Normal=drawn:20'
  catch_visual BoostLook 20 10 "$crates" 'Left=drawn:60' 'Right=drawn:60'
  kit_bar_visual BeltTime 200 16 "$crates"
  catch_text_visual BeltCount 50 20 ff3a2414 14 | sed 's#<TextStyle>5136<#<TextStyle>4624<#'
  catch_text_visual BeltGoal 60 20 ff3a2414 14 | sed 's#<TextStyle>5136<#<TextStyle>4112<#'
  echo '</XuiCanvas>'
} > "$crates/CratesSkin.xui"
letter_type() { # N LETTER
  local t=CatchObject.ItemType.Type$1
  echo "string:$t.BaseType=Letter float:$t.Frequency=2 string:$t.Visual=Letter$2"
}
fall_box() { # N X
  local a=CatchObject.ItemBaseType.Normal.AutoAction$1
  echo "string:$a.Action=Fall vector2:$a.CheckAA=$2,20 vector2:$a.CheckBB=$(($2 + 2)),70 float:$a.Rate=0.75"
}
catch_config "$crates/Crates.xml" \
  float:CatchObject.Game.TotalTime=14 float:CatchObject.Game.FirstHalfTime=7 int:CatchObject.Game.Goal=3 \
  int:CatchObject.Game.CleanBorder=100 int:CatchObject.Game.ScreenBottom=0 int:CatchObject.Game.ScreenTop=480 \
  float:CatchObject.Game.CreateIntervalMin=0.5 float:CatchObject.Game.CreateIntervalMax=1 \
  float:CatchObject.Game.CreateIntervalMinEx=0.3 float:CatchObject.Game.CreateIntervalMaxEx=0.6 \
  float:CatchObject.Game.RollingSpeed=30 float:CatchObject.Game.RollingSpeedEx=2 float:CatchObject.Game.RollingLoop=40 \
  int:CatchObject.Game.BorderLeft=40 int:CatchObject.Game.BorderRight=440 \
  int:CatchObject.Vehicle.JudgeWidth=70 int:CatchObject.Vehicle.JudgeHeight=30 \
  float:CatchObject.Vehicle.Speed=1200 float:CatchObject.Vehicle.SpeedEx=1200 float:CatchObject.Vehicle.SpeedUpTime=3 \
  int:CatchObject.Vehicle.StartPosX=40 int:CatchObject.Vehicle.StartPosY=245 \
  string:CatchObject.ItemBaseType.Letter.Visual=CrateLook \
  int:CatchObject.ItemBaseType.Letter.StartPosX=0 int:CatchObject.ItemBaseType.Letter.StartPosY=26 \
  int:CatchObject.ItemBaseType.Letter.StartPosYDelta=0 vector2:CatchObject.ItemBaseType.Letter.Speed=100,0 \
  vector2:CatchObject.ItemBaseType.Letter.SpeedFall=0,150 vector2:CatchObject.ItemBaseType.Letter.SpeedFallDelta=10,0 \
  int:CatchObject.ItemBaseType.Letter.DisappearLine=262 int:CatchObject.ItemBaseType.Letter.CompleteAppearLine=4 \
  float:CatchObject.ItemBaseType.Normal.SpeedEx=1.5 \
  int:CatchObject.ItemBaseType.Normal.ReverseLineLeft=60 int:CatchObject.ItemBaseType.Normal.ReverseLineRight=420 \
  int:CatchObject.ItemBaseType.Normal.AutoActionCount=3 $(fall_box 1 140) $(fall_box 2 260) $(fall_box 3 380) \
  int:CatchObject.ItemType.Count=6 \
  $(letter_type 1 A) $(letter_type 2 B) $(letter_type 3 C) $(letter_type 4 D) $(letter_type 5 E) \
  string:CatchObject.ItemType.Type6.BaseType=Normal float:CatchObject.ItemType.Type6.Frequency=1 \
  string:CatchObject.ItemType.Type6.Visual=StarLook vector2:CatchObject.ItemType.Type6.Speed=60,0 \
  vector2:CatchObject.ItemType.Type6.SpeedFall=0,120 int:CatchObject.ItemType.Type6.StartPosX=0 \
  int:CatchObject.ItemType.Type6.StartPosY=24 int:CatchObject.ItemType.Type6.HotPointX=0 \
  int:CatchObject.ItemType.Type6.HotPointY=24 int:CatchObject.ItemType.Type6.Width=38 \
  int:CatchObject.ItemType.Type6.Height=38 \
  string:CatchObject.ItemType.CatchWordEffect1.Visual=SparkLook string:CatchObject.ItemType.CatchWordEffect2.Visual=SplashLook \
  string:CatchObject.ItemType.CatchStarEffect.Visual=SparkLook string:CatchObject.ItemType.SpeedUpEffect.Visual=BoostLook \
  vector2:CatchObject.ItemType.SpeedUpEffect.HotPointDelta=25,-12 \
  string:CatchObject.ItemType.AddTimeEffect.Visual=PlusLook vector2:CatchObject.ItemType.AddTimeEffect.HotPointDelta=270,26

# ---- the turnstile game ----
# A playroom floor at dusk, five wooden tracks fanning out above the
# turnstile at (240, 200) between the radio lines 0, 36, 72, 108, 144 and
# 180 degrees, a little gate post 60 px out on each track's middle, and the
# toy box under the turnstile that the presents and stars go into. The
# turnstile is a wooden wheel whose green arrow points along the open track;
# its hub shows its position by its colour, where the tests read it. Stars
# are gold, targets presents, obstacles grey rocks (the one thing the
# rule says to keep out), each shown 40 px square (drawn at least 34 px each way), big enough to follow,
# on tracks 46 px wide.
turn="$games/Turnstile"
mkdir -p "$turn"
tracks_svg="" gates="" gate_keys="" k=0
for degrees in 18 54 90 126 162; do
  k=$((k + 1))
  read -r gx gy ex ey < <(python3 -c "import math; a=math.radians($degrees); print(round(240-60*math.cos(a)), round(200-60*math.sin(a)), round(240-200*math.cos(a)), round(200-200*math.sin(a)))")
  tracks_svg="$tracks_svg<path d=\"M240 200 L$ex $ey\" stroke=\"#3a2414\" stroke-width=\"46\" stroke-linecap=\"round\"/><path d=\"M240 200 L$ex $ey\" stroke=\"#e9c890\" stroke-width=\"41\" stroke-linecap=\"round\"/><path d=\"M240 200 L$ex $ey\" stroke=\"#c9a36a\" stroke-width=\"2\" stroke-dasharray=\"8 10\"/>"
  gates="$gates$(catch_image Gate$k $((gx - 5)) $((gy - 5)) 10 10 gate.png)"$'\n'
  gate_keys="$gate_keys vector2:CatchObject.ItemBaseType.GXItem.GatePoint$k=$gx,$gy"
done
picture "$turn/night.png" 480 272 '<rect width="480" height="272" fill="rgb(20,25,50)"/>' \
  '<g fill="#fff6c8"><circle cx="30" cy="40" r="2"/><circle cx="110" cy="30" r="1.5"/><circle cx="420" cy="50" r="2"/><circle cx="360" cy="34" r="1.5"/><circle cx="460" cy="110" r="1.5"/><circle cx="20" cy="120" r="1.5"/></g>' \
  '<circle cx="440" cy="40" r="14" fill="#fff6c8" stroke="#3a2414" stroke-width="2"/><circle cx="446" cy="36" r="12" fill="rgb(20,25,50)"/>' \
  '<path d="M0 196 Q240 170 480 196 L480 272 L0 272 Z" fill="#5a4a7a" stroke="#3a2414" stroke-width="2"/>' \
  "$tracks_svg" \
  '<g stroke="#3a2414" stroke-width="3" stroke-linejoin="round"><path d="M150 214 L330 214 L322 272 L158 272 Z" fill="#e76f51"/><path d="M150 214 L330 214 L330 226 L150 226 Z" fill="#f4a261"/></g>' \
  '<g stroke="#3a2414" stroke-width="2"><circle cx="180" cy="246" r="9" fill="#6cc3f0"/><rect x="286" y="236" width="18" height="18" rx="3" fill="#ffe14d"/><path transform="translate(240 248) scale(9)" '"$star_path"' fill="#ffe14d" stroke-width="0.2"/></g>'
picture "$turn/gate.png" 10 10 '<circle cx="5" cy="5" r="4" fill="#8a5a34" stroke="#3a2414" stroke-width="2"/>'
catch_canvas Turnstile ISGantrixScene "$(catch_image Night 0 0 480 272 night.png)
$gates$(catch_element XuiElement LettersWillAppearInThisLayer 0 0 480 272)
$(catch_element XuiElement EffectLayer 0 0 480 272)
$(catch_element ISGantrixVehicle Vehicle 208 168 64 64 TurnstileLook)
$(catch_element ISCatchObjectBlocker Blocker_Control 0 0 480 272)" > "$turn/Turnstile.xui"
# turnstile_png STATE HUB: the wheel with its arrow along track STATE
# (1..5 at 18, 54, 90, 126 and 162 degrees), its hub flat HUB.
turnstile_png() {
  local turn_by=$(( 18 + 36 * ($1 - 1) - 90 ))
  picture "$turn/TurnstileLook_State$1.png" 64 64 '<g transform="translate(32 32) scale(1.6) translate(-20 -20)">' \
    '<circle cx="20" cy="20" r="18" fill="#e9c46a" stroke="#3a2414" stroke-width="2"/><circle cx="20" cy="20" r="13" fill="none" stroke="#c9a24a" stroke-width="2"/>' \
    "<g transform=\"rotate($turn_by 20 20)\" stroke=\"#3a2414\" stroke-width=\"1.5\" stroke-linejoin=\"round\"><path d=\"M20 20 L32 30 M20 20 L8 30\" stroke=\"#8a5a34\" stroke-width=\"4.5\" stroke-linecap=\"round\"/><path d=\"M15.5 14 L15.5 8 L10 8 L20 -1 L30 8 L24.5 8 L24.5 14 Z\" fill=\"#7cc94a\"/></g>" \
    "<circle cx=\"20\" cy=\"20\" r=\"6\" fill=\"$2\" stroke=\"#3a2414\" stroke-width=\"1.5\"/></g>"
}
turnstile_png 1 'rgb(230,80,80)'
turnstile_png 2 'rgb(240,160,40)'
turnstile_png 3 'rgb(240,240,80)'
turnstile_png 4 'rgb(80,200,120)'
turnstile_png 5 'rgb(80,140,240)'
picture "$turn/TurnstileLook_LightLeft.png" 64 64 '<circle cx="32" cy="32" r="30" fill="#ffffff" fill-opacity="0.45" stroke="#fff6c8" stroke-width="3"/>'
# The things on the tracks, drawn 24 x 24 and shown at 40 x 40: let in,
# they shine; turned back, they go grey; a rock let in stands stunned at
# its gate.
big() { echo "<g transform=\"scale($(awk 'BEGIN {printf "%.4f", 40 / 24}'))\">$*</g>"; }
thing_svg() { # KIND
  case $1 in
    Star) echo "<path transform=\"translate(12 12.5) scale(11)\" $star_path fill=\"#ffe14d\" stroke=\"#3a2414\" stroke-width=\"0.16\" stroke-linejoin=\"round\"/><path transform=\"translate(10 10) scale(3.5)\" $star_path fill=\"#ffffff\" fill-opacity=\"0.7\"/>" ;;
    Target) echo '<g stroke="#3a2414" stroke-width="2"><rect x="3" y="8" width="18" height="14" rx="2" fill="#4fb060"/><rect x="2" y="6" width="20" height="5" rx="1.5" fill="#6cd080"/></g><path d="M12 6 L12 22" stroke="#e8404a" stroke-width="3.5"/><path d="M12 6 q-7,-7 -7,-1 q0,3 7,1 q7,-7 7,-1 q0,3 -7,1" fill="#e8404a" stroke="#3a2414" stroke-width="1.2"/>' ;;
    Rock) echo '<path d="M3 19 Q1 10 8 6 Q14 2 20 7 Q24 12 21 19 Q16 23 9 22 Q4 22 3 19 Z" fill="#9a9aa6" stroke="#3a2414" stroke-width="2"/><path d="M7 11 Q10 8 14 9" fill="none" stroke="#d0d0da" stroke-width="2" stroke-linecap="round"/><path d="M12 16 L16 18" stroke="#6a6a76" stroke-width="1.5"/>' ;;
  esac
}
{
  echo '<XuiCanvas version="000c">'
  echo '  <Properties><Id>TurnstileSkin</Id></Properties>'
  catch_visual TurnstileLook 64 64 "$turn" 'State1=drawn:0' 'State2=drawn:0' 'State3=drawn:0' 'State4=drawn:0' 'State5=drawn:0' \
    'LightLeft=drawn:30' | sed 's#<Name>EndLightLeft</Name>#<Name>EndLightRight</Name>#'
  for thing in Star Target Rock; do
    look=${thing}Look
    picture "$turn/${look}_Normal.png" 40 40 "$(big "$(thing_svg $thing)")"
    picture "$turn/${look}_Caught.png" 40 40 "$(big "$(thing_svg $thing)" '<circle cx="12" cy="12" r="11" fill="#ffffff" fill-opacity="0.55" stroke="#ffe14d" stroke-width="2"/>')"
    cp "$turn/${look}_Normal.png" "$turn/${look}_TurnBack.png"
    picture "$turn/${look}_TurningBack.png" 40 40 "$(big "<g opacity=\"0.45\">$(thing_svg $thing)</g>")"
    cp "$turn/${look}_Normal.png" "$turn/${look}_Pause.png"
    picture "$turn/${look}_Disappear.png" 40 40 "$(big "<g opacity=\"0.25\">$(thing_svg $thing)</g>")"
    catch_visual "$look" 40 40 "$turn" 'Normal=drawn:0' 'Caught=drawn' 'TurnBack=drawn:60' 'TurningBack=drawn' 'Pause=drawn:200' 'Disappear=drawn:4'
  done
  picture "$turn/BangLook_Normal.png" 30 30 "<path d=\"$(python3 -c "import math; print(' '.join(('M' if i == 0 else 'L') + f'{15 + (14 if i % 2 == 0 else 7) * math.cos(math.pi * i / 6):.1f} {15 + (14 if i % 2 == 0 else 7) * math.sin(math.pi * i / 6):.1f}' for i in range(12)) + ' Z')")\" fill=\"rgb(255,90,0)\" stroke=\"#3a2414\" stroke-width=\"2\" stroke-linejoin=\"round\"/><circle cx=\"15\" cy=\"15\" r=\"5\" fill=\"#ffe14d\"/>"
  catch_visual BangLook 30 30 "$turn" 'Normal=drawn'
  picture "$turn/SparkLook_Normal.png" 20 20 "$(sparkles 20 20)"
  catch_visual SparkLook 20 20 "$turn" 'Normal=drawn'
  picture "$turn/PlusLook_Normal.png" 20 12 '<rect x="1" y="1" width="18" height="10" rx="5" fill="#7cc94a" stroke="#3a2414" stroke-width="1.5"/><path d="M10 3 L10 9 M7 6 L13 6" stroke="#ffffff" stroke-width="2"/>'
  catch_visual PlusLook 20 12 "$turn" 'Normal=drawn:20'
  picture "$turn/CoinLook_Normal.png" 12 12 '<circle cx="6" cy="6" r="5" fill="rgb(255,200,0)" stroke="#3a2414" stroke-width="1.5"/><circle cx="5" cy="5" r="1.5" fill="#fff6c8"/>'
  cp "$turn/CoinLook_Normal.png" "$turn/CoinLook_Disappear.png"
  catch_visual CoinLook 12 12 "$turn" 'Normal=drawn:0' 'Disappear=drawn:4'
  echo '</XuiCanvas>'
} > "$turn/TurnstileSkin.xui"
# track_type N KIND DEGREES SCORE LOOK FREQUENCY: items of that kind starting
# 180 px out on the track at that angle; their element is centred on the hot
# point. The turnstile starts on the middle track (90 degrees), which brings
# nothing: left alone, it lets nothing in. The rocks come on their own
# track left of it (54 degrees), the star with the presents on the right
# (126), presents alone on the outer tracks. Nothing is left to luck for a child
# who plays: a thing comes every 0.7 to 1 s, three in four of them presents,
# so a round brings some nine presents to the gates in time for a goal of
# three (CatchSamplesTest measures it over many rounds).
track_type() {
  local t=CatchObject.ItemType.Type$1 hx hy
  read -r hx hy < <(python3 -c "import math; a=math.radians($3); print(round(240-180*math.cos(a)), round(200-180*math.sin(a)))")
  echo "string:$t.BaseType=GXItem float:$t.Frequency=$6 string:$t.ItemType=$2 string:$t.Visual=${5}Look" \
    "int:$t.Score=$4 float:$t.Radio=10 int:$t.HotPointX=$hx int:$t.HotPointY=$hy int:$t.StartPosX=$((hx - 20))" \
    "int:$t.StartPosY=$((hy - 20)) vector2:$t.Speed=0,60 vector2:$t.SpeedEx=0,120"
}
catch_config "$turn/Turnstile.xml" \
  float:CatchObject.Game.TotalTime=14 int:CatchObject.Game.Goal=3 float:CatchObject.Game.AppearLine=200 \
  int:CatchObject.Game.CleanBorder=100 int:CatchObject.Game.ScreenBottom=0 int:CatchObject.Game.ScreenTop=480 \
  float:CatchObject.Game.CreateIntervalMin=0.7 float:CatchObject.Game.CreateIntervalMax=1 \
  int:CatchObject.Vehicle.StartPosX=240 int:CatchObject.Vehicle.StartPosY=200 \
  vector2:CatchObject.Vehicle.RadioPoint=240,200 int:CatchObject.Vehicle.RadioLineCount=6 \
  float:CatchObject.Vehicle.Radio1=0 float:CatchObject.Vehicle.Radio2=36 float:CatchObject.Vehicle.Radio3=72 \
  float:CatchObject.Vehicle.Radio4=108 float:CatchObject.Vehicle.Radio5=144 float:CatchObject.Vehicle.Radio6=180 \
  float:CatchObject.ItemBaseType.GXItem.ObstacleStunTime=1.5 int:CatchObject.ItemBaseType.GXItem.GatePointCount=5 \
  $gate_keys vector2:CatchObject.ItemBaseType.GXItem.EnterPoint=240,200 float:CatchObject.ItemBaseType.GXItem.EnterRadio=12 \
  int:CatchObject.ItemType.Count=6 \
  $(track_type 1 Target 18 1 Target 3) $(track_type 2 Obstacle 54 -1 Rock 1) $(track_type 3 Star 126 0 Star 1) \
  $(track_type 4 Target 126 1 Target 3) $(track_type 5 Target 162 1 Target 3) $(track_type 6 Obstacle 54 -1 Rock 1) \
  string:CatchObject.ItemType.CatchObstacleEffect.Visual=BangLook vector2:CatchObject.ItemType.CatchObstacleEffect.HotPointDelta=-15,-15 \
  string:CatchObject.ItemType.CatchPenguinEffect.Visual=SparkLook vector2:CatchObject.ItemType.CatchPenguinEffect.HotPointDelta=-10,-40 \
  string:CatchObject.ItemType.AddScoreEffect.Visual=PlusLook vector2:CatchObject.ItemType.AddScoreEffect.HotPointDelta=-10,-60 \
  string:CatchObject.ItemType.AddScoreEffect2.Visual=PlusLook vector2:CatchObject.ItemType.AddScoreEffect2.HotPointDelta=-10,-60 \
  string:CatchObject.ItemType.ScoreEffect.Visual=CoinLook int:CatchObject.ItemType.ScoreEffect.Score=2 \
  vector2:CatchObject.ItemType.ScoreEffect.Speed=0,-300 int:CatchObject.ItemType.ScoreEffect.Width=12 \
  int:CatchObject.ItemType.ScoreEffect.Height=12 vector2:CatchObject.ItemType.ScoreEffect.HotPointDelta=-6,-6 \
  vector2:CatchObject.ItemType.ScoreEffect.TargetPoint=20,12

# The games' cues (package 2): made sounds and the two spoken rules, which
# the HUDs' tutorial pages start.
kit_cue "$cues/game_catch.wav" pick
kit_cue "$cues/game_miss.wav" place
kit_cue "$cues/game_bonus.wav" chime
kit_cue "$cues/game_star_bonus.wav" ride
kit_cue "$cues/game_turn.wav" hurry
kit_cue "$cues/game_won.wav" win
kit_cue "$cues/game_lost.wav" lose
catch_cues GameCues.xml 6_1_A_Game_CA=game_catch.wav 6_1_A_Game_WA=game_miss.wav 6_1_A_Game_Bonus=game_bonus.wav \
  6_1_A_Game_Win=game_won.wav 6_1_A_Game_Lose=game_lost.wav ToyBeltRule=game_rule_belt.wav \
  5_4_A_Game_CA=game_catch.wav 5_4_A_Game_PenaltyObject=game_miss.wav 5_4_A_Game_SpecialBonusObject=game_star_bonus.wav \
  5_4_A_Game_Turnstile=game_turn.wav 5_4_A_Game_OutroWin=game_won.wav 5_4_A_Game_OutroWinSFX=game_won.wav \
  5_4_A_Game_OutroTimeOver=game_lost.wav 5_4_A_Game_OutroTimeOverSFX=game_lost.wav ToyGateRule=game_rule_gate.wav

# The music and the cart's motor, where the games start them: each tune
# loops (cut at its length), and the motor is a low buzz that throbs.
belt_music="$title/Data/Pomberly/MiniGame/Sounds/MUS_conveyor_belt_game.ogg"
gate_music="$title/Data/Hobrin/MiniGame/Sounds/files/MUS_HOBRIN_7_IDEA.ogg"
# The tunes' lengths: 32 beats at 138 a minute, 24 at 126.
kit_tune_audio toybelt "$belt_music" 13.913
kit_tune_audio toygate "$gate_music" 11.4286
motor="$title/Data/Pomberly/MiniGame/Sounds/skel_vane_driving.wav"
sox -n "${kit_fmt[@]}" "$motor.raw.wav" synth 1 sawtooth 110 lowpass 600 tremolo 14 40 fade q 0.05 1 0.1
sox "$motor.raw.wav" "$motor" norm "$kit_cue_peak"
rm "$motor.raw.wav"
# The worst case of each game: its music, its rule and eight of its
# loudest cue at once, below full scale.
kit_levels_check "$belt_music" "$cues/game_rule_belt.wav" "$cues"/game_[!r]*.wav "$motor"
kit_levels_check "$gate_music" "$cues/game_rule_gate.wav" "$cues"/game_[!r]*.wav

catch_menu_games "$games"
catch_twins "$tool"
provenance
