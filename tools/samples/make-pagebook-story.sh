#!/usr/bin/env bash
# Writes the story-text spread of the fixture title tests/e2e/PageBook
# (spread 2: page 1 with a text block for reading levels 1 and 2, the
# level-2 narration spoken word by word, its second word with a text control
# of its own that starts a sound when pressed; page 2 with a level-2 text of
# three lines, one text page each, and its narration) and its word skin, whose
# "Normal", "Focus" and "KillFocus" frames colour a word black, red and grey.
# Usage: make-pagebook-story.sh (make-pagebook.sh runs it).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs convert espeak-ng sox
top=$(cd "$(dirname "$0")/../.." && pwd)
spread="$top/tests/e2e/PageBook/Data/PageBook/Spread02"
mkdir -p "$spread/Audio"

# A narration: each word spoken and cut or padded to 0.6 s, so word n ends
# at 0.6 n s, as its text's "TimeParam" says.
# Usage: narrate OUT.wav WORD...
narrate() {
  local out=$1 parts=() i=0 word
  shift
  for word in "$@"; do
    raw="$spread/Audio/raw$i.wav"
    espeak-ng -w "$raw" "$word"
    sox -V1 "$raw" -r 22050 -c 1 -b 16 "$spread/Audio/word$i.wav" trim 0 0.6 pad 0 0.6 trim 0 0.6
    rm -f "$raw"
    parts+=("$spread/Audio/word$i.wav")
    i=$(( i + 1 ))
  done
  sox "${parts[@]}" "$out"
  rm -f "${parts[@]}"
}
narrate "$spread/Audio/story.wav" Owls hoot at night
# Page 2's text: three lines (3, 5 and 2 words) broken by "|".
narrate "$spread/Audio/night.wav" Owls fly high Mice run to their holes Stars shine
# The sound of the word "hoot" (word 2), which has a text control of its own.
sox -n -r 22050 -c 1 -b 16 "$spread/Audio/hoot.wav" synth 0.5 sine 990 vol 0.5

cat > "$spread/Spread02.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Spread>
  <XuiFile>Spread02.xui</XuiFile>
  <XuiSkinFile>Spread02Skin.xui</XuiSkinFile>
  <AudioFolderPath>Spread02\Audio\</AudioFolderPath>
  <Page Id="1">
    <Events Level="1" Type="eET_Story">
      <Animations/>
      <Audios/>
      <Texts>
        <Text Id="1" ControlType="2" Type="0" TriggerType="0" Content="Owls sleep" TimeParam="0.6,1.2"
              SourceName="Story1" ReadModeRelate="true"/>
      </Texts>
      <RewardPages/>
      <VDPages/>
    </Events>
    <Events Level="2" Type="eET_Story">
      <Animations/>
      <Audios>
        <Audio Id="2" ControlType="1" Type="0" TriggerType="0" FilePath="story.wav" ReadModeRelate="true"/>
        <Audio Id="6" ControlType="1" Type="1" TriggerType="0" FilePath="hoot.wav"><PreTrigger Id="5" ControlType="2"/></Audio>
      </Audios>
      <Texts>
        <Text Id="3" ControlType="2" Type="0" TriggerType="0" Content="Owls hoot at night" TimeParam="0.6,1.2,1.8,2.4"
              SourceName="Story2" ReadModeRelate="true"/>
        <Text Id="5" ControlType="2" Type="1" TriggerType="1" Content="hoot" SubId="2," SourceName="Story2"/>
      </Texts>
      <RewardPages/>
      <VDPages/>
    </Events>
  </Page>
  <Page Id="2">
    <Events Level="2" Type="eET_Story">
      <Animations/>
      <Audios>
        <Audio Id="7" ControlType="1" Type="0" TriggerType="0" FilePath="night.wav" ReadModeRelate="true"/>
      </Audios>
      <Texts>
        <Text Id="8" ControlType="2" Type="0" TriggerType="0" Content="Owls fly high|Mice run to their holes|Stars shine"
              TimeParam="0.6,1.2,1.8,2.4,3,3.6,4.2,4.8,5.4,6" SourceName="Story3" ReadModeRelate="true"/>
      </Texts>
      <RewardPages/>
      <VDPages/>
    </Events>
  </Page>
</Spread>
XML

convert -size 480x272 xc:'rgb(255,255,255)' "PNG32:$spread/white.png"
cat > "$spread/Spread02.xui" <<'XML'
<XuiCanvas version="000c">
  <Properties><Id>Spread02Root</Id><Width>480</Width><Height>272</Height></Properties>
  <XuiScene>
    <Properties><Id>Spread02</Id><Width>480</Width><Height>272</Height><ClassOverride>ISScene</ClassOverride></Properties>
    <XuiImage><Properties><Id>White</Id><Width>480</Width><Height>272</Height><ImagePath>white.png</ImagePath></Properties></XuiImage>
    <ISMediaText><Properties><Id>Story1</Id><Position>40,120,0</Position><Width>400</Width><Height>40</Height><Visual>StoryText</Visual><PageID>1</PageID><Level>1</Level></Properties></ISMediaText>
    <ISMediaText><Properties><Id>Story2</Id><Position>40,120,0</Position><Width>400</Width><Height>40</Height><Visual>StoryText</Visual><PageID>1</PageID><Level>2</Level></Properties></ISMediaText>
    <ISMediaText><Properties><Id>Story3</Id><Position>40,120,0</Position><Width>400</Width><Height>40</Height><Visual>StoryText</Visual><PageID>2</PageID><Level>2</Level></Properties></ISMediaText>
  </XuiScene>
</XuiCanvas>
XML
cat > "$spread/Spread02Skin.xui" <<'XML'
<XuiCanvas version="000c">
  <Properties><Id>Spread02Skin</Id></Properties>
  <XuiVisual>
    <Properties><Id>StoryText</Id><Width>100</Width><Height>40</Height></Properties>
    <XuiTextPresenter><Properties><Id>Text</Id><Width>100</Width><Height>40</Height><TextColor>FF000000</TextColor><PointSize>24</PointSize></Properties></XuiTextPresenter>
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
</XuiCanvas>
XML
provenance
