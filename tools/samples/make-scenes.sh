#!/usr/bin/env bash
# Writes the scene-framework demo title's (tests/e2e/SceneDemo) scene files: the title card as ".xui" XML and its
# binary twin ".xub", converted by storyloom-tool (which the player reads
# first). Usage: make-scenes.sh [PATH/TO/storyloom-tool]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs convert
top=$(cd "$(dirname "$0")/../.." && pwd)
tool=${1:-$top/build/tools/storyloom-tool/storyloom-tool}
tool=$(samples_program "$tool")
out="$top/tests/e2e/SceneDemo/Data/Xui"
samples_keep "$out"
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

# The scene demo: two scenes on one slot. Each fades its pictures in on
# "TransTo" and "TransBackTo" and out on "TransFrom" and "TransBackFrom";
# the control "Forward" (meadow) and "Back" (lantern) navigate on a touch.
demo="$out/Demo"
mkdir -p "$demo"
convert -size 480x272 xc:'rgb(60,160,80)' "PNG32:$demo/meadow.png"
convert -size 480x272 xc:'rgb(40,50,120)' "PNG32:$demo/night.png"
convert -size 80x60 xc:'rgb(240,200,40)' "PNG32:$demo/forward.png"
convert -size 80x60 xc:'rgb(200,90,40)' "PNG32:$demo/back.png"

# demo_scene ID BACKGROUND BUTTON-ID BUTTON-PICTURE X: one scene file.
demo_scene() {
  local fade=""
  for picture in A_Background B_Button; do
    fade+="<Timeline><Id>$picture</Id><TimelineProp>Opacity</TimelineProp>"
    for key in 0:0 20:1 21:1 41:0 42:0 62:1 63:1 83:0; do
      fade+="<KeyFrame><Time>${key%%:*}</Time><Prop>${key##*:}</Prop></KeyFrame>"
    done
    fade+="</Timeline>"
  done
  cat <<XML
<XuiCanvas version="000c">
  <Properties><Id>DemoRoot</Id><Width>480</Width><Height>272</Height></Properties>
  <XuiScene>
    <Properties><Id>$1</Id><Width>480</Width><Height>272</Height></Properties>
    <XuiImage><Properties><Id>A_Background</Id><Width>480</Width><Height>272</Height><ImagePath>$2</ImagePath></Properties></XuiImage>
    <XuiImage><Properties><Id>B_Button</Id><Position>$5,190,0</Position><Width>80</Width><Height>60</Height><ImagePath>$4</ImagePath></Properties></XuiImage>
    <XuiControl><Properties><Id>$3</Id><Position>$5,190,0</Position><Width>80</Width><Height>60</Height></Properties></XuiControl>
    <Timelines>
      <NamedFrames>
        <NamedFrame><Name>TransTo</Name><Time>0</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndTransTo</Name><Time>20</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>TransFrom</Name><Time>21</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndTransFrom</Name><Time>41</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>TransBackTo</Name><Time>42</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndTransBackTo</Name><Time>62</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>TransBackFrom</Name><Time>63</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndTransBackFrom</Name><Time>83</Time><Command>stop</Command></NamedFrame>
      </NamedFrames>
      $fade
    </Timelines>
  </XuiScene>
</XuiCanvas>
XML
}
demo_scene Meadow meadow.png Forward forward.png 380 > "$demo/DemoMeadow.xui"
demo_scene Lantern night.png Back back.png 20 > "$demo/DemoLantern.xui"
for scene in DemoMeadow DemoLantern; do "$tool" scene convert "$demo/$scene.xui" "$demo/$scene.xub"; done
provenance
