# Functions for a sample title whose games are game-world games (the chase
# games, the races, the train), sourced after catch-title.sh, whose book,
# spreads, intro and outro pages, pictures and cues they share. Each writes
# into $TITLE for the book $BOOK; sprites are packed by $SPRITEPACK. Every
# sprite action and HUD page is one flat colour, so that a capture tells who
# is where in which state. The game-world fixtures' scripts use it too:
# make-gameworld.sh for its sprites and motion track, make-ge2d-world.sh for
# its motion tracks.
# shellcheck shell=bash
script_needs convert

# world_sprite DIR NAME W H [ACTION loop|once SECONDS COLOUR]...: the sprite
# DIR/NAME, each action one flat frame of its colour (or, for a COLOUR that
# names a .png file of W x H, that picture; "FILE.png@SOUND" also plays the
# sound SOUND of the sound list as the action starts), boxed about the
# position, its picture moved by $SHIFT ("X Y", none unless given).
world_sprite() {
  local dir=$1 name=$2 w=$3 h=$4 work i=0 shift_by=${SHIFT:-0 0} look sound sounds=0
  shift 4
  work=$(mktemp -d)
  {
    echo "sprite $name body"
    echo "box $((-w / 2)) $((-h / 2)) $((w / 2)) $((h / 2))"
    while [ $# -gt 0 ]; do
      look=${4%@*} sound=""
      case $4 in *.png@*) sounds=$((sounds + 1)); echo "sound ${4##*@}"; sound=" sound $sounds" ;; esac
      case $look in
        *.png) cp "$look" "$work/$name$i.png" ;;
        *) convert -size "${w}x$h" "xc:$look" "PNG32:$work/$name$i.png" ;;
      esac
      echo "action $1 $2 $3"
      echo "key 0.0 $work/$name$i.png $shift_by$sound"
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
# world_hud (or world_kit_hud) writes to Data/$BOOK/MiniGame/Hud: the scene
# $WORLD_HUD_SCENE, MiniGameHUD.xui unless given.
world_entry() {
  world_node "MiniGame$1" "string:Name=$2" string:Type=GE2D "string:Path=Book.$BOOK.$3" \
    "string:HudPath=Data/$BOOK/MiniGame/Hud/" "string:Hud=${WORLD_HUD_SCENE:-MiniGameHUD}.xui" string:HudSkin=MiniGameHUDSkin.xui \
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

# The world games' HUD in the game kit's look: world_kit_hud DIR SCENE
# GESTURE RULE THING.svg WIN_LINE LOSE_LINE writes the scene DIR/SCENE.xui
# (class MiniGameHUD, one per game) with its own tutorial card (the gesture
# landing on THING, the rule in words, which the scene also speaks: a sound
# element plays DIR/rule_SCENE.wav, kit_say_rule's, while the card shows,
# as long as the rule and its ticks last), the countdown a second a number with
# its sound (DIR/count.wav), and result cards (a star over WIN_LINE, a
# gentle face over LOSE_LINE, the run's time and the best under them), and
# the skin DIR/MiniGameHUDSkin.xui the scenes share. The pages' names and
# elements are world_hud's, their frames follow the rule's length; each
# page keeps a flat region of world_hud's colour where
# a test reads it: the tutorial's margin (10, 136), the countdown card's
# corner (170, 86), the bar's right end (466, 12), the result cards' rim
# (240, 34) and a cut scene's left end (150, 70). "Time" is the kit's time
# bar; "Goal" a knob running along a road. WORLD_HUD_CUTS lists the cut
# scenes as "COLOUR:WORDS" separated by "|". WORLD_HUD_SCORE=no leaves out
# the bar's star and its "Score" counter, for a game that never scores
# (its bar is then DIR/bar_time.png). WORLD_HUD_ARROWS=yes draws the
# buttons "Up" and "Down" at the left during the run, for a game that
# changes lanes at a tap on them. WORLD_HUD_SAY="WIN|LOSE" has the win
# and the lose card say those words as they show (DIR/say_win_SCENE.wav,
# DIR/say_lose_SCENE.wav), so that a child waiting on a card hears what
# to do. WORLD_HUD_GOAL="N:WORDS" is for a game won with N things: the bar
# shows WORLD_HUD_GOAL_ICON (an SVG file) and "Score" against the goal
# ("1/3"), and "Score" then stands on each result card as its line: won,
# the count alone, praised ("3 WORDS!"), lost, against the goal ("1 of 3
# WORDS!"), as the catch games' cards count (the caller leaves WIN_LINE
# and LOSE_LINE empty); its bar is
# DIR/bar_goal.png. WORLD_HUD_TIE="LINE" is for a game won only by beating
# its best: a run exactly as fast shows its own card, gold, "Well done!"
# over LINE ("TiePage", after "LosePage"), said aloud with
# WORLD_HUD_TIE_SAY when that is set. WORLD_HUD_CARD_TUNE="FILE" (a sound
# file from DIR, the run's tune) loops softly under the result cards from
# their pages' ends, so that no card waits in silence.
world_kit_hud() { # DIR SCENE GESTURE RULE THING.svg WIN_LINE LOSE_LINE
  local dir=$1 scene=$2 gesture=$3 rule=$4 thing=$5 win_line=$6 lose_line=$7
  local cuts=${WORLD_HUD_CUTS:-rgb(240,80,160):Zoom!|rgb(80,220,220):Nearly there!} ink='#3a2414'
  mkdir -p "$dir"
  kit_tutorial "$dir/tutorial_$scene.png" "$gesture" 'rgb(150,60,200)' "$rule" "$thing"
  kit_say_rule "$dir/rule_$scene.wav" "$rule"
  kit_card "$dir/win_$scene.png" 300 100 win 'rgb(250,210,40)' "You did it!" "$win_line"
  kit_card "$dir/lose_$scene.png" 300 100 lose 'rgb(130,130,130)' "Oh no!" "$lose_line"
  [ -n "${WORLD_HUD_TIE:-}" ] && kit_card "$dir/tie_$scene.png" 300 100 win 'rgb(250,210,40)' "Well done!" "$WORLD_HUD_TIE"
  kit_count "$dir" 160 120 'rgb(250,140,20)'
  local bar=bar.png score_star="<path transform=\"translate(196 11) scale(8)\" d=\"M0,-1 L0.29,-0.4 L0.95,-0.31 L0.47,0.15 L0.59,0.81 L0,0.5 L-0.59,0.81 L-0.47,0.15 L-0.95,-0.31 L-0.29,-0.4 Z\" fill=\"#ffe14d\" stroke=\"$ink\" stroke-width=\"0.22\"/>"
  local score_label hud_shown="Bar TimeLeft Time Score Goal" goal_label="" goal_line=""
  score_label=$(catch_element XuiLabel Score 205 2 60 20 HudText | sed 's#</Properties>#<Opacity>0</Opacity></Properties>#')
  if [ "${WORLD_HUD_SCORE:-yes}" = no ]; then
    bar=bar_time.png score_star="" score_label="" hud_shown="Bar TimeLeft Time Goal"
  fi
  if [ -n "${WORLD_HUD_GOAL:-}" ]; then
    # The count in ink on a light patch, so that it reads the same on the
    # bar and on a card: its digit centred at x 218 on the bar, the goal
    # after it; on a card centred on its chip at (214, 98), the words after
    # it. Drawn after the cards, "Score" moves from the bar onto them.
    local goal=${WORLD_HUD_GOAL%%:*} words=${WORLD_HUD_GOAL#*:} icon
    icon=$(sed -e '1s# width="[^"]*"##; 1s# height="[^"]*"##' -e '1s#<svg #<svg x="186" y="2" width="22" height="20" #' "$WORLD_HUD_GOAL_ICON")
    bar=bar_goal.png score_label="" hud_shown="Bar TimeLeft Time Goal"
    score_star="<rect x=\"183.5\" y=\"2.5\" width=\"68\" height=\"19\" rx=\"8\" fill=\"#fff6e0\" stroke=\"$ink\" stroke-width=\"2\"/>$icon"
    score_star="$score_star<text x=\"226\" y=\"18\" font-family=\"DejaVu Sans\" font-size=\"16\" fill=\"$ink\">/$goal</text>"
    picture "$dir/goal_line_$scene.png" 170 24 '<rect x="0" y="0" width="28" height="24" rx="8" fill="#ffe14d"/>' \
      "<text x=\"34\" y=\"18\" font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"16\" fill=\"$ink\">of $goal $words!</text>"
    picture "$dir/goal_won_$scene.png" 170 24 '<rect x="0" y="0" width="28" height="24" rx="8" fill="#ffe14d"/>' \
      "<text x=\"34\" y=\"18\" font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"16\" fill=\"$ink\">$words!</text>"
    goal_line="$(catch_image GoalLine 200 86 170 24 "goal_line_$scene.png" 0)
$(catch_image GoalWon 200 86 170 24 "goal_won_$scene.png" 0)"$'\n'
    goal_label="$(catch_element XuiLabel Score 186 2 64 20 CardText | sed 's#</Properties>#<Opacity>0</Opacity></Properties>#')"$'\n'
  fi
  local arrows=""
  if [ "${WORLD_HUD_ARROWS:-no}" = yes ]; then
    hud_shown="$hud_shown Up Down"
    picture "$dir/arrow_up.png" 56 48 "<rect x=\"2\" y=\"2\" width=\"52\" height=\"44\" rx=\"10\" fill=\"#6cc3f0\" stroke=\"$ink\" stroke-width=\"3\"/>" \
      "<path d=\"M28 10 L46 36 L10 36 Z\" fill=\"$ink\"/>"
    picture "$dir/arrow_down.png" 56 48 "<rect x=\"2\" y=\"2\" width=\"52\" height=\"44\" rx=\"10\" fill=\"#6cc3f0\" stroke=\"$ink\" stroke-width=\"3\"/>" \
      "<path d=\"M28 38 L46 12 L10 12 Z\" fill=\"$ink\"/>"
    arrows="$(catch_image Up 10 60 56 48 arrow_up.png 0)
$(catch_image Down 10 116 56 48 arrow_down.png 0)
"
  fi
  picture "$dir/$bar" 480 24 '<path d="M0 0 L480 0 L480 16 Q480 24 472 24 L8 24 Q0 24 0 16 Z" fill="rgb(40,90,200)"/>' \
    '<path d="M0 21 L480 21" stroke="rgb(20,50,130)" stroke-width="3"/>' \
    "<circle cx=\"14\" cy=\"11\" r=\"8\" fill=\"#fff6e0\" stroke=\"$ink\" stroke-width=\"2\"/><path d=\"M14 6 L14 11 L18 13\" fill=\"none\" stroke=\"$ink\" stroke-width=\"2\" stroke-linecap=\"round\"/>" \
    "$score_star" \
    "<path d=\"M434 20 L434 3\" stroke=\"$ink\" stroke-width=\"2\" stroke-linecap=\"round\"/><path d=\"M435 3 L452 3 L452 13 L435 13 Z\" fill=\"#fff6e0\" stroke=\"$ink\" stroke-width=\"1.5\"/><path d=\"M435 3 h4.25 v5 h-4.25 Z M443.5 3 h4.25 v5 h-4.25 Z M439.25 8 h4.25 v5 h-4.25 Z M447.75 8 h4.25 v5 h-4.25 Z\" fill=\"$ink\"/>"
  picture "$dir/times.png" 300 32 "<rect x=\"1.5\" y=\"1.5\" width=\"297\" height=\"29\" rx=\"10\" fill=\"#fffaf0\" stroke=\"$ink\" stroke-width=\"2\"/>" \
    "<circle cx=\"20\" cy=\"16\" r=\"9\" fill=\"#fff6e0\" stroke=\"$ink\" stroke-width=\"2\"/><path d=\"M20 10 L20 16 L24 18\" fill=\"none\" stroke=\"$ink\" stroke-width=\"2\" stroke-linecap=\"round\"/>" \
    "<text x=\"34\" y=\"22\" font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"16\" fill=\"$ink\">Time</text>" \
    "<path transform=\"translate(168 16) scale(10)\" d=\"M0,-1 L0.29,-0.4 L0.95,-0.31 L0.47,0.15 L0.59,0.81 L0,0.5 L-0.59,0.81 L-0.47,0.15 L-0.95,-0.31 L-0.29,-0.4 Z\" fill=\"#ffe14d\" stroke=\"$ink\" stroke-width=\"0.2\"/>" \
    "<text x=\"182\" y=\"22\" font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"16\" fill=\"$ink\">Best</text>"
  # The way to the finish: a road with a dashed middle line, the knob a
  # green badge whose middle rows stay flat.
  picture "$dir/HudGoal_track.png" 130 16 "<rect x=\"1\" y=\"1\" width=\"128\" height=\"14\" rx=\"7\" fill=\"#8a7a6a\" stroke=\"$ink\" stroke-width=\"2\"/>" \
    '<path d="M8 8 L122 8" stroke="#fff6e0" stroke-width="2" stroke-dasharray="8 6"/>'
  picture "$dir/HudGoal_knob.png" 12 16 "<rect x=\"1\" y=\"1\" width=\"10\" height=\"14\" rx=\"4\" fill=\"rgb(120,230,90)\" stroke=\"$ink\" stroke-width=\"2\"/>"
  # The pages one after another, three frames apart: the tutorial as long
  # as its rule is said and its ticks lead on, the countdown a second a
  # number with its sound (kit_count_sound), "Go!" with the go cue, and the
  # run starting as it ends.
  kit_count_sound "$dir/count.wav"
  local t0=1 t1 c0 c1 h0 h1 w0 w1 l0 l1
  t1=$(catch_rule_frames "$dir/rule_$scene.wav")
  c0=$((t1 + 3)) c1=$((t1 + 3 + 3 * kit_count_frames + kit_go_frames - 1))
  h0=$((c1 + 3)) h1=$((c1 + 5)) w0=$((c1 + 8)) w1=$((c1 + 48)) l0=$((c1 + 51)) l1=$((c1 + 91))
  local -a pages=("TutorialPage $t0 $t1 TutorialCard" "321Page $c0 $c1 Count3" "HudPage $h0 $h1 $hud_shown"
    "WinPage $w0 $w1 WinCard" "LosePage $l0 $l1 LoseCard")
  local at=$((l1 + 3)) i=0 children="" names="" tracks="" last page name from to shown cut cards_end=$l1
  if [ -n "${WORLD_HUD_TIE:-}" ]; then
    pages+=("TiePage $at $((at + 40)) TieCard")
    children="$(catch_image TieCard 90 26 300 100 "tie_$scene.png" 0)"$'\n'
    cards_end=$((at + 40)) at=$((at + 43))
  fi
  local IFS_old=$IFS
  IFS='|'
  local -a cut_list=($cuts)
  IFS=$IFS_old
  for cut in "${cut_list[@]}"; do
    picture "$dir/cut$i.png" 200 60 "<rect x=\"1.5\" y=\"1.5\" width=\"197\" height=\"57\" rx=\"18\" fill=\"${cut%%:*}\" stroke=\"$ink\" stroke-width=\"3\"/>" \
      "<rect x=\"30\" y=\"10\" width=\"150\" height=\"40\" rx=\"12\" fill=\"#fffaf0\" stroke=\"$ink\" stroke-width=\"2\"/>" \
      "<text x=\"105\" y=\"37\" font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"$(awk -v n="$(printf '%s' "${cut#*:}" | wc -c)" 'BEGIN { s = 140 / (0.62 * n); printf "%d", (s > 22 ? 22 : s) }')\" fill=\"$ink\" text-anchor=\"middle\">${cut#*:}</text>"
    children="$children$(catch_image "Cut$i" 140 40 200 60 "cut$i.png" 0)"$'\n'
    pages+=("Page$i $at $((at + 40)) Cut$i")
    at=$((at + 43))
    i=$((i + 1))
  done
  last=$((at - 3))
  for page in "${pages[@]}"; do
    read -r name from to shown <<< "$page"
    names="$names        <NamedFrame><Name>$name</Name><Time>$from</Time><Command>play</Command></NamedFrame><NamedFrame><Name>End$name</Name><Time>$to</Time><Command>stop</Command></NamedFrame>"$'\n'
    [ "$name" = 321Page ] && continue
    for shown in $shown; do tracks="$tracks$(catch_shown "$shown" "$from" "$to" "$last")"$'\n'; done
  done
  tracks="$tracks$(kit_countdown_track "$c0" "$c1" "$last" "$kit_count_frames")"$'\n'
  tracks="$tracks$(catch_sounding CountSay "$c0" "$c1" "$last")"$'\n'
  # The rule is said while the tutorial shows; the countdown's sound follows.
  tracks="$tracks$(catch_sounding Rule "$t0" "$t1" "$last")"$'\n'
  local says="" say
  if [ -n "${WORLD_HUD_CARD_TUNE:-}" ]; then
    # At half the run's loudness (a sound's "Volume" runs from -96, silent,
    # to 6, whole, in even steps), from each card page's last frames until
    # the tutorial page plays again (Retry) or the HUD closes; its "State"
    # is 2 playing, 4 stopped.
    says="    <XuiSoundXAudio><Properties><Id>CardTune</Id><File>$WORLD_HUD_CARD_TUNE</File><Loop>true</Loop><Volume>-45</Volume><State>4</State></Properties></XuiSoundXAudio>"$'\n'
    local end keys="<KeyFrame><Time>0</Time><Prop>4</Prop></KeyFrame>" card_ends="$w1 $l1"
    [ -n "${WORLD_HUD_TIE:-}" ] && card_ends="$card_ends $cards_end"
    for end in $card_ends; do
      keys="$keys<KeyFrame><Time>$((end - 3))</Time><Prop>4</Prop></KeyFrame><KeyFrame><Time>$((end - 2))</Time><Prop>2</Prop></KeyFrame>"
      keys="$keys<KeyFrame><Time>$end</Time><Prop>2</Prop></KeyFrame><KeyFrame><Time>$((end + 1))</Time><Prop>4</Prop></KeyFrame>"
    done
    tracks="$tracks      <Timeline><Id>CardTune</Id><TimelineProp>State</TimelineProp>$keys<KeyFrame><Time>$last</Time><Prop>4</Prop></KeyFrame></Timeline>"$'\n'
  fi
  if [ -n "${WORLD_HUD_SAY:-}" ]; then
    kit_say "$dir/say_win_$scene.wav" "${WORLD_HUD_SAY%%|*}"
    kit_say "$dir/say_lose_$scene.wav" "${WORLD_HUD_SAY#*|}"
    local card_says="Win:win:$w0:$w1 Lose:lose:$l0:$l1"
    if [ -n "${WORLD_HUD_TIE_SAY:-}" ]; then
      kit_say "$dir/say_tie_$scene.wav" "$WORLD_HUD_TIE_SAY"
      card_says="$card_says Tie:tie:$((l1 + 3)):$cards_end"
    fi
    for say in $card_says; do
      IFS=: read -r name shown from to <<< "$say"
      says="$says    <XuiSoundXAudio><Properties><Id>${name}Say</Id><File>say_${shown}_$scene.wav</File><State>4</State></Properties></XuiSoundXAudio>"$'\n'
      tracks="$tracks      <Timeline><Id>${name}Say</Id><TimelineProp>State</TimelineProp><KeyFrame><Time>0</Time><Prop>4</Prop></KeyFrame><KeyFrame><Time>$((from - 1))</Time><Prop>4</Prop></KeyFrame><KeyFrame><Time>$from</Time><Prop>2</Prop></KeyFrame><KeyFrame><Time>$to</Time><Prop>2</Prop></KeyFrame><KeyFrame><Time>$((to + 1))</Time><Prop>4</Prop></KeyFrame><KeyFrame><Time>$last</Time><Prop>4</Prop></KeyFrame></Timeline>"$'\n'
    done
  fi
  for shown in Times YourTime TimeRecord Retry ExitGame; do tracks="$tracks$(catch_shown "$shown" "$w0" "$cards_end" "$last")"$'\n'; done
  if [ -n "$goal_line" ]; then
    tracks="$tracks$(catch_shown GoalWon "$w0" "$w1" "$last")"$'\n'$(catch_shown GoalLine "$l0" "$l1" "$last")$'\n'
    tracks="$tracks$(catch_shown Score "$h0" "$l1" "$last")"$'\n'
    tracks="$tracks      <Timeline><Id>Score</Id><TimelineProp>Position</TimelineProp><KeyFrame><Time>0</Time><Prop>186,2,0</Prop></KeyFrame><KeyFrame><Time>$h1</Time><Prop>186,2,0</Prop></KeyFrame><KeyFrame><Time>$w0</Time><Prop>182,88,0</Prop></KeyFrame><KeyFrame><Time>$last</Time><Prop>182,88,0</Prop></KeyFrame></Timeline>"$'\n'
  fi
  catch_canvas MiniGameHUD MiniGameHUD "$(catch_image TutorialCard 0 0 480 272 "tutorial_$scene.png" 0)
$(kit_countdown 160 76 160 120)
$(catch_image Bar 0 0 480 24 "$bar" 0)
$(catch_element XuiLabel TimeLeft 24 2 42 20 HudText | sed 's#</Properties>#<Opacity>0</Opacity></Properties>#')
$(catch_element XuiSlider Time 70 4 116 16 HudTime | sed 's#</Properties>#<Opacity>0</Opacity></Properties>#')
${score_label:+$score_label
}$(catch_element XuiSlider Goal 290 4 130 16 HudGoal | sed 's#</Properties>#<Opacity>0</Opacity></Properties>#')
$(catch_image WinCard 90 26 300 100 "win_$scene.png" 0)
$(catch_image LoseCard 90 26 300 100 "lose_$scene.png" 0)
$(catch_image Times 90 130 300 32 times.png 0)
$(catch_element XuiLabel YourTime 170 136 64 20 CardText | sed 's#</Properties>#<Opacity>0</Opacity></Properties>#')
$(catch_element XuiLabel TimeRecord 318 136 64 20 CardText | sed 's#</Properties>#<Opacity>0</Opacity></Properties>#')
$goal_line$goal_label$arrows$children$(catch_element XuiButton Retry 130 170 100 50 HudRetry | sed 's#</Properties>#<Opacity>0</Opacity></Properties>#')
$(catch_element XuiButton ExitGame 250 170 100 50 HudExit | sed 's#</Properties>#<Opacity>0</Opacity></Properties>#')
    <XuiSoundXAudio><Properties><Id>Rule</Id><File>rule_$scene.wav</File><State>4</State></Properties></XuiSoundXAudio>
    <XuiSoundXAudio><Properties><Id>CountSay</Id><File>count.wav</File><State>4</State></Properties></XuiSoundXAudio>
$says    <Timelines>
      <NamedFrames>
$names      </NamedFrames>
$tracks    </Timelines>" > "$dir/$scene.xui"
  {
    echo '<XuiCanvas version="000c">'
    echo '  <Properties><Id>MiniGameHUDSkin</Id></Properties>'
    catch_text_visual HudText 60 20 ffffffff 14
    catch_text_visual CardText 64 20 ff3a2414 16
    kit_bar_visual HudTime 116 16 "$dir"
    printf '  <XuiVisual>\n    <Properties><Id>HudGoal</Id><Width>130</Width><Height>16</Height></Properties>\n    <XuiImage><Properties><Id>Track</Id><Width>130</Width><Height>16</Height><ImagePath>HudGoal_track.png</ImagePath></Properties></XuiImage>\n    <XuiElement>\n      <Properties><Id>SliderBody</Id><Width>130</Width><Height>16</Height></Properties>\n      <XuiImage><Properties><Id>Knob</Id><Width>12</Width><Height>16</Height><ImagePath>HudGoal_knob.png</ImagePath></Properties></XuiImage>\n      <Timelines>\n        <NamedFrames><NamedFrame><Name>Normal</Name><Time>0</Time><Command>stop</Command></NamedFrame><NamedFrame><Name>EndNormal</Name><Time>100</Time><Command>stop</Command></NamedFrame></NamedFrames>\n        <Timeline><Id>Knob</Id><TimelineProp>Position</TimelineProp><KeyFrame><Time>0</Time><Prop>0,0,0</Prop></KeyFrame><KeyFrame><Time>100</Time><Prop>118,0,0</Prop></KeyFrame></Timeline>\n      </Timelines>\n    </XuiElement>\n  </XuiVisual>\n'
    kit_button_visual HudRetry 100 50 "$dir" retry
    kit_button_visual HudExit 100 50 "$dir" continue
    echo '</XuiCanvas>'
  } > "$dir/MiniGameHUDSkin.xui"
}
