#!/usr/bin/env bash
# Adds the sample title's own looks to its default skin (which make-hud.sh
# writes first): the story words ("StoryText": black, red while read, grey
# once read), the resume question, the branch box, the glossary's
# visual-dictionary box, the level-up page, the general message box and the
# marks that flash where an answer was touched (teal right, magenta wrong);
# writes the second skin, the glossary skin with the three word pictures,
# and the cues of the popups and the activity menu. Usage: make-lanternfox-skins.sh (make-lanternfox.sh runs it).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
top=$(cd "$(dirname "$0")/../.." && pwd)
title=${TITLE:-$top/samples/TheLanternFox}
skin="$title/Data/Xui/Skin"
mkdir -p "$skin"

png() { convert -size "$1" "xc:$2" "PNG32:$3"; }
png 200x100 'rgb(200,170,230)' "$skin/box.png"
png 300x150 'rgb(170,220,250)' "$skin/branch-box.png"
png 100x60 'rgb(40,140,60)' "$skin/choice-woods.png"
png 100x60 'rgb(40,90,200)' "$skin/choice-river.png"
png 320x200 'rgb(250,240,180)' "$skin/dictionary-box.png"
png 160x80 'rgb(120,220,120)' "$skin/level-up.png"
png 240x100 'rgb(220,220,220)' "$skin/message-box.png"
png 40x40 'rgb(0,200,200)' "$skin/press-right.png"
png 40x40 'rgb(200,0,200)' "$skin/press-wrong.png"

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
button() { echo "<XuiButton><Properties><Id>$1</Id><Position>$2,$3,0</Position><Width>$4</Width><Height>$5</Height><Visual>XuiButton</Visual></Properties></XuiButton>"; }

visuals=$(cat <<XML
  <XuiVisual>
    <Properties><Id>StoryText</Id><Width>100</Width><Height>40</Height></Properties>
    <XuiTextPresenter><Properties><Id>Text</Id><Width>100</Width><Height>40</Height><TextColor>FF000000</TextColor><PointSize>24</PointSize><Font>ZOVirevuDode</Font></Properties></XuiTextPresenter>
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
  <XuiVisual><Properties><Id>XuiMessageBox_YesNo</Id></Properties>
    <XuiMessageBox><Properties><Id>ResumeBox</Id><Position>140,86,0</Position><Width>200</Width><Height>100</Height></Properties>
      $(image Back 0 0 200 100 box.png)
      $(button Button0 10 50 80 40)
      $(button Button1 110 50 80 40)
      <Timelines>$inout$(fade Back)</Timelines>
    </XuiMessageBox>
  </XuiVisual>
  <XuiVisual><Properties><Id>XuiMessageBox</Id></Properties>
    <XuiMessageBox><Properties><Id>MessageBox</Id><Position>120,86,0</Position><Width>240</Width><Height>100</Height></Properties>
      $(image Back 0 0 240 100 message-box.png)
      $(button Button0 80 56 80 40)
      <Timelines>$inout$(fade Back)</Timelines>
    </XuiMessageBox>
  </XuiVisual>
  <XuiVisual><Properties><Id>ISSpreadBranchSection</Id></Properties>
    <XuiMessageBox><Properties><Id>BranchBox</Id><Position>90,60,0</Position><Width>300</Width><Height>150</Height></Properties>
      $(image Back 0 0 300 150 branch-box.png)
      <XuiButton><Properties><Id>ImageIcon0</Id><Position>30,20,0</Position><Width>100</Width><Height>60</Height><Visual>BranchWoods</Visual></Properties></XuiButton>
      <XuiButton><Properties><Id>ImageIcon1</Id><Position>170,20,0</Position><Width>100</Width><Height>60</Height><Visual>BranchRiver</Visual></Properties></XuiButton>
      $(button Button0 110 96 80 40)
      <Timelines>$inout$(fade Back)</Timelines>
    </XuiMessageBox>
  </XuiVisual>
  <XuiVisual><Properties><Id>BranchWoods</Id><Width>100</Width><Height>60</Height></Properties>$(image Look 0 0 100 60 choice-woods.png)</XuiVisual>
  <XuiVisual><Properties><Id>BranchRiver</Id><Width>100</Width><Height>60</Height></Properties>$(image Look 0 0 100 60 choice-river.png)</XuiVisual>
  <XuiVisual><Properties><Id>VisualDictionary</Id></Properties>
    <ISMessageBox><Properties><Id>DictionaryBox</Id><Position>80,36,0</Position><Width>320</Width><Height>200</Height></Properties>
      $(image Back 0 0 320 200 dictionary-box.png)
      <ISTouchAnimation><Properties><Id>Animation</Id><Position>20,20,0</Position><Width>120</Width><Height>120</Height></Properties></ISTouchAnimation>
      <ISMediaText><Properties><Id>MediaText</Id><Position>160,40,0</Position><Width>150</Width><Height>40</Height><Visual>StoryText</Visual><PageID>0</PageID><Level>0</Level></Properties></ISMediaText>
      $(button Replay 160 150 70 40)
      $(button Button0 240 150 70 40)
      <Timelines>$inout$(fade Back)</Timelines>
    </ISMessageBox>
  </XuiVisual>
  <XuiVisual><Properties><Id>LV_up</Id></Properties>
    <ISRewardPage><Properties><Id>LevelUpBox</Id><Position>160,96,0</Position><Width>160</Width><Height>80</Height></Properties>
      $(image Card 0 0 160 80 level-up.png)
      <Timelines>$inout<Timeline><Id>Card</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>30</Time><Prop>1</Prop></KeyFrame></Timeline></Timelines>
    </ISRewardPage>
  </XuiVisual>
  $(mark Press_Right press-right.png)
  $(mark Press_Wrong press-wrong.png)
XML
)
python3 - "$skin/Default.xui" "$visuals" <<'PY'
import sys
path, visuals = sys.argv[1], sys.argv[2]
text = open(path).read()
end = text.rindex("</XuiCanvas>")
open(path, "w").write(text[:end] + visuals + "\n" + text[end:])
PY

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
for entry in lantern:'rgb(250,190,40)' fox:'rgb(220,100,30)' river:'rgb(60,120,220)'; do
  word=${entry%%:*}
  png 120x120 "${entry#*:}" "$skin/word-$word.png"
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
