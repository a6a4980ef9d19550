#!/usr/bin/env bash
# Writes a title's HUD scene "Hud.xui" with its blue bar and one button, and
# the default skin "Skin/Default.xui" with the button's look (green at rest,
# red while pressed), into the title's scene folder.
# With --no-bar the scene holds the button alone.
# With --overlay the scene is the page overlay ("StoryloomHUD_Mini") and also
# holds its six controls: the two page-turn arrows and the menu arrow (white
# plates with their arrowheads, their "Blink" range pulsing a yellow glow;
# the right arrow's "Play" range a green play button, for the page whose
# next turn opens its game),
# and the repeat, activity and read-the-story buttons (orange, with their
# icons); the skin gains their looks, each control's
# under a name of its own (HudArrowLeft, HudArrowRight, HudArrowUp, HudRepeat,
# HudActivity, HudReadToMe) so that a title can draw each apart, and the text
# visual "ISMediaText_VD" whose presenter names the book's font.
# HUD_BUTTON=no leaves the lower right button out.
# Usage: [HUD_BUTTON=no] make-hud.sh TITLE/Data/Xui [--no-bar|--overlay]
set -euo pipefail
generator_options="--no-bar --overlay"
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs convert
source "$(dirname "${BASH_SOURCE[0]}")/art.sh"
if [ $# -lt 1 ]; then
  samples_tell "make-hud.sh: which scene folder? make-hud.sh TITLE/Data/Xui [--no-bar|--overlay] (see --help)"
  exit 2
fi
xui=$1
form=${2:-}
mkdir -p "$xui/Skin"

# The HUD: a blue bar across the top and the button at the lower right.
bar_image='<XuiImage><Properties><Id>Bar</Id><Width>480</Width><Height>40</Height><ImagePath>hudbar.png</ImagePath></Properties></XuiImage>'
if [ "$form" = "--no-bar" ]; then
  bar_image=''
  rm -f "$xui/hudbar.png"
elif [ "$form" = "--overlay" ]; then
  # The overlay's bar, drawn: a shaded lower edge with its rim, and a few
  # stars right of the tests' flat corner (10,10) and clear of the menu arrow.
  bar_star() { echo "<path transform=\"translate($1 $2) scale(5)\" d=\"M0,-1 L0.29,-0.4 L0.95,-0.31 L0.47,0.15 L0.59,0.81 L0,0.5 L-0.59,0.81 L-0.47,0.15 L-0.95,-0.31 L-0.29,-0.4 Z\" fill=\"rgb(255,236,150)\"/>"; }
  picture "$xui/hudbar.png" 480 40 '<rect width="480" height="40" fill="rgb(40,60,200)"/>' \
    '<rect y="28" width="480" height="12" fill="rgb(28,44,160)"/><rect y="37" width="480" height="3" fill="rgb(18,28,110)"/>' \
    "$(bar_star 60 14)" "$(bar_star 130 22)" "$(bar_star 340 12)" "$(bar_star 410 22)"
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

# The named frames of a button's look: rest, focus, press and "Play" (the
# right arrow on a page whose next turn opens the page's game), then "Blink".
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
        <NamedFrame><Name>Play</Name><Time>32</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndPlay</Name><Time>38</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Blink</Name><Time>40</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>BlinkAgain</Name><Time>70</Time><Command>play</Command></NamedFrame>
      </NamedFrames>'
overlay_visuals=''
overlay_pictures="arrow-left arrow-left-glow arrow-left-down arrow-right arrow-right-glow arrow-right-down arrow-right-play arrow-up
  arrow-up-glow arrow-up-down round-repeat round-repeat-down round-activity round-activity-down round-read round-read-down"
if [ "$form" = "--overlay" ]; then
  # The controls drawn as what they do: the arrows on white plates (yellow
  # while they call, grey while pressed), the round buttons orange with their
  # icons (repeat, the activity's star, read to me). Beside each icon the
  # plate stays flat, the colour the tests read a state by.
  plate() { echo "<rect x=\"1\" y=\"1\" width=\"$(( $1 - 2 ))\" height=\"$(( $2 - 2 ))\" rx=\"9\" fill=\"$3\" stroke=\"rgb(74,58,90)\" stroke-width=\"2\"/>"; }
  arrow_ink='fill="rgb(74,58,90)"'
  # arrow_pictures NAME W H ICON: the arrow's three plates.
  arrow_pictures() {
    picture "$xui/Skin/$1.png" "$2" "$3" "$(plate "$2" "$3" 'rgb(245,245,245)')" "$4"
    picture "$xui/Skin/$1-glow.png" "$2" "$3" "$(plate "$2" "$3" 'rgb(250,210,30)')" "$4"
    picture "$xui/Skin/$1-down.png" "$2" "$3" "$(plate "$2" "$3" 'rgb(120,120,120)')" "$4"
  }
  arrow_pictures arrow-left 36 48 "<path d=\"M25 10 L9 24 L25 38 Z\" $arrow_ink/>"
  arrow_pictures arrow-right 36 48 "<path d=\"M11 10 L27 24 L11 38 Z\" $arrow_ink/>"
  # The right arrow where it opens the page's game: a green play button.
  picture "$xui/Skin/arrow-right-play.png" 36 48 "$(plate 36 48 'rgb(70,170,60)')" \
    '<circle cx="18" cy="24" r="13" fill="none" stroke="rgb(255,255,255)" stroke-width="2.5"/>' \
    '<path d="M14 16.5 L25.5 24 L14 31.5 Z" fill="rgb(255,255,255)"/>'
  arrow_pictures arrow-up 40 32 "<path d=\"M9 24 L20 8 L31 24 Z\" $arrow_ink/>"
  round_ink='stroke="rgb(60,30,10)" stroke-width="3" fill="none"'
  # round_pictures NAME ICON: a round button at rest and pressed.
  round_pictures() {
    picture "$xui/Skin/$1.png" 40 40 '<circle cx="20" cy="20" r="19" fill="rgb(240,140,20)"/>' "$2"
    picture "$xui/Skin/$1-down.png" 40 40 '<circle cx="20" cy="20" r="19" fill="rgb(120,70,10)"/>' "$2"
  }
  round_pictures round-repeat "<path d=\"M27 14 A9 9 0 1 0 29 22\" $round_ink/><path d=\"M24 8 L30 14 L23 17 Z\" fill=\"rgb(60,30,10)\"/>"
  round_pictures round-activity "<path transform=\"translate(20 21) scale(10)\" d=\"M0,-1 L0.29,-0.4 L0.95,-0.31 L0.47,0.15 L0.59,0.81 L0,0.5 L-0.59,0.81 L-0.47,0.15 L-0.95,-0.31 L-0.29,-0.4 Z\" fill=\"rgb(60,30,10)\"/>"
  round_pictures round-read "<path d=\"M11 16 L16 16 L22 11 L22 29 L16 24 L11 24 Z\" fill=\"rgb(60,30,10)\"/><path d=\"M25 15 Q29 20 25 25\" $round_ink/>"
  # look ID PICTURE W H [GLOW [PLAY]]: the control's picture PICTURE.png, its
  # pressed picture, with GLOW a glow that pulses over the "Blink" range and
  # with PLAY the picture PICTURE-play.png over the "Play" range.
  # The press range fades the pressed picture out again by its end: a button
  # stays in the range's last frame until something plays another, and
  # nothing does after a release.
  look() {
    local id=$1 image=$2 w=$3 h=$4 glow=${5:-} play=${6:-}
    local glow_image='' glow_line='' play_image='' play_line=''
    if [ -n "$play" ]; then
      play_image="<XuiImage><Properties><Id>Play</Id><Width>$w</Width><Height>$h</Height><ImagePath>$image-play.png</ImagePath><Opacity>0</Opacity></Properties></XuiImage>"
      play_line='<Timeline><Id>Play</Id><TimelineProp>Opacity</TimelineProp>
        <KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>31</Time><Prop>0</Prop></KeyFrame>
        <KeyFrame><Time>32</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>38</Time><Prop>1</Prop></KeyFrame>
        <KeyFrame><Time>39</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>70</Time><Prop>0</Prop></KeyFrame>
      </Timeline>'
    fi
    if [ -n "$glow" ]; then
      glow_image="<XuiImage><Properties><Id>Glow</Id><Width>$w</Width><Height>$h</Height><ImagePath>$image-glow.png</ImagePath><Opacity>0</Opacity></Properties></XuiImage>"
      glow_line='<Timeline><Id>Glow</Id><TimelineProp>Opacity</TimelineProp>
        <KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>40</Time><Prop>0</Prop></KeyFrame>
        <KeyFrame><Time>55</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>70</Time><Prop>0</Prop></KeyFrame>
      </Timeline>'
    fi
    cat <<XML
  <XuiVisual>
    <Properties><Id>$id</Id><Width>$w</Width><Height>$h</Height></Properties>
    <XuiImage><Properties><Id>Up</Id><Width>$w</Width><Height>$h</Height><ImagePath>$image.png</ImagePath></Properties></XuiImage>
    <XuiImage><Properties><Id>Down</Id><Width>$w</Width><Height>$h</Height><ImagePath>$image-down.png</ImagePath><Opacity>0</Opacity></Properties></XuiImage>
    $glow_image$play_image
    <Timelines>
      $named_frames
      <Timeline><Id>Down</Id><TimelineProp>Opacity</TimelineProp>
        <KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>19</Time><Prop>0</Prop></KeyFrame>
        <KeyFrame><Time>20</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>26</Time><Prop>1</Prop></KeyFrame>
        <KeyFrame><Time>30</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>70</Time><Prop>0</Prop></KeyFrame>
      </Timeline>
      $glow_line$play_line
    </Timelines>
  </XuiVisual>
XML
  }
  overlay_visuals="$(look HudArrowLeft arrow-left 36 48 glow)
$(look HudArrowRight arrow-right 36 48 glow play)
$(look HudArrowUp arrow-up 40 32 glow)
$(look HudRepeat round-repeat 40 40)
$(look HudActivity round-activity 40 40)
$(look HudReadToMe round-read 40 40)
  <XuiVisual>
    <Properties><Id>ISMediaText_VD</Id><Width>200</Width><Height>40</Height></Properties>
    <XuiTextPresenter><Properties><Id>Text</Id><Width>200</Width><Height>40</Height><Font>ZOVirevuDode</Font><PointSize>16</PointSize></Properties></XuiTextPresenter>
  </XuiVisual>"
else
  for p in $overlay_pictures; do rm -f "$xui/Skin/$p.png"; done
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
provenance
