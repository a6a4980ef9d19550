#!/usr/bin/env bash
# Writes the sample title's scene files: the title card as ".xui" XML and its
# binary twin ".xub", converted by storyloom-tool (which the player reads
# first). Usage: make-scenes.sh [PATH/TO/storyloom-tool]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
tool=${1:-$top/build/tools/storyloom-tool/storyloom-tool}
out="$top/samples/TheLanternFox/Data/Xui"
mkdir -p "$out"

# The title card: the lantern fades in while the fox walks to it, then the
# card rests on "EndNormal".
cat > "$out/TitleCard.xui" <<'XML'
<XuiCanvas version="000c">
  <Properties><Id>TitleRoot</Id><Width>480</Width><Height>272</Height></Properties>
  <XuiElement>
    <Properties><Id>TitleCard</Id><Width>480</Width><Height>272</Height></Properties>
    <XuiElement><Properties><Id>Lantern</Id><Position>300,90,0</Position><Width>40</Width><Height>60</Height><Opacity>0</Opacity></Properties></XuiElement>
    <XuiElement><Properties><Id>Fox</Id><Position>20,150,0</Position><Width>64</Width><Height>64</Height></Properties></XuiElement>
    <XuiElement><Properties><Id>Caption</Id><Position>140,230,0</Position><Width>200</Width><Height>30</Height><Show>false</Show></Properties></XuiElement>
    <Timelines>
      <NamedFrames>
        <NamedFrame><Name>Normal</Name><Time>0</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndNormal</Name><Time>90</Time><Command>stop</Command></NamedFrame>
      </NamedFrames>
      <Timeline><Id>Lantern</Id><TimelineProp>Opacity</TimelineProp>
        <KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame>
        <KeyFrame><Time>30</Time><Interpolation>2</Interpolation><EaseIn>50</EaseIn><EaseScale>60</EaseScale><Prop>0</Prop></KeyFrame>
        <KeyFrame><Time>60</Time><Prop>1</Prop></KeyFrame>
      </Timeline>
      <Timeline><Id>Fox</Id><TimelineProp>Position</TimelineProp>
        <KeyFrame><Time>0</Time><Prop>20,150,0</Prop></KeyFrame>
        <KeyFrame><Time>90</Time><Prop>240,150,0</Prop></KeyFrame>
      </Timeline>
      <Timeline><Id>Caption</Id><TimelineProp>Show</TimelineProp>
        <KeyFrame><Time>0</Time><Interpolation>1</Interpolation><Prop>false</Prop></KeyFrame>
        <KeyFrame><Time>60</Time><Interpolation>1</Interpolation><Prop>true</Prop></KeyFrame>
      </Timeline>
    </Timelines>
  </XuiElement>
</XuiCanvas>
XML
"$tool" scene convert "$out/TitleCard.xui" "$out/TitleCard.xub"
