#!/usr/bin/env bash
# Writes the mini-games of the fixture title tests/e2e/PageBook and spread 8
# that offers the second one:
# - "MiniGame1", the step-by-step game of spread 1 page 2: its intro and
#   outro spread (a purple intro and a teal outro picture under the start
#   button "T_Start"), its inner spread
#   (a choice, a picture dragged into one of two containers, the right
#   item's picture, the all-filled answer, three random responses, a
#   holding and a closing voice-over, "InputMask" and the two arrows) with
#   the game's scene and sounds;
# - "MiniGame2", a game of type "XUI2" (the factory name "TestGame", which a
#   test registers) with its scene, skin and configuration file;
# - their keys under "Book.PageBook.MiniGame1." and ".MiniGame2.".
# Usage: make-pagebook-minigames.sh (make-pagebook.sh runs it).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs convert sox
top=$(cd "$(dirname "$0")/../.." && pwd)
book="$top/tests/e2e/PageBook"
games="$book/Data/PageBook/MiniGame"
mkdir -p "$games/Audio" "$games/Inner1" "$games/Two" "$book/Data/PageBook/Spread08"

scene() { # ID CLASS CHILDREN: a 480 x 272 scene file
  printf '<XuiCanvas version="000c">\n  <Properties><Id>%sRoot</Id><Width>480</Width><Height>272</Height></Properties>\n  <%s>\n    <Properties><Id>%s</Id><Width>480</Width><Height>272</Height></Properties>\n%s\n  </%s>\n</XuiCanvas>\n' "$1" "$2" "$1" "$3" "$2"
}
image() { # ID X Y W H FILE [OPACITY]
  printf '    <XuiImage><Properties><Id>%s</Id><Position>%s,%s,0</Position><Width>%s</Width><Height>%s</Height><ImagePath>%s</ImagePath>%s</Properties></XuiImage>' \
    "$1" "$2" "$3" "$4" "$5" "$6" "${7:+<Opacity>$7</Opacity>}"
}
element() { # CLASS ID X Y W H [TAG [VISUAL]]
  printf '    <%s><Properties><Id>%s</Id><Position>%s,%s,0</Position><Width>%s</Width><Height>%s</Height>%s%s</Properties></%s>' \
    "$1" "$2" "$3" "$4" "$5" "$6" "${7:+<Tag>$7</Tag>}" "${8:+<Visual>$8</Visual>}" "$1"
}
skin() { printf '<XuiCanvas version="000c">\n  <Properties><Id>%s</Id></Properties>\n</XuiCanvas>\n' "$1"; }
tone() { sox -n -r 22050 -c 1 -b 16 "$1" synth "$2" sine "$3" vol 0.4; }

# MiniGame1's intro (page 1) and outro (page 2), one page scene: each page's
# story animation takes the scene's timeline to its stop frame, the purple
# intro picture on page 1, the teal outro picture over it on page 2. The
# start button "T_Start", a touch animation bound by its id, launches the
# game from the intro and leaves it from the outro (its press animation of
# sub-type 9); its look is a white square that turns grey while pressed.
intro_page() { # PAGE
  printf '  <Page Id="%s">\n    <Events Level="0" Type="eET_Story">\n      <Animations>\n        <Animation Id="1%s" ControlType="0" Type="0" TriggerType="0" SourceName="MiniGame1" StartFrameLabel="Page%s"/>\n        <Animation Id="2%s" ControlType="0" Type="9" TriggerType="1" SourceName="T_Start" StartFrameLabel="Press"/>\n      </Animations>\n      <Audios/><Texts/><RewardPages/><VDPages/>\n    </Events>\n  </Page>\n' "$1" "$1" "$1" "$1"
}
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<Spread>'
  echo '  <XuiFile>MiniGame1.xui</XuiFile>'
  echo '  <XuiSkinFile>MiniGame1Skin.xui</XuiSkinFile>'
  echo '  <AudioFolderPath>MiniGame\Audio\</AudioFolderPath>'
  echo '  <GameInnerSpreadFile>MiniGame\Inner1\Spread.xml</GameInnerSpreadFile>'
  intro_page 1
  intro_page 2
  echo '</Spread>'
} > "$games/MiniGame1.xml"
convert -size 480x272 xc:'rgb(150,60,200)' "PNG32:$games/intro.png"
convert -size 480x272 xc:'rgb(30,170,160)' "PNG32:$games/outro.png"
convert -size 80x60 xc:'rgb(245,245,245)' "PNG32:$games/start.png"
convert -size 80x60 xc:'rgb(120,120,120)' "PNG32:$games/start-pressed.png"
cat > "$games/MiniGame1.xui" <<'XML'
<XuiCanvas version="000c">
  <Properties><Id>MiniGame1Root</Id><Width>480</Width><Height>272</Height></Properties>
  <XuiScene>
    <Properties><Id>MiniGame1</Id><Width>480</Width><Height>272</Height><ClassOverride>ISScene</ClassOverride></Properties>
    <XuiImage><Properties><Id>IntroArt</Id><Width>480</Width><Height>272</Height><ImagePath>intro.png</ImagePath></Properties></XuiImage>
    <XuiImage><Properties><Id>OutroArt</Id><Width>480</Width><Height>272</Height><ImagePath>outro.png</ImagePath><Opacity>0</Opacity></Properties></XuiImage>
    <ISTouchAnimation><Properties><Id>T_Start</Id><Position>200,180,0</Position><Width>80</Width><Height>60</Height><Visual>StartLook</Visual></Properties></ISTouchAnimation>
    <Timelines>
      <NamedFrames>
        <NamedFrame><Name>Page1</Name><Time>0</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Page2</Name><Time>10</Time><Command>stop</Command></NamedFrame>
      </NamedFrames>
      <Timeline><Id>OutroArt</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>9</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>10</Time><Prop>1</Prop></KeyFrame></Timeline>
    </Timelines>
  </XuiScene>
</XuiCanvas>
XML
cat > "$games/MiniGame1Skin.xui" <<'XML'
<XuiCanvas version="000c">
  <Properties><Id>MiniGame1Skin</Id></Properties>
  <XuiVisual>
    <Properties><Id>StartLook</Id><Width>80</Width><Height>60</Height></Properties>
    <XuiImage><Properties><Id>Up</Id><Width>80</Width><Height>60</Height><ImagePath>start.png</ImagePath></Properties></XuiImage>
    <XuiImage><Properties><Id>Down</Id><Width>80</Width><Height>60</Height><ImagePath>start-pressed.png</ImagePath><Opacity>0</Opacity></Properties></XuiImage>
    <Timelines>
      <NamedFrames>
        <NamedFrame><Name>Normal</Name><Time>0</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>EndNormal</Name><Time>0</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Press</Name><Time>10</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndPress</Name><Time>20</Time><Command>stop</Command></NamedFrame>
      </NamedFrames>
      <Timeline><Id>Down</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>9</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>10</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>20</Time><Prop>1</Prop></KeyFrame></Timeline>
    </Timelines>
  </XuiVisual>
</XuiCanvas>
XML

# The inner spread: press "choice" (choice 3) to hear the holding voice-over
# 2; drop picture 10 or 11 into container 0 or 1: pictures 20/21
# (container 0) and 22 (container 1) show the right item, effect 30
# sparkles, 40 answers both filled; responses 51 to 53 answer choice 3 after
# every third drop; "done" (the closing animation, sub-type 9) completes the
# game and starts the closing voice-over 60, whose end leaves for the outro.
anim() { # ID TYPE TRIGGER SOURCE LABEL [PRETRIGGERS]
  printf '<Animation Id="%s" ControlType="0" Type="%s" TriggerType="%s" SourceName="%s" StartFrameLabel="%s">%s</Animation>' "$1" "$2" "$3" "$4" "$5" "${6:-}"
}
audio() { # ID TYPE TRIGGER FILE [PRETRIGGERS]
  printf '<Audio Id="%s" ControlType="1" Type="%s" TriggerType="%s" FilePath="%s">%s</Audio>' "$1" "$2" "$3" "$4" "${5:-}"
}
pre() { printf '<PreTrigger Id="%s" ControlType="%s"/>' "$1" "$2"; }
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<Spread>'
  echo '  <XuiFile>Game.xui</XuiFile>'
  echo '  <XuiSkinFile>GameSkin.xui</XuiSkinFile>'
  echo '  <AudioFolderPath>MiniGame\Audio\</AudioFolderPath>'
  echo '  <Page Id="1"><Events Level="2" Type="9"><Step>'
  echo "    <Animations>$(anim 1 5 1 choice 3)$(anim 10 2 1 itemA 5)$(anim 11 2 1 itemB 6)"
  echo "      $(anim 20 2 0 picA Normal "$(pre 0 6)$(pre 10 0)")$(anim 21 2 0 picB Normal "$(pre 11 0)$(pre 0 6)")"
  echo "      $(anim 22 2 0 picC Normal "$(pre 1 6)$(pre 10 0)")$(anim 30 1 0 sparkle Normal "$(pre 0 6)")"
  echo "      $(anim 40 2 0 hooray Normal "$(pre 0 6)$(pre 1 6)")$(anim 70 9 1 done Press)$(anim 80 2 1 'left arrow' Press)</Animations>"
  echo "    <Audios>$(audio 2 8 0 hold.wav "$(pre 1 0)")$(audio 51 0 1 response.wav "$(pre 50 2)")"
  echo "      $(audio 52 0 1 response.wav "$(pre 50 2)")$(audio 53 0 1 response.wav "$(pre 50 2)")$(audio 60 6 0 closing.wav "$(pre 70 0)")</Audios>"
  echo '    <Texts><Text Id="50" ControlType="2" Type="1" TriggerType="0" Content="9" SubId="3"/></Texts>'
  echo '    <RewardPages/><VDPages/><None/>'
  echo '    <Containers><Container Id="0" ControlType="6" Type="0" TriggerType="1" PositionKey="box0"/>'
  echo '      <Container Id="1" ControlType="6" Type="0" TriggerType="1" PositionKey="box1"/></Containers>'
  echo '  </Step></Events></Page>'
  echo '</Spread>'
} > "$games/Inner1/Spread.xml"
convert -size 60x60 xc:'rgb(240,200,40)' "PNG32:$games/Inner1/item.png"
convert -size 100x100 xc:'rgb(60,120,60)' "PNG32:$games/Inner1/box.png"
convert -size 100x100 xc:'rgb(200,60,60)' "PNG32:$games/Inner1/picture.png"
convert -size 480x272 xc:'rgb(250,240,220)' "PNG32:$games/Inner1/back.png"
scene Game ISMiniGameScene "$(image Back 0 0 480 272 back.png)
$(element ISTouchAnimation choice 20 20 60 60)
$(element ISTouchAnimation done 400 20 60 60)
$(element ISTouchAnimation 'left arrow' 0 120 30 40)
$(element ISTouchAnimation 'right arrow' 450 120 30 40)
$(element ISDragableContainer box0 150 150 100 100 hat)
$(element ISDragableContainer box1 300 150 100 100 cap)
$(image Box0 150 150 100 100 box.png)
$(image Box1 300 150 100 100 box.png)
$(image picA 150 150 100 100 picture.png 0)
$(image picB 150 150 100 100 picture.png 0)
$(image picC 300 150 100 100 picture.png 0)
$(element ISDragableImage itemA 40 180 60 60 hat ItemLook)
$(element ISDragableImage itemB 40 100 60 60 cap ItemLook)
$(image sparkle 150 150 100 100 picture.png 0)
$(image hooray 200 20 80 60 picture.png 0)
$(element XuiElement InputMask 0 0 480 272)" > "$games/Inner1/Game.xui"
# The pictures' look: the yellow item, still and while dragged (a picture
# without a look cannot be picked up).
cat > "$games/Inner1/GameSkin.xui" <<'XML'
<XuiCanvas version="000c">
  <Properties><Id>GameSkin</Id></Properties>
  <XuiVisual>
    <Properties><Id>ItemLook</Id><Width>60</Width><Height>60</Height></Properties>
    <XuiImage><Properties><Id>Item</Id><Width>60</Width><Height>60</Height><ImagePath>item.png</ImagePath></Properties></XuiImage>
    <Timelines>
      <NamedFrames>
        <NamedFrame><Name>Normal</Name><Time>0</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>EndNormal</Name><Time>0</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Drag</Name><Time>1</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>EndDrag</Name><Time>1</Time><Command>stop</Command></NamedFrame>
      </NamedFrames>
    </Timelines>
  </XuiVisual>
</XuiCanvas>
XML
tone "$games/Audio/hold.wav" 0.8 500
tone "$games/Audio/response.wav" 0.3 700
tone "$games/Audio/closing.wav" 0.6 400

# MiniGame2: its intro and outro, and the game's own scene, skin and file.
cat > "$games/MiniGame2.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Spread>
  <XuiFile>MiniGame2.xui</XuiFile>
  <XuiSkinFile>MiniGame1Skin.xui</XuiSkinFile>
  <AudioFolderPath>MiniGame\Audio\</AudioFolderPath>
  <Page Id="1"/>
  <Page Id="2"/>
</Spread>
XML
scene MiniGame2 XuiScene "$(image IntroArt 0 0 480 272 outro.png)" > "$games/MiniGame2.xui"
scene Game2 ISMiniGameScene "$(element XuiElement Exit 440 0 40 40)" > "$games/Two/Game2.xui"
skin Game2Skin > "$games/Two/Game2Skin.xui"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<Game><Speed>2</Speed></Game>\n' > "$games/Two/config.xml"

# Spread 8: one page that offers MiniGame2.
cat > "$book/Data/PageBook/Spread08/Spread08.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Spread>
  <XuiFile>Spread08.xui</XuiFile>
  <XuiSkinFile>Spread08Skin.xui</XuiSkinFile>
  <AudioFolderPath>Audio\</AudioFolderPath>
  <Page Id="1"/>
</Spread>
XML
convert -size 480x272 xc:'rgb(120,90,60)' "PNG32:$book/Data/PageBook/Spread08/page.png"
scene Spread08 XuiScene "$(image Page 0 0 480 272 page.png)" > "$book/Data/PageBook/Spread08/Spread08.xui"
skin Spread08Skin > "$book/Data/PageBook/Spread08/Spread08Skin.xui"
provenance
