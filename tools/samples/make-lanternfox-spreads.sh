#!/usr/bin/env bash
# Writes the spreads of the sample title samples/TheLanternFox: the book
# description "BookConfig.xml" and, for each spread, its description, its
# page scene, its skin, its pictures and its sounds. Narration is spoken
# word by word by espeak-ng and joined with sox; each text's "TimeParam"
# holds the end of every word in seconds, measured from the joined files, so
# the lit word follows the voice exactly. Every page is a drawing of its own
# (SVG parts of tools/samples/art/) under a sky of a flat colour of its own,
# which stays flat above the words, where the tests read which page shows.
# Usage: make-lanternfox-spreads.sh (make-lanternfox.sh runs it).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs convert espeak-ng sox soxi
source "$(dirname "${BASH_SOURCE[0]}")/art.sh"
source "$(dirname "${BASH_SOURCE[0]}")/kit.sh"
top=$(cd "$(dirname "$0")/../.." && pwd)
title=${TITLE:-$top/samples/TheLanternFox}
book="$title/Data/LanternFox"
work=$(mktemp -d)
samples_on_exit 'rm -rf "$work"'
mkdir -p "$book/Sounds"

fmt=(-r 22050 -c 1 -b 16)
png() { convert -size "$1" "xc:$2" "PNG32:$3"; }
tone() { sox -n "${fmt[@]}" "$1" synth "$2" sine "$3" vol 0.5; }
# page OUT SKY PARTS...: a page's picture of 480 x 272, the sky flat SKY.
page() {
  local out=$1 sky=$2
  shift 2
  picture "$out" 480 272 "<rect width=\"480\" height=\"272\" fill=\"$sky\"/>" "$@"
}
stars() { local p; for p in "$@"; do part star "${p%,*}" "${p#*,}" 14 14; done; }

# speak OUT TEXT: one spoken line, its silences trimmed.
speak() {
  espeak-ng -v en -s 140 -w "$work/raw.wav" "$2"
  sox -V1 "$work/raw.wav" "${fmt[@]}" "$1" silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse
}

# narrate OUT WORDS...: the words spoken one by one, each followed by a
# tenth of a second of quiet, joined into OUT; prints the "TimeParam" (the
# end of each word in seconds).
narrate() {
  local out=$1 i=0 samples=0 times="" parts=()
  shift
  for word in "$@"; do
    speak "$work/word$i.wav" "$word"
    sox -V1 "$work/word$i.wav" "$work/part$i.wav" pad 0 0.1
    samples=$(( samples + $(soxi -s "$work/part$i.wav") ))
    times="$times${times:+,}$(awk -v s="$samples" 'BEGIN { printf "%.3f", s / 22050 }')"
    parts+=("$work/part$i.wav")
    i=$(( i + 1 ))
  done
  sox "${parts[@]}" "$out"
  echo "$times"
}

# say_timed OUT WORDS...: the words spoken as one sentence into OUT (as
# speak says it, at its pace); prints the "TimeParam", each word's end
# placed in the sentence by its share of the words' lengths spoken alone.
say_timed() {
  local out=$1 i=0 lengths=""
  shift
  speak "$out" "$*"
  for word in "$@"; do
    speak "$work/alone$i.wav" "$word"
    lengths="$lengths $(soxi -s "$work/alone$i.wav")"
    i=$(( i + 1 ))
  done
  awk -v total="$(soxi -s "$out")" -v lengths="$lengths" 'BEGIN {
    n = split(lengths, l, " "); for (i = 1; i <= n; i++) sum += l[i]
    for (i = 1; i <= n; i++) { at += l[i]; printf "%s%.3f", (i > 1 ? "," : ""), total * at / sum / 22050 }
  }'
}

# The book's tune, looped under every page (the activity's too, so that it
# is not silent while it waits for the star) as the page's
# ambient sound (which read-to-me keeps silent under its narration), cut at
# its eight bars of three beats at 100 a minute. A page starts it again
# each time it opens: a sampled file, which loads in a few milliseconds
# where a MIDI file's rendering would take tens.
kit_tune_audio book "$book/Sounds/book_tune.ogg" 14.4
# tune ID [PATH]: the page's control that plays it (PATH from the spread's
# Audio folder).
tune() {
  echo "<Audio Id=\"$1\" ControlType=\"1\" Type=\"10\" TriggerType=\"0\" FilePath=\"${2:-../../Sounds/book_tune.ogg}\" Volume=\"70\"/>"
}

# The spread's folders and its empty skin.
start_spread() {
  mkdir -p "$book/Spread$1/Audio"
  empty_skin "$book/Spread$1/Spread$1Skin.xui" "Spread$1Skin"
}

head_of() {
  cat <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Spread>
  <XuiFile>Spread$1.xui</XuiFile>
  <XuiSkinFile>Spread$1Skin.xui</XuiSkinFile>
  <AudioFolderPath>Spread$1\\Audio\\</AudioFolderPath>
XML
}

# scene N CHILDREN [TIMELINES]: the spread's page scene.
scene() {
  cat > "$book/Spread$1/Spread$1.xui" <<XML
<XuiCanvas version="000c">
  <Properties><Id>Spread$1Root</Id><Width>480</Width><Height>272</Height></Properties>
  <XuiScene>
    <Properties><Id>Spread$1</Id><Width>480</Width><Height>272</Height><ClassOverride>${4:-ISScene}</ClassOverride></Properties>
    $2${3:+
    <Timelines>$3
    </Timelines>}
  </XuiScene>
</XuiCanvas>
XML
}

# A story line stands between the page-turn arrows (x 4..40 and 440..476)
# with a margin of 16 on each side, and above the round buttons (y 226).
# Where the picture's trees reach up past the arrows' height, the line
# stands in the sky above them and the arrows (sky_y).
line_x=56 line_w=368 sky_y=52
# text ID X Y W PAGE: a story text element with the word look for each
# reading level, "ID_1" to "ID_3"; each shows at its level only.
text() {
  local level
  for level in 1 2 3; do
    echo "<ISMediaText><Properties><Id>$1_$level</Id><Position>$2,$3,0</Position><Width>$4</Width><Height>40</Height><Visual>StoryText</Visual><PageID>$5</PageID><Level>$level</Level></Properties></ISMediaText>"
  done
}
# fox X Y: the walking fox with her lantern (the look "FoxWalk" of the
# default skin), her box of 120 x 100 at X, Y.
fox() {
  echo "<ISAnimation><Properties><Id>Fox</Id><Position>$1,$2,0</Position><Width>120</Width><Height>100</Height><Visual>FoxWalk</Visual><AnimationName>Walk</AnimationName></Properties></ISAnimation>"
}
background() {
  echo "<XuiImage><Properties><Id>$1</Id><Width>480</Width><Height>272</Height><ImagePath>$2</ImagePath>${3:+<Opacity>$3</Opacity>}</Properties></XuiImage>"
}

# story_events ID SOUND SOURCE CONTENT TIMES [ANIMATIONS]: a page's
# animations (the story animation has id ID + 1), then for each reading
# level its narration (id ID + 100 level) and its lit text (the next id) on
# the text element of that level. The text follows the story animation, a
# control without the read-mode flag, so that a replay of the page (its
# replay button, a new reading mode or level) lights the words again.
story_events() {
  local level
  cat <<XML
    <Events Level="0" Type="eET_Story">
      <Animations>${6:-}</Animations>
      <Audios>$(tune $(( $1 + 8 )))</Audios>
      <Texts/>
      <RewardPages/>
      <VDPages/>
    </Events>
XML
  for level in 1 2 3; do
    cat <<XML
    <Events Level="$level" Type="eET_Story">
      <Animations/>
      <Audios>
        <Audio Id="$(( $1 + 100 * level ))" ControlType="1" Type="0" TriggerType="0" FilePath="$2" ReadModeRelate="true"/>
      </Audios>
      <Texts>
        <Text Id="$(( $1 + 100 * level + 1 ))" ControlType="2" Type="0" TriggerType="0" Content="$4" TimeParam="$5" SourceName="$3_$level" ReadModeRelate="true"><PreTrigger Id="$(( $1 + 1 ))" ControlType="0"/></Text>
      </Texts>
      <RewardPages/>
      <VDPages/>
    </Events>
XML
  done
}

# page_animation ID SPREAD PAGE: the page's story animation, which takes the
# scene's timeline to the page's stop frame.
page_animation() {
  echo "<Animation Id=\"$1\" ControlType=\"0\" Type=\"0\" TriggerType=\"0\" SourceName=\"Spread$2\" StartFrameLabel=\"Page$3\"/>"
}
# One page's stop frame, for spreads of one page.
one_page='<NamedFrames><NamedFrame><Name>Page1</Name><Time>0</Time><Command>stop</Command></NamedFrame></NamedFrames>
      <Timeline><Id>Pad</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>10</Time><Prop>1</Prop></KeyFrame></Timeline>'
pad='<XuiElement><Properties><Id>Pad</Id></Properties></XuiElement>'
# story_events_plain SPREAD [TUNE_PATH]: a page with its story animation alone.
story_events_plain() {
  cat <<XML
    <Events Level="0" Type="eET_Story">
      <Animations>$(page_animation 1 "$1" 1)</Animations>
      <Audios>$(tune 9 ${2:-})</Audios>
      <Texts/>
      <RewardPages/>
      <VDPages/>
    </Events>
XML
}

# ---------------------------------------------------------------- the book
cat > "$book/BookConfig.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<BookConfig>
  <LoadingScene>Loading\Loading.xui</LoadingScene>
  <LoadingSceneSkin>Loading\LoadingSkin.xui</LoadingSceneSkin>
  <Spread Id="0" FilePath="Spread00\" Name="Spread00.xml"/>
  <Spread Id="1" FilePath="Spread01\" Name="Spread01.xml"/>
  <Spread Id="2" FilePath="Spread02\" Name="Spread02.xml"/>
  <Spread Id="3" FilePath="Spread03\" Name="Spread03.xml"/>
  <Spread Id="4" FilePath="Spread04\" Name="Spread04.xml"/>
  <Spread Id="5" FilePath="Spread05\" Name="Spread05.xml"/>
  <Spread Id="6" FilePath="Spread06\" Name="Spread06.xml"/>
  <Spread Id="8" FilePath="Spread08\" Name="Spread08.xml"/>
</BookConfig>
XML

# ---------------------------------------------------------------- 0: title
start_spread 00
page "$book/Spread00/cover.png" 'rgb(240,170,60)' "$(part moon 60 20 60 60)" "$(part hills 0 170 480 102)" \
  "$(part glow 330 150 110 110)" "$(part fox 240 172 130 108)" "$(part lantern 360 170 44 66)"
times=$(narrate "$book/Spread00/Audio/title.wav" The Lantern Fox)
scene 00 "$(background Cover cover.png)
    $(text Title 60 120 360 1)$pad" "$one_page"
{
  head_of 00
  echo '  <Page Id="1">'
  story_events 1 title.wav Title "The Lantern Fox" "$times" "$(page_animation 2 00 1)"
  echo '  </Page>'
  echo '</Spread>'
} > "$book/Spread00/Spread00.xml"

# ---------------------------------------------------------------- 1: story
# Two pages; each page's animation takes the scene's timeline to the stop
# frame that shows that page's paper.
start_spread 01
page "$book/Spread01/paper1.png" 'rgb(250,235,200)' "$(part hills 0 176 480 96)" "$(part house 300 140 150 120)"
page "$book/Spread01/paper2.png" 'rgb(200,230,250)' "$(part moon 400 16 50 50)" "$(stars 60,20 120,60 190,24 250,96 360,90 440,80)" \
  "$(part hills 0 176 480 96)" "$(part tree 410 160 56 100)" "$(part tree 20 164 46 96)"
times1=$(narrate "$book/Spread01/Audio/page1.wav" The fox lit her lantern)
times2=$(narrate "$book/Spread01/Audio/page2.wav" She went into the night)
# The fox walks on from page 1 to page 2 as the page turns.
papers='<NamedFrames>
        <NamedFrame><Name>Page1</Name><Time>0</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Page2</Name><Time>10</Time><Command>stop</Command></NamedFrame>
      </NamedFrames>
      <Timeline><Id>Paper2</Id><TimelineProp>Opacity</TimelineProp>
        <KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>9</Time><Prop>0</Prop></KeyFrame>
        <KeyFrame><Time>10</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>20</Time><Prop>1</Prop></KeyFrame>
      </Timeline>
      <Timeline><Id>Fox</Id><TimelineProp>Position</TimelineProp>
        <KeyFrame><Time>0</Time><Prop>70,170,0</Prop></KeyFrame><KeyFrame><Time>10</Time><Prop>170,170,0</Prop></KeyFrame>
        <KeyFrame><Time>20</Time><Prop>170,170,0</Prop></KeyFrame>
      </Timeline>'
scene 01 "$(background Paper1 paper1.png)
    $(background Paper2 paper2.png 0)
    $(fox 70 170)
    $(text Story1 $line_x 120 $line_w 1)
    $(text Story2 $line_x 120 $line_w 2)" "
      $papers"
{
  head_of 01
  echo '  <Page Id="1">'
  story_events 1 page1.wav Story1 "The fox lit her lantern" "$times1" "$(page_animation 2 01 1)"
  echo '  </Page>'
  echo '  <Page Id="2">'
  story_events 11 page2.wav Story2 "She went into the night" "$times2" "$(page_animation 12 01 2)"
  echo '  </Page>'
  echo '</Spread>'
} > "$book/Spread01/Spread01.xml"

# ---------------------------------------------------------------- 2: branch
# The page asks which way; the choice opens spread 3 (the woods) or 4 (the
# river), and both go on to spread 5.
start_spread 02
page "$book/Spread02/crossing.png" 'rgb(230,210,240)' "$(part hills 0 176 480 96)" "$(part tree 20 120 60 110)" \
  "$(part tree 70 140 44 90)" "$(part water 300 200 180 72)" \
  '<rect x="236" y="170" width="8" height="70" fill="rgb(110,70,30)"/><path d="M160 172 L236 172 L236 192 L160 192 L150 182 Z M244 176 L320 176 L330 186 L320 196 L244 196 Z" fill="rgb(170,120,60)"/>' \
  "$(part fox 170 200 80 66)"
times=$(narrate "$book/Spread02/Audio/crossing.wav" Which way now)
# The choices' pictures, which the branch box's picture buttons show; their
# paths are the title folder's.
picture "$book/Spread02/choice-woods.png" 110 70 '<rect width="110" height="70" fill="rgb(40,140,60)"/>' \
  "$(part tree 8 6 34 60)" "$(part tree 38 0 40 70)" "$(part tree 72 10 32 56)"
picture "$book/Spread02/choice-river.png" 110 70 '<rect width="110" height="70" fill="rgb(150,200,250)"/>' \
  "$(part water 0 20 110 50)"
speak "$book/Sounds/prompt.wav" "Which way will the fox go?"
speak "$book/Sounds/woods.wav" "Into the woods"
speak "$book/Sounds/river.wav" "Down to the river"
# The line stands in the sky, where the branch box covers it whole.
scene 02 "$(background Crossing crossing.png)
    $(text Story 100 $sky_y 280 1)$pad" "$one_page"
{
  head_of 02
  cat <<'XML'
  <Page Id="1" Type="1" PromptText="Which way will the fox go?" PromptAudioFile="prompt.wav"
        ChoiceText="Woods, River" ChoiceSpreadId="3,4" ChoicePageId="1,1"
        ChoicePicture="Data/LanternFox/Spread02/choice-woods.png, Data/LanternFox/Spread02/choice-river.png" ChoiceAudioFile="woods.wav, river.wav">
XML
  story_events 1 crossing.wav Story "Which way now" "$times" "$(page_animation 2 02 1)"
  echo '  </Page>'
  echo '</Spread>'
} > "$book/Spread02/Spread02.xml"

# ---------------------------------------------------------------- 3 and 4: the two ways
way() {
  local n=$1 colour=$2 scenery=$3
  shift 3
  start_spread "$n"
  page "$book/Spread$n/way.png" "$colour" "$scenery"
  local times
  times=$(narrate "$book/Spread$n/Audio/way.wav" "$@")
  scene "$n" "$(background Way way.png)
    $(fox 170 172)
    $(text Story $line_x $sky_y $line_w 1)$pad" "$one_page"
  {
    head_of "$n"
    echo '  <Page Id="1">'
    story_events 1 way.wav Story "$*" "$times" "$(page_animation 2 "$n" 1)"
    echo '  </Page>'
    echo '</Spread>'
  } > "$book/Spread$n/Spread$n.xml"
}
way 03 'rgb(120,200,120)' "$(part hills 0 176 480 96)$(part tree 10 100 80 150)$(part tree 80 130 60 120)$(part tree 360 96 80 150)$(part tree 420 130 60 120)" \
  The woods were dark
way 04 'rgb(120,170,240)' "$(part water 0 170 480 102)$(stars 80,30 160,80 400,30 440,96)" The river was cold

# ---------------------------------------------------------------- 5: activity
# Five yes/no questions, one set for each reading level; "Yes" is right for
# every question. Each level's set is the book's one activity (Id 1), the
# one the level's rise waits to see checked. The activity button (HUD command 4) offers the set; a run
# asks three of them, the next run going on where the last one stopped. The
# responses are plain sounds (sub-type 0): a sound of sub-type 6 would also
# be the activity's end sound, which ends the run when the next answer stops
# it.
start_spread 05
page "$book/Spread05/quiz.png" 'rgb(250,250,170)' "$(part glow 340 150 110 110)" "$(part fox 230 170 120 100)" \
  "$(part lantern 360 170 44 66)" "$(stars 40,30 420,40)"
questions=("Did the fox light a lantern?" "Was the night dark?" "Did the fox go out?" "Can a fox walk?"
  "Is a lantern bright?")
# Each question is said as a sentence, its words lit as they are said.
question_times=()
for q in 1 2 3 4 5; do
  question_times+=("$(say_timed "$book/Spread05/Audio/question$q.wav" ${questions[q - 1]})")
done
speak "$book/Spread05/Audio/offer.wav" "Shall we play a game?"
# The page says what to do as it opens, in every reading mode, lighting the
# offer's words as it says them.
invite_times=$(narrate "$work/invite-words.wav" Shall we play a game?)
speak "$work/invite-star.wav" "Touch the star!"
sox -V1 "$work/invite-words.wav" "$work/invite-star.wav" "$book/Spread05/Audio/invite.wav"
tone "$book/Spread05/Audio/right.wav" 0.4 880
tone "$book/Spread05/Audio/wrong.wav" 0.4 200
# The question's words stand above the yes/no box: a story text per level,
# disabled so that a press on it is never taken for an answer. Inside the
# activity it binds to the question's answer text (trigger type 1, so the
# question waits for nothing more), whose words light as the question's
# sound says them; outside, to the page's text of the offer, read with the
# invitation as the page opens.
quiz_text() {
  text Question 16 66 448 1 | sed 's#</Level>#</Level><Enabled>false</Enabled>#'
}
scene 05 "$(background Quiz quiz.png)$pad
    $(quiz_text)" "$one_page"
{
  head_of 05
  cat <<XML
  <Page Id="1">
    <Events Level="0" Type="eET_Story">
      <Animations>$(page_animation 2 05 1)</Animations>
      <Audios><Audio Id="1" ControlType="1" Type="8" TriggerType="2" FilePath="offer.wav"/><Audio Id="3" ControlType="1" Type="0" TriggerType="0" FilePath="invite.wav"/>$(tune 9)</Audios>
      <Texts>$(for level in 1 2 3; do echo "
        <Text Id=\"$(( 10 + level ))\" ControlType=\"2\" Type=\"0\" TriggerType=\"0\" Content=\"Shall we play a game?\" TimeParam=\"$invite_times\" SourceName=\"Question_$level\"><PreTrigger Id=\"2\" ControlType=\"0\"/></Text>"; done)
      </Texts>
      <RewardPages/>
      <VDPages/>
    </Events>
XML
  for level in 1 2 3; do
    echo "    <Events Level=\"$level\" Type=\"eET_Activity\" Id=\"1\">"
    for q in 1 2 3 4 5; do
      id=$(( level * 100 + q * 10 ))
      cat <<XML
      <Question Id="$id" Type="0">
        <Animations>
          <Animation Id="$(( id + 1 ))" ControlType="0" Type="5" TriggerType="0" SourceName="Box" StartFrameLabel="Ask"/>
          <Animation Id="$(( id + 2 ))" ControlType="0" Type="6" TriggerType="1" SourceName="Yes" StartFrameLabel="Yes"/>
          <Animation Id="$(( id + 3 ))" ControlType="0" Type="7" TriggerType="1" SourceName="No" StartFrameLabel="No"/>
        </Animations>
        <Audios>
          <Audio Id="$(( id + 4 ))" ControlType="1" Type="5" TriggerType="0" FilePath="question$q.wav"/>
          <Audio Id="$(( id + 5 ))" ControlType="1" Type="0" TriggerType="2" FilePath="right.wav"><PreTrigger Id="$(( id + 2 ))" ControlType="0"/></Audio>
          <Audio Id="$(( id + 6 ))" ControlType="1" Type="0" TriggerType="2" FilePath="wrong.wav"><PreTrigger Id="$(( id + 3 ))" ControlType="0"/></Audio>
        </Audios>
        <Texts><Text Id="$(( id + 7 ))" ControlType="2" Type="0" TriggerType="1" Content="${questions[q - 1]}" TimeParam="${question_times[q - 1]}" SourceName="Question_$level"/></Texts>
        <RewardPages/>
        <VDPages/>
        <None/>
        <Containers/>
      </Question>
XML
    done
    echo '    </Events>'
  done
  echo '  </Page>'
  echo '</Spread>'
} > "$book/Spread05/Spread05.xml"

# ---------------------------------------------------------------- 6: glossary
# One line of the three words, each a dictionary entry: a word's press
# (its text of sub-id 1, 2 or 3) opens the visual-dictionary box, whose
# arrival speaks the word; the box shows its picture (a visual of the
# glossary skin) and the word. Words bind to their entries by sub-id, so the
# three stand in one text.
start_spread 06
page "$book/Spread06/glossary.png" 'rgb(210,240,230)' "$(part lantern 90 180 44 66)" "$(part fox 200 180 100 84)" \
  "$(part water 340 200 120 60)"
words=(lantern fox river)
meanings=("A lamp you can carry." "A small wild dog with a bushy tail." "Water that runs to the sea.")
for word in "${words[@]}"; do speak "$book/Spread06/Audio/$word.wav" "$word"; done
# The line is read as the page opens, each word lit as it is said, as a
# story page's; a press on a word then opens its box.
words_times=$(narrate "$book/Spread06/Audio/words.wav" "${words[@]}")
vd=""
for level in 1 2 3; do
  vd="$vd
    <Events Level=\"$level\" Type=\"eET_Story\">
      <Animations/>
      <Audios><Audio Id=\"$(( 100 * level + 9 ))\" ControlType=\"1\" Type=\"0\" TriggerType=\"0\" FilePath=\"words.wav\" ReadModeRelate=\"true\"/></Audios>
      <Texts><Text Id=\"$(( 100 * level + 1 ))\" ControlType=\"2\" Type=\"0\" TriggerType=\"0\" Content=\"${words[*]}\" TimeParam=\"$words_times\" SourceName=\"Words_$level\" ReadModeRelate=\"true\"><PreTrigger Id=\"1\" ControlType=\"0\"/></Text></Texts>
      <RewardPages/>
      <VDPages/>
    </Events>"
  for i in 0 1 2; do
    word=${words[i]}
    id=$(( 100 * level + 10 * (i + 1) ))
    vd="$vd
    <Events Level=\"$level\" Type=\"eET_ShowVDPage\">
      <Animations><Animation Id=\"$(( id + 1 ))\" ControlType=\"0\" Type=\"4\" TriggerType=\"2\" SourceName=\"Picture_$word\" StartFrameLabel=\"Normal\"/></Animations>
      <Audios><Audio Id=\"$(( id + 4 ))\" ControlType=\"1\" Type=\"7\" TriggerType=\"0\" FilePath=\"$word.wav\"><PreTrigger Id=\"$(( id + 3 ))\" ControlType=\"4\"/></Audio></Audios>
      <Texts>
        <Text Id=\"$(( id + 2 ))\" ControlType=\"2\" Type=\"4\" TriggerType=\"1\" Content=\"$word\" SubId=\"$(( i + 1 )),\" SourceName=\"Words_$level\"/>
        <Text Id=\"$(( id + 5 ))\" ControlType=\"2\" Type=\"4\" TriggerType=\"2\" Content=\"${meanings[i]}\"/>
      </Texts>
      <RewardPages/>
      <VDPages><VDPage Id=\"$(( id + 3 ))\" ControlType=\"4\" Type=\"0\" TriggerType=\"0\"><PreTrigger Id=\"$(( id + 2 ))\" ControlType=\"2\"/></VDPage></VDPages>
    </Events>"
  done
done
scene 06 "$(background Glossary glossary.png)$pad
    $(text Words 60 120 360 1)" "$one_page"
{
  head_of 06
  echo '  <Page Id="1">'
  story_events_plain 06
  echo "$vd"
  echo '  </Page>'
  echo '</Spread>'
} > "$book/Spread06/Spread06.xml"

# ---------------------------------------------------------------- 8: reward
# The badge board of the reading badges 1, 10 and 11 (left) and the fair's
# game badges 14, 15 and 16 (right), each a medal with its title beside it.
# A medal's earned ("T_Badges_n", gold) and unearned ("F_Badges_n", grey)
# pictures lie on one spot, the earned one above; the board hides the one
# that does not apply. A medal's rim is flat, the colour that tells the two
# apart.
start_spread 08
# The board has no sound of its own, and a clone has no empty Audio folder
# (git keeps none) for "../../Sounds" to pass through: it plays a copy.
cp "$book/Sounds/book_tune.ogg" "$book/Spread08/Audio/book_tune.ogg"
page "$book/Spread08/board.png" 'rgb(60,30,90)' "$(stars 24,250 150,256 250,248 330,258 456,250)"
picture "$book/Spread08/earned.png" 60 60 "$(medal 60 'rgb(240,210,40)' 'rgb(200,40,40)' 'rgb(255,236,140)')"
picture "$book/Spread08/unearned.png" 60 60 "$(medal 60 'rgb(130,130,130)' 'rgb(90,90,90)' 'rgb(180,180,180)')"
badges="$(background Board board.png)"
row=0
titles=("Page Reader" "Bright Mind" "Lucky Five" "Cake Baker" "Mole Catcher" "Robot Driver")
for n in 1 10 11 14 15 16; do
  x=$(( row < 3 ? 52 : 264 )) y=$(( 50 + row % 3 * 70 ))
  badges="$badges
    <XuiImage><Properties><Id>F_Badges_$n</Id><Position>$x,$y,0</Position><Width>60</Width><Height>60</Height><ImagePath>unearned.png</ImagePath></Properties></XuiImage>
    <XuiImage><Properties><Id>T_Badges_$n</Id><Position>$x,$y,0</Position><Width>60</Width><Height>60</Height><ImagePath>earned.png</ImagePath></Properties></XuiImage>
    $(caption "Title_$n" $(( x + 64 )) "$(( y + 10 ))" 140 40 15 FFFFF4D0 "${titles[row]}")"
  row=$(( row + 1 ))
done
scene 08 "$badges$pad" "$one_page" ISRewardScene
{
  head_of 08
  echo '  <Page Id="1">'
  story_events_plain 08 book_tune.ogg
  echo '  </Page>'
  echo '</Spread>'
} > "$book/Spread08/Spread08.xml"
provenance
