#!/usr/bin/env bash
# Writes the fixture title tests/e2e/PageBook: the book engine's start-up
# keys, three skins (the default one with the button's look, a second skin
# and the visual-dictionary skin), the page overlay's HUD scene, the cues
# the overlay and the main scene play, the mini-games and the activity
# overlay's two scenes.
# Usage: make-pagebook.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs convert
top=$(cd "$(dirname "$0")/../.." && pwd)
book="$top/tests/e2e/PageBook"
samples_keep "$book"
xui="$book/Data/Xui"
mkdir -p "$xui/Skin"

cat > "$book/MetaInfo.json" <<'JSON'
{
  "productId": 2901,
  "partNumber": "SL-PB-0001",
  "packageVersion": "1.0.0",
  "tags": ["storybook", "fixture"]
}
JSON

cat > "$book/Data/config.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<config>
  <node name="Root" nodeType="childNode">
    <props nodeType="nodeProperty">
      <p name="StartBook" type="string" value="PageBook"/>
      <p name="StartSpread" type="int" value="0"/>
      <p name="BackgroundColor" type="vector3" v0="0.2" v1="0.2" v2="0.2"/>
      <p name="BookMode" type="string" value="480x272"/>
      <p name="UIBasePath" type="string" value="Data\Xui\"/>
      <p name="XuiDefaultSkin" type="string" value="Skin\Default.xui"/>
      <p name="XuiSkin2" type="string" value="Data/Xui/Skin/Second.xui"/>
      <p name="HUD" type="string" value="Hud.xui"/>
      <p name="ActivityHUDTop" type="string" value="ActivityHUDTop.xui"/>
      <p name="ActivityHUDBottom" type="string" value="ActivityHUDBottom.xui"/>
      <p name="HUDPreview" type="string" value="Menu\%s_preview_%d.png"/>
      <p name="HUDMiniGamePreview" type="string" value="Menu\%s_game_%d.png"/>
      <p name="SISIColorWhite" type="string" value="ff0000ff"/>
      <p name="SISIColorBlack" type="string" value="ff00ff00"/>
      <p name="TitlePopupText" type="string" value="Go on where you stopped?"/>
    </props>
  </node>
  <node name="Book" nodeType="childNode">
    <props nodeType="nodeProperty">
      <p name="RecordTimeSecond" type="int" value="30"/>
    </props>
    <node name="PageBook" nodeType="childNode">
      <props nodeType="nodeProperty">
        <p name="VDSkin" type="string" value="Data/Xui/Skin/Glossary.xui"/>
        <p name="GlossarySpread" type="int" value="9"/>
        <p name="AmbAnimIdleTimeRange" type="vector2" v0="3000" v1="6000"/>
        <p name="levelType" type="string" value="0"/>
        <p name="LvAssessment" type="int" value="5"/>
        <p name="LvUpThreshold" type="float" value="0.8"/>
        <p name="LvDownThreshold" type="float" value="0.5"/>
        <p name="BranchEnable" type="bool" value="true"/>
        <p name="CulpritID" type="int" value="2"/>
        <p name="BasePath" type="string" value="Data\PageBook\"/>
        <p name="HUDSkin_2" type="string" value="Data\Xui\Skin\Menu.xui"/>
        <p name="SpreadPageCount" type="int" value="3"/>
        <p name="OtherPageCount" type="int" value="1"/>
        <p name="RewardSpread" type="int" value="10"/>
      </props>
      <node name="Achievements" nodeType="childNode">
        <node name="1" nodeType="childNode">
          <props nodeType="nodeProperty">
            <p name="type" type="int" value="2"/>
            <p name="goal" type="int" value="1"/>
            <p name="title" type="string" value="Own Reader"/>
            <p name="discription" type="string" value="You read a page on your own."/>
          </props>
        </node>
      </node>
      <node name="LoadingScene" nodeType="childNode">
        <props nodeType="nodeProperty">
          <p name="XuiBasePath" type="string" value="Data\PageBook\Loading\"/>
        </props>
      </node>
      <node name="MiniGame1" nodeType="childNode">
        <props nodeType="nodeProperty">
          <p name="Name" type="string" value="StepByStep"/>
          <p name="Type" type="string" value="XUI"/>
          <p name="SpreadIndex" type="string" value="1"/>
          <p name="PageIndex" type="string" value="2"/>
        </props>
      </node>
      <node name="MiniGame2" nodeType="childNode">
        <props nodeType="nodeProperty">
          <p name="Name" type="string" value="TestGame"/>
          <p name="Type" type="string" value="XUI2"/>
          <p name="BathPath" type="string" value="Data\PageBook\MiniGame\Two\"/>
          <p name="XuiFile" type="string" value="Game2.xui"/>
          <p name="XuiSkin" type="string" value="Data/PageBook/MiniGame/Two/Game2Skin.xui"/>
          <p name="ConfigFilePath" type="string" value="Data/PageBook/MiniGame/Two/config.xml"/>
          <p name="HudPath" type="string" value="Data/Xui/"/>
          <p name="Hud" type="string" value="Hud.xui"/>
          <p name="HudSkin" type="string" value="Skin/Default.xui"/>
          <p name="HudSkin2" type="string" value=""/>
          <p name="Path" type="string" value="Book.PageBook.MiniGame2"/>
        </props>
      </node>
      <node name="SequencePkg" nodeType="childNode">
        <node name="Pkg_0" nodeType="childNode">
          <props nodeType="nodeProperty">
            <p name="AudioFilePath" type="string" value="Data/Sound/Cues/"/>
            <p name="CuesFileFullPath" type="string" value="Data/Sound/Cues/BookCues.xml"/>
          </props>
        </node>
        <node name="Pkg_1" nodeType="childNode">
          <props nodeType="nodeProperty">
            <p name="AudioFilePath" type="string" value="Data/Sound/Cues/"/>
            <p name="CuesFileFullPath" type="string" value="Data/Sound/Cues/HudCues.xml"/>
          </props>
        </node>
      </node>
    </node>
  </node>
</config>
XML

bash "$top/tools/samples/make-hud.sh" "$xui" --overlay
bash "$top/tools/samples/make-pagebook-cues.sh"
bash "$top/tools/samples/make-pagebook-minigames.sh"
bash "$top/tools/samples/make-pagebook-pages.sh"
bash "$top/tools/samples/make-pagebook-story.sh"
bash "$top/tools/samples/make-pagebook-scenes.sh"
bash "$top/tools/samples/make-pagebook-activityhud.sh"
bash "$top/tools/samples/make-pagebook-menu.sh"
bash "$top/tools/samples/make-pagebook-activities.sh"
bash "$top/tools/samples/make-pagebook-popups.sh"

# The second skin: one plain visual.
cat > "$xui/Skin/Second.xui" <<XML
<XuiCanvas version="000c">
  <Properties><Id>Second</Id></Properties>
  <XuiVisual><Properties><Id>SecondFrame</Id><Width>40</Width><Height>40</Height></Properties></XuiVisual>
</XuiCanvas>
XML

# The picture of the title page's resume box (tests add the box to their copy
# of the default skin, where boxes are looked up).
convert -size 200x100 xc:'rgb(200,170,230)' "PNG32:$xui/Skin/box.png"
provenance
