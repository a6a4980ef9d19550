#!/usr/bin/env bash
# Writes the sample title's configuration "Data/config.xml": the player's
# start-up keys ("Root."), the book's keys ("Book.LanternFox."), its three
# badges and the levelling of its activity ("AutoLeveling").
# Usage: make-lanternfox-config.sh (make-lanternfox.sh runs it).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
top=$(cd "$(dirname "$0")/../.." && pwd)
title=${TITLE:-$top/samples/TheLanternFox}
mkdir -p "$title/Data/Logo"

# The logo: a deep red screen (flat at its upper left, where the tests
# read it) with the fox and her lit lantern in its glow, the title below.
source "$(dirname "${BASH_SOURCE[0]}")/art.sh"
picture "$title/Data/Logo/logo.png" 480 272 '<rect width="480" height="272" fill="rgb(150,30,40)"/>' \
  "$(part glow 150 10 180 180)" "$(part lantern 210 40 60 90)" "$(part fox 250 90 130 108)" \
  '<path d="M120 200 L360 200" stroke="#f3c24a" stroke-width="3" stroke-linecap="round"/>' \
  '<text x="240" y="240" font-family="DejaVu Sans" font-weight="bold" font-size="30" fill="#ffe9a0" text-anchor="middle">The Lantern Fox</text>'

# achievement N TYPE GOAL TITLE TEXT [KEY=VALUE...]: one badge.
achievement() {
  local n=$1 type=$2 goal=$3 name=$4 text=$5
  shift 5
  printf '        <node name="%s" nodeType="childNode">\n          <props nodeType="nodeProperty">\n' "$n"
  printf '            <p name="type" type="int" value="%s"/>\n            <p name="goal" type="int" value="%s"/>\n' "$type" "$goal"
  printf '            <p name="title" type="string" value="%s"/>\n            <p name="discription" type="string" value="%s"/>\n' "$name" "$text"
  for pair in "$@"; do
    printf '            <p name="%s" type="%s" value="%s"/>\n' "${pair%%=*}" "$([ "${pair%%=*}" = excludeCount ] && echo int || echo string)" "${pair#*=}"
  done
  printf '          </props>\n        </node>\n'
}

{
  cat <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<config>
  <node name="Root" nodeType="childNode">
    <props nodeType="nodeProperty">
      <p name="StartBook" type="string" value="LanternFox"/>
      <p name="StartSpread" type="int" value="0"/>
      <p name="StartPage" type="int" value="1"/>
      <p name="Logo1" type="string" value="Data/Logo/logo.png"/>
      <p name="BackgroundColor" type="vector3" v0="0.1" v1="0.1" v2="0.15"/>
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
    <node name="LanternFox" nodeType="childNode">
      <props nodeType="nodeProperty">
        <p name="BasePath" type="string" value="Data\LanternFox\"/>
        <p name="VDSkin" type="string" value="Data/Xui/Skin/Glossary.xui"/>
        <p name="HUDSkin_2" type="string" value="Data\Xui\Skin\Menu.xui"/>
        <p name="GlossarySpread" type="int" value="6"/>
        <p name="RewardSpread" type="int" value="8"/>
        <p name="SpreadPageCount" type="int" value="2"/>
        <p name="OtherPageCount" type="int" value="2"/>
        <p name="TocMap" type="string" value="&lt;0,0&gt;&lt;1,1&gt;&lt;2,6&gt;&lt;3,8&gt;"/>
        <p name="AmbAnimIdleTimeRange" type="vector2" v0="3000" v1="6000"/>
        <p name="levelType" type="string" value="0"/>
        <p name="LvAssessment" type="int" value="5"/>
        <p name="LvUpThreshold" type="float" value="0.8"/>
        <p name="LvDownThreshold" type="float" value="0.5"/>
        <p name="BranchEnable" type="bool" value="true"/>
      </props>
      <node name="Achievements" nodeType="childNode">
XML
  # Badge 1: every story page read on one's own (the title, activity,
  # glossary, fair and reward pages left out; either way of the branch counts).
  achievement 1 2 4 "Page Reader" "You read every page of the story." excludeCount=8 exclude1=0_1 exclude2=5_1 \
    exclude3=6_1 exclude4=7_1 exclude5=7_2 exclude6=7_3 exclude7=7_4 exclude8=8_1
  achievement 10 1 20 "Bright Mind" "You gave twenty right answers."
  achievement 11 3 5 "Lucky Five" "Five right answers in a row."
  cat <<'XML'
      </node>
      <node name="LoadingScene" nodeType="childNode">
        <props nodeType="nodeProperty">
          <p name="XuiBasePath" type="string" value="Data\LanternFox\Loading\"/>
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
  <node name="AutoLeveling" nodeType="childNode">
    <props nodeType="nodeProperty">
      <p name="NumActivity" type="unsigned int" value="1"/>
      <p name="bAccessEachActivity" type="bool" value="true"/>
    </props>
  </node>
</config>
XML
} > "$title/Data/config.xml"
provenance
