#!/usr/bin/env bash
# Writes the games of the sample title samples/TheLanternFox: spread 7 "The
# Fair" before the badge board, one page per game (1 the cake stall, 2 the
# mole field, 3 Thrumbo's bongo car) and a last page without one, so that
# each game returns to the page after its own. "MiniGame1" (the cake),
# "MiniGame2" (whack-a-mole) and "MiniGame3" (Thrumbo, the slot of its
# tutorial word 12) are XUI2 games with intro and outro pages; the reader's
# menu's three game buttons launch them too. Also written: the mini-game HUD
# (layer 7) in the game kit's look (kit.sh), each game's scene and skin,
# drawn from SVG (art/), each state keeping a flat colour the tests read, the games' cue
# package 2 (one file: spoken rules, made cues, Thrumbo's tune), the sound
# list with the fair's music, and the badges 14 to 16 (one per game). make-lanternfox.sh runs it
# after the other spreads; it adds its keys to the configuration and the
# book's spread list those scripts wrote.
# Usage: make-lanternfox-minigames.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs convert python3 soxi
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
source "$here/catch-title.sh"
source "$here/kit.sh"
TITLE=${TITLE:-$top/samples/TheLanternFox}
title=$TITLE
book="$title/Data/LanternFox"
games="$book/MiniGame"
cues="$title/Data/Sound/Cues"
rm -rf "$games" "$book/Spread07" "$title/Data/Pirrows"
mkdir -p "$games" "$book/Spread07/Audio" "$cues"

# A look of one picture with named frames as given: frames_visual ID W H
# DIR COLOUR FROM TO NAME=FRAME[!]... ("!" a stop); the picture shows from
# frame FROM to TO; a look that nothing has played yet shows nothing.
# picture_visual ID W H DIR FROM TO NAME=FRAME[!]... takes the picture
# DIR/ID.png already drawn.
frames_visual() {
  local id=$1 w=$2 h=$3 dir=$4 colour=$5
  shift 5
  catch_png "$dir/$id.png" "$w" "$h" "$colour"
  picture_visual "$id" "$w" "$h" "$dir" "$@"
}
picture_visual() {
  local id=$1 w=$2 h=$3 from=$5 to=$6 names last
  shift 6
  named_frames "$@"
  printf '  <XuiVisual>\n    <Properties><Id>%s</Id><Width>%s</Width><Height>%s</Height></Properties>\n    <XuiImage><Properties><Id>Picture</Id><Width>%s</Width><Height>%s</Height><ImagePath>%s.png</ImagePath><Opacity>0</Opacity></Properties></XuiImage>\n    <Timelines>\n      <NamedFrames>%s</NamedFrames>\n%s\n    </Timelines>\n  </XuiVisual>\n' \
    "$id" "$w" "$h" "$w" "$h" "$id" "$names" "$(catch_shown Picture "$from" "$to" "$last")"
}

# ---- the configuration: the games' entries, package 2, the sound list and
# the badges, added to what make-lanternfox-config.sh wrote.
entry() { # N NAME FOLDER SCENE KEY=VALUE...: the keys under Book.LanternFox.MiniGameN
  local n=$1 name=$2 folder=$3 scene=$4 pair
  shift 4
  printf '      <node name="MiniGame%s" nodeType="childNode">\n        <props nodeType="nodeProperty">\n' "$n"
  printf '          <p name="Name" type="string" value="%s"/>\n          <p name="Type" type="string" value="XUI2"/>\n' "$name"
  printf '          <p name="BathPath" type="string" value="Data\\LanternFox\\MiniGame\\%s\\"/>\n' "$folder"
  printf '          <p name="XuiFile" type="string" value="%s.xui"/>\n' "$scene"
  printf '          <p name="XuiSkin" type="string" value="Data/LanternFox/MiniGame/%s/%sSkin.xui"/>\n' "$folder" "$scene"
  for pair in "$@"; do
    printf '          <p name="%s" type="%s" value="%s"/>\n' "${pair%%=*}" "$(case ${pair%%=*} in LoadingTime) echo float ;; *) echo string ;; esac)" "${pair#*=}"
  done
  printf '        </props>\n      </node>\n'
}
hud=(HudSkin=MiniGameHUDSkin.xui HudSkin2=)
{
  entry 1 StepByStep2 Cake Cake HudPath=Data/LanternFox/MiniGame/Hud/ Hud=MiniGameHUD.xui "${hud[@]}"
  entry 2 WhackAMole Mole Mole HudPath=Data/LanternFox/MiniGame/Hud/ Hud=MoleHUD.xui "${hud[@]}" Path=Data/LanternFox/MiniGame/Mole/Mole.xml BGM=FairTune
  entry 3 Thrumbo Bongo Bongo ConfigFilePath=Data/LanternFox/MiniGame/Bongo/Bongo.xml
} > "$games/entries.part"
{
  catch_badge 14 "Cake Baker" "You decorated a cake at the fair."
  catch_badge 15 "Mole Catcher" "You caught three moles."
  catch_badge 16 "Robot Driver" "Three robots rode with Thrumbo."
} > "$games/badges.part"
python3 - "$title/Data/config.xml" "$games/entries.part" "$games/badges.part" <<'PY'
import sys
path, entries, badges = sys.argv[1:]
xml = open(path).read()
def put(before, text):
    global xml
    assert xml.count(before) == 1, before
    xml = xml.replace(before, text + before)
book_props = '        <p name="BasePath" type="string" value="Data\\LanternFox\\"/>\n'
put(book_props, '')
xml = xml.replace(book_props, book_props +
    '        <p name="SoundPath" type="string" value="Data/Sound/Music/"/>\n'
    '        <p name="SoundList" type="string" value="Data/Sound/Music/SoundList.xml"/>\n')
put('      </node>\n      <node name="LoadingScene"', open(badges).read())
put('      <node name="LoadingScene"', open(entries).read())
put('      </node>\n    </node>\n  </node>\n  <node name="AutoLeveling"',
    '        <node name="Pkg_2" nodeType="childNode">\n'
    '          <props nodeType="nodeProperty">\n'
    '            <p name="AudioFilePath" type="string" value="Data/Sound/Cues/"/>\n'
    '            <p name="CuesFileFullPath" type="string" value="Data/Sound/Cues/GameCues.xml"/>\n'
    '          </props>\n        </node>\n')
open(path, "w").write(xml)
PY
rm "$games/entries.part" "$games/badges.part"
python3 - "$book/BookConfig.xml" <<'PY'
import sys
path = sys.argv[1]
xml = open(path).read()
games = ''.join(f'  <MiniGame SpreadId="7" PageId="{n}" Name="MiniGame{n}" FilePath="MiniGame\\MiniGame{n}.xml"/>\n'
                for n in (1, 2, 3))
# The fair comes before the badge board: the book renumbers every spread
# after the reward spread.
board = '  <Spread Id="8" '
xml = xml.replace(board, '  <Spread Id="7" FilePath="Spread07\\" Name="Spread07.xml"/>\n' + board)
xml = xml.replace('</BookConfig>', games + '</BookConfig>')
open(path, "w").write(xml)
PY

# ---- spread 7: four pages, each its own picture under one line of words,
# which stands clear of the arrows and above the round buttons.
fair_pages=('rgb(240,150,180):Bake a cake!' 'rgb(110,170,70):Catch three moles!'
  'rgb(240,160,60):Give robots a ride!' 'rgb(150,170,230):Good night, fox!')
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<Spread>'
  echo '  <XuiFile>Spread07.xui</XuiFile>'
  echo '  <XuiSkinFile>Spread07Skin.xui</XuiSkinFile>'
  echo '  <AudioFolderPath>Spread07\Audio\</AudioFolderPath>'
  # The book's tune (make-lanternfox-spreads.sh) under each page.
  book_tune='<Audio Id="9" ControlType="1" Type="10" TriggerType="0" FilePath="../../Sounds/book_tune.ogg" Volume="70"/>'
  page=0
  for desc in "${fair_pages[@]}"; do
    page=$((page + 1))
    # The words are spoken as the line reads them (word splitting is meant).
    # shellcheck disable=SC2086
    times=$(kit_narrate "$book/Spread07/Audio/fair$page.wav" ${desc#*:})
    printf '  <Page Id="%s">\n    <Events Level="0" Type="eET_Story">\n      <Animations><Animation Id="1" ControlType="0" Type="0" TriggerType="0" SourceName="Spread07" StartFrameLabel="Page%s"/></Animations>\n      <Audios>%s</Audios><Texts/><RewardPages/><VDPages/>\n    </Events>\n' "$page" "$page" "$book_tune"
    # Each reading level reads the words on its own text element.
    for level in 1 2 3; do
      printf '    <Events Level="%s" Type="eET_Story">\n      <Animations/>\n      <Audios><Audio Id="%s01" ControlType="1" Type="0" TriggerType="0" FilePath="fair%s.wav" ReadModeRelate="true"/></Audios>\n      <Texts><Text Id="%s02" ControlType="2" Type="0" TriggerType="0" Content="%s" TimeParam="%s" SourceName="Fair%s_%s" ReadModeRelate="true"><PreTrigger Id="1" ControlType="0"/></Text></Texts>\n      <RewardPages/><VDPages/>\n    </Events>\n' \
        "$level" "$level" "$page" "$level" "${desc#*:}" "$times" "$page" "$level"
    done
    echo '  </Page>'
  done
  echo '</Spread>'
} > "$book/Spread07/Spread07.xml"
children="" named="" tracks="" page=0
for desc in "${fair_pages[@]}"; do
  page=$((page + 1))
  # The fair drawn: bunting under the page's sky (flat where the tests
  # read it), the grass, the page's own stall and a paper band under the
  # words.
  case $page in
    1) stall="$(part cake 230 40 220 144)" ;;
    2) stall="$(part moles 230 40 220 144)" ;;
    3) stall="$(part thrumbo 230 40 220 144)" ;;
    *) stall="$(part moon 360 40 70 70)$(part fox 240 90 150 125)" ;;
  esac
  picture "$book/Spread07/fair$page.png" 480 272 "<rect width=\"480\" height=\"272\" fill=\"${desc%%:*}\"/>" \
    '<path d="M0 150 Q240 120 480 150 L480 272 L0 272 Z" fill="#8cc850" stroke="#3a2414" stroke-width="2"/>' \
    '<path d="M0 14 Q120 40 240 14 Q360 40 480 14" fill="none" stroke="#3a2414" stroke-width="2"/>' \
    '<g stroke="#3a2414" stroke-width="1.5"><path d="M20 18 l10 0 l-5 14 Z" fill="#e8404a"/><path d="M60 26 l10 0 l-5 14 Z" fill="#ffe14d"/><path d="M100 30 l10 0 l-5 14 Z" fill="#6cc3f0"/><path d="M140 28 l10 0 l-5 14 Z" fill="#7cc94a"/><path d="M180 22 l10 0 l-5 14 Z" fill="#f7a8c4"/><path d="M290 22 l10 0 l-5 14 Z" fill="#e8404a"/><path d="M330 28 l10 0 l-5 14 Z" fill="#ffe14d"/><path d="M370 30 l10 0 l-5 14 Z" fill="#6cc3f0"/><path d="M410 26 l10 0 l-5 14 Z" fill="#7cc94a"/><path d="M450 18 l10 0 l-5 14 Z" fill="#f7a8c4"/></g>' \
    "$stall" '<rect x="30" y="196" width="420" height="48" rx="14" fill="#fff6e0" fill-opacity="0.85" stroke="#3a2414" stroke-width="2"/>'
  children="$children$(catch_image "Fair${page}Art" 0 0 480 272 "fair$page.png" "$([ $page -gt 1 ] && echo 0)")"$'\n'
  named="$named        <NamedFrame><Name>Page$page</Name><Time>$((10 * (page - 1)))</Time><Command>stop</Command></NamedFrame>"$'\n'
  [ $page -gt 1 ] && tracks="$tracks$(catch_shown "Fair${page}Art" $((10 * (page - 1))) $((10 * (page - 1))) 40)"$'\n'
done
for page in 1 2 3 4; do
  for level in 1 2 3; do
    children="$children    <ISMediaText><Properties><Id>Fair${page}_$level</Id><Position>56,186,0</Position><Width>368</Width><Height>40</Height><Visual>StoryText</Visual><PageID>$page</PageID><Level>$level</Level></Properties></ISMediaText>"$'\n'
  done
done
catch_canvas Spread07 ISScene "$children
    <Timelines>
      <NamedFrames>
$named      </NamedFrames>
$tracks    </Timelines>" > "$book/Spread07/Spread07.xui"
empty_skin "$book/Spread07/Spread07Skin.xui" Spread07Skin

# ---- each game's intro (page 1) and outro (page 2), under "T_Start",
# drawn by the kit with the game's picture and name, each intro reading
# the game's rule, the one its tutorial says.
cake_rule="Put a cake, cream and fruit on the plate. Tap OK!"
mole_rule="Tap the moles and catch three!"
bongo_rule="Tap the bongos to drive to the robots!"
kit_intro_outro "$games" MiniGame1 'rgb(200,60,120)' 'rgb(250,200,220)' "The Cake Stall" "Bake again soon!" "$art_dir/cake.svg" "$cake_rule"
kit_intro_outro "$games" MiniGame2 'rgb(60,110,30)' 'rgb(190,230,150)' "Whack a Mole" "Catch again soon!" "$art_dir/moles.svg" "$mole_rule"
kit_intro_outro "$games" MiniGame3 'rgb(200,100,20)' 'rgb(250,220,150)' "Thrumbo's Car" "Ride again soon!" "$art_dir/thrumbo.svg" "$bongo_rule"
# The menu's game buttons show each game's picture.
for n in 1 2 3; do kit_menu_game "$title/Data/Xui/Menu/LanternFox_game_$n.png" "MiniGame$n"; done

# ---- the mini-game HUD of layer 7 (class MiniGameHUD) in the kit's look,
# one scene for the cake (MiniGameHUD.xui) and one for the moles
# (MoleHUD.xui), each with its own tutorial and cards, the rest shared. One timeline: the tutorial card
# (the gesture and the rule, on violet) plays on into the countdown (3, 2,
# 1, Go! on orange, a second a number with its sound: kit_count_sound's
# file, played by the page, with the go cue at "Go!") and stops at
# "End321Page", where nothing of it is left on screen; the top bar (blue) with "TimeLeft" and "Score" is the play
# page; the win card (a star, on gold) and the lose card (a gentle face, on
# grey) each stop at their end with "Retry" and "ExitGame" (which reads
# "Continue") under them. "2321GO" ("Go!", above the play field) flashes
# when a seen tutorial is skipped. Every picture starts hidden, so nothing
# shows before the first page plays. With EXIT=yes (the moles, whose scene
# has no way out of its own) "ExitGame" is the kit's exit at the bar's
# right end, 40 x 32 (a child's finger), hanging below the bar, from the
# tutorial on, and the cards' button is "Continue"; the score and its star
# stand left of it.
# Under each card the book's tune loops from the end of its page, after the
# card's cue, until a button takes the card away: a child waiting on a card
# hears the book, never silence. Retry's tutorial and countdown stop it, and
# the scene's end does.
# With THINGS=yes (the moles) the cards count as the catch games' do: the
# label "CardCount" (the game writes its count into it) on a yellow chip at
# the line's start, the line's words after it ("3 moles!" won, "Try again!"
# over "1 of 3 moles" lost).
# fair_hud SCENE GESTURE RULE WIN_LINE LOSE_LINE [TUTORIAL_FRAMES]
card_tune='    <XuiSoundXAudio><Properties><Id>CardTune</Id><File>../../Sounds/book_tune.ogg</File><Loop>true</Loop><State>4</State></Properties></XuiSoundXAudio>'
card_tune_track() { # FROM [AGAIN]: the tune from FROM on (and again from AGAIN)
  local keys="<KeyFrame><Time>0</Time><Prop>4</Prop></KeyFrame><KeyFrame><Time>$(($1 - 1))</Time><Prop>4</Prop></KeyFrame><KeyFrame><Time>$1</Time><Prop>2</Prop></KeyFrame>"
  [ -z "${2:-}" ] || keys="$keys<KeyFrame><Time>$(($1 + 1))</Time><Prop>4</Prop></KeyFrame><KeyFrame><Time>$(($2 - 1))</Time><Prop>4</Prop></KeyFrame><KeyFrame><Time>$2</Time><Prop>2</Prop></KeyFrame>"
  printf '      <Timeline><Id>CardTune</Id><TimelineProp>State</TimelineProp>%s</Timeline>\n' "$keys"
}
hud_dir="$games/Hud"
mkdir -p "$hud_dir"
# A result card of 240 x 100 whose line is a count: a yellow chip at the
# line's start (76, 60), where the card's label "CardCount" (a HudCount at
# 40, 62 from the card's corner) shows the game's count, the words after it.
# fair_count_card FILE win|lose FILL TITLE WORDS
fair_count_card() {
  local svg
  svg=$(mktemp --suffix=.svg)
  {
    python3 "$kit_py" card 240 100 "$2" "$3" "$4" "" | sed '$d'
    echo '<rect x="76.75" y="60.75" width="28" height="22.5" rx="8" fill="#ffe14d" stroke="#3a2414" stroke-width="1.5"/>'
    echo "<text x=\"110\" y=\"77\" font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"13\" fill=\"#3a2414\">$5</text>"
    echo '</svg>'
  } > "$svg"
  svg_png "$svg" "$1"
  rm -f "$svg"
}
# The count on the chip: dark, centred on it.
fair_count_visual() { catch_text_visual HudCount 50 20 ff3a2414 14 | sed 's#<TextStyle>5136<#<TextStyle>4624<#'; }
# fair_count_label X Y: the label at the card's corner X, Y, hidden until a card shows.
fair_count_label() {
  printf '    <XuiLabel><Properties><Id>CardCount</Id><Position>%s,%s,0</Position><Width>50</Width><Height>20</Height><Visual>HudCount</Visual><Opacity>0</Opacity></Properties></XuiLabel>\n' \
    $(($1 + 40)) $(($2 + 62))
}
kit_count "$hud_dir" 160 120 'rgb(250,140,20)'
kit_count_sound "$hud_dir/count.wav"
# The countdown's frames: three numbers and "Go!".
fair_count_frames=$((3 * kit_count_frames + kit_go_frames))
fair_hud() {
  local scene=$1 nl=$'\n' bar=bar.png star=464 score=370 card_button=ExitGame exit_button="" exit_track=""
  if [ "${EXIT:-no}" = yes ]; then
    bar="bar_$scene.png" star=424 score=330 card_button=Continue
    exit_button="$(catch_element XuiButton ExitGame 440 0 40 32 HudCross)"
  fi
  picture "$hud_dir/$bar" 480 24 '<path d="M0 0 L480 0 L480 16 Q480 24 472 24 L8 24 Q0 24 0 16 Z" fill="rgb(40,90,200)"/>' \
    '<path d="M0 20 L480 20" stroke="rgb(20,50,130)" stroke-width="4"/>' \
    '<circle cx="14" cy="11" r="8" fill="#fff6e0" stroke="#3a2414" stroke-width="2"/><path d="M14 6 L14 11 L18 13" fill="none" stroke="#3a2414" stroke-width="2" stroke-linecap="round"/>' \
    "<path transform=\"translate($star 11) scale(9)\" d=\"M0,-1 L0.29,-0.4 L0.95,-0.31 L0.47,0.15 L0.59,0.81 L0,0.5 L-0.59,0.81 L-0.47,0.15 L-0.95,-0.31 L-0.29,-0.4 Z\" fill=\"#ffe14d\" stroke=\"#3a2414\" stroke-width=\"0.2\"/>"
  kit_tutorial "$hud_dir/tutorial_$scene.png" "$2" 'rgb(150,60,200)' "$3"
  local count_label="" count_track=""
  if [ "${THINGS:-no}" = yes ]; then
    fair_count_card "$hud_dir/win_$scene.png" win 'rgb(250,210,40)' "You did it!" "$4"
    fair_count_card "$hud_dir/lose_$scene.png" lose 'rgb(130,130,130)' "Try again!" "$5"
    count_label="$(fair_count_label 120 50)"
  else
    kit_card "$hud_dir/win_$scene.png" 240 100 win 'rgb(250,210,40)' "You did it!" "$4"
    kit_card "$hud_dir/lose_$scene.png" 240 100 lose 'rgb(130,130,130)' "Time's up!" "$5"
  fi
  local t0=1 t1 c0 c1 h0 h1 w0 w1 l0 l1 last
  t1=$((t0 + ${6:-89})) && c0=$((t1 + 1)) && c1=$((c0 + fair_count_frames)) && h0=$((c1 + 2)) && h1=$((h0 + 2)) && w0=$((h1 + 2))
  w1=$((w0 + 34)) && l0=$((w1 + 2)) && l1=$((l0 + 34)) && last=$((l1 + 2))
  [ -z "$exit_button" ] || exit_track="$(catch_shown ExitGame $t0 $last $last)"
  [ -z "$count_label" ] || count_track="$(catch_shown CardCount $w0 $l1 $last)"
  {
    catch_canvas MiniGameHUD MiniGameHUD "$(catch_image TutorialCard 0 0 480 272 "tutorial_$scene.png" 0)
$(kit_countdown 160 76 160 120)
    <XuiSoundXAudio><Properties><Id>CountSay</Id><File>count.wav</File><State>4</State></Properties></XuiSoundXAudio>
$card_tune
$(catch_image Bar 0 0 480 24 "$bar" 0)
$(catch_element XuiLabel TimeLeft 26 2 80 20 HudText)
$(catch_element XuiLabel Score "$score" 2 80 20 HudText)
$(catch_image WinCard 120 50 240 100 "win_$scene.png" 0)
$(catch_image LoseCard 120 50 240 100 "lose_$scene.png" 0)${count_label:+$nl$count_label}
$(catch_element XuiControl 2321GO 200 30 80 40 GoLook)
$(catch_element XuiButton Retry 130 170 100 50 HudRetry)
$(catch_element XuiButton "$card_button" 250 170 100 50 HudExit)${exit_button:+$nl$exit_button}
    <Timelines>
      <NamedFrames>
        <NamedFrame><Name>Tutorial</Name><Time>$t0</Time><Command>play</Command></NamedFrame><NamedFrame><Name>EndTutorial</Name><Time>$t1</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>321Page</Name><Time>$c0</Time><Command>play</Command></NamedFrame><NamedFrame><Name>End321Page</Name><Time>$c1</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>HudPage</Name><Time>$h0</Time><Command>play</Command></NamedFrame><NamedFrame><Name>EndHudPage</Name><Time>$h1</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>WinPage</Name><Time>$w0</Time><Command>play</Command></NamedFrame><NamedFrame><Name>EndWinPage</Name><Time>$w1</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>LosePage</Name><Time>$l0</Time><Command>play</Command></NamedFrame><NamedFrame><Name>EndLosePage</Name><Time>$l1</Time><Command>stop</Command></NamedFrame>
      </NamedFrames>
$(catch_shown TutorialCard $t0 $t1 $last)
$(kit_countdown_track $c0 $((c1 - 1)) $last "$kit_count_frames")
$(catch_sounding CountSay $c0 $((c1 - 1)) $last)
$(catch_shown 2321GO $c0 $((c1 - 1)) $last)
$(catch_shown Bar $h0 $h1 $last)
$(catch_shown TimeLeft $h0 $h1 $last)
$(catch_shown Score $h0 $h1 $last)
$(catch_shown WinCard $w0 $w1 $last)
$(catch_shown LoseCard $l0 $l1 $last)${count_track:+$nl$count_track}
$(catch_shown Retry $w0 $last $last)
$(catch_shown "$card_button" $w0 $last $last)${exit_track:+$nl$exit_track}
$(card_tune_track "$w1" "$l1")
    </Timelines>"
  } > "$hud_dir/$scene.xui"
}
# The cake's card stays while its rule is said and its ticks lead on
# (kit_say_rule), and a tenth of a second more.
kit_say_rule "$cues/fair_tutorial_cake.wav" "$cake_rule"
fair_hud MiniGameHUD drag "$cake_rule" "1 yummy cake!" "Try again!" \
  "$(awk -v s="$(soxi -D "$cues/fair_tutorial_cake.wav")" 'BEGIN { printf "%d", s * 60 + 6 }')"
# So do the moles', and the count in their bar is of the three to catch.
kit_say_rule "$cues/fair_tutorial_mole.wav" "$mole_rule"
EXIT=yes THINGS=yes fair_hud MoleHUD tap "$mole_rule" "moles!" "of 3 moles" \
  "$(awk -v s="$(soxi -D "$cues/fair_tutorial_mole.wav")" 'BEGIN { printf "%d", s * 60 + 6 }')"
kit_png "$hud_dir/GoLook.png" count 80 40 'rgb(250,140,20)' go
{
  echo '<XuiCanvas version="000c">'
  echo '  <Properties><Id>MiniGameHUDSkin</Id></Properties>'
  catch_text_visual HudText 80 20 ffffffff 14
  fair_count_visual
  picture_visual GoLook 80 40 "$hud_dir" 2 19 Rest=0! Go=1 EndGo=20!
  kit_button_visual HudRetry 100 50 "$hud_dir" retry
  kit_button_visual HudExit 100 50 "$hud_dir" continue
  kit_button_visual HudCross 40 32 "$hud_dir" exit
  echo '</XuiCanvas>'
} > "$hud_dir/MiniGameHUDSkin.xui"

# ---- whack-a-mole: a meadow under the sky with three holes (the borning
# points), moles that pop up in a free hole (up out of it coming up, sunk to
# the eyes going down, squeezed and starry when hit) with a burst of stars
# over a hit, and the kit's time and score bars. The star is the first
# child of "MoleTypes": a type of no chances there, it is never drawn for a
# mole.
mole="$games/Mole"
mkdir -p "$mole/Scripts"
picture "$mole/meadow.png" 480 272 '<rect width="480" height="272" fill="#8cc850"/>' \
  '<rect width="480" height="96" fill="#bfe6f7"/>' \
  '<path d="M0 96 Q80 60 170 90 Q260 56 350 88 Q420 64 480 84 L480 110 L0 110 Z" fill="#a6d46a" stroke="#3a2414" stroke-width="2"/>' \
  '<path d="M0 110 L480 110 L480 272 L0 272 Z" fill="#8cc850"/>' \
  '<path d="M0 200 Q240 180 480 204 L480 272 L0 272 Z" fill="#7ab844"/>' \
  '<g fill="#ffffff" stroke="#3a2414" stroke-width="2"><path d="M60 40 a14 14 0 0 1 26 -6 a12 12 0 0 1 20 8 a10 10 0 0 1 -2 18 L62 60 a10 10 0 0 1 -2 -20 Z"/><path d="M330 30 a12 12 0 0 1 22 -5 a10 10 0 0 1 18 7 a9 9 0 0 1 -2 16 L332 48 a9 9 0 0 1 -2 -18 Z"/></g>' \
  '<g stroke="#3a2414" stroke-width="2" fill="#8a5a34"><rect x="10" y="92" width="8" height="34"/><rect x="60" y="92" width="8" height="34"/><rect x="410" y="92" width="8" height="34"/><rect x="460" y="92" width="8" height="34"/><rect x="4" y="100" width="70" height="6"/><rect x="404" y="100" width="72" height="6"/></g>' \
  '<g stroke="#3a7a2a" stroke-width="2.5" stroke-linecap="round" fill="none"><path d="M30 240 l4 -10 l4 10 M150 226 l4 -10 l4 10 M300 236 l4 -10 l4 10 M440 228 l4 -10 l4 10 M100 130 l3 -8 l3 8 M380 132 l3 -8 l3 8"/></g>' \
  '<g stroke="#3a2414" stroke-width="1.5"><circle cx="40" cy="170" r="5" fill="#f7a8c4"/><circle cx="440" cy="180" r="5" fill="#ffe14d"/><circle cx="180" cy="250" r="5" fill="#ffffff"/><circle cx="330" cy="252" r="5" fill="#f7a8c4"/></g>'
svg_png "$art_dir/hole.svg" "$mole/hole.png" 60 60
# The front of the hole's mound, over a mole in it.
lip='<path d="M1 46 A29 13 0 0 0 59 46 Z" fill="#a0703e" stroke="#3a2414" stroke-width="2"/>'
picture "$mole/MoleLook_In.png" 60 60 "$(part mole 0 -4 60 60)" "$lip"
picture "$mole/MoleLook_Out.png" 60 60 "$(part mole 0 18 60 60)" "$lip" \
  '<path d="M6 10 l0 12 M54 10 l0 12" stroke="#3a2414" stroke-width="2" stroke-linecap="round"/><path d="M2 18 l4 5 l4 -5 M50 18 l4 5 l4 -5" fill="none" stroke="#3a2414" stroke-width="2"/>'
picture "$mole/MoleLook_Hit.png" 60 60 "$(part mole-hit 0 -4 60 60)" "$lip"
star_at() { echo "<path transform=\"translate($1 $2) scale($3)\" d=\"M0,-1 L0.29,-0.4 L0.95,-0.31 L0.47,0.15 L0.59,0.81 L0,0.5 L-0.59,0.81 L-0.47,0.15 L-0.95,-0.31 L-0.29,-0.4 Z\" fill=\"#ffe14d\" stroke=\"#3a2414\" stroke-width=\"0.15\"/>"; }
picture "$mole/StarLook_Shine.png" 60 20 "$(star_at 10 11 8)" "$(star_at 30 10 9.5)" "$(star_at 50 11 8)"
# The borning points are hidden controls where the holes are drawn, so that
# a tap goes past them to the game.
holes="" points=""
x=60
for n in 1 2 3; do
  holes="$holes$(catch_image "Hole$n" "$x" 140 60 60 hole.png)"
  points="$points$(catch_element XuiControl "Point$n" "$x" 140 60 60)"
  x=$((x + 150))
done
catch_canvas Mole ISMiniGameScene "$(catch_image Meadow 0 0 480 272 meadow.png)
$holes
    <XuiGroup><Properties><Id>MoleBorningPoints</Id><Width>480</Width><Height>272</Height><Show>false</Show></Properties>
$points    </XuiGroup>
$(catch_element XuiGroup MoleTypes 0 0 480 272 "" "$(catch_element XuiControl Star -200 0 60 20 StarLook)
$(catch_element XuiControl Mole -200 0 60 60 MoleLook)")
$(catch_element XuiGroup MoleEffects 0 0 480 272)
$(catch_element XuiSlider TimeBar 20 250 200 12 BarTime)
$(catch_element XuiSlider ScoreBar 260 250 200 12 BarScore)" > "$mole/Mole.xui"
{
  echo '<XuiCanvas version="000c">'
  echo '  <Properties><Id>MoleSkin</Id></Properties>'
  catch_visual MoleLook 60 60 "$mole" 'In=drawn:10' 'Out=drawn:10' 'Hit=drawn:12'
  catch_visual StarLook 60 20 "$mole" 'Shine=drawn:20'
  kit_bar_visual BarTime 200 12 "$mole"
  kit_bar_visual BarScore 200 12 "$mole"
  echo '</XuiCanvas>'
} > "$mole/MoleSkin.xui"
# A hit: a point, the star over the hole, the hit cue.
printf 'change_score 1 : add_effect Star Shine EndShine\r\n: play_sequence MoleHit 2\r\n' > "$mole/Scripts/hit.zeb"
# The pace: one mole a second, each up some 1.5 s. The game's chance per
# frame is MPS over the frame rate, and its wait restarts every second: 60
# moles a second make the chance certain, and a least wait of 54 / 60 s lets
# one mole come in each second's last tenth. So one mole is up, a second
# one comes before it goes, and a third never.
catch_config "$mole/Mole.xml" \
  float:HUD.MinGenIntervalRate=54 float:HUD.MaxGenIntervalRate=60 int:HUD.MinScore=0 int:HUD.GoalScore=3 \
  bool:HUD.ShowGoalScore=true float:HUD.TotalTime=12 string:HUD.TimerObj=TimeBar string:HUD.ScoreObj=ScoreBar \
  'string:HUD.TimeEvents.GameEnter=play_sequence MoleTutorial 2' \
  'string:HUD.TimeEvents.MissEvent=play_sequence MoleMiss 2' 'string:HUD.TimeEvents.Win=check_achievement : play_sequence MoleWon 2' \
  'string:HUD.TimeEvents.Lose=play_sequence MoleLost 2' 'string:HUD.TimeEvents.GameOver=set_minigame_score [ 3 6 ]' \
  'string:HUD.TimeEvents.9=play_sequence MoleHurry 2' \
  float:MoleTypes.MPS=60 string:MoleTypes.GeneratableRule=slot_enough \
  int:MoleTypes.Mole.Probability=2 int:MoleTypes.Mole.PRI=1 \
  string:MoleTypes.Mole.BornMotion=targeted_point string:MoleTypes.Mole.BornNextRule=always \
  string:MoleTypes.Mole.IntroAnimation=timeline string:MoleTypes.Mole.IntroStartFrame=In \
  string:MoleTypes.Mole.IntroEndFrame=EndIn string:MoleTypes.Mole.IntroNextRule=animation_end \
  'string:MoleTypes.Mole.IntroCommand=import Data\LanternFox\MiniGame\Mole\Scripts\hit.zeb' \
  string:MoleTypes.Mole.LivingMotion=stay float:MoleTypes.Mole.LivingTime=1.2 string:MoleTypes.Mole.LivingNextRule=motion_end \
  'string:MoleTypes.Mole.LivingCommand=refer MoleTypes.Mole.IntroCommand' \
  string:MoleTypes.Mole.OutroAnimation=timeline string:MoleTypes.Mole.OutroStartFrame=Out \
  string:MoleTypes.Mole.OutroEndFrame=EndOut string:MoleTypes.Mole.OutroNextRule=animation_end \
  'string:MoleTypes.Mole.OutroCommand=refer MoleTypes.Mole.IntroCommand' \
  string:MoleTypes.Mole.HitAnimation=timeline string:MoleTypes.Mole.HitStartFrame=Hit \
  string:MoleTypes.Mole.HitEndFrame=EndHit string:MoleTypes.Mole.HitNextRule=animation_end

# ---- the cake: a pink cloth, the plate with room for three tiers (tan
# sponge, each cream its own colour, decorations on top), the cake item
# (tan) on the left, eight cups (their creams' colours) and five
# decorations on the right, the buttons Undo (blue), Clear (purple), OK
# (green) and Quit (red); a cup pours its cream over the plate. Items and
# OK glow light while they blink, the cake item turns grey once three
# tiers stand. Stars (white) sparkle where something lands. The outro card
# (gold) ends the game, a Continue button under it: it waits for a touch.
# Both stand at the upper left, clear of the finished cake.
# look ID W H DIR NAMES PICTURE...: a look whose pictures (COLOUR@FROM-TO,
# shown over those frames) follow named frames NAMES ("Name=frame" plays
# on, "Name=frame!" stops); only the first picture shows before anything
# is played. A COLOUR "draw:SHAPES" draws SVG shapes, "file:PNG" takes a
# picture already made.
look() {
  local id=$1 w=$2 h=$3 dir=$4 names last desc n=0 images="" tracks="" colour range
  # shellcheck disable=SC2086 # the names are words of one argument
  named_frames $5
  shift 5
  for desc in "$@"; do
    n=$((n + 1))
    colour=${desc%@*}
    range=${desc#*@}
    case $colour in
      draw:*) picture "$dir/${id}_$n.png" "$w" "$h" "${colour#draw:}" ;;
      file:*) cp "${colour#file:}" "$dir/${id}_$n.png" ;;
      *) catch_png "$dir/${id}_$n.png" "$w" "$h" "$colour" ;;
    esac
    images="$images    <XuiImage><Properties><Id>P$n</Id><Width>$w</Width><Height>$h</Height><ImagePath>${id}_$n.png</ImagePath>$( [ $n -gt 1 ] && echo '<Opacity>0</Opacity>' || true)</Properties></XuiImage>"$'\n'
    tracks="$tracks$(catch_shown "P$n" "${range%-*}" "${range#*-}" "$last")"$'\n'
  done
  printf '  <XuiVisual>\n    <Properties><Id>%s</Id><Width>%s</Width><Height>%s</Height></Properties>\n%s    <Timelines>\n      <NamedFrames>%s</NamedFrames>\n%s    </Timelines>\n  </XuiVisual>\n' \
    "$id" "$w" "$h" "$images" "$names" "$tracks"
}
cake="$games/Cake"
mkdir -p "$cake"
# The cloth: flat pink in the middle, white dots round it, a wooden table
# edge under the buttons.
picture "$cake/cloth.png" 480 272 '<rect width="480" height="272" fill="rgb(250,215,225)"/>' \
  '<g fill="#ffffff" fill-opacity="0.8"><circle cx="20" cy="20" r="5"/><circle cx="60" cy="50" r="5"/><circle cx="20" cy="90" r="5"/><circle cx="100" cy="20" r="5"/><circle cx="60" cy="180" r="5"/><circle cx="100" cy="100" r="5"/><circle cx="20" cy="170" r="5"/><circle cx="460" cy="190" r="5"/><circle cx="420" cy="200" r="5"/><circle cx="380" cy="190" r="5"/></g>' \
  '<rect x="0" y="214" width="480" height="58" fill="#c88a50"/><rect x="0" y="214" width="480" height="6" fill="#e0a868"/><path d="M0 214 L480 214" stroke="#3a2414" stroke-width="3"/>'
picture "$cake/plate.png" 220 16 '<ellipse cx="110" cy="8" rx="108" ry="7" fill="#e8e8f4" stroke="#3a2414" stroke-width="2"/><ellipse cx="110" cy="6" rx="80" ry="3" fill="#ffffff"/>'
kit_card "$cake/outro.png" 240 100 win 'rgb(250,210,40)' "You did it!" "1 yummy cake!"
# Under the card, what a touch does: the card waits for it.
kit_png "$cake/outro_go.png" button 120 44 continue
# The cake's pieces drawn: sponge, creams, cups, fruit and flowers.
sponge() { # W H
  echo "<rect x=\"1.5\" y=\"1.5\" width=\"$(( $1 - 3 ))\" height=\"$(( $2 - 3 ))\" rx=\"6\" fill=\"#e9b877\" stroke=\"#3a2414\" stroke-width=\"2.5\"/><rect x=\"4\" y=\"$(( $2 * 6 / 10 ))\" width=\"$(( $1 - 8 ))\" height=\"$(( $2 / 4 ))\" rx=\"3\" fill=\"#d49a55\"/><path d=\"M6 $(( $2 / 3 )) L$(( $1 - 6 )) $(( $2 / 3 ))\" stroke=\"#f6e0b8\" stroke-width=\"3\" stroke-linecap=\"round\"/>"
}
cream() { # W H COLOUR: a wavy band of cream
  local d="M1 1 L$(( $1 - 1 )) 1 L$(( $1 - 1 )) $(( $2 / 2 ))" x
  for ((x = $1 - 1; x > 1; x -= 12)); do d="$d q-6,$(( $2 / 2 )) -12,0"; done
  echo "<path d=\"$d Z\" fill=\"$3\" stroke=\"#3a2414\" stroke-width=\"1.5\"/>"
}
cup() { # COLOUR: a cup of cream, 36 x 36
  echo "<path d=\"M7 14 L10 34 L26 34 L29 14 Z\" fill=\"#ffffff\" stroke=\"#3a2414\" stroke-width=\"2\"/><path d=\"M9 22 L27 22 M10 28 L26 28\" stroke=\"#f7a8c4\" stroke-width=\"2.5\"/><path d=\"M5 14 Q6 4 18 4 Q30 4 31 14 Z\" fill=\"$1\" stroke=\"#3a2414\" stroke-width=\"2\"/><circle cx=\"18\" cy=\"3\" r=\"2.5\" fill=\"$1\" stroke=\"#3a2414\" stroke-width=\"1.5\"/>"
}
glow='<rect x="1" y="1" width="98%" height="98%" rx="6" fill="#ffffff" fill-opacity="0.45" stroke="#ffe14d" stroke-width="3"/>'
fruit() { # KIND SIZE: a decoration in a box of SIZE
  local k=$(( $2 ))
  case $1 in
    strawberry) echo "<g transform=\"scale($k)\"><path d=\"M0.5 0.95 C0.1 0.7 0.05 0.35 0.2 0.28 C0.35 0.22 0.45 0.3 0.5 0.32 C0.55 0.3 0.65 0.22 0.8 0.28 C0.95 0.35 0.9 0.7 0.5 0.95 Z\" fill=\"#e8404a\" stroke=\"#3a2414\" stroke-width=\"0.07\"/><path d=\"M0.3 0.22 L0.5 0.05 L0.7 0.22 L0.5 0.3 Z\" fill=\"#4f9a3c\"/><g fill=\"#ffe9a0\"><circle cx=\"0.35\" cy=\"0.5\" r=\"0.03\"/><circle cx=\"0.6\" cy=\"0.45\" r=\"0.03\"/><circle cx=\"0.5\" cy=\"0.7\" r=\"0.03\"/></g></g>" ;;
    blueberry) echo "<g transform=\"scale($k)\"><circle cx=\"0.5\" cy=\"0.55\" r=\"0.38\" fill=\"#4a62c8\" stroke=\"#3a2414\" stroke-width=\"0.07\"/><path d=\"M0.4 0.2 L0.5 0.3 L0.6 0.2\" fill=\"none\" stroke=\"#2a2a60\" stroke-width=\"0.07\"/><circle cx=\"0.38\" cy=\"0.45\" r=\"0.07\" fill=\"#ffffff\" fill-opacity=\"0.6\"/></g>" ;;
    cherry) echo "<g transform=\"scale($k)\"><path d=\"M0.5 0.55 Q0.55 0.2 0.8 0.08\" fill=\"none\" stroke=\"#4f7a2c\" stroke-width=\"0.07\"/><circle cx=\"0.45\" cy=\"0.65\" r=\"0.3\" fill=\"#b01030\" stroke=\"#3a2414\" stroke-width=\"0.07\"/><circle cx=\"0.36\" cy=\"0.56\" r=\"0.07\" fill=\"#ffffff\" fill-opacity=\"0.6\"/></g>" ;;
    flower*) local petal=${1#flower}; echo "<g transform=\"scale($k)\"><g fill=\"$petal\" stroke=\"#3a2414\" stroke-width=\"0.06\"><circle cx=\"0.5\" cy=\"0.22\" r=\"0.2\"/><circle cx=\"0.78\" cy=\"0.42\" r=\"0.2\"/><circle cx=\"0.68\" cy=\"0.76\" r=\"0.2\"/><circle cx=\"0.32\" cy=\"0.76\" r=\"0.2\"/><circle cx=\"0.22\" cy=\"0.42\" r=\"0.2\"/></g><circle cx=\"0.5\" cy=\"0.52\" r=\"0.16\" fill=\"#ffe14d\" stroke=\"#3a2414\" stroke-width=\"0.06\"/></g>" ;;
  esac
}
for b in undo clear ok quit; do
  kit_png "$cake/button_$b.png" button 60 40 "$b"
  kit_png "$cake/button_$b-down.png" button 60 40 "$b" --pressed
done
# Undo, Clear and OK do nothing on an empty plate: there they look so,
# greyed and faded, until the game enables them ("NormalDisable").
for b in undo clear ok; do
  convert "$cake/button_$b.png" -modulate 105,10 -channel A -evaluate multiply 0.55 +channel "PNG32:$cake/button_$b-off.png"
done
picture "$cake/ring.png" 60 40 '<rect x="2" y="2" width="56" height="36" rx="12" fill="#ffffff" fill-opacity="0.35" stroke="#ffe14d" stroke-width="4"/>'
convert "$cake/button_ok.png" "$cake/ring.png" -composite "PNG32:$cake/button_ok-glow.png"
rm "$cake/ring.png"
cream_colours=('rgb(255,250,240)' 'rgb(120,70,40)' 'rgb(250,160,190)' 'rgb(180,230,120)' 'rgb(250,230,120)' \
  'rgb(170,140,230)' 'rgb(250,180,90)' 'rgb(140,210,240)')
item_names="Normal=0! EndNormal=0! Drag=1! EndDrag=1! Blink=2 BlinkLoop=6 EndBlink=10! Hide=12 EndHide=14!"
# Touch animations start at their "Normal" stop.
show_names="Normal=0! EndNormal=0! Show=1 EndShow=6! Hide=7 EndHide=11!"
# Tier t stands on the plate, on the tier below; its cream is a band on its
# top and its decoration slots sit on the band.
tiers="" w=120 x=50
for t in 1 2 3; do
  y=$((200 - 30 * t))
  slots=""
  for k in 1 2 3; do
    for j in $(seq 1 "$k"); do
      slots="$slots$(catch_element ISTouchAnimation "Decorate${k}_$j" $((x + w * j / (k + 1) - 8)) $((y - 8)) 16 16 Strawberry)"
    done
  done
  tiers="$tiers$(catch_element XuiGroup "DishCake$t" 130 0 220 272 "" "$(catch_element ISTouchAnimation "Cake$t" "$x" "$y" "$w" 30 CakeBase)
$(catch_element ISTouchAnimation Cream "$x" "$y" "$w" 10 DishCake1_1)
$(catch_element XuiGroup Decorates 0 0 220 272 "" "$slots")")"
done
cups="" n=0
for row in 0 1; do
  for col in 0 1 2 3; do
    n=$((n + 1))
    cups="$cups$(catch_element XuiDragableItem "D_Cup_0$n" $((300 + 44 * col)) $((30 + 44 * row)) 36 36 "CupLook$n")"
  done
done
decorations="" x=300
for d in D_Strawberry D_Blueness D_Cherry D_Flower01 D_Flower02; do
  decorations="$decorations$(catch_element XuiDragableItem "$d" "$x" 130 28 28 "${d#D_}Look")"
  x=$((x + 34))
done
catch_canvas Cake ISMiniGameScene "$(catch_image Cloth 0 0 480 272 cloth.png)
$(catch_element XuiGroup Table 0 0 480 272 "" "$(catch_image Plate 130 200 220 16 plate.png)")
$(catch_element XuiDragableContainer Plate 130 40 220 176)
$(catch_element XuiGroup Cakes 0 0 480 272 "" "$tiers")
$(catch_element XuiGroup Shelf 0 0 480 272 "" "$(catch_element XuiDragableItem D_Cake 30 120 60 40 CakeItemLook)")
$cups
$decorations
$(catch_element XuiButton Undo 10 222 60 40 UndoLook)
$(catch_element XuiButton Clear 80 222 60 40 ClearLook)
$(catch_element XuiButton OK 340 222 60 40 OkLook)
$(catch_element XuiButton Quit 410 222 60 40 QuitLook)
    <XuiImage><Properties><Id>OutroCard</Id><Position>10,2,0</Position><Width>240</Width><Height>100</Height><ImagePath>outro.png</ImagePath><Opacity>0</Opacity></Properties></XuiImage>
    <XuiImage><Properties><Id>OutroGo</Id><Position>50,112,0</Position><Width>120</Width><Height>44</Height><ImagePath>outro_go.png</ImagePath><Opacity>0</Opacity></Properties></XuiImage>
$card_tune
$(catch_element XuiElement InputMask 0 0 480 272)
    <Timelines>
      <NamedFrames>
        <NamedFrame><Name>Rest</Name><Time>0</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Outro</Name><Time>1</Time><Command>play</Command></NamedFrame><NamedFrame><Name>EndOutro</Name><Time>60</Time><Command>stop</Command></NamedFrame>
      </NamedFrames>
$(catch_shown OutroCard 1 60 60)
$(catch_shown OutroGo 1 60 60)
$(card_tune_track 60)
    </Timelines>" > "$cake/Cake.xui"
# The plate takes every item; the tiers, creams and decoration slots show
# only once the game puts something there.
sed -i -e 's#<Id>Plate</Id><Position>130,40,0</Position>#&<Tag>\&lt;any\&gt;</Tag>#' \
  -e 's#<XuiDragableItem><Properties><Id>\([^<]*\)</Id>#&<Tag>cake</Tag>#g' \
  -e 's#<Id>\(Cake[123]\|Cream\|Decorate[123]_[123]\)</Id>#&<Show>false</Show>#g' "$cake/Cake.xui"
{
  echo '<XuiCanvas version="000c">'
  echo '  <Properties><Id>CakeSkin</Id></Properties>'
  look CakeItemLook 60 40 "$cake" "$item_names" "draw:$(sponge 60 40)@0-11" "draw:$(sponge 60 40)$glow@4-8" \
    "draw:<g opacity=\"0.45\">$(sponge 60 40)</g>@12-14"
  for n in 1 2 3 4 5 6 7 8; do
    colour=${cream_colours[n - 1]}
    look "CupLook$n" 36 36 "$cake" "$item_names" "draw:$(cup "$colour")@0-11" "draw:$(cup "$colour")$glow@4-8"
    look "DishCake1_$n" 120 10 "$cake" "$show_names" "draw:$(cream 120 10 "$colour")@1-6"
    look "Cup_$n" 80 20 "$cake" "Normal=0! EndNormal=0! Use=1 EndUse=20!" \
      "draw:<path d=\"M2 4 Q40 -2 78 6 Q60 12 40 10 Q20 14 2 10 Z\" fill=\"$colour\" stroke=\"#3a2414\" stroke-width=\"1.5\"/><circle cx=\"30\" cy=\"16\" r=\"3\" fill=\"$colour\" stroke=\"#3a2414\"/><circle cx=\"52\" cy=\"17\" r=\"2.5\" fill=\"$colour\" stroke=\"#3a2414\"/>@1-19"
  done
  look StrawberryLook 28 28 "$cake" "$item_names" "draw:$(fruit strawberry 28)@0-11" "draw:$(fruit strawberry 28)$glow@4-8"
  look BluenessLook 28 28 "$cake" "$item_names" "draw:$(fruit blueberry 28)@0-11" "draw:$(fruit blueberry 28)$glow@4-8"
  look CherryLook 28 28 "$cake" "$item_names" "draw:$(fruit cherry 28)@0-11" "draw:$(fruit cherry 28)$glow@4-8"
  look Flower01Look 28 28 "$cake" "$item_names" "draw:$(fruit 'flower#f7a8c4' 28)@0-11" "draw:$(fruit 'flower#f7a8c4' 28)$glow@4-8"
  look Flower02Look 28 28 "$cake" "$item_names" "draw:$(fruit 'flower#ffd23a' 28)@0-11" "draw:$(fruit 'flower#ffd23a' 28)$glow@4-8"
  look CakeBase 120 30 "$cake" "$show_names" "draw:$(sponge 120 30)@1-6"
  look Strawberry 16 16 "$cake" "$show_names" "draw:$(fruit strawberry 16)@1-6"
  look blueness 16 16 "$cake" "$show_names" "draw:$(fruit blueberry 16)@1-6"
  look Cherry 16 16 "$cake" "$show_names" "draw:$(fruit cherry 16)@1-6"
  look Flower01 16 16 "$cake" "$show_names" "draw:$(fruit 'flower#ffd23a' 16)@1-6"
  look Flower02 16 16 "$cake" "$show_names" "draw:$(fruit 'flower#f7a8c4' 16)@1-6"
  # The game's own effect element takes the look of its class: a sparkle too.
  for star in EffectStar1 EffectStar2 EffectStar3 'EffectStar_Fruit Press' ISTouchAnimation; do
    look "$star" 12 12 "$cake" "Normal=0! EndNormal=0! Show=1 EndShow=20!" \
      'draw:<path d="M6 0 L7.4 4.6 L12 6 L7.4 7.4 L6 12 L4.6 7.4 L0 6 L4.6 4.6 Z" fill="#fff8c8" stroke="#e0a020" stroke-width="1"/>@1-19'
  done
  look UndoLook 60 40 "$cake" "Normal=0! EndNormal=0! Press=1 EndPress=5! NormalDisable=6 EndNormalDisable=7!" \
    "file:$cake/button_undo.png@0-0" "file:$cake/button_undo-down.png@1-5" "file:$cake/button_undo-off.png@6-7"
  look ClearLook 60 40 "$cake" "Normal=0! EndNormal=0! Press=1 EndPress=5! NormalDisable=6 EndNormalDisable=7!" \
    "file:$cake/button_clear.png@0-0" "file:$cake/button_clear-down.png@1-5" "file:$cake/button_clear-off.png@6-7"
  look OkLook 60 40 "$cake" "Normal=0! EndNormal=0! Press=1 EndPress=5! Blink=6 EndBlink=12! NormalDisable=13 EndNormalDisable=14!" \
    "file:$cake/button_ok.png@0-0" "file:$cake/button_ok-down.png@1-5" "file:$cake/button_ok-glow.png@6-12" \
    "file:$cake/button_ok-off.png@13-14"
  look QuitLook 60 40 "$cake" "Normal=0! EndNormal=0! Press=1 EndPress=5!" "file:$cake/button_quit.png@0-0" "file:$cake/button_quit-down.png@1-5"
  echo '</XuiCanvas>'
} > "$cake/CakeSkin.xui"
rm "$cake"/button_*.png
# The pour stands at the scene's corner: its picture is drawn over the plate.
sed -i 's#<Id>P1</Id>\(<Width>80</Width><Height>20</Height><ImagePath>Cup_\)#<Id>P1</Id><Position>200,40,0</Position>\1#' "$cake/CakeSkin.xui"
# The cake's music, where the game looks for it: a sampled file by its name.
mkdir -p "$title/Data/Pirrows/MiniGame/Sounds/files"
# Cut at the tune's end (eight bars of three beats at 132 a minute), so
# that its loop plays on without the synthesiser's silent tail.
kit_tune_audio cake "$title/Data/Pirrows/MiniGame/Sounds/files/baking_game.ogg" 10.909

# ---- Thrumbo: a green field with the track, a grey road round it; the
# car (orange, turning) runs on the road when the bongos (brown, darker
# while pressed) are played; robots (silver) stand on the road and ride
# behind the car once it reaches them. The tutorial banner (violet) shows
# while the spoken instructions play; "321Go" (orange) counts down in
# place of the banner's words; the time bar and the score bar run along the
# top, clear of "HUDExit" (red, upper right), which leaves at any time.
# "YouWin" (gold) or "TimesUp" (grey) ends the game with "Retry" (green)
# and "Continue" (red), each card from the first frame of the stop, its
# chip counting the robots aboard (the label "CardCount", which the game
# writes: "3 robots!", "1 of 3 robots"); the cards show only while the game
# is stopped, and only the round's own. The bongos go with the round: under
# a card there is nothing left to play.
bongo="$games/Bongo"
mkdir -p "$bongo"
# The field: grass (flat inside the track) with trees and flowers outside
# it, the road a grey loop with kerbs and a dashed middle line.
picture "$bongo/field.png" 480 272 '<rect width="480" height="272" fill="rgb(90,160,80)"/>' \
  '<rect x="60" y="50" width="380" height="160" rx="28" fill="none" stroke="#3a2414" stroke-width="46"/>' \
  '<rect x="60" y="50" width="380" height="160" rx="28" fill="none" stroke="#d8d8d8" stroke-width="42"/>' \
  '<rect x="60" y="50" width="380" height="160" rx="28" fill="none" stroke="rgb(150,150,150)" stroke-width="36"/>' \
  '<rect x="60" y="50" width="380" height="160" rx="28" fill="none" stroke="#ffffff" stroke-width="3" stroke-dasharray="14 12"/>' \
  '<g stroke="#3a2414" stroke-width="2"><rect x="18" y="226" width="8" height="20" fill="#8a5a34"/><circle cx="22" cy="222" r="14" fill="#4f9a3c"/><rect x="450" y="226" width="8" height="20" fill="#8a5a34"/><circle cx="454" cy="222" r="14" fill="#4f9a3c"/><rect x="452" y="14" width="8" height="20" fill="#8a5a34"/><circle cx="456" cy="12" r="12" fill="#4f9a3c"/></g>' \
  '<g stroke="#3a2414" stroke-width="1.5"><circle cx="14" cy="40" r="4" fill="#ffe14d"/><circle cx="24" cy="120" r="4" fill="#f7a8c4"/><circle cx="470" cy="130" r="4" fill="#ffffff"/><circle cx="120" cy="258" r="4" fill="#ffe14d"/><circle cx="360" cy="258" r="4" fill="#f7a8c4"/></g>'
# The car turns four ways; each robot stands and walks (a little sway).
n=0
for way in Right Front Left Back; do
  picture "$bongo/CarLook_Turn$way.png" 40 40 "<g transform=\"rotate($((90 * n)) 20 20)\">$(part car 0 0 40 40)</g>"
  n=$((n + 1))
done
picture "$bongo/robot_stand.png" 20 20 "$(part robot 0 0 20 20)"
picture "$bongo/robot_walk.png" 20 20 "<g transform=\"rotate(8 10 18)\">$(part robot 0 0 20 20)</g>"
picture "$bongo/BongoLook_Normal.png" 80 50 "$(part bongo 0 0 80 50)"
picture "$bongo/BongoLook_Press.png" 80 50 "$(part bongo 0 3 80 50)" \
  '<ellipse cx="21" cy="15" rx="15" ry="5" fill="#ffe14d" fill-opacity="0.7"/><ellipse cx="60" cy="17" rx="14" ry="4.5" fill="#ffe14d" fill-opacity="0.7"/>'
kit_tutorial "$bongo/banner.png" tap 'rgb(150,60,200)' "Tap the bongos to drive to the robots!" "$art_dir/bongo.svg"
catch_canvas Bongo ISThrumboScene "$(catch_image Field 0 0 480 272 field.png)
$(catch_element ISThrumboGroup ObjectGroup 0 0 480 272)
$(catch_element ISThrumboDriver Driver 400 50 40 40 CarLook)
$(catch_element XuiButton BongosLeft 150 210 80 50 BongoLook)
$(catch_element XuiButton BongosRight 250 210 80 50 BongoLook)
$(catch_element XuiSlider CountDownTime 20 4 180 12 BarTime)
$(catch_element XuiSlider Score 244 4 140 12 BarScore)
$(catch_image Banner 0 0 480 272 banner.png 0)
$(catch_element ISThrumboVisualControl 321Go 305 98 80 80 GoLook)
$(catch_element XuiControl TimesUp 120 60 240 100 TimesUpLook)
$(catch_element ISThrumboVisualControl YouWin 120 60 240 100 WinLook)
$(fair_count_label 120 60)
    <XuiButton><Properties><Id>Retry</Id><Position>126,170,0</Position><Width>112</Width><Height>44</Height><Visual>RetryLook</Visual><Opacity>0</Opacity></Properties></XuiButton>
    <XuiButton><Properties><Id>Continue</Id><Position>246,170,0</Position><Width>112</Width><Height>44</Height><Visual>ContinueLook</Visual><Opacity>0</Opacity></Properties></XuiButton>
$(catch_element XuiButton HUDExit 404 2 72 30 ExitLook)
    <Timelines>
      <NamedFrames>
        <NamedFrame><Name>Rest</Name><Time>0</Time><Command>stop</Command></NamedFrame><NamedFrame><Name>321GoBegin</Name><Time>1</Time><Command>play</Command></NamedFrame><NamedFrame><Name>321GoEnd</Name><Time>10</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>GameStartBegin</Name><Time>12</Time><Command>play</Command></NamedFrame><NamedFrame><Name>GameStartEnd</Name><Time>22</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>GameStopBegin</Name><Time>24</Time><Command>play</Command></NamedFrame><NamedFrame><Name>GameStopEnd</Name><Time>34</Time><Command>play</Command></NamedFrame>
      </NamedFrames>
$(catch_shown Banner 1 10 34)
$(catch_shown BongosLeft 1 22 34)
$(catch_shown BongosRight 1 22 34)
$(catch_shown TimesUp 24 34 34)
$(catch_shown YouWin 24 34 34)
$(catch_shown CardCount 24 34 34)
$(catch_shown Retry 24 34 34)
$(catch_shown Continue 24 34 34)
    </Timelines>" > "$bongo/Bongo.xui"
robot_ranges=()
for way in Right FrontRight Front FrontLeft Left BackLeft Back BackRight; do
  robot_ranges+=("Stand$way=drawn:4" "Walk$way=drawn:4")
  cp "$bongo/robot_stand.png" "$bongo/RobotLook_Stand$way.png"
  cp "$bongo/robot_walk.png" "$bongo/RobotLook_Walk$way.png"
done
rm "$bongo/robot_stand.png" "$bongo/robot_walk.png"
{
  echo '<XuiCanvas version="000c">'
  echo '  <Properties><Id>BongoSkin</Id></Properties>'
  catch_visual CarLook 40 40 "$bongo" 'TurnRight=drawn:4' 'TurnFront=drawn:4' 'TurnLeft=drawn:4' 'TurnBack=drawn:4'
  catch_visual RobotLook 20 20 "$bongo" "${robot_ranges[@]}"
  catch_visual BongoLook 80 50 "$bongo" 'Normal=drawn:0' 'Press=drawn:4'
  kit_bar_visual BarTime 180 12 "$bongo"
  kit_bar_visual BarScore 140 12 "$bongo"
  # The count stands where the banner's words were, on a patch of the
  # banner's card that hides them while it counts.
  go_end=$((1 + fair_count_frames))
  kit_count_visual GoLook 80 80 "$bongo" 'rgb(250,140,20)' 2 $go_end Rest=0! Go=1 EndGo=$go_end! | sed \
    -e 's#^    <XuiImage><Properties><Id>Count3</Id>#    <XuiImage><Properties><Id>Cover</Id><Position>-83,-58,0</Position><Width>230</Width><Height>190</Height><ImagePath>GoLook/cover.png</ImagePath><Opacity>0</Opacity></Properties></XuiImage>\n&#' \
    -e "s#^    </Timelines>#$(catch_shown Cover 1 $go_end $go_end)\n&#"
  picture "$bongo/GoLook/cover.png" 230 190 '<rect width="230" height="190" fill="rgb(255,246,224)"/>'
  # Either card counts the robots aboard on its chip, the game's "CardCount".
  fair_count_card "$bongo/WinLook.png" win 'rgb(250,210,40)' "You did it!" "robots!"
  picture_visual WinLook 240 100 "$bongo" 1 40 Rest=0! YouWin=1 EndYouWin=40!
  fair_count_card "$bongo/TimesUpLook.png" lose 'rgb(130,130,130)' "Try again!" "of 3 robots"
  picture_visual TimesUpLook 240 100 "$bongo" 1 40 Rest=0! TimeUp=1 TimeUpEnd=40!
  fair_count_visual
  kit_button_visual RetryLook 112 44 "$bongo" retry
  kit_button_visual ContinueLook 112 44 "$bongo" continue
  kit_button_visual ExitLook 72 30 "$bongo" exit
  echo '</XuiCanvas>'
} > "$bongo/BongoSkin.xui"
# The track's corners are where the car's corner runs: its middle on the
# road's middle. The car starts at the top right, going down: the robots
# stand 300, 600 and 900 px on, and the last of them, 20 px short of a lap,
# stands clear of the car's start (started at the top left, it stood under
# the car and rode at its first move).
catch_config "$bongo/Bongo.xml" string:Visual.ClankardVisual=RobotLook \
  int:ConstValue.ClankardCount=3 int:ConstValue.ClankardWidth=20 int:ConstValue.ClankardHeight=20 \
  int:ConstValue.TotalTime=12 float:ConstValue.SpeedUp=40 float:ConstValue.SpeedDown=20 \
  'string:ConstValue.TrackInfo=400,50;400,170;60,170;60,50;' float:ConstValue.ClankardGadSpeed=0 \
  float:ConstValue.TerminalSpeed=200 \
  string:SoundSequence.LeftBongo_0=BongoLeft0 string:SoundSequence.LeftBongo_1=BongoLeft1 \
  string:SoundSequence.LeftBongo_2=BongoLeft2 string:SoundSequence.RightBongo_0=BongoRight0 \
  string:SoundSequence.RightBongo_1=BongoRight1 string:SoundSequence.RightBongo_2=BongoRight2 \
  string:SoundSequence.CatchRobot=BongoRide string:SoundSequence.DriverMove=BongoDrive \
  string:SoundSequence.BackgroundMusic=BongoMusic string:SoundSequence.TimesUp=BongoTimesUp \
  string:SoundSequence.Tutorial=BongoTutorial string:SoundSequence.YouWin=BongoWon

# ---- the games' cues (package 2, one file for the three games) and the
# fair's music.
kit_say "$cues/fair_tutorial_cake_prompt.wav" "Tap OK when your cake is ready!"
# The cake's win is said: the game's music fades under it over three
# seconds, and a chime alone was lost in it.
kit_say "$cues/fair_yummy.wav" "Yummy! You baked a cake!"
kit_say "$cues/fair_tutorial_bongo.wav" "$bongo_rule"
kit_cue "$cues/fair_hit.wav" pop
kit_cue "$cues/fair_miss.wav" place
kit_cue "$cues/fair_won.wav" win
kit_cue "$cues/fair_lost.wav" lose
kit_cue "$cues/fair_hurry.wav" hurry
kit_cue "$cues/fair_pick.wav" pick
kit_cue "$cues/fair_place.wav" place
kit_cue "$cues/fair_bongo.wav" drum
kit_cue "$cues/fair_drive.wav" purr
kit_cue "$cues/fair_ride.wav" ride
kit_tune bongo "$cues/fair_music.mid"
catch_cues GameCues.xml MoleTutorial=fair_tutorial_mole.wav MoleHit=fair_hit.wav MoleMiss=fair_miss.wav \
  MoleWon=fair_won.wav MoleLost=fair_lost.wav MoleHurry=fair_hurry.wav \
  BongoLeft0=fair_bongo.wav BongoLeft1=fair_bongo.wav BongoLeft2=fair_bongo.wav BongoRight0=fair_bongo.wav \
  BongoRight1=fair_bongo.wav BongoRight2=fair_bongo.wav BongoRide=fair_ride.wav BongoDrive=fair_drive.wav \
  BongoMusic=fair_music.mid BongoTimesUp=fair_lost.wav BongoTutorial=fair_tutorial_bongo.wav BongoWon=fair_won.wav \
  2A_2_G1_Intro_Intro2=fair_tutorial_cake.wav 2A_2_G1_S2_IAP=fair_tutorial_cake_prompt.wav 2A_2_G1_S2_Placement=fair_place.wav \
  2A_2_G1_S2_Placement_Layer2=fair_place.wav 2A_2_G1_S2_FrostingSelectionSFX=fair_place.wav \
  2A_2_G1_S2_TopperSelectionSFX=fair_place.wav 2A_2_G1_S2_CheckTouched=fair_yummy.wav \
  2A_2_G1_SFX_Item_Selection=fair_pick.wav UI_HUD_Icon_Confirm_Green=fair_pick.wav
kit_tune fair "$title/Data/Sound/Music/fair_tune.mid"
cat > "$title/Data/Sound/Music/SoundList.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<SFXList>
  <SFXNode SFXName="FairTune" SoundType="Music"><SFXSample FileName="fair_tune.mid" PlayType="Loop" Volume="160"/></SFXNode>
</SFXList>
XML
# The worst case of each game: its music, its tutorial (the cake's win, said
# as its music fades, too) and eight of its loudest cue at once, below full
# scale.
every_cue=("$cues"/fair_[!tmy]*.wav)
kit_levels_check "$title/Data/Sound/Music/fair_tune.mid" "$cues/fair_tutorial_mole.wav" "${every_cue[@]}"
kit_levels_check "$cues/fair_music.mid" "$cues/fair_tutorial_bongo.wav" "${every_cue[@]}"
kit_levels_check "$title/Data/Pirrows/MiniGame/Sounds/files/baking_game.ogg" "$cues/fair_tutorial_cake.wav" "${every_cue[@]}"
kit_levels_check "$title/Data/Pirrows/MiniGame/Sounds/files/baking_game.ogg" "$cues/fair_yummy.wav" "${every_cue[@]}"
provenance
