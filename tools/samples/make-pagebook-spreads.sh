#!/usr/bin/env bash
# Writes the spread side of the fixture title tests/e2e/PageBook: the book
# description "BookConfig.xml" (spreads numbered from 0, two mini-game
# entries), spread 0's description with its scene, skin and cover picture,
# and the description's compiled twin made by storyloom-tool.
# Usage: make-pagebook-spreads.sh [STORYLOOM_TOOL]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs convert
top=$(cd "$(dirname "$0")/../.." && pwd)
tool=${1:-$top/build/test/tools/storyloom-tool/storyloom-tool}
tool=$(samples_program "$tool")
book="$top/tests/e2e/PageBook/Data/PageBook"
samples_keep "$book"
mkdir -p "$book/Spread00"

cat > "$book/BookConfig.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<BookConfig>
  <LoadingScene>Loading\Loading.xui</LoadingScene>
  <LoadingSceneSkin>Loading\LoadingSkin.xui</LoadingSceneSkin>
  <Spread Id="0" FilePath="Spread00\" Name="Spread00.xml"/>
  <Spread Id="1" FilePath="Spread01\" Name="Spread01.xml"/>
  <Spread Id="2" FilePath="Spread02\" Name="Spread02.xml"/>
  <Spread Id="3" FilePath="Spread03\" Name="Spread03.xml"/>
  <Spread Id="4" FilePath="Spread04\" Name="Spread04.xml"/>
  <Spread Id="5" FilePath="Spread05\" Name="Spread05.xml"/>
  <Spread Id="6" FilePath="Spread06\" Name="Spread06.xml"/>
  <Spread Id="8" FilePath="Spread08\" Name="Spread08.xml"/>
  <Spread Id="9" FilePath="Spread09\" Name="Spread09.xml"/>
  <Spread Id="10" FilePath="Spread10\" Name="Spread10.xml"/>
  <Spread Id="11" FilePath="Spread11\" Name="Spread11.xml"/>
  <MiniGame SpreadId="1" PageId="2" Name="MiniGame1" FilePath="MiniGame\MiniGame1.xml"/>
  <MiniGame SpreadId="8" PageId="1" Name="MiniGame2" FilePath="MiniGame\MiniGame2.xml"/>
</BookConfig>
XML

# Spread 0, the title spread: the cover with its story line on page 1, and
# an end page whose spread list is the book's default branching.
cat > "$book/Spread00/Spread00.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Spread>
  <XuiFile>Spread00.xui</XuiFile>
  <XuiSkinFile>Spread00Skin.xui</XuiSkinFile>
  <AudioFolderPath>Audio\</AudioFolderPath>
  <Page Id="1">
    <Events Level="0" Type="eET_Story">
      <Animations>
        <Animation Id="1" ControlType="0" Type="0" TriggerType="1" SourceName="Cover"/>
      </Animations>
      <Audios>
        <Audio Id="2" ControlType="1" Type="0" TriggerType="0" FilePath="title.wav" DelayTime="300" ReadModeRelate="true"/>
      </Audios>
      <Texts>
        <Text Id="3" ControlType="2" Type="0" TriggerType="0" Content="The Page Book" TimeParam="0 400 800"
              SourceName="Story" SubId="1," ReadModeRelate="true"><PreTrigger Id="1" ControlType="0"/></Text>
      </Texts>
      <RewardPages/>
      <VDPages/>
    </Events>
  </Page>
  <Page Id="2" Type="2" SpreadIDs="1, 2 3,"/>
</Spread>
XML

# The spread's scene: the cover picture over the whole page.
convert -size 480x272 xc:'rgb(230,150,30)' "PNG32:$book/Spread00/cover.png"
cat > "$book/Spread00/Spread00.xui" <<'XML'
<XuiCanvas version="000c">
  <Properties><Id>Spread00Root</Id><Width>480</Width><Height>272</Height></Properties>
  <XuiScene>
    <Properties><Id>Spread00</Id><Width>480</Width><Height>272</Height></Properties>
    <XuiImage><Properties><Id>Cover</Id><Width>480</Width><Height>272</Height><ImagePath>cover.png</ImagePath></Properties></XuiImage>
  </XuiScene>
</XuiCanvas>
XML
cat > "$book/Spread00/Spread00Skin.xui" <<'XML'
<XuiCanvas version="000c">
  <Properties><Id>Spread00Skin</Id></Properties>
  <XuiVisual><Properties><Id>Spread00Frame</Id><Width>40</Width><Height>40</Height></Properties></XuiVisual>
</XuiCanvas>
XML

# The twin, as the player reads it in place of the description. It records
# its description's time: a fixed one keeps it the same from run to run.
touch -d '2026-01-01 00:00:00 UTC' "$book/Spread00/Spread00.xml"
"$tool" spread convert "$book/Spread00/Spread00.xml" "$book/Spread00/Spread00.spd"
provenance
