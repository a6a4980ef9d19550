#!/usr/bin/env bash
# Writes a title's HUD scene "Hud.xui" with its blue bar and one button, and
# the default skin "Skin/Default.xui" with the button's look (green at rest,
# red while pressed), into the title's scene folder.
# With --no-bar the scene holds the button alone.
# Usage: make-hud.sh TITLE/Data/Xui [--no-bar]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
xui=$1
bar=${2:-}
mkdir -p "$xui/Skin"

# The HUD: a blue bar across the top and the button at the lower right.
bar_image='<XuiImage><Properties><Id>Bar</Id><Width>480</Width><Height>40</Height><ImagePath>hudbar.png</ImagePath></Properties></XuiImage>'
if [ "$bar" = "--no-bar" ]; then
  bar_image=''
  rm -f "$xui/hudbar.png"
else
  convert -size 480x40 xc:'rgb(40,60,200)' "PNG32:$xui/hudbar.png"
fi
cat > "$xui/Hud.xui" <<XML
<XuiCanvas version="000c">
  <Properties><Id>HudRoot</Id><Width>480</Width><Height>272</Height></Properties>
  <XuiScene>
    <Properties><Id>HUD</Id><Width>480</Width><Height>272</Height></Properties>
    $bar_image
    <XuiButton><Properties><Id>HudButton</Id><Position>380,180,0</Position><Width>80</Width><Height>70</Height></Properties></XuiButton>
  </XuiScene>
</XuiCanvas>
XML

# The button's look: green at rest, red while pressed.
convert -size 80x70 xc:'rgb(40,180,60)' "PNG32:$xui/Skin/button-up.png"
convert -size 80x70 xc:'rgb(220,40,40)' "PNG32:$xui/Skin/button-down.png"
cat > "$xui/Skin/Default.xui" <<'XML'
<XuiCanvas version="000c">
  <Properties><Id>Skin</Id></Properties>
  <XuiVisual>
    <Properties><Id>XuiButton</Id><Width>80</Width><Height>70</Height></Properties>
    <XuiImage><Properties><Id>Up</Id><Width>80</Width><Height>70</Height><ImagePath>button-up.png</ImagePath></Properties></XuiImage>
    <XuiImage><Properties><Id>Down</Id><Width>80</Width><Height>70</Height><ImagePath>button-down.png</ImagePath><Opacity>0</Opacity></Properties></XuiImage>
    <Timelines>
      <NamedFrames>
        <NamedFrame><Name>Normal</Name><Time>0</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndNormal</Name><Time>10</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Focus</Name><Time>11</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndFocus</Name><Time>19</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Press</Name><Time>20</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndPress</Name><Time>30</Time><Command>stop</Command></NamedFrame>
      </NamedFrames>
      <Timeline><Id>Up</Id><TimelineProp>Opacity</TimelineProp>
        <KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>19</Time><Prop>1</Prop></KeyFrame>
        <KeyFrame><Time>20</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>30</Time><Prop>0</Prop></KeyFrame>
      </Timeline>
      <Timeline><Id>Down</Id><TimelineProp>Opacity</TimelineProp>
        <KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>19</Time><Prop>0</Prop></KeyFrame>
        <KeyFrame><Time>20</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>30</Time><Prop>1</Prop></KeyFrame>
      </Timeline>
    </Timelines>
  </XuiVisual>
</XuiCanvas>
XML

