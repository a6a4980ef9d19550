#!/usr/bin/env bash
# Writes the popup side of the fixture title tests/e2e/PageBook: the reward
# spread 10 (the badge board, earned and unearned pictures of badges 1 and
# 2), the shake spread 11 (page 1 an accelerometer page whose star lights up
# when the device is shaken), and the popup visuals added to the default
# skin (the reward page). make-hud.sh writes that skin first.
# Usage: [TITLE=FOLDER SPREADS=no] make-pagebook-popups.sh (make-pagebook.sh runs it):
# TITLE names another title; SPREADS=no adds the popup visuals alone.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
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

empty_skin() {
  cat > "$1" <<XML
<XuiCanvas version="000c">
  <Properties><Id>$2</Id></Properties>
</XuiCanvas>
XML
}

# The reward page: a gold card in the middle of the screen that comes in
# over 10 frames and goes out over 10.
convert -size 160x80 xc:'rgb(250,200,0)' "PNG32:$skin/reward-card.png"
visuals=$(cat <<'XML'
  <XuiVisual>
    <Properties><Id>RewardPage</Id></Properties>
    <ISRewardPage>
      <Properties><Id>RewardPageBox</Id><Position>160,96,0</Position><Width>160</Width><Height>80</Height></Properties>
      <XuiImage><Properties><Id>Card</Id><Width>160</Width><Height>80</Height><ImagePath>reward-card.png</ImagePath></Properties></XuiImage>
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
python3 - "$skin/Default.xui" "$visuals" <<'PY'
import sys
path, visuals = sys.argv[1], sys.argv[2]
text = open(path).read()
end = text.rindex("</XuiCanvas>")
open(path, "w").write(text[:end] + visuals + "\n" + text[end:])
PY
[ "${SPREADS:-}" != no ] || exit 0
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
