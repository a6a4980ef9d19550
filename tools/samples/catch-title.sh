# Functions for a sample title whose games are catch games, sourced by
# make-berrypatch.sh (and any other title of catch games). Each writes into
# $TITLE, for the book $BOOK; pictures are plain colours made by convert, so
# that a test can tell every part on screen by its colour. The looks'
# helpers (empty_skin) come from art.sh.
# shellcheck shell=bash
source "$(dirname "${BASH_SOURCE[0]}")/art.sh"
source "$(dirname "${BASH_SOURCE[0]}")/kit.sh"
script_needs convert

catch_png() { # FILE W H COLOUR
  mkdir -p "$(dirname "$1")"
  convert -size "${2}x${3}" xc:"$4" "PNG32:$1"
}

catch_tone() { # FILE SECONDS HZ: a quiet sine; the format follows the name
  mkdir -p "$(dirname "$1")"
  sox -n -r 22050 -c 1 -b 16 "$1" synth "$2" sine "$3" vol 0.4
}

catch_music() { # DIR NAME:FILE:SECONDS:HZ...: a tone each and the sound list naming them
  local dir="$1" entry name file
  shift
  mkdir -p "$dir"
  {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<SFXList>'
    for entry in "$@"; do
      IFS=: read -r name file _ _ <<< "$entry"
      echo "  <SFXNode SFXName=\"$name\"><SFXSample FileName=\"$file\" Volume=\"160\"/></SFXNode>"
    done
    echo '</SFXList>'
  } > "$dir/SoundList.xml"
  for entry in "$@"; do
    IFS=: read -r _ file seconds hz <<< "$entry"
    catch_tone "$dir/$file" "$seconds" "$hz"
  done
}

catch_canvas() { # ID CLASS CHILDREN: a 480 x 272 scene whose root has that class
  printf '<XuiCanvas version="000c">\n  <Properties><Id>%sRoot</Id><Width>480</Width><Height>272</Height></Properties>\n  <%s>\n    <Properties><Id>%s</Id><Width>480</Width><Height>272</Height></Properties>\n%s\n  </%s>\n</XuiCanvas>\n' \
    "$1" "$2" "$1" "$3" "$2"
}

catch_image() { # ID X Y W H FILE [OPACITY]
  printf '    <XuiImage><Properties><Id>%s</Id><Position>%s,%s,0</Position><Width>%s</Width><Height>%s</Height><ImagePath>%s</ImagePath>%s</Properties></XuiImage>\n' \
    "$1" "$2" "$3" "$4" "$5" "$6" "${7:+<Opacity>$7</Opacity>}"
}

catch_element() { # CLASS ID X Y W H [VISUAL [CHILDREN]]
  # A catcher takes the device's buttons without holding the focus: the
  # scene hands keys only to children that take them unfocused.
  local keys=""
  case $1 in *Vehicle) keys="<UnfocusedInput>true</UnfocusedInput>" ;; esac
  printf '    <%s><Properties><Id>%s</Id><Position>%s,%s,0</Position><Width>%s</Width><Height>%s</Height>%s%s</Properties>%s</%s>\n' \
    "$1" "$2" "$3" "$4" "$5" "$6" "${7:+<Visual>$7</Visual>}" "$keys" "${8:-}" "$1"
}

# An opacity track that shows child ID from frame FROM to TO of a timeline
# ending at LAST and hides it elsewhere.
catch_shown() { # ID FROM TO LAST
  local keys="" id=$1 from=$2 to=$3 last=$4
  [ "$from" -gt 0 ] && keys="<KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>$((from - 1))</Time><Prop>0</Prop></KeyFrame>"
  keys="$keys<KeyFrame><Time>$from</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>$to</Time><Prop>1</Prop></KeyFrame>"
  [ "$to" -lt "$last" ] && keys="$keys<KeyFrame><Time>$((to + 1))</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>$last</Time><Prop>0</Prop></KeyFrame>"
  printf '      <Timeline><Id>%s</Id><TimelineProp>Opacity</TimelineProp>%s</Timeline>\n' "$id" "$keys"
}
# The same frames for a sound element: its "State" 2 (playing) from FROM
# to TO, 4 (stopped) before and after. catch_sounding ID FROM TO LAST
catch_sounding() {
  catch_shown "$@" | sed -e 's#<TimelineProp>Opacity<#<TimelineProp>State<#' -e 's#<Prop>0<#<Prop>4<#g' -e 's#<Prop>1<#<Prop>2<#g'
}

# A visual of the skin whose every named range shows a picture of its own
# colour: catch_visual ID W H DIR RANGE=COLOUR[:FRAMES]... Each range plays
# from its name to "End" + name (FRAMES long, 8 unless given), where it
# stops. The pictures go to DIR (the skin's folder) as ID_RANGE.png; the
# colour "drawn" takes a picture already there (the kit's, kit.sh).
catch_visual() {
  local id=$1 w=$2 h=$3 dir=$4
  shift 4
  local at=0 names="" tracks="" images="" desc range colour length
  local -a starts=() ends=() ranges=()
  for desc in "$@"; do
    range=${desc%%=*}
    colour=${desc#*=}
    length=8
    case $colour in *:*) length=${colour##*:}; colour=${colour%:*} ;; esac
    [ "$colour" = drawn ] || catch_png "$dir/${id}_$range.png" "$w" "$h" "$colour"
    images="$images    <XuiImage><Properties><Id>$range</Id><Width>$w</Width><Height>$h</Height><ImagePath>${id}_$range.png</ImagePath></Properties></XuiImage>"$'\n'
    names="$names        <NamedFrame><Name>$range</Name><Time>$at</Time><Command>play</Command></NamedFrame><NamedFrame><Name>End$range</Name><Time>$((at + length))</Time><Command>stop</Command></NamedFrame>"$'\n'
    ranges+=("$range")
    starts+=("$at")
    ends+=("$((at + length))")
    at=$((at + length + 2))
  done
  local i
  for i in "${!ranges[@]}"; do tracks="$tracks$(catch_shown "${ranges[$i]}" "${starts[$i]}" "${ends[$i]}" "$at")"$'\n'; done
  printf '  <XuiVisual>\n    <Properties><Id>%s</Id><Width>%s</Width><Height>%s</Height></Properties>\n%s    <Timelines>\n      <NamedFrames>\n%s      </NamedFrames>\n%s    </Timelines>\n  </XuiVisual>\n' \
    "$id" "$w" "$h" "$images" "$names" "$tracks"
}

# A text look for the HUD's numbers: INK (AARRGGBB) on nothing.
catch_text_visual() { # ID W H INK SIZE
  printf '  <XuiVisual>\n    <Properties><Id>%s</Id><Width>%s</Width><Height>%s</Height></Properties>\n    <XuiTextPresenter><Properties><Id>Text</Id><Width>%s</Width><Height>%s</Height><TextColor>%s</TextColor><PointSize>%s</PointSize><Font>ZOVirevuDode</Font><TextStyle>5136</TextStyle></Properties></XuiTextPresenter>\n  </XuiVisual>\n' \
    "$1" "$2" "$3" "$2" "$3" "$4" "$5"
}

# A look for a button: a picture at rest, a darker one while pressed.
catch_button_visual() { # ID W H DIR UP DOWN
  catch_visual "$1" "$2" "$3" "$4" "Normal=$5:0" "Press=$6:4"
}

# The catch HUD "CatchHud.xui" (class CatchObjectHUD) in DIR, its skin
# "CatchHudSkin.xui" and pictures: five page pairs, each page drawn in its
# own colour while its range plays ("Tutorial" a full card, "321Page" a
# centre square, "HudPage" the top bar with "Time" and "Score", "WinPage"
# and "LosePage" a card with "Retry" and "Continue" under it), "ExitGame" in
# the upper right corner (40 x 32, right of the bar's count and goal,
# hanging below the bar: big enough for a child's finger) and "HUDBlocker" over the screen on the tutorial
# page, which hands its touches on to the game scene (a touch skips a
# tutorial seen before); on the other pages touches reach the game's own
# catcher and the HUD's buttons. "Time" is the kit's time bar, its fill the
# part of the round's time left. Colours: HUD_TUTORIAL, HUD_COUNTDOWN, HUD_BAR,
# HUD_WIN, HUD_LOSE (defaults below); TUTORIAL_FRAMES, COUNTDOWN_FRAMES and
# RESULT_FRAMES are the lengths of those pages. HUD_OWN_BAR=no leaves out its own
# bar with "Time" and "Score", for a game that shows them in its own scene;
# HUD_GOAL=N shows the goal after the count ("0/3"), dark on a light pill;
# with HUD_THINGS (the things counted, "berries") the result cards show the
# round's count as their line on a yellow chip, "5 THINGS!" won and "2 of
# 3 THINGS" lost (the caller leaves HUD_WIN_LINE and HUD_LOSE_LINE empty and
# the game writes the count into "CardCount"; HUD_LOSE_WORDS, when given, are
# the lost card's words after the count). HUD_CARD_MORE=yes adds the label
# "CardMore" between the title and the count, where a game whose score mixes kinds names its
# bonuses and the things that cost a point ("a star too!"). The drawn countdown counts a
# second a number with its sound (kit_count_sound), the bar showing over it.
# With HUD_RULE (the rule's words) the pages are the game kit's drawings
# (kit.sh), each keeping its flat colour where the kit keeps it: the
# tutorial card shows the gesture HUD_GESTURE (tap, drag, hold, point; drag unless
# given) with HUD_THING (an SVG file it taps or slides under), the countdown
# counts 3, 2, 1, Go!, the cards read HUD_WIN_TITLE and HUD_WIN_LINE,
# HUD_LOSE_TITLE and HUD_LOSE_LINE, and the buttons show their icon and word. HUD_SAY names a
# cue of the game package that the tutorial page starts (the rule spoken);
# it plays on through the countdown and stops at the result cards.
# HUD_CARD_TUNE names a sound file (from DIR) that loops under the result
# cards from a second in, once the card's cue has ended, until the child
# answers: for a game whose own music stops with its round, so that a card
# a child waits on is never silent.
catch_hud() { # DIR
  local dir=$1
  local tutorial=${HUD_TUTORIAL:-rgb(150,60,200)} countdown=${HUD_COUNTDOWN:-rgb(250,140,20)}
  local bar=${HUD_BAR:-rgb(40,90,200)} win=${HUD_WIN:-rgb(250,210,40)} lose=${HUD_LOSE:-rgb(130,130,130)}
  local drawn=${HUD_RULE:+yes} c_default=60
  # Drawn, the countdown goes a second a number, each with its sound.
  [ "$drawn" = yes ] && c_default=$((3 * kit_count_frames + kit_go_frames - 1))
  local r_default=40
  [ -z "${HUD_CARD_TUNE:-}" ] || r_default=60
  local t=${TUTORIAL_FRAMES:-90} c=${COUNTDOWN_FRAMES:-$c_default} r=${RESULT_FRAMES:-$r_default}
  mkdir -p "$dir"
  catch_png "$dir/tutorial.png" 480 272 "$tutorial"
  catch_png "$dir/countdown.png" 160 120 "$countdown"
  catch_png "$dir/bar.png" 480 24 "$bar"
  catch_png "$dir/win.png" 240 120 "$win"
  catch_png "$dir/lose.png" 240 120 "$lose"
  if [ "$drawn" = yes ]; then
    kit_count_sound "$dir/count.wav"
    kit_tutorial "$dir/tutorial.png" "${HUD_GESTURE:-drag}" "$tutorial" "$HUD_RULE" ${HUD_THING:+"$HUD_THING"}
    kit_count "$dir" 160 120 "$countdown"
    rm "$dir/countdown.png"
    kit_card "$dir/win.png" 240 120 win "$win" "${HUD_WIN_TITLE:-You did it!}" "${HUD_WIN_LINE:-}"
    local lose_title="Time's up!"
    [ -z "${HUD_LOSE_TITLE:-}" ] || lose_title=$HUD_LOSE_TITLE
    kit_card "$dir/lose.png" 240 120 lose "$lose" "$lose_title" "${HUD_LOSE_LINE:-}"
    picture "$dir/bar.png" 480 24 "<path d=\"M0 0 L480 0 L480 16 Q480 24 472 24 L8 24 Q0 24 0 16 Z\" fill=\"$bar\"/>" \
      '<path d="M0 21 L480 21" stroke="#3a2414" stroke-opacity="0.45" stroke-width="4"/>' \
      '<circle cx="40" cy="12" r="8" fill="#fff6e0" stroke="#3a2414" stroke-width="2"/><path d="M40 7 L40 12 L44 14" fill="none" stroke="#3a2414" stroke-width="2" stroke-linecap="round"/>' \
      '<path transform="translate(286 12) scale(9)" d="M0,-1 L0.29,-0.4 L0.95,-0.31 L0.47,0.15 L0.59,0.81 L0,0.5 L-0.59,0.81 L-0.47,0.15 L-0.95,-0.31 L-0.29,-0.4 Z" fill="#ffe14d" stroke="#3a2414" stroke-width="0.2"/>' \
      "${HUD_GOAL:+<rect x=\"300\" y=\"3\" width=\"100\" height=\"18\" rx=\"9\" fill=\"#fff6e0\" stroke=\"#3a2414\" stroke-width=\"1.5\"/>}"
  fi
  # The pages one after another; each stops at its end.
  local p0=1 p1=$((1 + t + 2)) p2 p3 p4 last
  p2=$((p1 + c + 2))
  p3=$((p2 + 4))
  p4=$((p3 + r + 2))
  last=$((p4 + r + 2))
  local children bar_children="" bar_tracks=""
  if [ "${HUD_OWN_BAR:-yes}" != no ]; then
    local score="$(catch_element XuiLabel Score 300 2 100 20 HudText)"
    # With a goal the count ends where the goal's words start: "0/3".
    [ -z "${HUD_GOAL:-}" ] || score="$(catch_element XuiLabel Score 286 2 50 20 HudCount)
    <XuiLabel><Properties><Id>Goal</Id><Position>342,2,0</Position><Width>60</Width><Height>20</Height><Visual>HudGoal</Visual><Text>/$HUD_GOAL</Text></Properties></XuiLabel>"
    bar_children="$(catch_image Bar 0 0 480 24 bar.png)
$(catch_element XuiSlider Time 60 4 200 16 HudTime)
$score"
    # The bar shows from the countdown on and stays over the result cards:
    # the count it shows is the one the round ended with.
    bar_tracks="$(catch_shown Bar "$p1" "$last" "$last")
$(catch_shown Time "$p1" "$last" "$last")
$(catch_shown Score "$p1" "$last" "$last")"
    [ -z "${HUD_GOAL:-}" ] || bar_tracks="$bar_tracks
$(catch_shown Goal "$p1" "$last" "$last")"
  fi
  # The count on the cards: the label "CardCount" (the game writes the
  # round's count into it) on a chip at the line's start, drawn after them,
  # the line's words after the chip: "5 berries!" won, "2 of 3 berries" lost
  # (under the title "Try again!"), a goal passed praised, not counted
  # against it. The bar keeps its count over the cards.
  local card_count="" card_tracks=""
  if [ -n "${HUD_THINGS:-}" ]; then
    local chip='<rect x="0.75" y="0.75" width="28" height="22.5" rx="8" fill="#ffe14d" stroke="#3a2414" stroke-width="1.5"/>' words
    for words in "win:$HUD_THINGS!" "lose:${HUD_LOSE_WORDS:-of ${HUD_GOAL:-3} $HUD_THINGS}"; do
      picture "$dir/${words%%:*}_line.png" 150 24 "$chip" \
        "<text x=\"34\" y=\"17\" font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"13\" fill=\"#3a2414\">${words#*:}</text>"
    done
    # With "CardMore" the count's line sits 8 px lower, leaving that line
    # room of its own under the title.
    local line_y=135
    [ "${HUD_CARD_MORE:-no}" != yes ] || line_y=143
    card_count="$(catch_image WinLine 204 "$line_y" 150 24 win_line.png)
$(catch_image LoseLine 204 "$line_y" 150 24 lose_line.png)
$(catch_element XuiLabel CardCount 168 "$((line_y + 2))" 50 20 HudCount)"
    card_tracks="$(catch_shown WinLine "$p3" "$((p4 - 1))" "$last")
$(catch_shown LoseLine "$p4" "$last" "$last")
$(catch_shown CardCount "$p3" "$last" "$last")"
    if [ "${HUD_CARD_MORE:-no}" = yes ]; then
      card_count="$card_count
$(catch_element XuiLabel CardMore 208 120 142 20 HudMore)"
      card_tracks="$card_tracks
$(catch_shown CardMore "$p3" "$last" "$last")"
    fi
  fi
  local count_card count_track say="" say_track="" nl=$'\n'
  count_card="$(catch_image CountdownCard 160 76 160 120 countdown.png)"
  count_track="$(catch_shown CountdownCard "$p1" "$((p1 + c))" "$last")"
  if [ "$drawn" = yes ]; then
    count_card="$(kit_countdown 160 76 160 120)
    <XuiSoundXAudio><Properties><Id>CountSay</Id><File>count.wav</File><State>4</State></Properties></XuiSoundXAudio>"
    # The sound's "State" is 2 playing, 4 stopped.
    count_track="$(kit_countdown_track "$p1" "$((p1 + c))" "$last" "$kit_count_frames")
$(catch_sounding CountSay "$p1" "$((p1 + c))" "$last")"
  fi
  if [ -n "${HUD_SAY:-}" ]; then
    say="    <ISSoundSequence><Properties><Id>Rule</Id><File>$HUD_SAY</File></Properties></ISSoundSequence>"
    # The sound's "State" is 2 playing, 4 stopped.
    say_track="$(catch_sounding Rule "$p0" "$((p3 - 1))" "$last")"
  fi
  local tune="" tune_track=""
  if [ -n "${HUD_CARD_TUNE:-}" ]; then
    # At half the round's loudness: it waits with the child. (A sound's
    # "Volume" runs from -96, silent, to 6, whole, in even steps.) Its
    # "State" is 2 playing, 4 stopped: it starts near each card page's end
    # and stops as the tutorial page plays again.
    tune="    <XuiSoundXAudio><Properties><Id>CardTune</Id><File>$HUD_CARD_TUNE</File><Loop>true</Loop><Volume>-45</Volume><State>4</State></Properties></XuiSoundXAudio>"
    local k
    tune_track="      <Timeline><Id>CardTune</Id><TimelineProp>State</TimelineProp>"
    for k in "0:4" "$((p3 + r - 3)):4" "$((p3 + r - 2)):2" "$((p3 + r)):2" "$((p3 + r + 1)):4" "$((p4 + r - 3)):4" "$((p4 + r - 2)):2" "$last:2"; do
      tune_track="$tune_track<KeyFrame><Time>${k%%:*}</Time><Prop>${k#*:}</Prop></KeyFrame>"
    done
    tune_track="$tune_track</Timeline>"
  fi
  children="$(catch_image TutorialCard 0 0 480 272 tutorial.png)
$count_card
$bar_children
$(catch_image WinCard 120 60 240 120 win.png)
$(catch_image LoseCard 120 60 240 120 lose.png)${card_count:+$nl$card_count}
$(catch_element ISCatchObjectBlocker HUDBlocker 0 0 480 272)
$(catch_element XuiButton Retry 130 190 100 50 HudRetry)
$(catch_element XuiButton Continue 250 190 100 50 HudContinue)
$(catch_element XuiButton ExitGame 440 0 40 32 HudExit)${say:+$nl$say}${tune:+$nl$tune}
    <Timelines>
      <NamedFrames>
        <NamedFrame><Name>Tutorial</Name><Time>$p0</Time><Command>play</Command></NamedFrame><NamedFrame><Name>EndTutorial</Name><Time>$((p0 + t))</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>321Page</Name><Time>$p1</Time><Command>play</Command></NamedFrame><NamedFrame><Name>End321Page</Name><Time>$((p1 + c))</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>HudPage</Name><Time>$p2</Time><Command>play</Command></NamedFrame><NamedFrame><Name>EndHudPage</Name><Time>$((p2 + 2))</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>WinPage</Name><Time>$p3</Time><Command>play</Command></NamedFrame><NamedFrame><Name>EndWinPage</Name><Time>$((p3 + r))</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>LosePage</Name><Time>$p4</Time><Command>play</Command></NamedFrame><NamedFrame><Name>EndLosePage</Name><Time>$((p4 + r))</Time><Command>stop</Command></NamedFrame>
      </NamedFrames>
$(catch_shown TutorialCard "$p0" "$((p0 + t))" "$last")
$(catch_shown HUDBlocker "$p0" "$((p0 + t))" "$last")
$count_track${say_track:+$nl$say_track}${tune_track:+$nl$tune_track}
$bar_tracks
$(catch_shown WinCard "$p3" "$((p3 + r))" "$last")
$(catch_shown LoseCard "$p4" "$((p4 + r))" "$last")${card_tracks:+$nl$card_tracks}
$(catch_shown Retry "$p3" "$last" "$last")
$(catch_shown Continue "$p3" "$last" "$last")
    </Timelines>"
  # Everything the pages show starts hidden: the HUD is drawn for some
  # frames before its first page plays.
  catch_canvas CatchHud CatchObjectHUD "$children" |
    sed -E 's#(<Id>(TutorialCard|CountdownCard|Bar|Time|Score|Goal|WinLine|LoseLine|CardCount|CardMore|WinCard|LoseCard|Retry|Continue)</Id>(<Position>[^<]*</Position>)?<Width>[^<]*</Width><Height>[^<]*</Height>(<ImagePath>[^<]*</ImagePath>)?)(<Visual>|</Properties>)#\1<Opacity>0</Opacity>\5#' > "$dir/CatchHud.xui"
  {
    echo '<XuiCanvas version="000c">'
    echo '  <Properties><Id>CatchHudSkin</Id></Properties>'
    catch_text_visual HudText 100 20 ffffffff 14
    if [ -n "${HUD_GOAL:-}${HUD_THINGS:-}" ]; then
      catch_text_visual HudCount 50 20 ff3a2414 14 | sed 's#<TextStyle>5136<#<TextStyle>4624<#'
      catch_text_visual HudGoal 60 20 ff3a2414 14 | sed 's#<TextStyle>5136<#<TextStyle>4112<#'
      # Centred under the title, clear of the card's face.
      [ "${HUD_CARD_MORE:-no}" != yes ] || catch_text_visual HudMore 142 20 ff3a2414 14
    fi
    kit_bar_visual HudTime 200 16 "$dir"
    if [ "$drawn" = yes ]; then
      kit_button_visual HudRetry 100 50 "$dir" retry
      kit_button_visual HudContinue 100 50 "$dir" continue
      kit_button_visual HudExit 40 32 "$dir" exit
    else
      catch_button_visual HudRetry 100 50 "$dir" 'rgb(60,180,80)' 'rgb(30,90,40)'
      catch_button_visual HudContinue 100 50 "$dir" 'rgb(60,160,230)' 'rgb(30,80,120)'
      catch_button_visual HudExit 40 32 "$dir" 'rgb(220,50,50)' 'rgb(110,25,25)'
    fi
    echo '</XuiCanvas>'
  } > "$dir/CatchHudSkin.xui"
}

# The frames a tutorial card shows for its rule spoken in WAV (kit_say_rule's,
# whose soft ticks lead into the countdown): the rule's length at 60 frames
# a second and a tenth of a second more.
catch_rule_frames() { # WAV
  awk -v s="$(soxi -D "$1")" 'BEGIN {printf "%d", s * 60 + 6.999}'
}

# A game's intro (page 1) and outro (page 2) description and scene in DIR:
# the intro picture, then the outro picture over it, under the start button
# "T_Start" (white, grey while pressed) that launches the game from the
# intro and leaves it from the outro.
catch_intro_outro() { # DIR NAME INTRO_COLOUR OUTRO_COLOUR
  local dir=$1 name=$2
  mkdir -p "$dir"
  catch_png "$dir/${name}_intro.png" 480 272 "$3"
  catch_png "$dir/${name}_outro.png" 480 272 "$4"
  {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<Spread>'
    echo "  <XuiFile>$name.xui</XuiFile>"
    echo "  <XuiSkinFile>${name}Skin.xui</XuiSkinFile>"
    echo '  <AudioFolderPath>Audio\</AudioFolderPath>'
    local page
    for page in 1 2; do
      printf '  <Page Id="%s">\n    <Events Level="0" Type="eET_Story">\n      <Animations>\n        <Animation Id="1%s" ControlType="0" Type="0" TriggerType="0" SourceName="%s" StartFrameLabel="Page%s"/>\n        <Animation Id="2%s" ControlType="0" Type="9" TriggerType="1" SourceName="T_Start" StartFrameLabel="Press"/>\n      </Animations>\n      <Audios/><Texts/><RewardPages/><VDPages/>\n    </Events>\n  </Page>\n' \
        "$page" "$page" "$name" "$page" "$page"
    done
    echo '</Spread>'
  } > "$dir/$name.xml"
  catch_canvas "$name" ISScene "$(catch_image IntroArt 0 0 480 272 "${name}_intro.png")
$(catch_image OutroArt 0 0 480 272 "${name}_outro.png" 0)
$(catch_element ISTouchAnimation T_Start 200 180 80 60 StartLook)
    <Timelines>
      <NamedFrames>
        <NamedFrame><Name>Page1</Name><Time>0</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Page2</Name><Time>10</Time><Command>stop</Command></NamedFrame>
      </NamedFrames>
$(catch_shown OutroArt 10 10 10)
    </Timelines>" > "$dir/$name.xui"
  {
    echo '<XuiCanvas version="000c">'
    echo "  <Properties><Id>${name}Skin</Id></Properties>"
    catch_visual StartLook 80 60 "$dir" 'Normal=rgb(245,245,245):0' 'Press=rgb(120,120,120):10'
    echo '</XuiCanvas>'
  } > "$dir/${name}Skin.xui"
}

# A configuration file of catch records, nested by the dots of their keys:
# catch_config FILE TYPE:KEY=VALUE... with TYPE int, float, string or
# vector2 or vector3 (VALUE "x y" or "x,y"). Records keep their order.
catch_config() {
  local file=$1
  shift
  mkdir -p "$(dirname "$file")"
  python3 - "$@" > "$file" <<'PY'
import sys
root = {"props": [], "kids": {}}
for desc in sys.argv[1:]:
    kind, rest = desc.split(":", 1)
    key, value = rest.split("=", 1)
    *path, name = key.split(".")
    node = root
    for part in path:
        node = node["kids"].setdefault(part, {"props": [], "kids": {}})
    node["props"].append((name, kind, value))
def write(name, node, depth):
    pad = "  " * depth
    print(f'{pad}<node name="{name}" nodeType="childNode">')
    if node["props"]:
        print(f'{pad}  <props nodeType="nodeProperty">')
        for key, kind, value in node["props"]:
            if kind.startswith("vector"):
                parts = " ".join(f'v{i}="{v}"' for i, v in enumerate(value.replace(",", " ").split()))
                print(f'{pad}    <p name="{key}" type="{kind}" {parts}/>')
            else:
                print(f'{pad}    <p name="{key}" type="{kind}" value="{value}"/>')
        print(f'{pad}  </props>')
    for kid, sub in node["kids"].items():
        write(kid, sub, depth + 1)
    print(f'{pad}</node>')
print('<?xml version="1.0" encoding="UTF-8"?>')
print('<config>')
for kid, sub in root["kids"].items():
    write(kid, sub, 1)
print('</config>')
PY
}

# Cues of one sound each, for the package file FILE in the cue folder
# $TITLE/Data/Sound/Cues: catch_cues FILE NAME=SOUND...; SOUND is a .wav
# that catch_tone already wrote there.
catch_cues() {
  local file=$1 desc
  shift
  {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<SoundCues>'
    for desc in "$@"; do
      printf '  <SoundCue SoundCueName="%s" SequenceName="Game">\n    <SoundNode FilePath="%s" WaitTime="0" Volume="80"/>\n  </SoundCue>\n' "${desc%%=*}" "${desc#*=}"
    done
    echo '</SoundCues>'
  } > "$TITLE/Data/Sound/Cues/$file"
}

# The keys of a catch game under Book.$BOOK.MiniGameN, its files in
# Data/$BOOK/MiniGame/FOLDER and its HUD in Data/$BOOK/MiniGame/HUD (Hud
# unless given): catch_entry N NAME FOLDER SCENE [HUD].
catch_entry() {
  local hud=${5:-Hud}
  cat <<XML
      <node name="MiniGame$1" nodeType="childNode">
        <props nodeType="nodeProperty">
          <p name="Name" type="string" value="$2"/>
          <p name="Type" type="string" value="XUI2"/>
          <p name="BathPath" type="string" value="Data\\$BOOK\\MiniGame\\$3\\"/>
          <p name="XuiFile" type="string" value="$4.xui"/>
          <p name="XuiSkin" type="string" value="Data/$BOOK/MiniGame/$3/${4}Skin.xui"/>
          <p name="ConfigFilePath" type="string" value="Data/$BOOK/MiniGame/$3/$3.xml"/>
          <p name="HudPath" type="string" value="Data/$BOOK/MiniGame/$hud/"/>
          <p name="Hud" type="string" value="CatchHud.xui"/>
          <p name="HudSkin" type="string" value="CatchHudSkin.xui"/>
          <p name="HudSkin2" type="string" value=""/>
          <p name="Path" type="string" value="Book.$BOOK.MiniGame$1"/>
        </props>
      </node>
XML
}

# A counter badge of goal 1, achievement N of the book's "Achievements":
# catch_badge N [TITLE TEXT]; it shows its popup only with a title and a
# text ("discription").
catch_badge() {
  printf '        <node name="%s" nodeType="childNode">\n          <props nodeType="nodeProperty">\n' "$1"
  printf '            <p name="type" type="int" value="1"/>\n            <p name="goal" type="int" value="1"/>\n'
  [ $# -lt 3 ] || printf '            <p name="title" type="string" value="%s"/>\n            <p name="discription" type="string" value="%s"/>\n' "$2" "$3"
  printf '          </props>\n        </node>\n'
}

catch_pkg() { # N FILE: a cue package of the book
  printf '        <node name="Pkg_%s" nodeType="childNode">\n          <props nodeType="nodeProperty">\n            <p name="AudioFilePath" type="string" value="Data/Sound/Cues/"/>\n            <p name="CuesFileFullPath" type="string" value="Data/Sound/Cues/%s"/>\n          </props>\n        </node>\n' "$1" "$2"
}

# The pages' words (catch_spread's look "CatchStory") added to the skin
# FILE: white, yellow while read, dimmed once read.
catch_story_look() { # FILE
  python3 -c 'import sys
path, look = sys.argv[1:]
xml = open(path).read()
at = xml.rindex("</XuiCanvas>")
open(path, "w").write(xml[:at] + look + xml[at:])' "$1" "$(python3 "$kit_py" story-look CatchStory FFFFFFFF FFFFE14D FFD8D8CC)
"
}

# The title's frame: its meta info and logo, "Data/config.xml" with the two
# games' entries (catch_entry's text), the HUD, the reader's menu, the
# loading scene, the popups and the book's cues from the fixture book's
# scripts, and the book with its three spreads (0 the title page, 1 the
# games spread whose page N holds MiniGameN, 2 the closing page):
# catch_book PRODUCT_ID PART_NUMBER LOGO_COLOUR ENTRIES. The scripts are in
# the folder $CATCH_SCRIPTS; $BOOK_KEYS, when set, are more key lines of the
# book's node. CATCH_GAMES lists the games spread's pages as "PAGE:ENTRY"
# words ("1:MiniGame1 2:MiniGame2" unless given).
catch_book() {
  local book="$TITLE/Data/$BOOK"
  mkdir -p "$TITLE/Data/Xui/Skin" "$TITLE/Data/Logo" "$book" "$TITLE/Data/Sound/Cues"
  cat > "$TITLE/MetaInfo.json" <<JSON
{
  "productId": $1,
  "partNumber": "$2",
  "packageVersion": "1.0.0",
  "tags": ["storybook", "games"]
}
JSON
  catch_png "$TITLE/Data/Logo/logo.png" 480 272 "$3"
  cat > "$TITLE/Data/config.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<config>
  <node name="Root" nodeType="childNode">
    <props nodeType="nodeProperty">
      <p name="StartBook" type="string" value="$BOOK"/>
      <p name="StartSpread" type="int" value="0"/>
      <p name="StartPage" type="int" value="1"/>
      <p name="Logo1" type="string" value="Data/Logo/logo.png"/>
      <p name="BackgroundColor" type="vector3" v0="0.1" v1="0.1" v2="0.15"/>
      <p name="BookMode" type="string" value="480x272"/>
      <p name="UIBasePath" type="string" value="Data\\Xui\\"/>
      <p name="XuiDefaultSkin" type="string" value="Skin\\Default.xui"/>
      <p name="HUD" type="string" value="Hud.xui"/>
      <p name="HUDPreview" type="string" value="Menu\\%s_preview_%d.png"/>
      <p name="HUDMiniGamePreview" type="string" value="Menu\\%s_game_%d.png"/>
    </props>
  </node>
  <node name="Book" nodeType="childNode">
    <node name="$BOOK" nodeType="childNode">
      <props nodeType="nodeProperty">
        <p name="BasePath" type="string" value="Data\\$BOOK\\"/>
        <p name="HUDSkin_2" type="string" value="Data\\Xui\\Skin\\Menu.xui"/>
        <p name="SpreadPageCount" type="int" value="2"/>
        <p name="OtherPageCount" type="int" value="1"/>
        <p name="TocMap" type="string" value="&lt;0,0&gt;&lt;1,1&gt;&lt;2,2&gt;"/>
${BOOK_KEYS:-}      </props>
      <node name="LoadingScene" nodeType="childNode">
        <props nodeType="nodeProperty">
          <p name="XuiBasePath" type="string" value="Data\\$BOOK\\Loading\\"/>
        </props>
      </node>
$4      <node name="SequencePkg" nodeType="childNode">
$(catch_pkg 0 BookCues.xml)
$(catch_pkg 1 HudCues.xml)
$(catch_pkg 2 GameCues.xml)
      </node>
    </node>
  </node>
</config>
XML
  HUD_BUTTON=no bash "$CATCH_SCRIPTS/make-hud.sh" "$TITLE/Data/Xui" --overlay
  catch_story_look "$TITLE/Data/Xui/Skin/Default.xui"
  bash "$CATCH_SCRIPTS/make-pagebook-cues.sh"
  # A page button for each of the three spreads, none for a glossary or a
  # badge board the title lacks.
  MENU_PREVIEWS=3 MENU_PAGES="Title page,Story page" bash "$CATCH_SCRIPTS/make-pagebook-menu.sh"
  bash "$CATCH_SCRIPTS/make-pagebook-scenes.sh"
  bash "$CATCH_SCRIPTS/make-pagebook-popups.sh"
  cat > "$book/BookConfig.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<BookConfig>
  <LoadingScene>Loading\Loading.xui</LoadingScene>
  <LoadingSceneSkin>Loading\LoadingSkin.xui</LoadingSceneSkin>
  <Spread Id="0" FilePath="Spread00\" Name="Spread00.xml"/>
  <Spread Id="1" FilePath="Spread01\" Name="Spread01.xml"/>
  <Spread Id="2" FilePath="Spread02\" Name="Spread02.xml"/>
XML
  local games=${CATCH_GAMES:-"1:MiniGame1 2:MiniGame2"} game
  for game in $games; do
    printf '  <MiniGame SpreadId="1" PageId="%s" Name="%s" FilePath="MiniGame\\%s.xml"/>\n' "${game%%:*}" "${game#*:}" "${game#*:}"
  done >> "$book/BookConfig.xml"
  echo '</BookConfig>' >> "$book/BookConfig.xml"
}

# A dark band under a page's words (catch_spread's, white that light yellow),
# for a line of them or two, so that they read on every page's colour, the
# lightest too: catch_words_band LINES, a shape for a page's picture.
catch_words_band() {
  printf '<rect x="50" y="196" width="396" height="%s" rx="14" fill="#3a2414" fill-opacity="0.7" stroke="#3a2414" stroke-width="2"/>' \
    "$([ "$1" = 2 ] && echo 62 || echo 52)"
}

# The book's tune, made once: it loops under the pages and under the games'
# intros and outros (kit_intro_outro plays it when it is made first).
catch_book_tune() {
  [ -f "$TITLE/Data/$BOOK/Sounds/book_tune.ogg" ] || kit_tune_audio book "$TITLE/Data/$BOOK/Sounds/book_tune.ogg" 14.4
}

# A spread of picture pages in the book, each page's picture over the whole
# screen and its words read to the child, shown on a text element of the
# page for each reading level: catch_spread N "COLOUR:WORDS"... The words
# are read as a tone each unless CATCH_SPEAK=yes: then in the kit's voice,
# word by word, each word lit on the text as it is said. Under every page
# the book's tune loops once the words are read, so that a page waiting for
# the child is never silent.
catch_spread() {
  local n=$1 dir
  shift
  dir="$TITLE/Data/$BOOK/Spread0$n"
  mkdir -p "$dir/Audio"
  catch_book_tune
  local children="" named="" tracks="" count=$# page=0 desc colour words times
  {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<Spread>'
    echo "  <XuiFile>Spread0$n.xui</XuiFile>"
    echo "  <XuiSkinFile>Spread0${n}Skin.xui</XuiSkinFile>"
    echo "  <AudioFolderPath>Spread0$n\\Audio\\</AudioFolderPath>"
    for desc in "$@"; do
      page=$((page + 1))
      words=${desc#*:}
      times=""
      if [ "${CATCH_SPEAK:-}" = yes ]; then
        # The words are spoken as the line reads them (word splitting is meant).
        # shellcheck disable=SC2086
        times=$(kit_narrate "$dir/Audio/page$page.wav" $words)
      else
        catch_tone "$dir/Audio/page$page.wav" 1.2 $((300 + 100 * page))
      fi
      printf '  <Page Id="%s">\n    <Events Level="0" Type="eET_Story">\n      <Animations>\n        <Animation Id="1" ControlType="0" Type="0" TriggerType="0" SourceName="Spread0%s" StartFrameLabel="Page%s"/>\n      </Animations>\n      <Audios>\n        <Audio Id="9" ControlType="1" Type="10" TriggerType="0" FilePath="../../Sounds/book_tune.ogg" Volume="70"/>\n      </Audios>\n      <Texts/>\n      <RewardPages/>\n      <VDPages/>\n    </Events>\n' \
        "$page" "$n" "$page"
      # Each reading level reads the words on its own text element, lighting
      # each at its time once the page's animation has played.
      for level in 1 2 3; do
        printf '    <Events Level="%s" Type="eET_Story">\n      <Animations/>\n      <Audios>\n        <Audio Id="%s02" ControlType="1" Type="0" TriggerType="0" FilePath="page%s.wav" ReadModeRelate="true"/>\n      </Audios>\n      <Texts>\n        <Text Id="%s03" ControlType="2" Type="0" TriggerType="0" Content="%s"%s SourceName="Story%s_%s" ReadModeRelate="true"><PreTrigger Id="1" ControlType="0"/></Text>\n      </Texts>\n      <RewardPages/>\n      <VDPages/>\n    </Events>\n' \
          "$level" "$level" "$page" "$level" "$words" "${times:+ TimeParam=\"$times\"}" "$page" "$level"
      done
      echo '  </Page>'
    done
    echo '</Spread>'
  } > "$dir/Spread0$n.xml"
  page=0
  for desc in "$@"; do
    page=$((page + 1))
    colour=${desc%%:*}
    catch_png "$dir/page$page.png" 480 272 "$colour"
    children="$children$(catch_image "Page$page" 0 0 480 272 "page$page.png" "$([ $page -gt 1 ] && echo 0)")"$'\n'
    named="$named        <NamedFrame><Name>Page$page</Name><Time>$((10 * (page - 1)))</Time><Command>stop</Command></NamedFrame>"$'\n'
    [ $page -gt 1 ] && tracks="$tracks$(catch_shown "Page$page" $((10 * (page - 1))) $((10 * (page - 1))) $((10 * count)))"$'\n'
    # Right of the HUD's repeat button (10,226, 40 x 40): a second line of
    # words would otherwise run under it.
    for level in 1 2 3; do
      children="$children    <ISMediaText><Properties><Id>Story${page}_$level</Id><Position>56,200,0</Position><Width>384</Width><Height>60</Height><Visual>CatchStory</Visual><PageID>$page</PageID><Level>$level</Level></Properties></ISMediaText>"$'\n'
    done
  done
  catch_canvas "Spread0$n" ISScene "$children
    <Timelines>
      <NamedFrames>
$named      </NamedFrames>
$tracks    </Timelines>" > "$dir/Spread0$n.xui"
  empty_skin "$dir/Spread0${n}Skin.xui" "Spread0${n}Skin"
}

# The reader's menu offers the book's games alone: each game's button shows
# its own picture (the kit's, else its intro), and a slot the book leaves empty has no button, whose
# press would close the menu and start nothing. catch_menu_games GAMES_FOLDER
# (after each game's catch_intro_outro). Button N is the book's Nth game
# entry: the Nth word of CATCH_GAMES when it is set (catch_book's list),
# else MiniGameN.
catch_menu_games() {
  local n picture entry
  local -a entries=()
  [ -z "${CATCH_GAMES:-}" ] || for entry in $CATCH_GAMES; do entries+=("${entry#*:}"); done
  for n in 1 2 3; do
    picture="$TITLE/Data/Xui/Menu/${BOOK}_game_$n.png"
    entry=MiniGame$n
    [ ${#entries[@]} -eq 0 ] || entry=${entries[n - 1]:-none}
    if kit_menu_game "$picture" "$entry"; then
      :
    elif [ -f "$1/${entry}_intro.png" ]; then
      convert "$1/${entry}_intro.png" -resize 62x32! "PNG32:$picture"
    else
      rm -f "$picture"
      sed -i "/<Id>MiniGameButton$n<\/Id>/d" "$TITLE/Data/Xui/Menu.xui"
    fi
  done
}

# The spreads' compiled twins, from descriptions at a fixed time so that
# they stay the same: catch_twins STORYLOOM_TOOL.
catch_twins() {
  local desc
  for desc in "$TITLE/Data/$BOOK"/Spread*/Spread*.xml; do
    touch -d '2026-01-01 00:00:00 UTC' "$desc"
    "$1" spread convert "$desc" "${desc%.xml}.spd" >/dev/null
  done
}
