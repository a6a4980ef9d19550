#!/usr/bin/env bash
# Adds the sample title's own looks to its default skin (which make-hud.sh
# writes first): the story words ("StoryText": black, red while read, grey
# once read), the resume question, the branch box, the glossary's
# visual-dictionary box, the badge card, the level-up page, the general
# message box and the marks that flash where an answer was touched (teal
# right, magenta wrong);
# writes the second skin, the glossary skin with the three word pictures,
# and the cues of the popups and the activity menu. Usage: make-lanternfox-skins.sh (make-lanternfox.sh runs it).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs sox
top=$(cd "$(dirname "$0")/../.." && pwd)
title=${TITLE:-$top/samples/TheLanternFox}
skin="$title/Data/Xui/Skin"
mkdir -p "$skin"

source "$(dirname "${BASH_SOURCE[0]}")/art.sh"

# The palette: brown ink on warm cards, which keeps every word above 4.5:1.
ink=FF3A2410
card='rgb(255,246,222)'
rim='rgb(122,74,30)'
button_up='rgb(255,214,102)'
button_down='rgb(240,150,60)'
button_ring='rgb(40,90,200)'
# card_png OUT W H FILL: a box's card, flat FILL inside a rim.
card_png() { picture "$1" "$2" "$3" "$(face "$2" "$3" "$4" "$rim" 14)"; }
# The boxes over a page (the resume question, the branch box, the glossary
# box) reach from x 48 to 432, over the whole of the page's story line,
# which stands between the page-turn arrows at x 56..424: no letter of it
# shows at a box's edge. The resume question's card holds "Go on where you
# stopped?" on one line with a margin; a longer question wraps onto a second.
card_png "$skin/box.png" 384 124 'rgb(200,170,230)'
card_png "$skin/branch-box.png" 384 200 'rgb(170,220,250)'
# The glossary box's meaning wraps inside its card, short of the rim.
card_png "$skin/dictionary-box.png" 384 200 'rgb(250,240,180)'
card_png "$skin/message-box.png" 240 100 'rgb(220,220,220)'
# The badge box is the game kit's ribbon along the top of the screen.
source "$(dirname "${BASH_SOURCE[0]}")/kit.sh"
# The level-up card stands at y 116..196, below the question page's line
# (y 66..106) and clear of its letters; its words "Level up!" stand right of
# the star, below the card's flat top.
picture "$skin/level-up.png" 160 80 "$(face 160 80 'rgb(120,220,120)' "$rim" 14)" "$(part star 10 20 40 40)"
picture "$skin/choice-ring.png" 110 70 "$(ring 110 70 "$button_ring")"
picture "$skin/press-right.png" 40 40 '<circle cx="20" cy="20" r="19" fill="rgb(0,200,200)"/>' \
  '<path d="M10 21 L17 28 L30 12" stroke="white" stroke-width="5" fill="none"/>'
picture "$skin/press-wrong.png" 40 40 '<circle cx="20" cy="20" r="19" fill="rgb(200,0,200)"/>' \
  '<path d="M12 12 L28 28 M28 12 L12 28" stroke="white" stroke-width="5"/>'

# A button's faces at rest, focused (a blue ring) and pressed; the left
# third of a face stays flat, the colour that tells the state.
button_faces() {
  local w=$1 h=$2
  picture "$skin/button-$w-$h.png" "$w" "$h" "$(face "$w" "$h" "$button_up" "$rim")"
  picture "$skin/button-$w-$h-down.png" "$w" "$h" "$(face "$w" "$h" "$button_down" "$rim")"
  picture "$skin/button-$w-$h-ring.png" "$w" "$h" "$(ring "$w" "$h" "$button_ring")"
}
# button_look ID W H [WORDS]: a button's look of W x H: its faces and its
# words, WORDS when given, else the text its control or box gives it. The
# pressed face fades by the end of the press range, so a button that stays
# on screen after its release ("Again") looks as before.
button_look() {
  local id=$1 w=$2 h=$3 words
  button_faces "$w" "$h"
  if [ -n "${4:-}" ]; then words=$(caption Text 0 0 "$w" "$h" 16 "$ink" "$4"); else words=$(label Text 0 0 "$w" "$h" 16 "$ink"); fi
  cat <<XML
  <XuiVisual>
    <Properties><Id>$id</Id><Width>$w</Width><Height>$h</Height></Properties>
    <XuiImage><Properties><Id>Up</Id><Width>$w</Width><Height>$h</Height><ImagePath>button-$w-$h.png</ImagePath></Properties></XuiImage>
    <XuiImage><Properties><Id>Down</Id><Width>$w</Width><Height>$h</Height><ImagePath>button-$w-$h-down.png</ImagePath><Opacity>0</Opacity></Properties></XuiImage>
    <XuiImage><Properties><Id>Ring</Id><Width>$w</Width><Height>$h</Height><ImagePath>button-$w-$h-ring.png</ImagePath><Opacity>0</Opacity></Properties></XuiImage>
    $words
    <Timelines>
      <NamedFrames>
        <NamedFrame><Name>Normal</Name><Time>0</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndNormal</Name><Time>10</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Focus</Name><Time>11</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndFocus</Name><Time>19</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Press</Name><Time>20</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndPress</Name><Time>30</Time><Command>stop</Command></NamedFrame>
      </NamedFrames>
      <Timeline><Id>Down</Id><TimelineProp>Opacity</TimelineProp>
        <KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>19</Time><Prop>0</Prop></KeyFrame>
        <KeyFrame><Time>20</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>26</Time><Prop>1</Prop></KeyFrame>
        <KeyFrame><Time>30</Time><Prop>0</Prop></KeyFrame>
      </Timeline>
      <Timeline><Id>Ring</Id><TimelineProp>Opacity</TimelineProp>
        <KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>10</Time><Prop>0</Prop></KeyFrame>
        <KeyFrame><Time>11</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>19</Time><Prop>1</Prop></KeyFrame>
        <KeyFrame><Time>20</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>30</Time><Prop>0</Prop></KeyFrame>
      </Timeline>
    </Timelines>
  </XuiVisual>
XML
}

# The in and out ranges of a box: 10 frames each.
inout='<NamedFrames>
<NamedFrame><Name>TransTo</Name><Time>0</Time><Command>play</Command></NamedFrame>
<NamedFrame><Name>EndTransTo</Name><Time>10</Time><Command>stop</Command></NamedFrame>
<NamedFrame><Name>TransBackFrom</Name><Time>20</Time><Command>play</Command></NamedFrame>
<NamedFrame><Name>EndTransBackFrom</Name><Time>30</Time><Command>stop</Command></NamedFrame>
</NamedFrames>'
# fade ID: the picture ID comes in over the in range and goes over the out range.
fade() {
  echo "<Timeline><Id>$1</Id><TimelineProp>Opacity</TimelineProp>
<KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>10</Time><Prop>1</Prop></KeyFrame>
<KeyFrame><Time>20</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>30</Time><Prop>0</Prop></KeyFrame></Timeline>"
}
image() { echo "<XuiImage><Properties><Id>$1</Id><Position>$2,$3,0</Position><Width>$4</Width><Height>$5</Height><ImagePath>$6</ImagePath></Properties></XuiImage>"; }
# mark ID IMAGE: an answer's mark, centred on the touch, shown over its
# "Play" range of 20 frames.
mark() {
  echo "<XuiVisual><Properties><Id>$1</Id><Width>40</Width><Height>40</Height></Properties>$(image Mark -20 -20 40 40 "$2")
    <Timelines><NamedFrames><NamedFrame><Name>Play</Name><Time>0</Time><Command>play</Command></NamedFrame><NamedFrame><Name>EndPlay</Name><Time>20</Time><Command>stop</Command></NamedFrame></NamedFrames>
      <Timeline><Id>Mark</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>20</Time><Prop>1</Prop></KeyFrame></Timeline></Timelines>
  </XuiVisual>"
}
# button ID X Y W H [PROPERTIES]: a button in the default look.
button() { echo "<XuiButton><Properties><Id>$1</Id><Position>$2,$3,0</Position><Width>$4</Width><Height>$5</Height><Visual>XuiButton</Visual>${6:-}</Properties></XuiButton>"; }

# The story words at 22 points, so that the longest line ("She went into
# the night") fits between the page-turn arrows.
visuals=$(cat <<XML
  <XuiVisual>
    <Properties><Id>StoryText</Id><Width>100</Width><Height>40</Height></Properties>
    <XuiTextPresenter><Properties><Id>Text</Id><Width>100</Width><Height>40</Height><TextColor>FF000000</TextColor><PointSize>22</PointSize><Font>ZOVirevuDode</Font></Properties></XuiTextPresenter>
    <Timelines>
      <NamedFrames>
        <NamedFrame><Name>Normal</Name><Time>0</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndNormal</Name><Time>5</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Focus</Name><Time>10</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndFocus</Name><Time>15</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>KillFocus</Name><Time>20</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndKillFocus</Name><Time>25</Time><Command>stop</Command></NamedFrame>
      </NamedFrames>
      <Timeline><Id>Text</Id><TimelineProp>TextColor</TimelineProp>
        <KeyFrame><Time>0</Time><Prop>FF000000</Prop></KeyFrame><KeyFrame><Time>5</Time><Prop>FF000000</Prop></KeyFrame>
        <KeyFrame><Time>10</Time><Prop>FFFF0000</Prop></KeyFrame><KeyFrame><Time>15</Time><Prop>FFFF0000</Prop></KeyFrame>
        <KeyFrame><Time>20</Time><Prop>FF808080</Prop></KeyFrame><KeyFrame><Time>25</Time><Prop>FF808080</Prop></KeyFrame>
      </Timeline>
    </Timelines>
  </XuiVisual>
  $(button_look XuiButton 80 40)
  <XuiVisual><Properties><Id>XuiLabel</Id><Width>80</Width><Height>20</Height></Properties>$(label Text 0 0 80 20 14 "$ink")</XuiVisual>
  $(button_look ButtonAgain 70 40 Again)
  $(button_look ButtonClose 70 40 Close)
  $(button_look AnswerYes 80 40 Yes)
  $(button_look AnswerNo 80 40 No)
  <XuiVisual><Properties><Id>ISMessageBox_YesNo</Id></Properties>
    <ISMessageBox><Properties><Id>YesNoBox</Id><Position>90,60,0</Position><Width>300</Width><Height>100</Height><DefaultFocus>Button0</DefaultFocus></Properties>
      <XuiButton><Properties><Id>Button0</Id><Position>20,55,0</Position><Width>80</Width><Height>40</Height><Visual>AnswerYes</Visual><NavRight>Button1</NavRight></Properties></XuiButton>
      <XuiButton><Properties><Id>Button1</Id><Position>200,55,0</Position><Width>80</Width><Height>40</Height><Visual>AnswerNo</Visual><NavLeft>Button0</NavLeft></Properties></XuiButton>
      <Timelines>$inout</Timelines>
    </ISMessageBox>
  </XuiVisual>
  <XuiVisual><Properties><Id>XuiMessageBox_YesNo</Id></Properties>
    <XuiMessageBox><Properties><Id>ResumeBox</Id><Position>48,76,0</Position><Width>384</Width><Height>124</Height><DefaultFocus>Button0</DefaultFocus></Properties>
      $(image Back 0 0 384 124 box.png)
      $(label MessageText 48 18 288 48 16 "$ink" 5120)
      $(button Button0 102 72 80 40 '<NavRight>Button1</NavRight>')
      $(button Button1 202 72 80 40 '<NavLeft>Button0</NavLeft>')
      <Timelines>$inout$(fade Back)</Timelines>
    </XuiMessageBox>
  </XuiVisual>
  <XuiVisual><Properties><Id>XuiMessageBox</Id></Properties>
    <XuiMessageBox><Properties><Id>MessageBox</Id><Position>120,86,0</Position><Width>240</Width><Height>100</Height></Properties>
      $(image Back 0 0 240 100 message-box.png)
      $(label MessageText 10 8 220 40 16 "$ink")
      $(button Button0 80 52 80 40)
      <Timelines>$inout$(fade Back)</Timelines>
    </XuiMessageBox>
  </XuiVisual>
  <XuiVisual><Properties><Id>ISSpreadBranchSection</Id></Properties>
    <XuiMessageBox><Properties><Id>BranchBox</Id><Position>48,36,0</Position><Width>384</Width><Height>200</Height></Properties>
      $(image Back 0 0 384 200 branch-box.png)
      $(label MessageText 42 6 300 34 16 "$ink")
      <XuiButton><Properties><Id>ImageIcon0</Id><Position>72,42,0</Position><Width>110</Width><Height>70</Height><Visual>BranchChoice</Visual></Properties></XuiButton>
      <XuiButton><Properties><Id>ImageIcon1</Id><Position>202,42,0</Position><Width>110</Width><Height>70</Height><Visual>BranchChoice</Visual></Properties></XuiButton>
      <XuiButton><Properties><Id>ClickableText0</Id><Position>72,116,0</Position><Width>110</Width><Height>30</Height><Visual>BranchWord</Visual></Properties></XuiButton>
      <XuiButton><Properties><Id>ClickableText1</Id><Position>202,116,0</Position><Width>110</Width><Height>30</Height><Visual>BranchWord</Visual></Properties></XuiButton>
      $(button Button0 152 152 80 40)
      <Timelines>$inout$(fade Back)</Timelines>
    </XuiMessageBox>
  </XuiVisual>
  <XuiVisual><Properties><Id>BranchChoice</Id><Width>110</Width><Height>70</Height></Properties>
    <XuiImagePresenter><Properties><Id>Picture</Id><Width>110</Width><Height>70</Height></Properties></XuiImagePresenter>
    $(image Ring 0 0 110 70 choice-ring.png)
    <Timelines><NamedFrames>
      <NamedFrame><Name>Normal</Name><Time>0</Time><Command>play</Command></NamedFrame><NamedFrame><Name>EndNormal</Name><Time>10</Time><Command>stop</Command></NamedFrame>
      <NamedFrame><Name>Focus</Name><Time>11</Time><Command>play</Command></NamedFrame><NamedFrame><Name>EndFocus</Name><Time>19</Time><Command>stop</Command></NamedFrame>
    </NamedFrames>
    <Timeline><Id>Ring</Id><TimelineProp>Opacity</TimelineProp>
      <KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>10</Time><Prop>0</Prop></KeyFrame>
      <KeyFrame><Time>11</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>19</Time><Prop>1</Prop></KeyFrame>
    </Timeline></Timelines>
  </XuiVisual>
  <XuiVisual><Properties><Id>BranchWord</Id><Width>110</Width><Height>30</Height></Properties>$(label Text 0 0 110 30 18 "$ink")</XuiVisual>
  <XuiVisual><Properties><Id>VisualDictionary</Id></Properties>
    <ISMessageBox><Properties><Id>DictionaryBox</Id><Position>48,36,0</Position><Width>384</Width><Height>200</Height><DefaultFocus>Button0</DefaultFocus></Properties>
      $(image Back 0 0 384 200 dictionary-box.png)
      <ISTouchAnimation><Properties><Id>Animation</Id><Position>52,20,0</Position><Width>120</Width><Height>120</Height></Properties></ISTouchAnimation>
      <ISMediaText><Properties><Id>MediaText</Id><Position>192,40,0</Position><Width>150</Width><Height>40</Height><Visual>StoryText</Visual><PageID>0</PageID><Level>0</Level></Properties></ISMediaText>
      $(label MessageText 182 84 152 56 14 "$ink" 5120)
      <XuiButton><Properties><Id>Replay</Id><Position>192,150,0</Position><Width>70</Width><Height>40</Height><Visual>ButtonAgain</Visual><NavRight>Button0</NavRight></Properties></XuiButton>
      <XuiButton><Properties><Id>Button0</Id><Position>272,150,0</Position><Width>70</Width><Height>40</Height><Visual>ButtonClose</Visual><NavLeft>Replay</NavLeft></Properties></XuiButton>
      <Timelines>$inout$(fade Back)</Timelines>
    </ISMessageBox>
  </XuiVisual>
$(kit_badge_box "$skin")
  <XuiVisual><Properties><Id>LV_up</Id></Properties>
    <ISRewardPage><Properties><Id>LevelUpBox</Id><Position>160,116,0</Position><Width>160</Width><Height>80</Height></Properties>
      $(image Card 0 0 160 80 level-up.png)
      $(caption Words 54 24 100 40 15 "$ink" "Level up!")
      <Timelines>$inout<Timeline><Id>Card</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>30</Time><Prop>1</Prop></KeyFrame></Timeline></Timelines>
    </ISRewardPage>
  </XuiVisual>
  $(mark Press_Right press-right.png)
  $(mark Press_Wrong press-wrong.png)
XML
)
visuals_into "$skin/Default.xui" "$visuals"

# The fox of the story pages as an animated sprite ("FoxWalk", played by an
# ISAnimation's "Walk"): her two steps take turns every third of a second
# and her lantern's glow flickers, looped. Her box is 120 x 100; the lantern
# and its glow reach out to the right of it.
picture "$skin/fox-walk-1.png" 120 100 "$(part fox 0 0 120 100)"
picture "$skin/fox-walk-2.png" 120 100 "$(part fox-step 0 0 120 100)"
picture "$skin/lantern.png" 40 60 "$(part lantern 0 0 40 60)"
picture "$skin/lantern-glow.png" 110 110 "$(part glow 0 0 110 110)"
# keys ID PROP TIME:VALUE...: one element's keyframes of a look.
keys() {
  local id=$1 prop=$2 key
  shift 2
  printf '<Timeline><Id>%s</Id><TimelineProp>%s</TimelineProp>' "$id" "$prop"
  for key in "$@"; do printf '<KeyFrame><Time>%s</Time><Prop>%s</Prop></KeyFrame>' "${key%%:*}" "${key#*:}"; done
  printf '</Timeline>\n'
}
visuals_into "$skin/Default.xui" "  <XuiVisual>
    <Properties><Id>FoxWalk</Id><Width>120</Width><Height>100</Height></Properties>
    $(image Glow 80 -20 110 110 lantern-glow.png)
    $(image Step1 0 0 120 100 fox-walk-1.png)
    $(image Step2 0 0 120 100 fox-walk-2.png)
    $(image Lantern 116 6 40 60 lantern.png)
    <Timelines><NamedFrames>
      <NamedFrame><Name>Walk</Name><Time>0</Time><Command>play</Command></NamedFrame>
      <NamedFrame><Name>EndWalk</Name><Time>40</Time><Command>stop</Command></NamedFrame>
    </NamedFrames>
    $(keys Step1 Opacity 0:1 19:1 20:0 39:0 40:1)$(keys Step2 Opacity 0:0 19:0 20:1 39:1 40:0)$(keys Glow Opacity 0:1 6:0.55 11:0.9 17:0.6 24:1 31:0.7 40:1)</Timelines>
  </XuiVisual>"

# The overlay's controls are drawn by make-hud.sh; the general button's and
# the shared badge card's plain pictures have no use here.
rm -f "$skin/button-up.png" "$skin/button-down.png" "$skin/reward-card.png"

# The second skin: one plain visual.
cat > "$skin/Second.xui" <<'XML'
<XuiCanvas version="000c">
  <Properties><Id>Second</Id></Properties>
  <XuiVisual><Properties><Id>SecondFrame</Id><Width>40</Width><Height>40</Height></Properties></XuiVisual>
</XuiCanvas>
XML

# The glossary skin: the pictures of the three words, in the box; the box's
# touch animation rests in each picture's "Normal" range.
rest='<Timelines><NamedFrames><NamedFrame><Name>Normal</Name><Time>0</Time><Command>play</Command></NamedFrame>
<NamedFrame><Name>EndNormal</Name><Time>10</Time><Command>stop</Command></NamedFrame></NamedFrames>
<Timeline><Id>Look</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>10</Time><Prop>1</Prop></KeyFrame></Timeline></Timelines>'
pictures=""
# Each picture is its drawing on a card whose edge stays flat.
for entry in lantern:'rgb(250,190,40)':'lantern 34 18 52 84' fox:'rgb(220,100,30)':'fox 14 26 92 76' \
  river:'rgb(60,120,220)':'water 14 30 92 60'; do
  IFS=: read -r word colour drawing <<< "$entry"
  # shellcheck disable=SC2086 # the drawing's part and box, word-split
  picture "$skin/word-$word.png" 120 120 "<rect width=\"120\" height=\"120\" fill=\"$colour\"/>" \
    '<rect x="14" y="14" width="92" height="92" rx="10" fill="rgb(255,250,235)"/>' "$(part $drawing)"
  pictures="$pictures
  <XuiVisual><Properties><Id>Picture_$word</Id><Width>120</Width><Height>120</Height></Properties>$(image Look 0 0 120 120 "word-$word.png")$rest</XuiVisual>"
done
cat > "$skin/Glossary.xui" <<XML
<XuiCanvas version="000c">
  <Properties><Id>Glossary</Id></Properties>$pictures
</XuiCanvas>
XML

# The cues of the popups, the reward scene and the resumed page (the book's
# package 0) and of the activity menu (the HUD's package 1), short tones.
cues="$title/Data/Sound/Cues"
sox -n -r 22050 -c 1 -b 16 "$cues/popup.wav" synth 0.15 sine 1760 vol 0.4
# add_cues PACKAGE NAME...: the cues, each playing popup.wav, into the package file.
add_cues() {
  local file=$1 entries="" name
  shift
  for name in "$@"; do
    entries="$entries  <SoundCue SoundCueName=\"$name\" SequenceName=\"HUD\">\n    <SoundNode FilePath=\"popup.wav\" WaitTime=\"0\" Volume=\"80\"/>\n  </SoundCue>\n"
  done
  sed -i "s#</SoundCues>#${entries}</SoundCues>#" "$cues/$file"
}
add_cues BookCues.xml UI_HUD_PopUp_Appears All_All_All_Tutorial_RewardPage UI_HUD_Icon_Activity_End_Activity_End \
  UI_HUD_Icon_BadgeAlert_BadgeAlert UI_HUD_ResumeGame
add_cues HudCues.xml UI_HUD_Icon_Repeat_Instr_Repeat_Instr UI_HUD_Icon_stopIcon_Stopicon
provenance
