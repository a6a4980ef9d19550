#!/usr/bin/env bash
# Writes the page-flow spread of the fixture title tests/e2e/PageBook
# (spread 3: narration under music and a touch animation, a three-choice
# branch page, an outro, an end-of-book page; a mark per page; a draggable
# character held back by an invisible box and segment, and a dial) with its
# sounds, and the title's resource-track store "Data/SystemData.dat". Usage: make-pagebook-pages.sh (make-pagebook.sh runs it).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs convert sox
top=$(cd "$(dirname "$0")/../.." && pwd)
book="$top/tests/e2e/PageBook"
spread="$book/Data/PageBook/Spread03"
mkdir -p "$spread/Audio" "$book/Data/PageBook/Sounds"

cat > "$spread/Spread03.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Spread>
  <XuiFile>Spread03.xui</XuiFile>
  <XuiSkinFile>Spread03Skin.xui</XuiSkinFile>
  <AudioFolderPath>Spread03\Audio\</AudioFolderPath>
  <Page Id="1">
    <Events Level="0" Type="eET_Story">
      <Animations>
        <Animation Id="11" ControlType="0" Type="0" TriggerType="0" SourceName="Spread03" StartFrameLabel="Page1"/>
        <Animation Id="21" ControlType="0" Type="2" TriggerType="1" SourceName="Owl" StartFrameLabel="Press"/>
        <Animation Id="31" ControlType="0" Type="2" TriggerType="1" SourceName="Fox" StartFrameLabel="Press"/>
      </Animations>
      <Audios>
        <Audio Id="1" ControlType="1" Type="4" TriggerType="0" FilePath="music.wav"/>
        <Audio Id="2" ControlType="1" Type="0" TriggerType="0" FilePath="narration.wav" ReadModeRelate="true"/>
        <Audio Id="3" ControlType="1" Type="10" TriggerType="2" FilePath="ambient.wav" Volume="80"/>
        <Audio Id="22" ControlType="1" Type="1" TriggerType="0" FilePath="owl.wav"><PreTrigger Id="21" ControlType="0"/></Audio>
        <Audio Id="32" ControlType="1" Type="1" TriggerType="0" FilePath="fox.wav"><PreTrigger Id="31" ControlType="0"/></Audio>
      </Audios>
      <Texts/>
      <RewardPages/>
      <VDPages/>
    </Events>
  </Page>
  <Page Id="2" Type="1" PromptText="Where next?" PromptAudioFile="prompt.wav"
        ChoiceText="Woods, River, Home" ChoiceSpreadId="1,2,3" ChoicePageId="1, 1, 3"
        ChoicePicture="woods.png, river.png, home.png"
        ChoiceAudioFile="woods.wav| woods2.wav| woods3.wav, river.wav, home.wav">
    <Events Level="0" Type="eET_Story">
      <Animations>
        <Animation Id="12" ControlType="0" Type="0" TriggerType="0" SourceName="Spread03" StartFrameLabel="Page2"/>
      </Animations>
      <Audios/>
      <Texts/>
      <RewardPages/>
      <VDPages/>
    </Events>
  </Page>
  <Page Id="3">
    <Events Level="0" Type="eET_Story">
      <Animations>
        <Animation Id="13" ControlType="0" Type="0" TriggerType="0" SourceName="Spread03" StartFrameLabel="Page3"/>
        <Animation Id="4" ControlType="0" Type="9" TriggerType="2" SourceName="Lantern" StartFrameLabel="Outro">
          <PreTrigger Id="2" ControlType="5"/>
        </Animation>
      </Animations>
      <Audios>
        <Audio Id="5" ControlType="1" Type="1" TriggerType="2" FilePath="goodnight.wav">
          <PreTrigger Id="4" ControlType="0"/>
        </Audio>
      </Audios>
      <Texts/>
      <RewardPages/>
      <VDPages/>
    </Events>
  </Page>
  <Page Id="4">
    <Events Level="0" Type="eET_Story">
      <Animations>
        <Animation Id="14" ControlType="0" Type="0" TriggerType="0" SourceName="Spread03" StartFrameLabel="Page4"/>
      </Animations>
      <Audios/>
      <Texts/>
      <RewardPages/>
      <VDPages/>
    </Events>
    <Events Level="0" Type="eET_Activity" Id="1">
      <Question Id="1" Type="2">
        <Animations/>
        <Audios>
          <Audio Id="6" ControlType="1" Type="8" TriggerType="0" FilePath="theend.wav"/>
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

# The spread's page scene. Each page's story animation takes the scene's
# timeline to its own stop frame, which shows that page's mark (a square below
# the HUD bar, page n at x = 40 n - 30, y = 50), so a capture tells the page
# shown. A play frame there would let the timeline run through the next stop.
marks=""
shows=""
for n in 1 2 3 4; do
  convert -size 30x30 xc:"rgb($(( 60 * n )),200,$(( 250 - 60 * n )))" "PNG32:$spread/mark$n.png"
  marks="$marks
    <XuiImage><Properties><Id>Mark$n</Id><Position>$(( 40 * n - 30 )),50,0</Position><Width>30</Width><Height>30</Height><ImagePath>mark$n.png</ImagePath><Opacity>0</Opacity></Properties></XuiImage>"
  # Opacity 1 over the page's ten time units (40..50: the outro, page 3's).
  keys=""
  for t in 0 9 10 19 20 29 30 39 40 50; do
    page=$(( t / 10 + 1 )); [ "$t" -lt 40 ] || page=3
    keys="$keys<KeyFrame><Time>$t</Time><Prop>$(( page == n ? 1 : 0 ))</Prop></KeyFrame>"
  done
  shows="$shows
      <Timeline><Id>Mark$n</Id><TimelineProp>Opacity</TimelineProp>$keys</Timeline>"
done
convert -size 480x272 xc:'rgb(250,240,210)' "PNG32:$spread/paper.png"
cat > "$spread/Spread03.xui" <<XML
<XuiCanvas version="000c">
  <Properties><Id>Spread03Root</Id><Width>480</Width><Height>272</Height></Properties>
  <XuiScene>
    <Properties><Id>Spread03</Id><Width>480</Width><Height>272</Height><ClassOverride>ISScene</ClassOverride></Properties>
    <XuiImage><Properties><Id>Paper</Id><Width>480</Width><Height>272</Height><ImagePath>paper.png</ImagePath></Properties></XuiImage>$marks
    <ISTouchAnimation><Properties><Id>Owl</Id><Position>300,100,0</Position><Width>60</Width><Height>60</Height><Visual>OwlLook</Visual><RandomIntervalBegin>600</RandomIntervalBegin><RandomIntervalEnd>600</RandomIntervalEnd></Properties></ISTouchAnimation>
    <ISCollisionData><Properties><Id>Wall</Id><Position>160,150,0</Position><Width>40</Width><Height>80</Height><GeometryType>0</GeometryType></Properties></ISCollisionData>
    <ISCollisionData><Properties><Id>Ledge</Id><Position>100,116,0</Position><Width>100</Width><Height>8</Height><GeometryType>2</GeometryType></Properties></ISCollisionData>
    <ISCharacter><Properties><Id>Fox</Id><Position>60,170,0</Position><Width>40</Width><Height>40</Height><Visual>FoxLook</Visual></Properties></ISCharacter>
    <ISCircleSlider><Properties><Id>Dial</Id><Position>250,170,0</Position><Width>60</Width><Height>60</Height><Visual>DialLook</Visual><RangeMin>0</RangeMin><RangeMax>100</RangeMax><Step>1</Step></Properties></ISCircleSlider>
    <Timelines>
      <NamedFrames>
        <NamedFrame><Name>Page1</Name><Time>0</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Page2</Name><Time>10</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Page3</Name><Time>20</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Page4</Name><Time>30</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Outro</Name><Time>40</Time><Command>play</Command></NamedFrame>
      </NamedFrames>$shows
    </Timelines>
  </XuiScene>
</XuiCanvas>
XML
# The owl, a touch animation: brown at rest, yellow in its only random
# animation "Random3", white in its press animation, which starts a hoot at
# its end. Each range lasts 20 frames.
convert -size 60x60 xc:'rgb(120,70,30)' "PNG32:$spread/owl-rest.png"
convert -size 60x60 xc:'rgb(240,220,40)' "PNG32:$spread/owl-look.png"
convert -size 60x60 xc:'rgb(255,255,255)' "PNG32:$spread/owl-flap.png"
# The fox, a draggable character (a 40 x 40 square); its press animation
# starts a yip. The wall (a box, x 160..200, y 150..230) and the ledge (a
# segment, y 120, x 100..200) stop it unseen.
convert -size 40x40 xc:'rgb(200,80,40)' "PNG32:$spread/fox.png"
# The dial, turned clockwise from straight up from 0 to 100 by 1: its
# "SliderBody" shows the value as the x of a 2 px knob below it.
convert -size 60x60 xc:'rgb(90,90,90)' "PNG32:$spread/dial.png"
convert -size 2x8 xc:'rgb(40,120,200)' "PNG32:$spread/dial-knob.png"
cat > "$spread/Spread03Skin.xui" <<'XML'
<XuiCanvas version="000c">
  <Properties><Id>Spread03Skin</Id></Properties>
  <XuiVisual>
    <Properties><Id>OwlLook</Id><Width>60</Width><Height>60</Height></Properties>
    <XuiImage><Properties><Id>Rest</Id><Width>60</Width><Height>60</Height><ImagePath>owl-rest.png</ImagePath></Properties></XuiImage>
    <XuiImage><Properties><Id>Look</Id><Width>60</Width><Height>60</Height><ImagePath>owl-look.png</ImagePath><Opacity>0</Opacity></Properties></XuiImage>
    <XuiImage><Properties><Id>Flap</Id><Width>60</Width><Height>60</Height><ImagePath>owl-flap.png</ImagePath><Opacity>0</Opacity></Properties></XuiImage>
    <Timelines>
      <NamedFrames>
        <NamedFrame><Name>Normal</Name><Time>0</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndNormal</Name><Time>20</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Random3</Name><Time>30</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndRandom3</Name><Time>50</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Press</Name><Time>60</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndPress</Name><Time>80</Time><Command>stop</Command></NamedFrame>
      </NamedFrames>
      <Timeline><Id>Look</Id><TimelineProp>Opacity</TimelineProp>
        <KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>29</Time><Prop>0</Prop></KeyFrame>
        <KeyFrame><Time>30</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>50</Time><Prop>1</Prop></KeyFrame>
        <KeyFrame><Time>51</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>80</Time><Prop>0</Prop></KeyFrame>
      </Timeline>
      <Timeline><Id>Flap</Id><TimelineProp>Opacity</TimelineProp>
        <KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>59</Time><Prop>0</Prop></KeyFrame>
        <KeyFrame><Time>60</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>80</Time><Prop>1</Prop></KeyFrame>
      </Timeline>
    </Timelines>
  </XuiVisual>
  <XuiVisual>
    <Properties><Id>FoxLook</Id><Width>40</Width><Height>40</Height></Properties>
    <XuiImage><Properties><Id>Body</Id><Width>40</Width><Height>40</Height><ImagePath>fox.png</ImagePath></Properties></XuiImage>
    <Timelines>
      <NamedFrames>
        <NamedFrame><Name>Normal</Name><Time>0</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndNormal</Name><Time>20</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Press</Name><Time>30</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndPress</Name><Time>50</Time><Command>stop</Command></NamedFrame>
      </NamedFrames>
      <Timeline><Id>Body</Id><TimelineProp>Opacity</TimelineProp>
        <KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>50</Time><Prop>1</Prop></KeyFrame>
      </Timeline>
    </Timelines>
  </XuiVisual>
  <XuiVisual>
    <Properties><Id>DialLook</Id><Width>60</Width><Height>60</Height></Properties>
    <XuiImage><Properties><Id>Face</Id><Width>60</Width><Height>60</Height><ImagePath>dial.png</ImagePath></Properties></XuiImage>
    <XuiElement>
      <Properties><Id>SliderBody</Id><Position>0,64,0</Position><Width>100</Width><Height>8</Height></Properties>
      <XuiImage><Properties><Id>Knob</Id><Width>2</Width><Height>8</Height><ImagePath>dial-knob.png</ImagePath></Properties></XuiImage>
      <Timelines>
        <NamedFrames>
          <NamedFrame><Name>Normal</Name><Time>0</Time><Command>stop</Command></NamedFrame>
          <NamedFrame><Name>EndNormal</Name><Time>100</Time><Command>stop</Command></NamedFrame>
        </NamedFrames>
        <Timeline><Id>Knob</Id><TimelineProp>Position</TimelineProp>
          <KeyFrame><Time>0</Time><Prop>0,0,0</Prop></KeyFrame><KeyFrame><Time>100</Time><Prop>100,0,0</Prop></KeyFrame>
        </Timeline>
      </Timelines>
    </XuiElement>
  </XuiVisual>
</XuiCanvas>
XML

# Distinct tones, so the mixed output tells the sounds apart.
tone() { sox -n -r 22050 -c 1 -b 16 "$1" synth "$2" sine "$3" vol 0.5; }
tone "$spread/Audio/music.wav" 2.0 220
tone "$spread/Audio/narration.wav" 1.0 440
tone "$spread/Audio/ambient.wav" 1.0 330
tone "$spread/Audio/goodnight.wav" 0.5 550
tone "$spread/Audio/theend.wav" 0.5 660
tone "$spread/Audio/owl.wav" 0.5 1100
tone "$spread/Audio/fox.wav" 0.5 1320
for s in prompt woods woods2 woods3 river home; do tone "$book/Data/PageBook/Sounds/$s.wav" 0.3 770; done

# The resource-track store: the cover's texture before the title page shows.
printf '@Id\tPageBook_0_1\n\t\tData/PageBook/Spread00/cover.png\n@End\n' > "$book/Data/SystemData.dat"
provenance
