#!/usr/bin/env bash
# Writes the page-flow spread of the fixture title tests/e2e/PageBook
# (spread 3: narration under music, a three-choice branch page, an outro, an
# end-of-book page) with its sounds, and the title's resource-track store
# "Data/SystemData.dat". Usage: make-pagebook-pages.sh (make-pagebook.sh runs it).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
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
      <Animations/>
      <Audios>
        <Audio Id="1" ControlType="1" Type="4" TriggerType="0" FilePath="music.wav"/>
        <Audio Id="2" ControlType="1" Type="0" TriggerType="0" FilePath="narration.wav" ReadModeRelate="true"/>
        <Audio Id="3" ControlType="1" Type="10" TriggerType="2" FilePath="ambient.wav" Volume="80"/>
      </Audios>
      <Texts/>
      <RewardPages/>
      <VDPages/>
    </Events>
  </Page>
  <Page Id="2" Type="1" PromptText="Where next?" PromptAudioFile="prompt.wav"
        ChoiceText="Woods, River, Home" ChoiceSpreadId="1,2,3" ChoicePageId="1, 1, 3"
        ChoicePicture="woods.png, river.png, home.png"
        ChoiceAudioFile="woods.wav| woods2.wav| woods3.wav, river.wav, home.wav"/>
  <Page Id="3">
    <Events Level="0" Type="eET_Story">
      <Animations>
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

cat > "$spread/Spread03.xui" <<'XML'
<XuiCanvas version="000c">
  <Properties><Id>Spread03</Id></Properties>
  <XuiScene><Properties><Id>Spread03</Id><Width>480</Width><Height>272</Height></Properties></XuiScene>
</XuiCanvas>
XML
cat > "$spread/Spread03Skin.xui" <<'XML'
<XuiCanvas version="000c">
  <Properties><Id>Spread03Skin</Id></Properties>
</XuiCanvas>
XML

# Distinct tones, so the mixed output tells the sounds apart.
tone() { sox -n -r 22050 -c 1 -b 16 "$1" synth "$2" sine "$3" vol 0.5; }
tone "$spread/Audio/music.wav" 2.0 220
tone "$spread/Audio/narration.wav" 1.0 440
tone "$spread/Audio/ambient.wav" 1.0 330
tone "$spread/Audio/goodnight.wav" 0.5 550
tone "$spread/Audio/theend.wav" 0.5 660
for s in prompt woods woods2 woods3 river home; do tone "$book/Data/PageBook/Sounds/$s.wav" 0.3 770; done

# The resource-track store: the cover's texture before the title page shows.
printf '@Id\tPageBook_0_1\n\t\tData/PageBook/Spread00/cover.png\n@End\n' > "$book/Data/SystemData.dat"
