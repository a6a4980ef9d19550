#!/usr/bin/env bash
# Writes the reader's menu of the fixture title tests/e2e/PageBook: the menu
# scene "Menu.xui" (class StoryloomHUD) with every control of its five tabs,
# its skin "Skin/Menu.xui" (the book's "HUDSkin_2") with the looks and the
# selection ranges, the contents previews "Menu/PageBook_preview_N.png", the
# mini-game pictures, and the cues the menu plays (short tones, added to the
# book's package 0 when the title has one). The overlay's menu arrow becomes
# the navigation button that opens the menu. Usage: make-pagebook-menu.sh
# (make-pagebook.sh runs it after the HUD and the cues). TITLE and BOOK name
# another title folder and its book, whose previews the menu then shows.
# MENU_LABELS=yes, for the sample titles, gives every tab and button its
# words, drawn by the text presenter "Text" that each look holds, and draws
# the menu (below); the fixture keeps its flat colours. MENU_PAGES lists the
# page buttons, comma-separated (all four unless a title without a glossary or a badge board
# leaves theirs out: a button for a page the book lacks leads nowhere), and
# MENU_PREVIEWS the contents' page buttons (4 unless given), followed by
# the contents' page arrows ContentsBack and ContentsForward.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs convert sox
source "$(dirname "${BASH_SOURCE[0]}")/art.sh"
top=$(cd "$(dirname "$0")/../.." && pwd)
title=${TITLE:-$top/tests/e2e/PageBook}
book_name=${BOOK:-PageBook}
# The folder of the menu's sounds under Data/Sound (MENU_SOUNDS): the cue player
# looks for a cue's sound in its package's folder, "Cues" in most titles.
sounds=${MENU_SOUNDS:-Menu}
data="$title/Data"
xui="$data/Xui"
mkdir -p "$xui/Skin" "$xui/Menu" "$data/Sound/$sounds"

# ---- pictures ----
png() { convert -size "$1" "xc:$2" "PNG32:$3"; }
png 480x272 'rgb(90,40,120)' "$xui/Skin/menu-back.png"
png 80x30 'rgb(30,80,170)' "$xui/Skin/menu-tab.png"
png 140x36 'rgb(230,230,230)' "$xui/Skin/menu-item.png"
png 140x36 'rgb(250,210,40)' "$xui/Skin/menu-item-on.png"
png 56x24 'rgb(230,230,230)' "$xui/Skin/menu-page.png"
png 70x40 'rgb(200,200,200)' "$xui/Skin/menu-preview-frame.png"
png 40x40 'rgb(30,80,170)' "$xui/Skin/menu-page-back.png"
png 40x40 'rgb(30,80,170)' "$xui/Skin/menu-page-forward.png"
colors=('rgb(230,150,30)' 'rgb(40,170,90)' 'rgb(200,60,60)' 'rgb(60,140,220)')
previews=${MENU_PREVIEWS:-4}
for n in $(seq 1 "$previews"); do png 62x32 "${colors[n - 1]}" "$xui/Menu/${book_name}_preview_$n.png"; done
for n in 1 2 3; do png 62x32 "${colors[n]}" "$xui/Menu/${book_name}_game_$n.png"; done
# With its words the menu is drawn (SVG, rendered by rsvg-convert): rounded
# faces with a rim and a shaded lower half, the close arrow pointing down,
# the items' words small enough for the longest, "Read on my own". A chosen
# reading mode or level (its check and selection ranges) shows a gold face
# with a tick in its upper right corner, clear of the words; the voice
# switch shows "On" or "Off"; a game or contents
# button without its picture shows a play mark. MENU_PALETTE names the
# title's palette: the night violet and gold of The Lantern Fox by default,
# "meadow" for The Starter. Where the back is flat (around 300,220) the tests
# read that the menu is open.
close_look=MenuTab item_size=12 game_look=MenuPreview voice_look=MenuSwitch
# The tabs' and the page buttons' size, the page buttons' pitch, their
# words' point size and the previews' row: with its words every button a
# child taps is at least 32 px tall, the page buttons' words clear of their
# rims and the previews 4 px below them.
tab_h=30 page_w=56 page_h=24 page_pitch=60 page_size=11 preview_y=196
if [ "${MENU_LABELS:-}" = yes ]; then
  tab_h=32 page_w=58 page_h=32 page_pitch=62 page_size=10 preview_y=200
  close_look=MenuClose item_size=10 game_look=MenuGame voice_look=MenuVoice
  # back, tab, tab shade, face, face shade, rim, gold, star
  case "${MENU_PALETTE:-}" in
    meadow) pal=('rgb(36,96,72)' 'rgb(200,90,40)' 'rgb(160,64,28)' 'rgb(240,248,236)' 'rgb(214,232,206)' 'rgb(40,90,60)'
      'rgb(250,200,60)' 'rgb(200,240,170)') ;;
    *) pal=('rgb(90,40,120)' 'rgb(30,80,170)' 'rgb(20,55,130)' 'rgb(244,238,250)' 'rgb(220,210,236)' 'rgb(60,36,90)'
      'rgb(250,210,40)' 'rgb(255,236,150)') ;;
  esac
  back=${pal[0]} tab=${pal[1]} tab_shade=${pal[2]} face_fill=${pal[3]} face_shade=${pal[4]} rim=${pal[5]}
  gold=${pal[6]} star_ink=${pal[7]}
  # drawn_face W H FILL SHADE: a rounded face with its rim and a shaded lower half.
  drawn_face() {
    local w=$1 h=$2 r=$(( $2 / 3 ))
    echo "<rect x=\"1.5\" y=\"1.5\" width=\"$(( w - 3 ))\" height=\"$(( h - 3 ))\" rx=\"$r\" fill=\"$3\"/>"
    echo "<path d=\"M1.5 $(( h / 2 )) H$(( w - 1 )).5 V$(( h - r - 2 )) Q$(( w - 1 )).5 $(( h - 1 )).5 $(( w - r - 2 )) $(( h - 1 )).5 H$(( r + 2 )) Q1.5 $(( h - 1 )).5 1.5 $(( h - r - 2 )) Z\" fill=\"$4\"/>"
    echo "<rect x=\"1.5\" y=\"1.5\" width=\"$(( w - 3 ))\" height=\"$(( h - 3 ))\" rx=\"$r\" fill=\"none\" stroke=\"$rim\" stroke-width=\"2\"/>"
  }
  star_at() { echo "<path transform=\"translate($1 $2) scale($3)\" d=\"M0,-1 L0.29,-0.4 L0.95,-0.31 L0.47,0.15 L0.59,0.81 L0,0.5 L-0.59,0.81 L-0.47,0.15 L-0.95,-0.31 L-0.29,-0.4 Z\" fill=\"$star_ink\"/>"; }
  tick() { echo "<circle cx=\"$1\" cy=\"$2\" r=\"6\" fill=\"$rim\"/><path d=\"M$(( $1 - 4 )) $2 l2.5 2.5 l4.5 -5\" stroke=\"white\" stroke-width=\"2.2\" fill=\"none\"/>"; }
  play_mark() { echo "<circle cx=\"$1\" cy=\"$2\" r=\"9\" fill=\"$tab\"/><path d=\"M$(( $1 - 3 )) $(( $2 - 5 )) L$(( $1 + 5 )) $2 L$(( $1 - 3 )) $(( $2 + 5 )) Z\" fill=\"white\"/>"; }
  # The back: flat, with a few stars where no control stands and a soft frame.
  picture "$xui/Skin/menu-back.png" 480 272 "<rect width=\"480\" height=\"272\" fill=\"$back\"/>" \
    "<rect x=\"3\" y=\"39\" width=\"474\" height=\"230\" rx=\"14\" fill=\"none\" stroke=\"$star_ink\" stroke-opacity=\"0.35\" stroke-width=\"2\"/>" \
    "$(star_at 160 252 5)" "$(star_at 230 258 3)" "$(star_at 420 214 4)" "$(star_at 24 252 4)" "$(star_at 452 48 3)"
  picture "$xui/Skin/menu-tab.png" 80 "$tab_h" "$(drawn_face 80 "$tab_h" "$tab" "$tab_shade")"
  picture "$xui/Skin/menu-item.png" 140 36 "$(drawn_face 140 36 "$face_fill" "$face_shade")"
  picture "$xui/Skin/menu-item-marked.png" 140 36 "$(drawn_face 140 36 "$gold" "$gold")" "$(tick 130 10)"
  picture "$xui/Skin/menu-page.png" "$page_w" "$page_h" "$(drawn_face "$page_w" "$page_h" "$face_fill" "$face_shade")"
  picture "$xui/Skin/menu-page-marked.png" "$page_w" "$page_h" "$(drawn_face "$page_w" "$page_h" "$gold" "$gold")"
  picture "$xui/Skin/menu-voice.png" 140 36 "$(drawn_face 140 36 "$face_fill" "$face_shade")" \
    "<rect x=\"14\" y=\"8\" width=\"8\" height=\"13\" rx=\"4\" fill=\"$rim\"/><path d=\"M11 16 a7 7 0 0 0 14 0 M18 23 v5 M14 28 h8\" stroke=\"$rim\" stroke-width=\"2\" fill=\"none\"/>"
  # The voice switch: its track, the knob at the left (off, grey) or the right (on, green).
  switch_png() {
    picture "$xui/Skin/$1.png" 140 36 "$(drawn_face 140 36 "$face_fill" "$face_shade")" \
      "<rect x=\"8\" y=\"8\" width=\"44\" height=\"20\" rx=\"10\" fill=\"$2\" stroke=\"$rim\" stroke-width=\"1.5\"/>" \
      "<circle cx=\"$3\" cy=\"18\" r=\"8\" fill=\"white\" stroke=\"$rim\" stroke-width=\"1.5\"/>" \
      "<text x=\"94\" y=\"23\" font-family=\"DejaVu Sans\" font-size=\"13\" text-anchor=\"middle\" fill=\"rgb(32,32,32)\">$4</text>"
  }
  switch_png menu-switch-off 'rgb(170,170,170)' 18 'Voice off'
  switch_png menu-switch-on 'rgb(60,170,80)' 42 'Voice on'
  picture "$xui/Skin/menu-switch.png" 140 36 "$(drawn_face 140 36 "$face_fill" "$face_shade")" \
    "<text x=\"70\" y=\"23\" font-family=\"DejaVu Sans\" font-size=\"13\" text-anchor=\"middle\" fill=\"rgb(32,32,32)\">Voice on / off</text>"
  picture "$xui/Skin/menu-game.png" 56 32 "$(drawn_face 56 32 "$face_fill" "$face_shade")" "$(play_mark 28 16)"
  picture "$xui/Skin/menu-preview-frame.png" 70 40 "$(drawn_face 70 40 "$face_fill" "$face_shade")" "$(play_mark 35 20)"
  picture "$xui/Skin/menu-preview-marked.png" 70 40 "$(drawn_face 70 40 "$gold" "$gold")" "$(play_mark 35 20)"
  # The contents' page arrows: a white arrow on a tab's face, pointing back or on.
  picture "$xui/Skin/menu-page-back.png" 40 40 "$(drawn_face 40 40 "$tab" "$tab_shade")" '<path d="M31 16 H19 V9 L7 20 L19 31 V24 H31 Z" fill="white"/>'
  picture "$xui/Skin/menu-page-forward.png" 40 40 "$(drawn_face 40 40 "$tab" "$tab_shade")" '<path d="M9 16 H21 V9 L33 20 L21 31 V24 H9 Z" fill="white"/>'
  picture "$xui/Skin/menu-close.png" 36 32 "$(drawn_face 36 32 "$tab" "$tab_shade")" '<path d="M9 10 L27 10 L18 24 Z" fill="white"/>'
  picture "$xui/Skin/menu-none.png" 4 4
  rm -f "$xui/Skin/menu-item-on.png"
fi

# ---- skin ----
# frames NAME... : named frames two apart, each pair a play then a stop.
frames() {
  local t=0 name
  for name in "$@"; do
    printf '        <NamedFrame><Name>%s</Name><Time>%d</Time><Command>play</Command></NamedFrame>\n' "$name" "$t"
    printf '        <NamedFrame><Name>%s</Name><Time>%d</Time><Command>stop</Command></NamedFrame>\n' "$(end_of "$name")" "$((t + 2))"
    t=$((t + 4))
  done
}
# The end frame of a range: "End_" + name, or the few ranges whose end frames are spelled apart.
end_of() {
  case "$1" in
    "Glossary page_small" | "Glossary page_big") echo "End ${1}" ;;
    Normal | Focus | Press | NormalSel | FocusCheck | NormalCheck | Blink | On | Off) echo "End$1" ;;
    Coverflow_*) echo "End$1" ;;
    pop_up_preview_begin) echo "pop_up_preview_end" ;;
    MiniGame_Pop_Up) echo "MiniGame_pop_down" ;;
    TransTo | TransBackFrom) echo "End$1" ;;
    *) echo "End_$1" ;;
  esac
}
# visual ID W H IMAGE INK SIZE FRAME... : a look with a picture, its words
# in colour INK (AARRGGBB) and point size SIZE, and its ranges.
visual() {
  local id=$1 w=$2 h=$3 image=$4 ink=$5 size=$6
  shift 6
  cat <<XML
  <XuiVisual>
    <Properties><Id>$id</Id><Width>$w</Width><Height>$h</Height></Properties>
    <XuiImage><Properties><Id>Look</Id><Width>$w</Width><Height>$h</Height><ImagePath>$image</ImagePath></Properties></XuiImage>
    <XuiImagePresenter><Properties><Id>Picture</Id><Position>4,4,0</Position><Width>$((w - 8))</Width><Height>$((h - 8))</Height></Properties></XuiImagePresenter>
    <XuiTextPresenter><Properties><Id>Text</Id><Width>$w</Width><Height>$h</Height><TextColor>$ink</TextColor><PointSize>$size</PointSize><Font>ZOVirevuDode</Font><TextStyle>5136</TextStyle></Properties></XuiTextPresenter>
    <Timelines>
      <NamedFrames>
$(frames "$@")
      </NamedFrames>
      <Timeline><Id>Look</Id><TimelineProp>Opacity</TimelineProp>
        <KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>$((4 * $# + 2))</Time><Prop>1</Prop></KeyFrame>
      </Timeline>
    </Timelines>
  </XuiVisual>
XML
}
items=("Read to me" "Read with me" "Read on my own" ReadingLevel_1 ReadingLevel_2 ReadingLevel_3 "Title page"
  "Story page" "Glossary page" "Reword page" "Start recording" "My vorce off")
item_ranges=()
for item in "${items[@]}"; do item_ranges+=("${item}_small" "${item}_big"); done
# marked ID W H IMAGE MARKED FIRST INK SIZE FRAME...: a look as visual
# gives it, with the picture MARKED over it from the FIRST-th range on
# (counted from 0) to the last: the ranges of a chosen item.
marked() {
  local id=$1 w=$2 h=$3 image=$4 mark=$5 first=$6 ink=$7 size=$8
  shift 8
  local from=$(( 4 * first )) last=$(( 4 * $# + 2 ))
  visual "$id" "$w" "$h" "$image" "$ink" "$size" "$@" | sed \
    -e "s#^    <XuiImagePresenter>#    <XuiImage><Properties><Id>Marked</Id><Width>$w</Width><Height>$h</Height><ImagePath>$mark</ImagePath><Opacity>0</Opacity></Properties></XuiImage>\n    <XuiImagePresenter>#" \
    -e "s#^    </Timelines>#      <Timeline><Id>Marked</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>$(( from - 1 ))</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>$from</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>$last</Time><Prop>1</Prop></KeyFrame></Timeline>\n    </Timelines>#"
}
# switch ID: the voice switch, neutral at rest, then on or off.
switch_look() {
  visual "$1" 140 36 menu-switch.png FF202020 12 Normal Press On Off | sed \
    -e "s#^    <XuiImagePresenter>#    <XuiImage><Properties><Id>LookOn</Id><Width>140</Width><Height>36</Height><ImagePath>menu-switch-on.png</ImagePath><Opacity>0</Opacity></Properties></XuiImage>\n    <XuiImage><Properties><Id>LookOff</Id><Width>140</Width><Height>36</Height><ImagePath>menu-switch-off.png</ImagePath><Opacity>0</Opacity></Properties></XuiImage>\n    <XuiImagePresenter>#" \
    -e "s#^    </Timelines>#      <Timeline><Id>LookOn</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>7</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>8</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>10</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>11</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>18</Time><Prop>0</Prop></KeyFrame></Timeline>\n      <Timeline><Id>LookOff</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>11</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>12</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>18</Time><Prop>1</Prop></KeyFrame></Timeline>\n    </Timelines>#"
}
{
  echo '<XuiCanvas version="000c">'
  echo '  <Properties><Id>MenuSkin</Id></Properties>'
  visual MenuBack 480 272 menu-back.png FFFFFFFF 14 Normal Press
  visual MenuTab 80 "$tab_h" menu-tab.png FFFFFFFF 13 Normal Focus Press
  visual MenuPageBack 40 40 menu-page-back.png FFFFFFFF 13 Normal Focus Press
  visual MenuPageForward 40 40 menu-page-forward.png FFFFFFFF 13 Normal Focus Press
  if [ "${MENU_LABELS:-}" = yes ]; then
    # The words stand a little left of the middle, clear of a chosen item's
    # tick at the right end, "Read on my own" too.
    marked MenuItem 140 36 menu-item.png menu-item-marked.png 3 FF202020 "$item_size" Normal Focus Press FocusCheck NormalCheck "${item_ranges[@]}" |
      sed 's#<Id>Text</Id><Width>140</Width>#<Id>Text</Id><Width>128</Width>#'
    visual MenuClose 36 32 menu-close.png FFFFFFFF 13 Normal Focus Press
    # The page buttons' words likewise, in the middle of the face.
    marked MenuPage "$page_w" "$page_h" menu-page.png menu-page-marked.png 3 FF202020 "$page_size" Normal Focus Press FocusCheck NormalCheck "${item_ranges[@]}" |
      sed "s#<Id>Text</Id><Width>$page_w</Width>#<Id>Text</Id><Width>$((page_w - 8))</Width>#"
    visual MenuVoice 140 36 menu-voice.png FF202020 12 Normal Focus Press
    switch_look MenuSwitch
    visual MenuGame 56 32 menu-game.png FF202020 12 Normal Focus Press
    marked MenuPreview 70 40 menu-preview-frame.png menu-preview-marked.png 2 FF202020 12 Normal Press NormalSel
    # "My vorce off" is the record tab's selection target alone: it shows nothing.
    visual MenuNone 140 16 menu-none.png FF202020 12 Normal Press "${item_ranges[@]}"
  else
    visual MenuItem 140 36 menu-item.png FF202020 "$item_size" Normal Focus Press FocusCheck NormalCheck "${item_ranges[@]}"
    visual MenuPage 56 24 menu-page.png FF202020 11 Normal Focus Press FocusCheck NormalCheck "${item_ranges[@]}"
    visual MenuSwitch 140 36 menu-item-on.png FF202020 12 Normal Press On Off
    visual MenuPreview 70 40 menu-preview-frame.png FF202020 12 Normal Press NormalSel
  fi
  echo '</XuiCanvas>'
} > "$xui/Skin/Menu.xui"

# ---- scene ----
# The words of a control, with MENU_LABELS=yes.
words_of() {
  [ "${MENU_LABELS:-}" = yes ] || return 0
  case "$1" in
    ReadingMode) echo "Reading" ;;
    ReadingLevel) echo "Level" ;;
    TableofContents) echo "Contents" ;;
    MiniGames) echo "Games" ;;
    MyRecord) echo "Record" ;;
    ReadingLevel_*) echo "Level ${1#ReadingLevel_}" ;;
    "Read to me" | "Read with me" | "Read on my own" | "Start recording") echo "$1" ;;
    UserRecordSwither) echo "My voice" ;;
    "Title page") echo "Title" ;;
    "Story page") echo "Story" ;;
    "Glossary page") echo "Words" ;;
    "Reword page") echo "Prizes" ;;
  esac
}
# control CLASS ID X Y W H VISUAL
control() {
  local words
  words=$(words_of "$2")
  printf '      <%s><Properties><Id>%s</Id><Position>%s,%s,0</Position><Width>%s</Width><Height>%s</Height><Visual>%s</Visual>%s</Properties></%s>\n' \
    "$1" "$2" "$3" "$4" "$5" "$6" "$7" "${words:+<Text>$words</Text>}" "$1"
}
group() { printf '    <XuiGroup><Properties><Id>%s</Id><Position>%s,%s,0</Position><Width>%s</Width><Height>%s</Height></Properties>\n' "$@"; }
menu_frames=(TransTo TransBackFrom Pop_up_1_up Pop_up_1_down Pop_up_2_up Pop_up_2_down Pop_up_3_down Pop_up_5_up
  Pop_up_5_down pop_up_preview_begin MiniGame_Pop_Up Coverflow_1 Coverflow_2 Coverflow_3 Coverflow_4 Coverflow_5
  Coverflow_6 Coverflow_1_2 Coverflow_2_2 Coverflow_3_2 Coverflow_4_2 Coverflow_5_2 Coverflow_6_2)
{
  cat <<'XML'
<XuiCanvas version="000c">
  <Properties><Id>MenuRoot</Id><Width>480</Width><Height>272</Height></Properties>
  <StoryloomHUD>
    <Properties><Id>Menu</Id><Width>480</Width><Height>272</Height></Properties>
XML
  control XuiButton BackGroundButton 0 0 480 272 MenuBack
  x=4
  for tab in ReadingMode ReadingLevel TableofContents MiniGames MyRecord; do
    control XuiButton "$tab" "$x" 4 80 "$tab_h" MenuTab
    x=$((x + 86))
  done
  control XuiBackButton Down_Arrowhead 440 236 36 32 "$close_look"
  group "Reading mode" 8 44 140 116
  y=0
  for item in "Read to me" "Read with me" "Read on my own"; do
    control XuiRadioButton "$item" 0 "$y" 140 36 MenuItem
    y=$((y + 40))
  done
  echo '    </XuiGroup>'
  group "Reading level" 170 44 140 116
  y=0
  for item in ReadingLevel_1 ReadingLevel_2 ReadingLevel_3; do
    control XuiRadioButton "$item" 0 "$y" 140 36 MenuItem
    y=$((y + 40))
  done
  echo '    </XuiGroup>'
  control XuiButton "Start recording" 332 44 140 36 MenuItem
  control XuiButton UserRecordSwither 332 84 140 36 "$voice_look"
  if [ "${MENU_LABELS:-}" = yes ]; then
    # The switch under "My voice" shows whether the book plays the reader's own voice.
    control XuiButton "My vorce off" 332 124 140 16 MenuNone
    group "My record" 332 124 140 36
    control XuiButton UserRecordSwitherAnim 0 0 140 36 MenuSwitch
  else
    control XuiButton "My vorce off" 332 124 140 16 MenuItem
    group "My record" 332 142 140 16
    control XuiButton UserRecordSwitherAnim 0 0 140 16 MenuSwitch
  fi
  echo '    </XuiGroup>'
  x=8
  IFS=, read -r -a pages <<< "${MENU_PAGES:-Title page,Story page,Glossary page,Reword page}"
  for item in "${pages[@]}"; do
    control XuiButton "$item" "$x" 164 "$page_w" "$page_h" MenuPage
    x=$((x + page_pitch))
  done
  x=260
  for n in 1 2 3; do
    control XuiButton "MiniGameButton$n" "$x" 164 56 "$([ "$game_look" = MenuGame ] && echo 32 || echo 24)" "$game_look"
    x=$((x + 60))
  done
  # The contents' previews show once the contents tab lays them out.
  group PreviewGroup 40 "$preview_y" 400 44 | { [ "${MENU_LABELS:-}" = yes ] && sed 's#</Height></Properties>#</Height><Show>false</Show></Properties>#' || cat; }
  for n in $(seq 1 "$previews"); do control XuiButton "PreviewButton$n" 0 0 70 40 MenuPreview; done
  # The page arrows show when the contents take more than a page of buttons.
  for arrow in ContentsBack:MenuPageBack ContentsForward:MenuPageForward; do
    control XuiButton "${arrow%%:*}" 0 0 40 40 "${arrow#*:}" | sed 's#</Visual>#</Visual><Show>false</Show>#'
  done
  echo '    </XuiGroup>'
  echo '    <XuiElement><Properties><Id>Pad</Id></Properties></XuiElement>'
  echo '    <Timelines>'
  echo '      <NamedFrames>'
  frames "${menu_frames[@]}"
  echo '      </NamedFrames>'
  echo '      <Timeline><Id>Pad</Id><TimelineProp>Opacity</TimelineProp>'
  echo "        <KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>$((4 * ${#menu_frames[@]} + 2))</Time><Prop>1</Prop></KeyFrame>"
  echo '      </Timeline>'
  echo '    </Timelines>'
  echo '  </StoryloomHUD>'
  echo '</XuiCanvas>'
} > "$xui/Menu.xui"

# ---- the overlay's menu arrow navigates to the menu ----
sed -i -E '/<Id>Up_Arrowhead<\/Id>/{s/<XuiButton>/<XuiNavButton>/;s/<\/XuiButton>/<\/XuiNavButton>/;s/(<Id>Up_Arrowhead<\/Id>)/\1<PressPath>Menu.xui<\/PressPath>/}' "$xui/Hud.xui"

# ---- cues, in the book's package 0 ----
# Each tone fades in and out over a few milliseconds: a sine cut off at
# full level clicks as it starts and ends.
tone() { sox -n -r 22050 -c 1 -b 16 "$data/Sound/$sounds/$1.wav" synth "$2" sine "$3" vol 0.4 fade q 0.005 "$2" 0.02; }
tone open 0.15 990
tone close 0.15 770
tone tab 0.12 1320
tone tutorial 0.6 520
tone voice 0.3 700
tone select 0.12 1500
menu_cues=(
  "UI_HUD_Icon_OpenSFX_OpenSFX open" "UI_HUD_Icon_CloseSFX_CloseSFX close"
  "All_All_All_Tutorial_ReadingMode tutorial" "All_All_All_Tutorial_ReadingLevel tutorial"
  "All_All_All_Tutorial_StoryMap tutorial" "All_All_All_Tutorial_Game tutorial"
  "All_All_All_Tutorial_Microphone tutorial" "All_All_All_Tutorial_MicrophoneAppLaunch tutorial"
  "All_All_All_Tutorial_ReadWithMe tutorial" "All_All_All_Tutorial_ReadOnMyOwn tutorial"
  "All_All_All_Tutorial_ReadToMe tutorial" "All_All_All_Tutorial_RewardPageBxit voice"
  "UI_HUD_Icon_ReadingMode_ReadingMode tab" "UI_HUD_Icon_ReadingLevel_ReadingLevel tab"
  "UI_HUD_Icon_StoryMap_StoryMap tab" "UI_HUD_Icon_Game_Game tab" "UI_HUD_Icon_Microphone_Microphone tab"
  "UI_HUD_Icon_ReadWithME_ReadWithME voice" "UI_HUD_Icon_ReadingOnMyOwn_ReadOnMyOwn voice"
  "UI_HUD_Icon_ReadingToMe_ReadToMe voice" "UI_HUD_Icon_ReadingLevel1_ReadingLevel1 voice"
  "UI_HUD_Icon_ReadingLevel2_ReadingLevel2 voice" "UI_HUD_Icon_ReadingLevel3_ReadingLevel3 voice"
  "UI_HUD_Icon_ReadingLevel4_ReadingLevel4 voice" "UI_HUD_Icon_Record_Record voice"
  "UI_HUD_Icon_MyVoiceon_MyVoiceon select" "UI_HUD_Icon_MyVoiceoff_MyVoiceoff select"
  "UI_HUD_Icon_StorySpreadSelect_StorySpreadSelect select" "UI_HUD_Icon_GamesSelect_GamesSelect select"
  "UI_HUD_Icon_GamesStart_GamesStart select"
)
cues="$data/Sound/Cues/BookCues.xml"
# The book's package 0 comes first; without it the menu stays silent.
[ -f "$cues" ] || { provenance; exit 0; }
entries=$(for c in "${menu_cues[@]}"; do
  set -- $c
  printf '  <SoundCue SoundCueName="%s" SequenceName="Menu">\\n    <SoundNode FilePath="%s/%s.wav" WaitTime="0" Volume="80"/>\\n  </SoundCue>\\n' "$1" "$sounds" "$2"
done)
sed -i "s#</SoundCues>#${entries}</SoundCues>#" "$cues"
provenance
