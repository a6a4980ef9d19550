#!/usr/bin/env bash
# Writes the activity spreads of the fixture title tests/e2e/PageBook with
# their sounds and scenes, and adds the answer boxes' looks to the default
# skin (which make-hud.sh writes first):
#   spread 4: a yes/no question (type 0) with "Yes" and "No" answer
#             animations and a response to each;
#   spread 5: a word-order question (type 1) with three drop containers and
#             their accepted answers ("CAIDs"), a confirm text and the three
#             responses;
#   spread 6: an end-of-book set (type 2) answered on five "EOB_Question"
#             buttons.
# The activities are those of reading level 1.
# Usage: [TITLE=FOLDER SPREADS=no] make-pagebook-activities.sh (make-pagebook.sh runs
# it): TITLE names another title; SPREADS=no adds the answer boxes' looks alone.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
top=$(cd "$(dirname "$0")/../.." && pwd)
title=${TITLE:-$top/tests/e2e/PageBook}
book="$title/Data/PageBook"
skin="$title/Data/Xui/Skin/Default.xui"

tone() { sox -n -r 22050 -c 1 -b 16 "$1" synth "$2" sine "$3" vol 0.5; }

# A spread's scene (an ISScene of the whole page with the given children),
# its empty skin and its sounds: offer 300 Hz, question 400 Hz, right 880 Hz,
# wrong 200 Hz, so the mixed output tells them apart.
spread_files() {
  local n=$1 children=$2
  local dir="$book/Spread$n"
  mkdir -p "$dir/Audio"
  convert -size 480x272 xc:'rgb(240,230,200)' "PNG32:$dir/page.png"
  cat > "$dir/Spread$n.xui" <<XML
<XuiCanvas version="000c">
  <Properties><Id>Spread${n}Root</Id><Width>480</Width><Height>272</Height></Properties>
  <XuiScene>
    <Properties><Id>Spread$n</Id><Width>480</Width><Height>272</Height><ClassOverride>ISScene</ClassOverride></Properties>
    <XuiImage><Properties><Id>Page</Id><Width>480</Width><Height>272</Height><ImagePath>page.png</ImagePath></Properties></XuiImage>
    $children
  </XuiScene>
</XuiCanvas>
XML
  cat > "$dir/Spread${n}Skin.xui" <<XML
<XuiCanvas version="000c">
  <Properties><Id>Spread${n}Skin</Id></Properties>
</XuiCanvas>
XML
  tone "$dir/Audio/offer.wav" 0.4 300
  tone "$dir/Audio/question.wav" 0.5 400
  tone "$dir/Audio/right.wav" 0.4 880
  tone "$dir/Audio/wrong.wav" 0.4 200
}

# The story events of a page: the activity's offer, started by HUD command 4.
offer='<Events Level="0" Type="eET_Story">
      <Animations/>
      <Audios><Audio Id="1" ControlType="1" Type="8" TriggerType="2" FilePath="offer.wav"/></Audios>
      <Texts/>
      <RewardPages/>
      <VDPages/>
    </Events>'

if [ "${SPREADS:-}" != no ]; then
# Spread 4: the question's voice, then the yes/no box ("Box", sub-type 5)
# with the Yes (right) and No (wrong) answers; each answer has its response.
spread_files 04 ''
cat > "$book/Spread04/Spread04.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Spread>
  <XuiFile>Spread04.xui</XuiFile>
  <XuiSkinFile>Spread04Skin.xui</XuiSkinFile>
  <AudioFolderPath>Spread04\\Audio\\</AudioFolderPath>
  <Page Id="1">
    $offer
    <Events Level="1" Type="eET_Activity" Id="1">
      <Question Id="41" Type="0">
        <Animations>
          <Animation Id="10" ControlType="0" Type="5" TriggerType="0" SourceName="Box" StartFrameLabel="Ask"/>
          <Animation Id="11" ControlType="0" Type="6" TriggerType="1" SourceName="Yes" StartFrameLabel="Yes"/>
          <Animation Id="12" ControlType="0" Type="7" TriggerType="1" SourceName="No" StartFrameLabel="No"/>
        </Animations>
        <Audios>
          <Audio Id="20" ControlType="1" Type="5" TriggerType="0" FilePath="question.wav"/>
          <Audio Id="21" ControlType="1" Type="6" TriggerType="2" FilePath="right.wav"><PreTrigger Id="11" ControlType="0"/></Audio>
          <Audio Id="22" ControlType="1" Type="0" TriggerType="2" FilePath="wrong.wav"><PreTrigger Id="12" ControlType="0"/></Audio>
        </Audios>
        <Texts/>
        <RewardPages/>
        <VDPages/>
        <None/>
        <Containers/>
      </Question>
    </Events>
  </Page>
</Spread>
XML

# Spread 5: pressing "Shake" opens the word-order box with the sentence;
# words 1 to 3 go into containers 101 to 103, which accept answers 1 to 3;
# the full containers offer the confirm button, an emptied one takes it
# away; "OK" (60) confirms, 61 and 62 stand for the two kinds of wrong.
spread_files 05 '<XuiControl><Properties><Id>Shake</Id><Position>380,180,0</Position><Width>80</Width><Height>70</Height><ClassOverride>ISTouchAnimation</ClassOverride><Visual>XuiButton</Visual></Properties></XuiControl>'
cat > "$book/Spread05/Spread05.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Spread>
  <XuiFile>Spread05.xui</XuiFile>
  <XuiSkinFile>Spread05Skin.xui</XuiSkinFile>
  <AudioFolderPath>Spread05\\Audio\\</AudioFolderPath>
  <Page Id="1">
    $offer
    <Events Level="1" Type="eET_Activity" Id="2">
      <Question Id="51" Type="1">
        <Animations>
          <Animation Id="30" ControlType="0" Type="5" TriggerType="1" SourceName="Shake" StartFrameLabel="Press"/>
          <Animation Id="31" ControlType="0" Type="5" TriggerType="2" SourceName="ShakeAndDrag" StartFrameLabel="ShowConfirm">
            <PreTrigger Id="101" ControlType="6"/><PreTrigger Id="102" ControlType="6"/><PreTrigger Id="103" ControlType="6"/>
          </Animation>
          <Animation Id="32" ControlType="0" Type="9" TriggerType="2" SourceName="ShakeAndDrag" StartFrameLabel="HideConfirm"/>
        </Animations>
        <Audios>
          <Audio Id="40" ControlType="1" Type="5" TriggerType="1" FilePath="question.wav"/>
          <Audio Id="41" ControlType="1" Type="0" TriggerType="2" FilePath="right.wav"><PreTrigger Id="60" ControlType="2"/></Audio>
          <Audio Id="42" ControlType="1" Type="9" TriggerType="2" FilePath="wrong.wav"><PreTrigger Id="61" ControlType="2"/></Audio>
          <Audio Id="43" ControlType="1" Type="9" TriggerType="2" FilePath="wrong.wav"><PreTrigger Id="62" ControlType="2"/></Audio>
        </Audios>
        <Texts>
          <Text Id="50" ControlType="2" Type="5" TriggerType="2" Content="The fox ran home"><PreTrigger Id="30" ControlType="0"/></Text>
          <Text Id="60" ControlType="2" Type="6" TriggerType="1" Content="OK"/>
          <Text Id="61" ControlType="2" Type="7" TriggerType="2" Content="Some"/>
          <Text Id="62" ControlType="2" Type="8" TriggerType="2" Content="None"/>
        </Texts>
        <RewardPages/>
        <VDPages/>
        <None/>
        <Containers>
          <Container Id="101" ControlType="6" Type="0" TriggerType="2" PositionKey="1" CAIDs="1"/>
          <Container Id="102" ControlType="6" Type="0" TriggerType="2" PositionKey="2" CAIDs="2"/>
          <Container Id="103" ControlType="6" Type="0" TriggerType="2" PositionKey="3" CAIDs="3"/>
        </Containers>
      </Question>
    </Events>
  </Page>
</Spread>
XML

# Spread 6: three answer texts dealt out to five question buttons; the right
# one (70) and the two wrong ones each have a response.
buttons=""
for i in 1 2 3 4 5; do
  y=$(( 20 + (i - 1) * 48 ))
  buttons="$buttons<XuiButton><Properties><Id>EOB_Question$i</Id><Position>140,$y,0</Position><Width>200</Width><Height>40</Height><ClassOverride>ISButton</ClassOverride><Visual>XuiButton</Visual></Properties></XuiButton>"
done
spread_files 06 "$buttons"
cat > "$book/Spread06/Spread06.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Spread>
  <XuiFile>Spread06.xui</XuiFile>
  <XuiSkinFile>Spread06Skin.xui</XuiSkinFile>
  <AudioFolderPath>Spread06\\Audio\\</AudioFolderPath>
  <Page Id="1">
    $offer
    <Events Level="1" Type="eET_Activity" Id="3">
      <Question Id="61" Type="2">
        <Animations/>
        <Audios>
          <Audio Id="20" ControlType="1" Type="5" TriggerType="0" FilePath="question.wav"/>
          <Audio Id="21" ControlType="1" Type="6" TriggerType="2" FilePath="right.wav"><PreTrigger Id="70" ControlType="2"/></Audio>
          <Audio Id="22" ControlType="1" Type="0" TriggerType="2" FilePath="wrong.wav">
            <PreTrigger Id="71" ControlType="2"/><PreTrigger Id="72" ControlType="2"/>
          </Audio>
        </Audios>
        <Texts>
          <Text Id="70" ControlType="2" Type="6" TriggerType="1" Content="A fox"/>
          <Text Id="71" ControlType="2" Type="7" TriggerType="1" Content="A bear"/>
          <Text Id="72" ControlType="2" Type="8" TriggerType="1" Content="A cat"/>
        </Texts>
        <RewardPages/>
        <VDPages/>
        <None/>
        <Containers/>
      </Question>
    </Events>
  </Page>
</Spread>
XML
fi

# The answer boxes' looks, in the default skin: the yes/no box with its two
# answer buttons, the shake hint, and the word-order popup with its sentence
# block, its confirm button and the timelines the page's controls name.
frames() {
  local named="" name time command
  for f in "$@"; do
    IFS=: read -r name time command <<< "$f"
    named="$named<NamedFrame><Name>$name</Name><Time>$time</Time><Command>$command</Command></NamedFrame>"
  done
  echo "<XuiElement><Properties><Id>Pad</Id></Properties></XuiElement><Timelines><NamedFrames>$named</NamedFrames><Timeline><Id>Pad</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>60</Time><Prop>1</Prop></KeyFrame></Timeline></Timelines>"
}
inout=(TransTo:0:play EndTransTo:10:stop TransBackFrom:20:play EndTransBackFrom:30:stop)
button() { echo "<XuiButton><Properties><Id>$1</Id><Position>$2,60,0</Position><Width>80</Width><Height>30</Height><Visual>XuiButton</Visual></Properties></XuiButton>"; }
boxes="<XuiVisual><Properties><Id>ISMessageBox_YesNo</Id></Properties><ISMessageBox><Properties><Id>YesNoBox</Id><Position>90,60,0</Position><Width>300</Width><Height>100</Height></Properties>$(button Button0 20)$(button Button1 200)$(frames "${inout[@]}")</ISMessageBox></XuiVisual>
  <XuiVisual><Properties><Id>Shake</Id></Properties><ISShakeHint><Properties><Id>Hint</Id><Position>140,80,0</Position><Width>200</Width><Height>100</Height></Properties>$(frames "${inout[@]}")</ISShakeHint></XuiVisual>
  <XuiVisual><Properties><Id>ShakeAndDrag</Id></Properties><ISShakeAndDrag><Properties><Id>Popup</Id><Position>40,40,0</Position><Width>400</Width><Height>190</Height></Properties><ISMediaText><Properties><Id>Sentence</Id><Position>0,20,0</Position><Width>400</Width><Height>60</Height><PageID>0</PageID><Level>0</Level></Properties></ISMediaText>$(button Button0 300)$(frames "${inout[@]}" ShowConfirm:40:play EndShowConfirm:45:stop HideConfirm:50:play EndHideConfirm:55:stop)</ISShakeAndDrag></XuiVisual>"
python3 - "$skin" "$boxes" <<'PY'
import sys
path, boxes = sys.argv[1], sys.argv[2]
text = open(path).read()
end = text.rindex("</XuiCanvas>")
open(path, "w").write(text[:end] + "  " + boxes + "\n" + text[end:])
PY
