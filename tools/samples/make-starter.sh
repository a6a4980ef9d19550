#!/usr/bin/env bash
# Writes samples/TheStarter, the smallest complete book and the title to copy
# when starting one's own (docs/authoring.md walks through it file by file):
#   spread 0:         the narrated title page;
#   spread 1, page 1: a narrated story line whose word "lantern" opens the
#                     glossary box;
#   spread 1, page 2: a branch: "Go on" leads to spread 2, "Again" back to
#                     the title page;
#   spread 2:         one yes/no question ("Yes" is right); the right answer
#                     raises the reading level and earns the book's badge.
# Every page is written at each of the three reading levels, with the same
# words, glossary word and question at each: a reader starts at level 2 and
# the question raises, a wrong answer lowers, and the reader's menu chooses
# the level (see "Reading levels" in the guide). The narration is made by
# "storyloom-tool story narrate", which also gives each text its TimeParam.
# The overlay, the reader's menu, the activity menu, the popups' looks and
# the cues come from the scripts the other sample titles share.
# Usage: make-starter.sh [STORYLOOM_TOOL]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs convert
source "$(dirname "${BASH_SOURCE[0]}")/art.sh"
source "$(dirname "${BASH_SOURCE[0]}")/kit.sh"
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
tool=${1:-$top/build/test/tools/storyloom-tool/storyloom-tool}
tool=$(samples_program "$tool")
title="$top/samples/TheStarter"
samples_keep "$title"
book="$title/Data/Starter"          # the book's folder: Data/ and the name "StartBook" gives
# The contents have a page button for each of the three spreads; the book
# has no glossary or badge board, so the menu has no button for them.
export TITLE="$title" BOOK=Starter SPREADS=no MENU_SOUNDS=Cues MENU_LABELS=yes MENU_PALETTE=meadow
export MENU_PREVIEWS=3 MENU_PAGES="Title page,Story page"
rm -rf "$title"
mkdir -p "$title/Data/Logo" "$book/Sounds"

# ---- MetaInfo.json: the package's identity. The save folder
# Players/ID/LocalData/PACKAGE/ is named after the title folder's name.
cat > "$title/MetaInfo.json" <<'JSON'
{
  "productId": 2009,
  "partNumber": "SL-ST-0001",
  "packageVersion": "1.0.0",
  "tags": ["storybook"]
}
JSON

# ---- Data/config.xml: the player's keys (Root), the book's (Book.Starter)
# with its one badge, nothing else. Every "p" is a key: name, type, value.
cat > "$title/Data/config.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<config>
  <node name="Root" nodeType="childNode">
    <props nodeType="nodeProperty">
      <!-- the book to open: its node under Book and its folder Data/Starter -->
      <p name="StartBook" type="string" value="Starter"/>
      <!-- where a first reading starts -->
      <p name="StartSpread" type="int" value="0"/>
      <p name="StartPage" type="int" value="1"/>
      <!-- the logo shown while the book loads (Logo1 to Logo4) -->
      <p name="Logo1" type="string" value="Data/Logo/logo.png"/>
      <!-- the screen's colour behind the scenes, red, green, blue from 0 to 1 -->
      <p name="BackgroundColor" type="vector3" v0="0.1" v1="0.1" v2="0.15"/>
      <p name="BookMode" type="string" value="480x272"/>
      <!-- the folder of the overlay and the skins, and the skin of every look -->
      <p name="UIBasePath" type="string" value="Data\Xui\"/>
      <p name="XuiDefaultSkin" type="string" value="Skin\Default.xui"/>
      <!-- the page overlay (arrows, repeat, activity, read to me) and the
           activity menu, above or below the words -->
      <p name="HUD" type="string" value="Hud.xui"/>
      <p name="ActivityHUDTop" type="string" value="ActivityHUDTop.xui"/>
      <p name="ActivityHUDBottom" type="string" value="ActivityHUDBottom.xui"/>
      <!-- the reader's menu's contents pictures: Menu/Starter_preview_N.png -->
      <p name="HUDPreview" type="string" value="Menu\%s_preview_%d.png"/>
      <p name="HUDMiniGamePreview" type="string" value="Menu\%s_game_%d.png"/>
      <!-- the question asked when a reader comes back to the book -->
      <p name="TitlePopupText" type="string" value="Go on where you stopped?"/>
    </props>
  </node>
  <node name="Book" nodeType="childNode">
    <node name="Starter" nodeType="childNode">
      <props nodeType="nodeProperty">
        <p name="BasePath" type="string" value="Data\Starter\"/>
        <!-- the skin of the glossary box's pictures, and the menu's skin -->
        <p name="VDSkin" type="string" value="Data/Xui/Skin/Glossary.xui"/>
        <p name="HUDSkin_2" type="string" value="Data\Xui\Skin\Menu.xui"/>
        <!-- the menu's contents tab shows one page a spread: the two story
             spreads and the title page -->
        <p name="SpreadPageCount" type="int" value="2"/>
        <p name="OtherPageCount" type="int" value="1"/>
        <!-- the menu's contents: entry, spread -->
        <p name="TocMap" type="string" value="&lt;0,0&gt;&lt;1,1&gt;&lt;2,2&gt;"/>
        <!-- levelling: after LvAssessment answers, a share of right answers
             of LvUpThreshold raises the level, of wrong ones of
             LvDownThreshold lowers it -->
        <p name="levelType" type="string" value="0"/>
        <p name="LvAssessment" type="int" value="1"/>
        <p name="LvUpThreshold" type="float" value="0.8"/>
        <p name="LvDownThreshold" type="float" value="0.5"/>
        <p name="BranchEnable" type="bool" value="true"/>
      </props>
      <node name="Achievements" nodeType="childNode">
        <!-- badge 10 counts right answers: one earns it. A badge shows its
             popup only with a title and a "discription". -->
        <node name="10" nodeType="childNode">
          <props nodeType="nodeProperty">
            <p name="type" type="int" value="1"/>
            <p name="goal" type="int" value="1"/>
            <p name="title" type="string" value="First Answer"/>
            <p name="discription" type="string" value="You gave a right answer."/>
          </props>
        </node>
      </node>
      <!-- the scene shown while a spread loads -->
      <node name="LoadingScene" nodeType="childNode">
        <props nodeType="nodeProperty">
          <p name="XuiBasePath" type="string" value="Data\Starter\Loading\"/>
        </props>
      </node>
      <!-- the cue packages: 0 the book's sounds, 1 the overlay's -->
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


# ---- the shared looks: the overlay and the default skin (make-hud.sh), the
# cues the player asks for, the reader's menu, the activity menu, the loading
# scene, the reward page, the yes/no box, and the story words, branch box,
# glossary box and level-up page (make-lanternfox-skins.sh, which also writes
# the glossary skin's word pictures).
HUD_BUTTON=no bash "$here/make-hud.sh" "$title/Data/Xui" --overlay
bash "$here/make-pagebook-cues.sh"
bash "$here/make-pagebook-menu.sh"
bash "$here/make-pagebook-activityhud.sh"
bash "$here/make-pagebook-scenes.sh"
bash "$here/make-pagebook-popups.sh"
bash "$here/make-pagebook-activities.sh"
bash "$here/make-lanternfox-skins.sh"
rm -f "$title/Data/Xui/Skin/Second.xui"  # a second skin the book does not name
# The fox's walk and the fox's and river's glossary pictures are the Lantern
# Fox's own; the starter names none of them.
perl -0pi -e 's{  <XuiVisual>\n    <Properties><Id>FoxWalk</Id>.*?</XuiVisual>\n}{}s' "$title/Data/Xui/Skin/Default.xui"
perl -0pi -e 's{  <XuiVisual><Properties><Id>Picture_(fox|river)</Id>.*?</XuiVisual>\n}{}sg' "$title/Data/Xui/Skin/Glossary.xui"
rm -f "$title/Data/Xui/Skin/"{fox-walk-1,fox-walk-2,lantern-glow,lantern,word-fox,word-river}.png
# The book has no game: its "Games" tab holds no button, whose press would
# close the menu and start nothing, and no placeholder picture.
sed -i '/<Id>MiniGameButton[123]<\/Id>/d' "$title/Data/Xui/Menu.xui"
rm -f "$title/Data/Xui/Menu/Starter_game_"[123].png

# ---- Data/Starter/BookConfig.xml: the loading scene and the spreads, each
# "Id" (numbered from 0 without gaps), "FilePath" (its folder in the book
# folder) and "Name" (its description).
cat > "$book/BookConfig.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<BookConfig>
  <LoadingScene>Loading\Loading.xui</LoadingScene>
  <LoadingSceneSkin>Loading\LoadingSkin.xui</LoadingSceneSkin>
  <Spread Id="0" FilePath="Spread00\" Name="Spread00.xml"/>
  <Spread Id="1" FilePath="Spread01\" Name="Spread01.xml"/>
  <Spread Id="2" FilePath="Spread02\" Name="Spread02.xml"/>
</BookConfig>
XML

# ---- the pictures, drawn in SVG (rendered by art.sh's picture with
# rsvg-convert) in the starter's own meadow palette: Pip the chick with her
# lantern, green hills, a round tree, flowers. Each page keeps its sky flat
# above the words, the colour the tests read which page shows by.
# The book's tune, looped under every page as its ambient sound once the
# page is read, so that a page waiting for the child is never silent.
kit_tune_audio book "$book/Sounds/book_tune.ogg" 14.4
# tune ID: the page's control that plays it (from the spread's Audio folder).
tune() { echo "<Audio Id=\"$1\" ControlType=\"1\" Type=\"10\" TriggerType=\"0\" FilePath=\"../../Sounds/book_tune.ogg\" Volume=\"70\"/>"; }
# ground: two rolling hills along the bottom of a page.
ground() {
  echo '<path d="M0 200 C90 168 190 176 280 192 C360 206 420 178 480 186 L480 272 L0 272 Z" fill="#7cc45a" stroke="#3f7a2c" stroke-width="2"/>'
  echo '<path d="M0 236 C110 212 220 224 330 236 C400 244 440 228 480 232 L480 272 L0 272 Z" fill="#5fa846"/>'
}
# tree X Y: a round tree whose trunk stands at X, Y (its foot).
tree() {
  echo "<rect x=\"$(( $1 - 5 ))\" y=\"$(( $2 - 40 ))\" width=\"10\" height=\"40\" rx=\"3\" fill=\"#8a5a30\" stroke=\"#5a3a1e\" stroke-width=\"2\"/>"
  echo "<circle cx=\"$1\" cy=\"$(( $2 - 62 ))\" r=\"30\" fill=\"#4a9a3c\" stroke=\"#2e6a26\" stroke-width=\"2\"/>"
  echo "<circle cx=\"$(( $1 - 9 ))\" cy=\"$(( $2 - 72 ))\" r=\"13\" fill=\"#6cbc52\"/>"
}
# flower X Y COLOUR: a flower on its stem.
flower() {
  echo "<path d=\"M$1 $2 v-14\" stroke=\"#3f7a2c\" stroke-width=\"2\"/><circle cx=\"$1\" cy=\"$(( $2 - 17 ))\" r=\"5\" fill=\"$3\" stroke=\"#7a3a40\" stroke-width=\"1\"/><circle cx=\"$1\" cy=\"$(( $2 - 17 ))\" r=\"2\" fill=\"#ffe680\"/>"
}
# pip X Y SCALE: Pip the chick, her feet at X, Y, holding her lit lantern.
pip() {
  cat <<SVG
<g transform="translate($1 $2) scale($3)">
  <path d="M-8 0 l-4 6 M-8 0 l0 7 M-8 0 l4 6 M8 0 l-4 6 M8 0 l0 7 M8 0 l4 6" stroke="#d9761a" stroke-width="2.5" stroke-linecap="round"/>
  <path d="M-8 -6 v6 M8 -6 v6" stroke="#d9761a" stroke-width="3"/>
  <ellipse cx="0" cy="-28" rx="26" ry="24" fill="#ffd84a" stroke="#9a6a12" stroke-width="2.5"/>
  <ellipse cx="2" cy="-20" rx="16" ry="13" fill="#fff0a8"/>
  <path d="M-22 -32 C-34 -26 -32 -12 -18 -14 Z" fill="#f4c030" stroke="#9a6a12" stroke-width="2"/>
  <circle cx="8" cy="-38" r="4" fill="#2a1a10"/><circle cx="9.5" cy="-39.5" r="1.3" fill="white"/>
  <path d="M20 -34 L32 -30 L20 -26 Z" fill="#f08a1c" stroke="#9a4a0c" stroke-width="1.5"/>
  <circle cx="-2" cy="-30" r="4" fill="#ffb0a0" opacity="0.7"/>
  <path d="M-2 -52 C-6 -62 2 -64 2 -54" fill="#ffd84a" stroke="#9a6a12" stroke-width="2"/>
  <g transform="translate(30 -22)">
    <circle cx="8" cy="14" r="20" fill="#fff4b0" opacity="0.55"/>
    <path d="M2 0 C2 -8 14 -8 14 0" fill="none" stroke="#4a3020" stroke-width="2.5"/>
    <rect x="0" y="0" width="16" height="5" rx="2" fill="#6a4426"/>
    <rect x="1" y="5" width="14" height="19" rx="4" fill="#ffcf40" stroke="#6a4426" stroke-width="2"/>
    <path d="M8 9 C11 14 11 17 8 20 C5 17 5 14 8 9 Z" fill="#fff8d8"/>
    <rect x="-1" y="24" width="18" height="5" rx="2" fill="#6a4426"/>
  </g>
</g>
SVG
}
# page OUT SKY SHAPES...: a page's picture of 480 x 272 under a flat sky.
page() {
  local out=$1 sky=$2
  shift 2
  picture "$out" 480 272 "<rect width=\"480\" height=\"272\" fill=\"$sky\"/>" "$@"
}
# narrate OUT TEXT: the narration of TEXT; prints its TimeParam.
narrate() { "$tool" story narrate "$2" "$1"; }
# speak OUT TEXT: a sound that has no words to light (the branch's, the question's).
speak() { "$tool" story narrate "$2" "$1" >/dev/null; }

# The question a returning reader is asked is said after its chime: a reader
# who cannot read it yet hears it.
speak "$title/Data/Sound/Cues/resume.wav" "Go on where you stopped?"
perl -0pi -e 's{(<SoundCue SoundCueName="UI_HUD_ResumeGame" SequenceName="HUD">\n    <SoundNode FilePath="popup.wav" WaitTime="0" Volume="80"/>\n)}{$1    <SoundNode FilePath="resume.wav" WaitTime="100" Volume="100"/>\n}' \
  "$title/Data/Sound/Cues/BookCues.xml"

# A spread's scene: the class ISScene, one picture per page shown by its
# named frame ("Page1", "Page2"), and one story text (ISMediaText) per
# page and level whose Id the description's SourceName names.
# scene SPREAD PAGES TEXTS: TEXTS are the scene's ISMediaText lines.
scene() {
  local spread=$1 pages=$2 texts=$3 images="" frames="" lines="" page
  for page in $(seq 1 "$pages"); do
    images="$images
    <XuiImage><Properties><Id>Page$page</Id><Width>480</Width><Height>272</Height><ImagePath>page$page.png</ImagePath>$([ "$page" = 1 ] || echo '<Opacity>0</Opacity>')</Properties></XuiImage>"
    frames="$frames<NamedFrame><Name>Page$page</Name><Time>$(( (page - 1) * 10 ))</Time><Command>stop</Command></NamedFrame>"
    [ "$page" = 1 ] && continue
    lines="$lines
      <Timeline><Id>Page$page</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>$(( (page - 1) * 10 - 1 ))</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>$(( (page - 1) * 10 ))</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>$(( page * 10 ))</Time><Prop>1</Prop></KeyFrame></Timeline>"
  done
  cat > "$book/Spread$spread/Spread$spread.xui" <<XML
<XuiCanvas version="000c">
  <Properties><Id>Spread${spread}Root</Id><Width>480</Width><Height>272</Height></Properties>
  <XuiScene>
    <Properties><Id>Spread$spread</Id><Width>480</Width><Height>272</Height><ClassOverride>ISScene</ClassOverride></Properties>$images
    <XuiElement><Properties><Id>Pad</Id></Properties></XuiElement>$texts
    <Timelines><NamedFrames>$frames</NamedFrames>
      <Timeline><Id>Pad</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>$(( pages * 10 ))</Time><Prop>1</Prop></KeyFrame></Timeline>$lines
    </Timelines>
  </XuiScene>
</XuiCanvas>
XML
  # The spread's own skin: empty, every look is in the default skin.
  printf '<XuiCanvas version="000c">\n  <Properties><Id>Spread%sSkin</Id></Properties>\n</XuiCanvas>\n' "$spread" \
    > "$book/Spread$spread/Spread${spread}Skin.xui"
}
# levels: the reading levels a page is written at.
levels="1 2 3"
# text ID PAGE [DISABLED [Y]]: a story text of the scene at each level,
# ID_LEVEL, in the look "StoryText" of the default skin; a text shows at its
# own level only. It stands between the page-turn arrows (x 4..40 and
# 440..476) with a margin, so no word lies under one.
text() {
  local level
  for level in $levels; do
    printf '\n    <ISMediaText><Properties><Id>%s_%s</Id><Position>56,%s,0</Position><Width>368</Width><Height>40</Height><Visual>StoryText</Visual><PageID>%s</PageID><Level>%s</Level>%s</Properties></ISMediaText>' \
      "$1" "$level" "${4:-120}" "$2" "$level" "${3:+<Enabled>false</Enabled>}"
  done
}
# story_events SPREAD PAGE SOUND WORDS TIMES TEXT: a narrated page's
# controls. The page's animation (id P01, P the page) plays the scene's
# named frame "PageP"; at each level L the narration SOUND plays at once
# (PL2) and the text element TEXT_L lights each of WORDS at its TimeParam
# time in TIMES (PL3), once the page's animation has played. A control's Id
# is one id once in the spread.
story_events() {
  local level
  cat <<EVENTS
    <Events Level="0" Type="eET_Story">
      <Animations><Animation Id="${2}01" ControlType="0" Type="0" TriggerType="0" SourceName="Spread$1" StartFrameLabel="Page$2"/></Animations>
      <Audios>$(tune "${2}09")</Audios>
      <Texts/>
      <RewardPages/>
      <VDPages/>
    </Events>
EVENTS
  for level in $levels; do
    cat <<EVENTS
    <Events Level="$level" Type="eET_Story">
      <Animations/>
      <Audios><Audio Id="${2}${level}2" ControlType="1" Type="0" TriggerType="0" FilePath="$3" ReadModeRelate="true"/></Audios>
      <Texts><Text Id="${2}${level}3" ControlType="2" Type="0" TriggerType="0" Content="$4" TimeParam="$5" SourceName="${6}_$level" ReadModeRelate="true"><PreTrigger Id="${2}01" ControlType="0"/></Text></Texts>
      <RewardPages/>
      <VDPages/>
    </Events>
EVENTS
  done
}

# ---- spread 0: the title page. Spread 0 is the book's cover: the player
# shows its page 1 only, and the right arrow goes on to spread 1.
mkdir -p "$book/Spread00/Audio"
# The logo: Pip and her lantern on the meadow.
page "$title/Data/Logo/logo.png" 'rgb(255,210,170)' "$(ground)" "$(pip 220 230 2.2)"
page "$book/Spread00/page1.png" 'rgb(255,210,170)' '<circle cx="420" cy="72" r="22" fill="#ffe070" stroke="#e8a030" stroke-width="3"/>' \
  "$(ground)" "$(tree 400 226)" "$(flower 150 236 '#ff7a9a')" "$(flower 330 236 '#9a7aff')" "$(pip 230 240 1.3)"
cover="Pip and the Lantern"
cover_times=$(narrate "$book/Spread00/Audio/title.wav" "$cover")
scene 00 1 "$(text Title 1)"
# The description: the scene and its skin, the narration's folder, and per
# page its controls by reading level ("Events": Level 0 for every level).
# Controls: ControlType 0 animation, 1 sound, 2 text, 4 glossary box;
# TriggerType 0 at once, 1 on a press, 2 after its PreTrigger has played.
cat > "$book/Spread00/Spread00.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Spread>
  <XuiFile>Spread00.xui</XuiFile>
  <XuiSkinFile>Spread00Skin.xui</XuiSkinFile>
  <AudioFolderPath>Spread00\\Audio\\</AudioFolderPath>
  <Page Id="1">
$(story_events 00 1 title.wav "$cover" "$cover_times" Title)
  </Page>
</Spread>
XML

# ---- spread 1: the story page with its glossary word, and the branch.
mkdir -p "$book/Spread01/Audio"
cloud() { echo "<g fill=\"white\" stroke=\"#b8d4ec\" stroke-width=\"2\"><circle cx=\"$1\" cy=\"$2\" r=\"14\"/><circle cx=\"$(( $1 + 18 ))\" cy=\"$(( $2 - 6 ))\" r=\"17\"/><circle cx=\"$(( $1 + 36 ))\" cy=\"$2\" r=\"13\"/></g>"; }
page "$book/Spread01/page1.png" 'rgb(170,215,245)' "$(cloud 40 70)" "$(cloud 380 66)" "$(ground)" "$(tree 420 226)" \
  "$(flower 110 240 '#ff7a9a')" "$(flower 130 244 '#ffd040')" "$(pip 230 240 1.3)"
# The branch: a path that parts at a sign, one way on, one way back.
page "$book/Spread01/page2.png" 'rgb(240,200,140)' "$(ground)" \
  '<path d="M240 272 C240 240 236 222 232 206 M236 230 C300 214 380 206 480 204 M234 222 C170 212 90 210 0 214" stroke="#d8b47a" stroke-width="14" fill="none" stroke-linecap="round"/>' \
  '<rect x="300" y="168" width="6" height="44" fill="#8a5a30"/><path d="M276 170 H336 L346 178 L336 186 H276 Z" fill="#e8a060" stroke="#8a5a30" stroke-width="2"/>' \
  "$(tree 400 210)" "$(pip 200 246 1.1)"
picture "$book/Spread01/choice-go.png" 100 60 '<rect width="100" height="60" fill="#7cc45a"/>' \
  '<path d="M10 46 C40 40 60 30 78 30" stroke="#d8b47a" stroke-width="10" fill="none" stroke-linecap="round"/>' \
  '<path d="M70 16 L92 30 L70 44 Z" fill="#ffffff" stroke="#3f7a2c" stroke-width="2"/>'
picture "$book/Spread01/choice-again.png" 100 60 '<rect width="100" height="60" fill="#ffd0a8"/>' \
  '<path d="M64 14 A18 18 0 1 0 68 40" stroke="#c0502c" stroke-width="7" fill="none" stroke-linecap="round"/>' \
  '<path d="M58 4 L74 14 L58 24 Z" fill="#c0502c"/>'
story="Pip has a lantern."
story_times=$(narrate "$book/Spread01/Audio/page1.wav" "$story")
ask="Where will Pip go?"
ask_times=$(narrate "$book/Spread01/Audio/page2.wav" "$ask")
# The word's own voice in the glossary box.
speak "$book/Spread01/Audio/lantern.wav" "lantern"
# The branch's sounds are read from the book's Sounds folder.
speak "$book/Sounds/prompt.wav" "Where will Pip go?"
speak "$book/Sounds/go.wav" "Go on"
speak "$book/Sounds/again.wav" "Again"
scene 01 2 "$(text Story1 1)$(text Story2 2)"
# Page 1: the story, and at each level the glossary entry of its word 4,
# "lantern": a press on the word (Type 4 text, SubId its number in the text)
# opens the glossary box (VDPage), which shows the glossary skin's picture
# "Picture_lantern", says the word and shows its meaning.
glossary() {
  local level
  for level in $levels; do
    cat <<EVENTS
    <Events Level="$level" Type="eET_ShowVDPage">
      <Animations><Animation Id="1${level}4" ControlType="0" Type="4" TriggerType="2" SourceName="Picture_lantern" StartFrameLabel="Normal"/></Animations>
      <Audios><Audio Id="1${level}7" ControlType="1" Type="7" TriggerType="0" FilePath="lantern.wav"><PreTrigger Id="1${level}6" ControlType="4"/></Audio></Audios>
      <Texts>
        <Text Id="1${level}5" ControlType="2" Type="4" TriggerType="1" Content="lantern" SubId="4," SourceName="Story1_$level"/>
        <Text Id="1${level}8" ControlType="2" Type="4" TriggerType="2" Content="A lamp you can carry."/>
      </Texts>
      <RewardPages/>
      <VDPages><VDPage Id="1${level}6" ControlType="4" Type="0" TriggerType="0"><PreTrigger Id="1${level}5" ControlType="2"/></VDPage></VDPages>
    </Events>
EVENTS
  done
}
# Page 2: a branch (Type="1"): the right arrow opens the branch box with
# PromptText and one button per ChoiceText, each leading to its spread and
# page (ChoiceSpreadId, ChoicePageId) with its picture and its sound; the
# entries of each list are separated by a comma and a space. A choice leads
# to another spread: the way on from a spread follows the choice made there.
cat > "$book/Spread01/Spread01.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Spread>
  <XuiFile>Spread01.xui</XuiFile>
  <XuiSkinFile>Spread01Skin.xui</XuiSkinFile>
  <AudioFolderPath>Spread01\\Audio\\</AudioFolderPath>
  <Page Id="1">
$(story_events 01 1 page1.wav "$story" "$story_times" Story1)
$(glossary)
  </Page>
  <Page Id="2" Type="1" PromptText="Where will Pip go?" PromptAudioFile="prompt.wav"
        ChoiceText="Go on, Again" ChoiceSpreadId="2, 0" ChoicePageId="1, 1"
        ChoicePicture="Data/Starter/Spread01/choice-go.png, Data/Starter/Spread01/choice-again.png" ChoiceAudioFile="go.wav, again.wav">
$(story_events 01 2 page2.wav "$ask" "$ask_times" Story2)
  </Page>
</Spread>
XML

# ---- spread 2: the question. The page offers the activity (its words,
# read and lit as the page opens, and its sound of Type 8); the overlay's
# activity button starts it. The
# question (Type 0, yes/no) shows the box ("Box", Type 5), asks with its
# sound of Type 5, and takes "Yes" (Type 6, the right answer) or "No"
# (Type 7), each press followed by its sound. The activity group's Level is
# the reading level it is asked at, its Id the activity's number.
mkdir -p "$book/Spread02/Audio"
page "$book/Spread02/page1.png" 'rgb(250,230,170)' "$(ground)" "$(flower 60 244 '#ff7a9a')" "$(flower 420 236 '#9a7aff')" \
  "$(pip 400 228 0.9)"
offer="Shall we play a game?"
speak "$book/Spread02/Audio/offer.wav" "$offer"
# The page says what to do as it opens, in every reading mode, lighting the
# offer's words as it says them, then where to press.
offer_times=$(narrate "$book/Spread02/Audio/invite-words.wav" "$offer")
speak "$book/Spread02/Audio/invite-star.wav" "Touch the star!"
sox -V1 "$book/Spread02/Audio/invite-words.wav" "$book/Spread02/Audio/invite-star.wav" "$book/Spread02/Audio/invite.wav"
rm "$book/Spread02/Audio/invite-words.wav" "$book/Spread02/Audio/invite-star.wav"
# The question's words light as its sound says them.
question="Does Pip have a lantern?"
question_times=$(narrate "$book/Spread02/Audio/question.wav" "$question")
speak "$book/Spread02/Audio/right.wav" "Yes! Well done."
speak "$book/Spread02/Audio/wrong.wav" "Not quite."
scene 02 1 "$(text Question 1 disabled 66)"
# question: at each level L the offer's words on the text Question_L (30L+2)
# and the activity, Id 1, with its question 3L0 and its controls 3L1 to 3L7.
question() {
  local level
  for level in $levels; do
    cat <<EVENTS
    <Events Level="$level" Type="eET_Story">
      <Animations/>
      <Audios/>
      <Texts><Text Id="30$(( level + 2 ))" ControlType="2" Type="0" TriggerType="0" Content="$offer" TimeParam="$offer_times" SourceName="Question_$level"><PreTrigger Id="301" ControlType="0"/></Text></Texts>
      <RewardPages/>
      <VDPages/>
    </Events>
    <Events Level="$level" Type="eET_Activity" Id="1">
      <Question Id="3${level}0" Type="0">
        <Animations>
          <Animation Id="3${level}1" ControlType="0" Type="5" TriggerType="0" SourceName="Box" StartFrameLabel="Ask"/>
          <Animation Id="3${level}2" ControlType="0" Type="6" TriggerType="1" SourceName="Yes" StartFrameLabel="Yes"/>
          <Animation Id="3${level}3" ControlType="0" Type="7" TriggerType="1" SourceName="No" StartFrameLabel="No"/>
        </Animations>
        <Audios>
          <Audio Id="3${level}4" ControlType="1" Type="5" TriggerType="0" FilePath="question.wav"/>
          <Audio Id="3${level}5" ControlType="1" Type="0" TriggerType="2" FilePath="right.wav"><PreTrigger Id="3${level}2" ControlType="0"/></Audio>
          <Audio Id="3${level}6" ControlType="1" Type="0" TriggerType="2" FilePath="wrong.wav"><PreTrigger Id="3${level}3" ControlType="0"/></Audio>
        </Audios>
        <Texts><Text Id="3${level}7" ControlType="2" Type="0" TriggerType="1" Content="$question" TimeParam="$question_times" SourceName="Question_$level"/></Texts>
        <RewardPages/>
        <VDPages/>
        <None/>
        <Containers/>
      </Question>
    </Events>
EVENTS
  done
}
cat > "$book/Spread02/Spread02.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Spread>
  <XuiFile>Spread02.xui</XuiFile>
  <XuiSkinFile>Spread02Skin.xui</XuiSkinFile>
  <AudioFolderPath>Spread02\\Audio\\</AudioFolderPath>
  <Page Id="1">
    <Events Level="0" Type="eET_Story">
      <Animations><Animation Id="301" ControlType="0" Type="0" TriggerType="0" SourceName="Spread02" StartFrameLabel="Page1"/></Animations>
      <Audios><Audio Id="302" ControlType="1" Type="8" TriggerType="2" FilePath="offer.wav"/><Audio Id="308" ControlType="1" Type="0" TriggerType="0" FilePath="invite.wav"/>$(tune 309)</Audios>
      <Texts/>
      <RewardPages/>
      <VDPages/>
    </Events>
$(question)
  </Page>
</Spread>
XML

# Each description's compiled twin, which the player reads first; a fixed
# time keeps the twin the same from run to run.
for spread in "$book"/Spread*/Spread*.xml; do
  touch -d '2026-01-01 00:00:00 UTC' "$spread"
  "$tool" spread convert "$spread" "${spread%.xml}.spd" >/dev/null
done
# The menu's contents previews of the three spreads: each drawn by the
# player's own scene code in the book's looks, scaled down.
work=$(mktemp -d)
samples_on_exit 'rm -rf "$work"'
for n in 1 2 3; do
  spread=Spread0$(( n - 1 ))
  (cd "$book/$spread" && "$tool" scene render "$spread.xui" --skin "$title/Data/Xui/Skin/Default.xui" --at 0 "$work/page.png" >/dev/null 2>&1)
  convert "$work/page.png" -resize 62x32! "PNG32:$title/Data/Xui/Menu/Starter_preview_$n.png"
done
provenance
bash "$here/install-fonts.sh"
"$tool" title check "$title"
