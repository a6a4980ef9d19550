#!/usr/bin/env bash
# Writes the activity spreads of the fixture title tests/e2e/PageBook with
# their sounds and scenes, and adds the answer boxes' looks to the default
# skin (which make-hud.sh writes first):
#   spread 4: a yes/no question (type 0) with "Yes" and "No" answer
#             animations and a response to each;
#   spread 5: a word-order question (type 1): the shake hint over the
#             word-order popup with a sentence of three drag words, three
#             drop containers and their accepted answers ("CAIDs"), the
#             confirm button's "CheckBegin" and "CheckFinish", a confirm text
#             and the three responses;
#   spread 6: an end-of-book set (type 2) answered on five "EOB_Question"
#             buttons.
# The activities are those of reading level 1.
# Usage: [TITLE=FOLDER SPREADS=no] make-pagebook-activities.sh (make-pagebook.sh runs
# it): TITLE names another title; SPREADS=no adds the answer boxes' looks alone.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs convert sox
source "$(dirname "${BASH_SOURCE[0]}")/art.sh"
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
  empty_skin "$dir/Spread${n}Skin.xui" "Spread${n}Skin"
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

# Spread 5: the word-order question (type 1). Its start opens the
# word-order popup with the sentence (30, text 50) and over it the shake
# hint (33); a shake closes the hint and throws words 1 to 3 ("fox", "ran",
# "home") out of their blanks into a row. Containers 101 to 103 (the three
# blanks) accept answers 1 to 3, the ids the popup gives the drag words in
# order, which are the question's answer texts; once all three are full the
# confirm button comes in ("CheckBegin", 31), an emptied one takes it out
# again ("CheckFinish", 32). After a confirm the words that fly back report
# their answer texts (with all right, one word where it stands), which judge
# the containers: the right response (text 60, whose sound 41 plays out
# before the activity ends) or one of the wrong ones (42, 43).
spread_files 05 ''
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
          <Animation Id="30" ControlType="0" Type="5" TriggerType="0" SourceName="ShakeAndDrag" StartFrameLabel=""><PreTrigger Id="40" ControlType="1"/></Animation>
          <Animation Id="33" ControlType="0" Type="0" TriggerType="0" SourceName="Shake" StartFrameLabel="Shake"><PreTrigger Id="40" ControlType="1"/></Animation>
          <Animation Id="31" ControlType="0" Type="5" TriggerType="2" SourceName="ShakeAndDrag" StartFrameLabel="CheckBegin">
            <PreTrigger Id="101" ControlType="6"/><PreTrigger Id="102" ControlType="6"/><PreTrigger Id="103" ControlType="6"/>
          </Animation>
          <Animation Id="32" ControlType="0" Type="9" TriggerType="2" SourceName="ShakeAndDrag" StartFrameLabel="CheckFinish"/>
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
          <Text Id="1" ControlType="2" Type="6" TriggerType="2" Content="The"/>
          <Text Id="2" ControlType="2" Type="6" TriggerType="2" Content="fox"/>
          <Text Id="3" ControlType="2" Type="6" TriggerType="2" Content="ran"/>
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
# block, its confirm button and the timelines the page's controls name
# (for PageBook with visible cards and the drag words' look, whose frames
# "Shake", "Scale", "Jump", "Right" and "Wrong" the words play).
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
yesno="<XuiVisual><Properties><Id>ISMessageBox_YesNo</Id></Properties><ISMessageBox><Properties><Id>YesNoBox</Id><Position>90,60,0</Position><Width>300</Width><Height>100</Height></Properties>$(button Button0 20)$(button Button1 200)$(frames "${inout[@]}")</ISMessageBox></XuiVisual>"
if [ "${SPREADS:-}" = no ]; then
  boxes="$yesno
  <XuiVisual><Properties><Id>Shake</Id></Properties><ISShakeHint><Properties><Id>Hint</Id><Position>140,80,0</Position><Width>200</Width><Height>100</Height></Properties>$(frames "${inout[@]}")</ISShakeHint></XuiVisual>
  <XuiVisual><Properties><Id>ShakeAndDrag</Id></Properties><ISShakeAndDrag><Properties><Id>Popup</Id><Position>40,40,0</Position><Width>400</Width><Height>190</Height></Properties><ISMediaText><Properties><Id>Sentence</Id><Position>0,20,0</Position><Width>400</Width><Height>60</Height><PageID>0</PageID><Level>0</Level></Properties></ISMediaText>$(button Button0 300)$(frames "${inout[@]}" ShowConfirm:40:play EndShowConfirm:45:stop HideConfirm:50:play EndHideConfirm:55:stop)</ISShakeAndDrag></XuiVisual>"
else
  # PageBook's shake popups: the hint draws nothing; the word-order popup
  # is a pale blue card with the sentence, whose words draw in the look
  # "DragWord" (black, green once right, red while wrong), and the confirm
  # button; the card fades to half from "CheckBegin" until "CheckFinish".
  convert -size 400x190 xc:'rgb(190,220,250)' "PNG32:$(dirname "$skin")/shake-card.png"
  boxes="$yesno
  <XuiVisual><Properties><Id>Shake</Id></Properties><ISShakeHint><Properties><Id>Hint</Id><Position>140,60,0</Position><Width>200</Width><Height>100</Height></Properties>$(frames "${inout[@]}")</ISShakeHint></XuiVisual>
  <XuiVisual><Properties><Id>ShakeAndDrag</Id></Properties><ISShakeAndDrag><Properties><Id>Popup</Id><Position>40,40,0</Position><Width>400</Width><Height>190</Height></Properties><XuiImage><Properties><Id>Card</Id><Width>400</Width><Height>190</Height><ImagePath>shake-card.png</ImagePath></Properties></XuiImage><ISMediaText><Properties><Id>Sentence</Id><Position>20,20,0</Position><Width>360</Width><Height>40</Height><Visual>DragWord</Visual><PageID>0</PageID><Level>0</Level></Properties></ISMediaText><XuiButton><Properties><Id>Button0</Id><Position>300,115,0</Position><Width>80</Width><Height>70</Height><Visual>XuiButton</Visual></Properties></XuiButton><Timelines><NamedFrames>$(for f in "${inout[@]}" CheckBegin:40:play EndCheckBegin:45:stop CheckFinish:50:play EndCheckFinish:55:stop; do IFS=: read -r n tm c <<< "$f"; echo -n "<NamedFrame><Name>$n</Name><Time>$tm</Time><Command>$c</Command></NamedFrame>"; done)</NamedFrames><Timeline><Id>Card</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>39</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>40</Time><Prop>0.5</Prop></KeyFrame><KeyFrame><Time>49</Time><Prop>0.5</Prop></KeyFrame><KeyFrame><Time>50</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>55</Time><Prop>1</Prop></KeyFrame></Timeline></Timelines></ISShakeAndDrag></XuiVisual>
  <XuiVisual><Properties><Id>DragWord</Id><Width>100</Width><Height>40</Height></Properties><XuiTextPresenter><Properties><Id>Text</Id><Width>100</Width><Height>40</Height><TextColor>FF000000</TextColor><PointSize>24</PointSize></Properties></XuiTextPresenter><Timelines><NamedFrames>$(for f in Normal:0:play EndNormal:5:stop Focus:10:play EndFocus:15:stop KillFocus:20:play EndKillFocus:25:stop Shake:30:play EndShake:35:stop Scale:40:play EndScale:45:stop Jump:50:play EndJump:55:stop Right:60:play EndRight:65:stop Wrong:70:play EndWrong:75:stop; do IFS=: read -r n tm c <<< "$f"; echo -n "<NamedFrame><Name>$n</Name><Time>$tm</Time><Command>$c</Command></NamedFrame>"; done)</NamedFrames><Timeline><Id>Text</Id><TimelineProp>TextColor</TimelineProp><KeyFrame><Time>0</Time><Prop>FF000000</Prop></KeyFrame><KeyFrame><Time>55</Time><Prop>FF000000</Prop></KeyFrame><KeyFrame><Time>60</Time><Prop>FF00A000</Prop></KeyFrame><KeyFrame><Time>65</Time><Prop>FF00A000</Prop></KeyFrame><KeyFrame><Time>70</Time><Prop>FFFF0000</Prop></KeyFrame><KeyFrame><Time>75</Time><Prop>FFFF0000</Prop></KeyFrame></Timeline></Timelines></XuiVisual>"
fi
visuals_into "$skin" "  $boxes"
provenance
