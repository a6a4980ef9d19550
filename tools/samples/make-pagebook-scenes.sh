#!/usr/bin/env bash
# Writes the page-scene side of the fixture title tests/e2e/PageBook: the
# loading scene shown between spreads (a night sky over the hills with a
# progress bar whose knob grows with the value) and spread 1: two pages, twelve pictures, page 1
# looking through a scene camera at scale 2 that holds a book button.
# Usage: [TITLE=FOLDER BOOK=NAME SPREADS=no] make-pagebook-scenes.sh: TITLE and
# BOOK name another title and its book; SPREADS=no writes the loading scene alone.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs convert
top=$(cd "$(dirname "$0")/../.." && pwd)
title=${TITLE:-$top/tests/e2e/PageBook}
book="$title/Data/${BOOK:-PageBook}"
mkdir -p "$book/Loading"

source "$(dirname "${BASH_SOURCE[0]}")/art.sh"
# A night sky with the moon and stars over the hills, and the bar's rounded
# track; the knob is a lit tube that stretches as it grows.
picture "$book/Loading/loading.png" 480 272 \
  '<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#1d2a5c"/><stop offset="1" stop-color="#51407f"/></linearGradient></defs>' \
  '<rect width="480" height="272" fill="url(#sky)"/>' \
  "$(part moon 360 22 64 64)" "$(part star 70 30 18 18)" "$(part star 150 70 12 12)" \
  "$(part star 250 28 16 16)" "$(part star 300 96 10 10)" "$(part star 430 110 12 12)" \
  "$(part star 36 120 10 10)" "$(part hills 0 150 480 122)" \
  '<rect x="34" y="194" width="412" height="32" rx="14" fill="#2a2140" stroke="#fff3b0" stroke-width="3"/>'
picture "$book/Loading/bar.png" 400 20 \
  '<defs><linearGradient id="tube" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff3b0"/><stop offset="0.5" stop-color="#ffc23d"/><stop offset="1" stop-color="#e58a1f"/></linearGradient></defs>' \
  '<rect width="400" height="20" rx="8" fill="url(#tube)"/>' \
  '<rect x="6" y="3" width="388" height="4" rx="2" fill="#ffffff" fill-opacity="0.6"/>'
cat > "$book/Loading/Loading.xui" <<'XML'
<XuiCanvas version="000c">
  <Properties><Id>LoadingRoot</Id><Width>480</Width><Height>272</Height></Properties>
  <XuiScene>
    <Properties><Id>Loading</Id><Width>480</Width><Height>272</Height><ClassOverride>ISAutoNavigateScene</ClassOverride></Properties>
    <XuiImage><Properties><Id>Back</Id><Width>480</Width><Height>272</Height><ImagePath>loading.png</ImagePath></Properties></XuiImage>
    <XuiSlider><Properties><Id>Bar</Id><Position>40,200,0</Position><Width>400</Width><Height>20</Height><RangeMax>100</RangeMax><Visual>LoadingBar</Visual></Properties></XuiSlider>
  </XuiScene>
</XuiCanvas>
XML
# The bar: its body's timeline runs the knob's width from 0 to 400 over the
# value's 0..100 frames.
cat > "$book/Loading/LoadingSkin.xui" <<'XML'
<XuiCanvas version="000c">
  <Properties><Id>LoadingSkin</Id></Properties>
  <XuiVisual>
    <Properties><Id>LoadingBar</Id><Width>400</Width><Height>20</Height></Properties>
    <XuiElement>
      <Properties><Id>SliderBody</Id><Width>400</Width><Height>20</Height></Properties>
      <XuiImage><Properties><Id>Knob</Id><Width>0</Width><Height>20</Height><ImagePath>bar.png</ImagePath></Properties></XuiImage>
      <Timelines>
        <NamedFrames>
          <NamedFrame><Name>Normal</Name><Time>0</Time><Command>play</Command></NamedFrame>
          <NamedFrame><Name>EndNormal</Name><Time>100</Time><Command>play</Command></NamedFrame>
        </NamedFrames>
        <Timeline><Id>Knob</Id><TimelineProp>Width</TimelineProp>
          <KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>100</Time><Prop>400</Prop></KeyFrame>
        </Timeline>
      </Timelines>
    </XuiElement>
  </XuiVisual>
</XuiCanvas>
XML
[ "${SPREADS:-}" != no ] || { provenance; exit 0; }
mkdir -p "$book/Spread01"

# Spread 1: twelve 60 x 60 tiles over the page, page 1 seen through the
# camera at scale 2 (the screen shows the page's 960 x 544), the button at
# page (560, 300), on screen at (280, 150).
tiles=""
for i in $(seq 0 11); do
  x=$(( (i % 6) * 160 )); y=$(( (i / 6) * 300 ))
  grey=$(( 60 + i * 10 ))
  convert -size 60x60 xc:"rgb($grey,$grey,160)" "PNG32:$book/Spread01/tile$i.png"
  tiles="$tiles<XuiImage><Properties><Id>Tile$i</Id><Position>$x,$y,0</Position><Width>60</Width><Height>60</Height><ImagePath>tile$i.png</ImagePath></Properties></XuiImage>"
done
convert -size 960x544 xc:'rgb(90,140,220)' "PNG32:$book/Spread01/sky.png"
cat > "$book/Spread01/Spread01.xui" <<XML
<XuiCanvas version="000c">
  <Properties><Id>Spread01Root</Id><Width>960</Width><Height>544</Height></Properties>
  <XuiScene>
    <Properties><Id>Spread01</Id><Width>960</Width><Height>544</Height><ClassOverride>ISScene</ClassOverride></Properties>
    <XuiImage><Properties><Id>Sky</Id><Width>960</Width><Height>544</Height><ImagePath>sky.png</ImagePath></Properties></XuiImage>
    $tiles
    <XuiButton><Properties><Id>Ask</Id><Position>560,300,0</Position><Width>80</Width><Height>70</Height><ClassOverride>ISButton</ClassOverride><Visual>XuiButton</Visual></Properties></XuiButton>
    <XuiControl><Properties><Id>Camera</Id><Width>480</Width><Height>272</Height><Scale>2,2,1</Scale><ClassOverride>ISCamera</ClassOverride></Properties></XuiControl>
  </XuiScene>
</XuiCanvas>
XML
cat > "$book/Spread01/Spread01Skin.xui" <<'XML'
<XuiCanvas version="000c">
  <Properties><Id>Spread01Skin</Id></Properties>
  <XuiVisual><Properties><Id>Spread01Frame</Id><Width>40</Width><Height>40</Height></Properties></XuiVisual>
</XuiCanvas>
XML
cat > "$book/Spread01/Spread01.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Spread>
  <XuiFile>Spread01.xui</XuiFile>
  <XuiSkinFile>Spread01Skin.xui</XuiSkinFile>
  <AudioFolderPath>Audio\</AudioFolderPath>
  <Page Id="1">
    <Events Level="0" Type="eET_Story">
      <Animations/>
      <Audios/>
      <Texts/>
      <RewardPages/>
      <VDPages/>
    </Events>
  </Page>
  <Page Id="2"/>
</Spread>
XML
provenance
