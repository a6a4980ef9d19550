#!/usr/bin/env bash
# Writes the popup side of the fixture title tests/e2e/PageBook: the
# glossary spread 9 (13 words, one with a dictionary entry) with the
# visual-dictionary skin, the reward spread 10 (the badge board, earned and
# unearned pictures of badges 1 and 2), the shake spread 11 (page 1 an
# accelerometer page whose star lights up when the device is shaken), and
# the popup visuals added to the default skin (the reward page, and for
# PageBook the dictionary box). make-hud.sh writes that skin first.
# Usage: [TITLE=FOLDER SPREADS=no] make-pagebook-popups.sh (make-pagebook.sh runs it):
# TITLE names another title; SPREADS=no adds the popup visuals alone.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs convert sox
source "$(dirname "${BASH_SOURCE[0]}")/art.sh"
source "$(dirname "${BASH_SOURCE[0]}")/kit.sh"
top=$(cd "$(dirname "$0")/../.." && pwd)
title=${TITLE:-$top/tests/e2e/PageBook}
book="$title/Data/PageBook"
skin="$title/Data/Xui/Skin"

# A plain story page with no controls, for spreads whose scene does the work.
plain_page() {
  cat <<XML
  <Page Id="$1">
    <Events Level="0" Type="eET_Story">
      <Animations/>
      <Audios/>
      <Texts/>
      <RewardPages/>
      <VDPages/>
    </Events>
  </Page>
XML
}

# The reward page. A sample title (SPREADS=no) takes the game kit's badge
# box, a ribbon along the top of the screen; the fixture's is a gold card in
# the middle of the screen that comes in over 10 frames and goes out over
# 10, its title (the badge's, which the player gives it) along the top;
# below the words the card stays flat.
if [ "${SPREADS:-}" = no ]; then
  visuals_into "$skin/Default.xui" "$(kit_badge_box "$skin")"
  provenance
  exit 0
fi
convert -size 160x80 xc:'rgb(250,200,0)' "PNG32:$skin/reward-card.png"
visuals=$(cat <<'XML'
  <XuiVisual>
    <Properties><Id>RewardPage</Id></Properties>
    <ISRewardPage>
      <Properties><Id>RewardPageBox</Id><Position>160,96,0</Position><Width>160</Width><Height>80</Height></Properties>
      <XuiImage><Properties><Id>Card</Id><Width>160</Width><Height>80</Height><ImagePath>reward-card.png</ImagePath></Properties></XuiImage>
      <XuiTextPresenter><Properties><Id>Title</Id><Position>0,4,0</Position><Width>160</Width><Height>28</Height><TextColor>FF3A2410</TextColor><PointSize>16</PointSize><Font>ZOVirevuDode</Font><TextStyle>5136</TextStyle></Properties></XuiTextPresenter>
      <Timelines>
        <NamedFrames>
          <NamedFrame><Name>TransTo</Name><Time>0</Time><Command>play</Command></NamedFrame>
          <NamedFrame><Name>EndTransTo</Name><Time>10</Time><Command>stop</Command></NamedFrame>
          <NamedFrame><Name>TransBackFrom</Name><Time>20</Time><Command>play</Command></NamedFrame>
          <NamedFrame><Name>EndTransBackFrom</Name><Time>30</Time><Command>stop</Command></NamedFrame>
        </NamedFrames>
        <Timeline><Id>Card</Id><TimelineProp>Opacity</TimelineProp>
          <KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>30</Time><Prop>1</Prop></KeyFrame>
        </Timeline>
      </Timelines>
    </ISRewardPage>
  </XuiVisual>
XML
)
visuals_into "$skin/Default.xui" "$visuals"
mkdir -p "$book/Spread10" "$book/Spread11"

# Spread 10, the reward spread: the board of badges 1 and 2, each with its
# earned ("T_Badges_n", gold) and unearned ("F_Badges_n", grey) picture side
# by side; the board hides the one that does not apply.
convert -size 480x272 xc:'rgb(60,30,90)' "PNG32:$book/Spread10/board.png"
convert -size 60x60 xc:'rgb(240,210,40)' "PNG32:$book/Spread10/earned.png"
convert -size 60x60 xc:'rgb(130,130,130)' "PNG32:$book/Spread10/unearned.png"
badges=""
for n in 1 2; do
  y=$(( 40 + (n - 1) * 100 ))
  badges="$badges<XuiImage><Properties><Id>T_Badges_$n</Id><Position>40,$y,0</Position><Width>60</Width><Height>60</Height><ImagePath>earned.png</ImagePath></Properties></XuiImage>"
  badges="$badges<XuiImage><Properties><Id>F_Badges_$n</Id><Position>120,$y,0</Position><Width>60</Width><Height>60</Height><ImagePath>unearned.png</ImagePath></Properties></XuiImage>"
done
cat > "$book/Spread10/Spread10.xui" <<XML
<XuiCanvas version="000c">
  <Properties><Id>Spread10Root</Id><Width>480</Width><Height>272</Height></Properties>
  <XuiScene>
    <Properties><Id>Spread10</Id><Width>480</Width><Height>272</Height><ClassOverride>ISRewardScene</ClassOverride></Properties>
    <XuiImage><Properties><Id>Board</Id><Width>480</Width><Height>272</Height><ImagePath>board.png</ImagePath></Properties></XuiImage>
    $badges
  </XuiScene>
</XuiCanvas>
XML
empty_skin "$book/Spread10/Spread10Skin.xui" Spread10Skin
{
  cat <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Spread>
  <XuiFile>Spread10.xui</XuiFile>
  <XuiSkinFile>Spread10Skin.xui</XuiSkinFile>
  <AudioFolderPath>Audio\</AudioFolderPath>
XML
  plain_page 1
  echo '</Spread>'
} > "$book/Spread10/Spread10.xml"

# Spread 11, page 1: an accelerometer element at state 1 (shakes become HUD
# command 7) and the scene's "Shaken" animation, pre-triggered by that
# command, which lights the red star.
convert -size 480x272 xc:'rgb(30,110,60)' "PNG32:$book/Spread11/field.png"
convert -size 80x80 xc:'rgb(230,40,40)' "PNG32:$book/Spread11/star.png"
cat > "$book/Spread11/Spread11.xui" <<'XML'
<XuiCanvas version="000c">
  <Properties><Id>Spread11Root</Id><Width>480</Width><Height>272</Height></Properties>
  <XuiScene>
    <Properties><Id>Spread11</Id><Width>480</Width><Height>272</Height><ClassOverride>ISScene</ClassOverride></Properties>
    <XuiImage><Properties><Id>Field</Id><Width>480</Width><Height>272</Height><ImagePath>field.png</ImagePath></Properties></XuiImage>
    <XuiImage><Properties><Id>Star</Id><Position>200,100,0</Position><Width>80</Width><Height>80</Height><ImagePath>star.png</ImagePath><Opacity>0</Opacity></Properties></XuiImage>
    <ISAccelerometer><Properties><Id>Tilt</Id><Width>1</Width><Height>1</Height><State>1</State></Properties></ISAccelerometer>
    <Timelines>
      <NamedFrames>
        <NamedFrame><Name>Still</Name><Time>0</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Shaken</Name><Time>10</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndShaken</Name><Time>20</Time><Command>stop</Command></NamedFrame>
      </NamedFrames>
      <Timeline><Id>Star</Id><TimelineProp>Opacity</TimelineProp>
        <KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>9</Time><Prop>0</Prop></KeyFrame>
        <KeyFrame><Time>10</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>20</Time><Prop>1</Prop></KeyFrame>
      </Timeline>
    </Timelines>
  </XuiScene>
</XuiCanvas>
XML
empty_skin "$book/Spread11/Spread11Skin.xui" Spread11Skin
cat > "$book/Spread11/Spread11.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Spread>
  <XuiFile>Spread11.xui</XuiFile>
  <XuiSkinFile>Spread11Skin.xui</XuiSkinFile>
  <AudioFolderPath>Audio\</AudioFolderPath>
  <Page Id="1">
    <Events Level="0" Type="eET_Story">
      <Animations>
        <Animation Id="1" ControlType="0" Type="0" TriggerType="0" SourceName="Star" StartFrameLabel="Shaken">
          <PreTrigger Id="7" ControlType="5"/>
        </Animation>
      </Animations>
      <Audios/>
      <Texts/>
      <RewardPages/>
      <VDPages/>
    </Events>
  </Page>
</Spread>
XML

# Spread 9, the glossary: its scene lays out the page's 13 dictionary words
# as buttons in the look "GlossaryWord", 12 on its first page and "owl" on
# the second. "fox" has a dictionary entry: touching it opens the
# "VisualDictionary" box with the wide picture "FoxPicture" of the
# visual-dictionary skin and the word, whose sound (660 Hz) plays once the
# box is in and again on "Replay"; "Button0" closes the box.
mkdir -p "$book/Spread09/Audio"
sox -n -r 22050 -c 1 -b 16 "$book/Spread09/Audio/fox.wav" synth 0.5 sine 660 vol 0.5
convert -size 480x272 xc:'rgb(200,230,200)' "PNG32:$book/Spread09/glossary.png"
cat > "$book/Spread09/Spread09.xui" <<'XML'
<XuiCanvas version="000c">
  <Properties><Id>Spread09Root</Id><Width>480</Width><Height>272</Height></Properties>
  <XuiScene>
    <Properties><Id>Spread09</Id><Width>480</Width><Height>272</Height><ClassOverride>ISGlossaryManager</ClassOverride><Visual>GlossaryWord</Visual></Properties>
    <XuiImage><Properties><Id>Paper</Id><Width>480</Width><Height>272</Height><ImagePath>glossary.png</ImagePath></Properties></XuiImage>
    <Timelines>
      <NamedFrames>
        <NamedFrame><Name>TransTo</Name><Time>0</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndTransTo</Name><Time>5</Time><Command>stop</Command></NamedFrame>
      </NamedFrames>
      <Timeline><Id>Paper</Id><TimelineProp>Opacity</TimelineProp>
        <KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>5</Time><Prop>1</Prop></KeyFrame>
      </Timeline>
    </Timelines>
  </XuiScene>
</XuiCanvas>
XML
cat > "$book/Spread09/Spread09Skin.xui" <<'XML'
<XuiCanvas version="000c">
  <Properties><Id>Spread09Skin</Id></Properties>
  <XuiVisual>
    <Properties><Id>GlossaryWord</Id><Width>120</Width><Height>25</Height></Properties>
    <XuiTextPresenter><Properties><Id>Text</Id><Width>120</Width><Height>25</Height><TextColor>FF000080</TextColor><PointSize>16</PointSize></Properties></XuiTextPresenter>
  </XuiVisual>
</XuiCanvas>
XML
words=""
id=1
for word in hen cat "big&amp;owl" den elk emu yak ant bee cow dog; do
  id=$((id + 1))
  words="$words
        <Text Id=\"$id\" ControlType=\"2\" Type=\"4\" TriggerType=\"1\" Content=\"$word\"/>"
done
cat > "$book/Spread09/Spread09.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Spread>
  <XuiFile>Spread09.xui</XuiFile>
  <XuiSkinFile>Spread09Skin.xui</XuiSkinFile>
  <AudioFolderPath>Spread09\\Audio\\</AudioFolderPath>
  <Page Id="1">
    <Events Level="0" Type="eET_ShowVDPage">
      <Animations>
        <Animation Id="40" ControlType="0" Type="4" TriggerType="2" SourceName="FoxPicture" StartFrameLabel=""/>
      </Animations>
      <Audios>
        <Audio Id="42" ControlType="1" Type="7" TriggerType="0" FilePath="fox.wav"><PreTrigger Id="41" ControlType="4"/></Audio>
      </Audios>
      <Texts>
        <Text Id="1" ControlType="2" Type="4" TriggerType="1" Content="fox"/>
      </Texts>
      <RewardPages/>
      <VDPages>
        <VDPage Id="41" ControlType="4" Type="0" TriggerType="0"><PreTrigger Id="1" ControlType="2"/></VDPage>
      </VDPages>
    </Events>
    <Events Level="0" Type="eET_Story">
      <Animations/>
      <Audios/>
      <Texts>$words
        <Text Id="13" ControlType="2" Type="4" TriggerType="1" Content="owl"/>
      </Texts>
      <RewardPages/>
      <VDPages/>
    </Events>
  </Page>
</Spread>
XML

# The visual-dictionary skin: the picture of "fox", four times as wide as
# the box's picture frame is, and the look of the box's word.
convert -size 400x50 xc:'rgb(240,120,20)' "PNG32:$skin/fox-picture.png"
cat > "$skin/Glossary.xui" <<'XML'
<XuiCanvas version="000c">
  <Properties><Id>Glossary</Id></Properties>
  <XuiVisual><Properties><Id>GlossaryFrame</Id><Width>40</Width><Height>40</Height></Properties></XuiVisual>
  <XuiVisual>
    <Properties><Id>FoxPicture</Id><Width>400</Width><Height>50</Height></Properties>
    <XuiImage><Properties><Id>Picture</Id><Width>400</Width><Height>50</Height><ImagePath>fox-picture.png</ImagePath></Properties></XuiImage>
  </XuiVisual>
  <XuiVisual>
    <Properties><Id>DictionaryWord</Id><Width>100</Width><Height>30</Height></Properties>
    <XuiTextPresenter><Properties><Id>Text</Id><Width>100</Width><Height>30</Height><TextColor>FF000000</TextColor><PointSize>24</PointSize></Properties></XuiTextPresenter>
  </XuiVisual>
</XuiCanvas>
XML

# The dictionary box, in the default skin: a pale card with the picture
# frame "Animation" (200 x 100), the word "MediaText" under it, "Replay"
# at the left and the closing "Button0" at the right; in and out over 10
# frames each.
convert -size 360x220 xc:'rgb(250,240,200)' "PNG32:$skin/dictionary-card.png"
pad='<XuiElement><Properties><Id>Pad</Id></Properties></XuiElement>'
dictionary=$(cat <<XML
  <XuiVisual>
    <Properties><Id>VisualDictionary</Id></Properties>
    <ISMessageBox>
      <Properties><Id>DictionaryBox</Id><Position>60,26,0</Position><Width>360</Width><Height>220</Height></Properties>
      <XuiImage><Properties><Id>Card</Id><Width>360</Width><Height>220</Height><ImagePath>dictionary-card.png</ImagePath></Properties></XuiImage>
      <XuiControl><Properties><Id>Animation</Id><Position>80,10,0</Position><Width>200</Width><Height>100</Height></Properties></XuiControl>
      <ISMediaText><Properties><Id>MediaText</Id><Position>80,112,0</Position><Width>200</Width><Height>30</Height><Visual>DictionaryWord</Visual><PageID>0</PageID><Level>0</Level></Properties></ISMediaText>
      <XuiButton><Properties><Id>Replay</Id><Position>20,145,0</Position><Width>80</Width><Height>70</Height><Visual>XuiButton</Visual></Properties></XuiButton>
      <XuiButton><Properties><Id>Button0</Id><Position>260,145,0</Position><Width>80</Width><Height>70</Height><Visual>XuiButton</Visual></Properties></XuiButton>
      $pad
      <Timelines>
        <NamedFrames>
          <NamedFrame><Name>TransTo</Name><Time>0</Time><Command>play</Command></NamedFrame>
          <NamedFrame><Name>EndTransTo</Name><Time>10</Time><Command>stop</Command></NamedFrame>
          <NamedFrame><Name>TransBackFrom</Name><Time>20</Time><Command>play</Command></NamedFrame>
          <NamedFrame><Name>EndTransBackFrom</Name><Time>30</Time><Command>stop</Command></NamedFrame>
        </NamedFrames>
        <Timeline><Id>Pad</Id><TimelineProp>Opacity</TimelineProp>
          <KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>30</Time><Prop>1</Prop></KeyFrame>
        </Timeline>
      </Timelines>
    </ISMessageBox>
  </XuiVisual>
XML
)
visuals_into "$skin/Default.xui" "$dictionary"
provenance
