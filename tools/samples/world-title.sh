# Functions for a sample title whose games are game-world games (the chase
# games, the races, the train), sourced after catch-title.sh, whose book,
# spreads, intro and outro pages, pictures and cues they share. Each writes
# into $TITLE for the book $BOOK; sprites are packed by $SPRITEPACK. Every
# sprite action and HUD page is one flat colour, so that a capture tells who
# is where in which state. The game-world fixtures' scripts use it too:
# make-gameworld.sh for its sprites and motion track, make-ge2d-world.sh for
# its motion tracks.
# shellcheck shell=bash

# world_sprite DIR NAME W H [ACTION loop|once SECONDS COLOUR]...: the sprite
# DIR/NAME, each action one flat frame of its colour, boxed about the
# position, its picture moved by $SHIFT ("X Y", none unless given).
world_sprite() {
  local dir=$1 name=$2 w=$3 h=$4 work i=0 shift_by=${SHIFT:-0 0}
  shift 4
  work=$(mktemp -d)
  {
    echo "sprite $name body"
    echo "box $((-w / 2)) $((-h / 2)) $((w / 2)) $((h / 2))"
    while [ $# -gt 0 ]; do
      convert -size "${w}x$h" "xc:$4" "PNG32:$work/$name$i.png"
      echo "action $1 $2 $3"
      echo "key 0.0 $work/$name$i.png $shift_by"
      echo "keybox 0"
      echo "key $3 $work/$name$i.png $shift_by"
      echo "keybox 0"
      shift 4
      i=$((i + 1))
    done
  } > "$work/$name.txt"
  mkdir -p "$dir/$name"
  "$SPRITEPACK" "$work/$name.txt" "$dir/$name" > /dev/null
  rm -rf "$work"
}

# A level's entity: world_entity CLASS ID SPRITE X Y Z [NAME=VALUE...],
# its update area -480 to 480 by -272 to 272. The area is in the level's
# own coordinates, so that is a screen around the start: right for the
# player and what runs with it from there.
world_entity() {
  local attrs="" pair
  for pair in "${@:7}"; do attrs="$attrs ${pair%%=*}=\"${pair#*=}\""; done
  printf '    <Entity typeName="%s" entityId="%s" spriteName="%s" initialPositionX="%s" initialPositionY="%s" initialPositionZ="%s" UpdateRectleft="-480" UpdateRecttop="-272" UpdateRectright="480" UpdateRectbottom="272"%s/>\n' \
    "$1" "$2" "$3" "$4" "$5" "$6" "$attrs"
}

# An obstacle, item or letter that waits at X: world_entity's record with
# an update area of a screen's width either side of X. With world_entity's
# area a thing far right of the start would stop, neither updated nor
# drawn, before the player gets to it (it still blocks the way).
world_entity_around() { # CLASS ID SPRITE X Y Z [NAME=VALUE...]
  world_entity "$@" | sed -e "s/UpdateRectleft=\"-480\"/UpdateRectleft=\"$(($4 - 480))\"/" \
    -e "s/UpdateRectright=\"480\"/UpdateRectright=\"$(($4 + 480))\"/"
}

# The height of the world games' floor at X (it slopes from y 200 at x -200
# to 230 at x 700 and runs flat after): ground_y X H gives the y of an
# H-pixel object standing on it.
ground_y() {
  awk -v x="$1" -v h="$2" 'BEGIN { g = x < 700 ? 200 + (x + 200) * 30 / 900 : 230; printf "%.1f", g - h / 2 }'
}

# A level's trigger over X0..X1 (the whole height) in the layer of depth Z,
# sending COMMAND to entity TO once when the player enters:
# world_trigger ID TO X0 X1 Z COMMAND [NAME=VALUE...].
world_trigger() {
  local attrs="" pair
  for pair in "${@:7}"; do attrs="$attrs ${pair%%=*}=\"${pair#*=}\""; done
  printf '    <Trigger trigTypeName="XTrigger" trigglerId="%s" trigToEntityID="%s" initialPositionX="%s" initialPositionY="0" initialPositionZ="%s" trigAreaStartX="%s" trigAreaStartY="-272" trigAreaEndX="%s" trigAreaEndY="544" trigInCommand="%s" trigTotalCnt="1"%s/>\n' \
    "$1" "$2" "$3" "$5" "$3" "$4" "$6" "$attrs"
}

# A motion track of the levels' entities, DIR/NAME.xml, added to the list
# DIR/MotionTrack.txt: world_track DIR NAME MODE "ID X Y TIME [EVENT]"...,
# MODE 0 starting at once and playing again, 1 waiting for XGM_StartMotion
# and stopping at its end; each key the animation ID (below 0 hides the
# entity) at the offset X Y from the start at TIME seconds, with an EVENT
# sent there.
world_track() {
  local dir=$1 name=$2 mode=$3 key id x y at event
  mkdir -p "$dir"
  {
    echo "<AnimatedMotion moveMode=\"$mode\">"
    for key in "${@:4}"; do
      read -r id x y at event <<< "$key"
      printf '  <KeyFrame id="%s" x="%s" y="%s" time="%s"%s/>\n' "$id" "$x" "$y" "$at" "${event:+ event=\"$event\"}"
    done
    echo '</AnimatedMotion>'
  } > "$dir/$name.xml"
  echo "$name" >> "$dir/MotionTrack.txt"
}

# A settings node of the book, Book.$BOOK.NAME: world_node NAME
# TYPE:KEY=VALUE... with TYPE int, float, string or vector3 ("x,y,z").
world_node() {
  local desc kind key value
  printf '      <node name="%s" nodeType="childNode">\n        <props nodeType="nodeProperty">\n' "$1"
  for desc in "${@:2}"; do
    kind=${desc%%:*}
    key=${desc#*:}
    value=${key#*=}
    key=${key%%=*}
    if [ "$kind" = vector3 ]; then
      IFS=, read -r x y z <<< "$value"
      printf '          <p name="%s" type="vector3" v0="%s" v1="%s" v2="%s"/>\n' "$key" "$x" "$y" "$z"
    else
      printf '          <p name="%s" type="%s" value="%s"/>\n' "$key" "$kind" "$value"
    fi
  done
  printf '        </props>\n      </node>\n'
}

# The entry of game-world game N: world_entry N NAME NODE [TYPE:KEY=VALUE...];
# the game reads its settings from Book.$BOOK.NODE and shows the HUD that
# world_hud writes to Data/$BOOK/MiniGame/Hud.
world_entry() {
  world_node "MiniGame$1" "string:Name=$2" string:Type=GE2D "string:Path=Book.$BOOK.$3" \
    "string:HudPath=Data/$BOOK/MiniGame/Hud/" string:Hud=MiniGameHUD.xui string:HudSkin=MiniGameHUDSkin.xui \
    string:HudSkin2= "${@:4}"
}

# A slider's look: its track, and a knob of 8 pixels that the slider's
# value takes from the left end (frame "Normal") to the right ("EndNormal").
world_slider_visual() { # ID W H DIR TRACK KNOB
  local id=$1 w=$2 h=$3 dir=$4
  catch_png "$dir/${id}_track.png" "$w" "$h" "$5"
  catch_png "$dir/${id}_knob.png" 8 "$h" "$6"
  printf '  <XuiVisual>\n    <Properties><Id>%s</Id><Width>%s</Width><Height>%s</Height></Properties>\n    <XuiImage><Properties><Id>Track</Id><Width>%s</Width><Height>%s</Height><ImagePath>%s_track.png</ImagePath></Properties></XuiImage>\n    <XuiElement>\n      <Properties><Id>SliderBody</Id><Width>%s</Width><Height>%s</Height></Properties>\n      <XuiImage><Properties><Id>Knob</Id><Width>8</Width><Height>%s</Height><ImagePath>%s_knob.png</ImagePath></Properties></XuiImage>\n      <Timelines>\n        <NamedFrames><NamedFrame><Name>Normal</Name><Time>0</Time><Command>stop</Command></NamedFrame><NamedFrame><Name>EndNormal</Name><Time>100</Time><Command>stop</Command></NamedFrame></NamedFrames>\n        <Timeline><Id>Knob</Id><TimelineProp>Position</TimelineProp><KeyFrame><Time>0</Time><Prop>0,0,0</Prop></KeyFrame><KeyFrame><Time>100</Time><Prop>%s,0,0</Prop></KeyFrame></Timeline>\n      </Timelines>\n    </XuiElement>\n  </XuiVisual>\n' \
    "$id" "$w" "$h" "$w" "$h" "$id" "$w" "$h" "$h" "$id" "$((w - 8))"
}

# The world games' HUD "MiniGameHUD.xui" (class MiniGameHUD) in DIR, its
# skin "MiniGameHUDSkin.xui" and pictures. One timeline of the pages one
# after another, each stopping at its end and shown in its own colour:
# "TutorialPage" a full card, "321Page" a centre square, "HudPage" the top
# bar with the labels "TimeLeft" and "Score" and the sliders "Time" (the
# time left: a white knob on a dark track) and "Goal" (the way to the
# finish: a green knob), "WinPage" and "LosePage" a
# card with "YourTime" and "TimeRecord" on it and "Retry" and "ExitGame"
# under it, and the cut scenes "Page0", "Page1"... each a patch in the upper
# half. Colours: WORLD_HUD_TUTORIAL, WORLD_HUD_COUNTDOWN, WORLD_HUD_BAR,
# WORLD_HUD_WIN, WORLD_HUD_LOSE, and WORLD_HUD_CUTS, one colour a cut scene
# (defaults below).
world_hud() { # DIR
  local dir=$1
  local tutorial=${WORLD_HUD_TUTORIAL:-rgb(150,60,200)} countdown=${WORLD_HUD_COUNTDOWN:-rgb(250,140,20)}
  local bar=${WORLD_HUD_BAR:-rgb(40,90,200)} win=${WORLD_HUD_WIN:-rgb(250,210,40)} lose=${WORLD_HUD_LOSE:-rgb(130,130,130)}
  local -a cuts=(${WORLD_HUD_CUTS:-rgb(240,80,160) rgb(80,220,220)})
  mkdir -p "$dir"
  catch_png "$dir/tutorial.png" 480 272 "$tutorial"
  catch_png "$dir/countdown.png" 160 120 "$countdown"
  catch_png "$dir/bar.png" 480 24 "$bar"
  catch_png "$dir/win.png" 240 100 "$win"
  catch_png "$dir/lose.png" 240 100 "$lose"
  # Pages: [name, first frame, last frame, the children shown].
  local -a pages=("TutorialPage 1 90 TutorialCard" "321Page 93 152 CountdownCard"
    "HudPage 155 157 Bar TimeLeft Time Score Goal" "WinPage 160 200 WinCard" "LosePage 203 243 LoseCard")
  local at=246 i children="" names="" tracks="" last page name from to shown
  for i in "${!cuts[@]}"; do
    catch_png "$dir/cut$i.png" 200 60 "${cuts[$i]}"
    children="$children$(catch_image "Cut$i" 140 40 200 60 "cut$i.png")"$'\n'
    pages+=("Page$i $at $((at + 40)) Cut$i")
    at=$((at + 43))
  done
  last=$((at - 3))
  for page in "${pages[@]}"; do
    read -r name from to shown <<< "$page"
    names="$names        <NamedFrame><Name>$name</Name><Time>$from</Time><Command>play</Command></NamedFrame><NamedFrame><Name>End$name</Name><Time>$to</Time><Command>stop</Command></NamedFrame>"$'\n'
    for shown in $shown; do tracks="$tracks$(catch_shown "$shown" "$from" "$to" "$last")"$'\n'; done
  done
  # The result texts and buttons stay from the win page to the lose page's end.
  for shown in YourTime TimeRecord Retry ExitGame; do tracks="$tracks$(catch_shown "$shown" 160 243 "$last")"$'\n'; done
  catch_canvas MiniGameHUD MiniGameHUD "$(catch_image TutorialCard 0 0 480 272 tutorial.png)
$(catch_image CountdownCard 160 76 160 120 countdown.png)
$(catch_image Bar 0 0 480 24 bar.png)
$(catch_element XuiLabel TimeLeft 4 2 60 20 HudText)
$(catch_element XuiSlider Time 70 4 130 16 HudTime)
$(catch_element XuiLabel Score 205 2 60 20 HudText)
$(catch_element XuiSlider Goal 270 4 150 16 HudGoal)
$(catch_image WinCard 120 50 240 100 win.png)
$(catch_image LoseCard 120 50 240 100 lose.png)
$(catch_element XuiLabel YourTime 150 60 60 20 HudText)
$(catch_element XuiLabel TimeRecord 270 60 60 20 HudText)
$children$(catch_element XuiButton Retry 130 170 100 50 HudRetry)
$(catch_element XuiButton ExitGame 250 170 100 50 HudExit)
    <Timelines>
      <NamedFrames>
$names      </NamedFrames>
$tracks    </Timelines>" > "$dir/MiniGameHUD.xui"
  {
    echo '<XuiCanvas version="000c">'
    echo '  <Properties><Id>MiniGameHUDSkin</Id></Properties>'
    catch_text_visual HudText 60 20 ffffffff 14
    world_slider_visual HudTime 130 16 "$dir" 'rgb(20,40,110)' 'rgb(250,250,250)'
    world_slider_visual HudGoal 150 16 "$dir" 'rgb(20,40,110)' 'rgb(120,230,90)'
    catch_button_visual HudRetry 100 50 "$dir" 'rgb(60,180,80)' 'rgb(30,90,40)'
    catch_button_visual HudExit 100 50 "$dir" 'rgb(220,50,50)' 'rgb(110,25,25)'
    echo '</XuiCanvas>'
  } > "$dir/MiniGameHUDSkin.xui"
}
