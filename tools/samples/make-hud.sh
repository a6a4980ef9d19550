#!/usr/bin/env bash
# Writes a title's HUD scene "Hud.xui" with its blue bar and one button, and
# the default skin "Skin/Default.xui" with the button's look (green at rest,
# red while pressed), into the title's scene folder.
# With --no-bar the scene holds the button alone.
# With --overlay the scene is the page overlay ("StoryloomHUD_Mini") and also
# holds its six controls: the two page-turn arrows and the menu arrow (white,
# their "Blink" range pulsing a yellow glow), and the repeat, activity and
# read-the-story buttons (orange); the skin gains their looks, each control's
# under a name of its own (HudArrowLeft, HudArrowRight, HudArrowUp, HudRepeat,
# HudActivity, HudReadToMe) so that a title can draw each apart, and the text
# visual "ISMediaText_VD" whose presenter names the book's font.
# HUD_BUTTON=no leaves the lower right button out.
# Usage: [HUD_BUTTON=no] make-hud.sh TITLE/Data/Xui [--no-bar|--overlay]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
xui=$1
form=${2:-}
mkdir -p "$xui/Skin"

# The HUD: a blue bar across the top and the button at the lower right.
bar_image='<XuiImage><Properties><Id>Bar</Id><Width>480</Width><Height>40</Height><ImagePath>hudbar.png</ImagePath></Properties></XuiImage>'
if [ "$form" = "--no-bar" ]; then
  bar_image=''
  rm -f "$xui/hudbar.png"
else
  convert -size 480x40 xc:'rgb(40,60,200)' "PNG32:$xui/hudbar.png"
fi
scene_class=XuiScene
overlay_controls=''
if [ "$form" = "--overlay" ]; then
  scene_class=StoryloomHUD_Mini
  # control ID X Y W H VISUAL
  control() {
    printf '\n    <XuiButton><Properties><Id>%s</Id><Position>%s,%s,0</Position><Width>%s</Width><Height>%s</Height><Visual>%s</Visual></Properties></XuiButton>' "$@"
  }
  overlay_controls=$(
    control left_arrowhead 4 112 36 48 HudArrowLeft
    control right_arrowhead 440 112 36 48 HudArrowRight
    control Up_Arrowhead 220 4 40 32 HudArrowUp
    control button_Repeate 10 226 40 40 HudRepeat
    control button_Activate 60 226 40 40 HudActivity
    control button_Read_the_stor 110 226 40 40 HudReadToMe
  )
fi
hud_button='<XuiButton><Properties><Id>HudButton</Id><Position>380,180,0</Position><Width>80</Width><Height>70</Height></Properties></XuiButton>'
[ "${HUD_BUTTON:-}" != no ] || hud_button=''
cat > "$xui/Hud.xui" <<XML
<XuiCanvas version="000c">
  <Properties><Id>HudRoot</Id><Width>480</Width><Height>272</Height></Properties>
  <$scene_class>
    <Properties><Id>HUD</Id><Width>480</Width><Height>272</Height></Properties>
    $bar_image
    $hud_button$overlay_controls
  </$scene_class>
</XuiCanvas>
XML

# The button's look: green at rest, red while pressed.
convert -size 80x70 xc:'rgb(40,180,60)' "PNG32:$xui/Skin/button-up.png"
convert -size 80x70 xc:'rgb(220,40,40)' "PNG32:$xui/Skin/button-down.png"

# The named frames of a button's look: rest, focus and press, then "Blink".
# "Blink" has no end frame the framework pairs with it, so its range runs to
# the next stop command, looped; a play frame at the timeline's end keeps the
# loop going, since a looped play that reaches the last named frame goes back
# to the range's start at once (with "Blink" last it would never leave it).
named_frames='<NamedFrames>
        <NamedFrame><Name>Normal</Name><Time>0</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndNormal</Name><Time>10</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Focus</Name><Time>11</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndFocus</Name><Time>19</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Press</Name><Time>20</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndPress</Name><Time>30</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Blink</Name><Time>40</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>BlinkAgain</Name><Time>70</Time><Command>play</Command></NamedFrame>
      </NamedFrames>'
overlay_visuals=''
if [ "$form" = "--overlay" ]; then
  convert -size 36x48 xc:'rgb(245,245,245)' "PNG32:$xui/Skin/arrow.png"
  convert -size 36x48 xc:'rgb(250,210,30)' "PNG32:$xui/Skin/arrow-glow.png"
  convert -size 36x48 xc:'rgb(120,120,120)' "PNG32:$xui/Skin/arrow-down.png"
  convert -size 40x40 xc:'rgb(240,140,20)' "PNG32:$xui/Skin/round.png"
  convert -size 40x40 xc:'rgb(120,70,10)' "PNG32:$xui/Skin/round-down.png"
  # look ID IMAGE DOWN W H [GLOW]: the control's picture, its pressed
  # picture and, with GLOW, a glow that pulses over the "Blink" range.
  look() {
    local id=$1 image=$2 down=$3 w=$4 h=$5 glow=${6:-}
    local glow_image='' glow_line=''
    if [ -n "$glow" ]; then
      glow_image="<XuiImage><Properties><Id>Glow</Id><Width>$w</Width><Height>$h</Height><ImagePath>$glow</ImagePath><Opacity>0</Opacity></Properties></XuiImage>"
      glow_line='<Timeline><Id>Glow</Id><TimelineProp>Opacity</TimelineProp>
        <KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>40</Time><Prop>0</Prop></KeyFrame>
        <KeyFrame><Time>55</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>70</Time><Prop>0</Prop></KeyFrame>
      </Timeline>'
    fi
    cat <<XML
  <XuiVisual>
    <Properties><Id>$id</Id><Width>$w</Width><Height>$h</Height></Properties>
    <XuiImage><Properties><Id>Up</Id><Width>$w</Width><Height>$h</Height><ImagePath>$image</ImagePath></Properties></XuiImage>
    <XuiImage><Properties><Id>Down</Id><Width>$w</Width><Height>$h</Height><ImagePath>$down</ImagePath><Opacity>0</Opacity></Properties></XuiImage>
    $glow_image
    <Timelines>
      $named_frames
      <Timeline><Id>Down</Id><TimelineProp>Opacity</TimelineProp>
        <KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>19</Time><Prop>0</Prop></KeyFrame>
        <KeyFrame><Time>20</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>30</Time><Prop>1</Prop></KeyFrame>
        <KeyFrame><Time>31</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>70</Time><Prop>0</Prop></KeyFrame>
      </Timeline>
      $glow_line
    </Timelines>
  </XuiVisual>
XML
  }
  overlay_visuals="$(look HudArrowLeft arrow.png arrow-down.png 36 48 arrow-glow.png)
$(look HudArrowRight arrow.png arrow-down.png 36 48 arrow-glow.png)
$(look HudArrowUp arrow.png arrow-down.png 36 48 arrow-glow.png)
$(look HudRepeat round.png round-down.png 40 40)
$(look HudActivity round.png round-down.png 40 40)
$(look HudReadToMe round.png round-down.png 40 40)
  <XuiVisual>
    <Properties><Id>ISMediaText_VD</Id><Width>200</Width><Height>40</Height></Properties>
    <XuiTextPresenter><Properties><Id>Text</Id><Width>200</Width><Height>40</Height><Font>ZOVirevuDode</Font><PointSize>16</PointSize></Properties></XuiTextPresenter>
  </XuiVisual>"
else
  rm -f "$xui/Skin/arrow.png" "$xui/Skin/arrow-glow.png" "$xui/Skin/arrow-down.png" "$xui/Skin/round.png" \
    "$xui/Skin/round-down.png"
fi
cat > "$xui/Skin/Default.xui" <<XML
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
$overlay_visuals
</XuiCanvas>
XML
