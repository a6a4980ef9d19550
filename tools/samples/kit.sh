# The game kit, sourced by a title's game generators: one look for every
# title's games, drawn by kit.py as SVG and rendered by rsvg-convert.
#   kit_button_visual ID W H DIR KIND [WORD]   a button's look: an icon and a
#       word (KIND start, ok, retry, continue, exit, quit, skip, undo, clear),
#       its "Normal" and "Press" ranges; pictures DIR/ID_Normal.png, _Press.png
#   kit_card FILE W H win|lose FILL TITLE LINE  a result card: a star or a
#       gentle face, the title and a line with the score or time in digits
#   kit_tutorial FILE tap|drag|hold|point FILL WORDS [THING.svg]  the tutorial card: the
#       gesture as a picture (a tap on THING, a drag under it) and the rule it speaks
#   kit_count DIR W H FILL                      count_3/2/1/go.png, the countdown
#   kit_countdown_track FROM TO LAST [STEP]      the countdown's four pictures
#       (kit_count's, as children "Count3".."CountGo") shown in turn FROM..TO
#   kit_count_sound OUT                         the countdown's sound, a
#       second a number (kit_count_frames), "Go!" with the go cue
#   kit_bar_visual ID W H DIR                   a time bar: a slider look whose
#       fill shrinks with the value
#   kit_badge_box DIR                           the badge box ("RewardPage"), a
#       ribbon along the top of the screen, clear of every card's headline
#   kit_menu_picture FILE PICTURE.svg           a game's picture for its button
#       on the reader's menu (the title's "HUDMiniGamePreview" file);
#       kit_menu_game FILE NAME the same of a game kit_intro_outro drew
# Each drawing keeps a flat region of its FILL (a card's rim, the tutorial's
# margin, the countdown card's corner) where a test reads the state.
# shellcheck shell=bash
source "$(dirname "${BASH_SOURCE[0]}")/art.sh"
script_needs python3 sox soxi espeak-ng abc2midi fluidsynth
kit_py=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/kit.py

# kit_png OUT DRAWING ARGS...: one of kit.py's drawings as a PNG.
kit_png() {
  local out=$1 svg
  shift
  mkdir -p "$(dirname "$out")"
  svg=$(mktemp --suffix=.svg)
  python3 "$kit_py" "$@" > "$svg"
  svg_png "$svg" "$out"
  rm -f "$svg"
}

kit_button_visual() { # ID W H DIR KIND [WORD]
  local id=$1 w=$2 h=$3 dir=$4 kind=$5 word=${6:-}
  kit_png "$dir/${id}_Normal.png" button "$w" "$h" "$kind" ${word:+"$word"}
  kit_png "$dir/${id}_Press.png" button "$w" "$h" "$kind" ${word:+"$word"} --pressed
  catch_visual "$id" "$w" "$h" "$dir" "Normal=drawn:0" "Press=drawn:4"
}

kit_card() { # FILE W H win|lose FILL TITLE LINE
  local out=$1
  shift
  kit_png "$out" card "$@"
}

kit_tutorial() { # FILE GESTURE FILL WORDS [THING.svg]
  local out=$1
  shift
  kit_png "$out" tutorial "$@"
}

# The badge box comes in over 10 frames and goes over 10 (the reward page's
# "TransTo" and "TransBackFrom"). It stands at the top of the screen, so a
# game's result card stays readable under it, the badge's title above its
# words right of the medal, left of a game's Exit; flat gold at (424, 19), past the words.
kit_badge_box() { # DIR
  kit_png "$1/badge-box.png" badge 300 34
  cat <<'XML'
  <XuiVisual>
    <Properties><Id>RewardPage</Id></Properties>
    <ISRewardPage>
      <Properties><Id>RewardPageBox</Id><Position>136,2,0</Position><Width>300</Width><Height>34</Height></Properties>
      <XuiImage><Properties><Id>Card</Id><Width>300</Width><Height>34</Height><ImagePath>badge-box.png</ImagePath></Properties></XuiImage>
      <XuiTextPresenter><Properties><Id>Title</Id><Position>34,1,0</Position><Width>244</Width><Height>17</Height><TextColor>FF3A2410</TextColor><PointSize>13</PointSize><Font>ZOVirevuDode</Font><TextStyle>5136</TextStyle></Properties></XuiTextPresenter>
      <XuiTextPresenter><Properties><Id>MessageText</Id><Position>34,17,0</Position><Width>244</Width><Height>15</Height><TextColor>FF3A2410</TextColor><PointSize>10</PointSize><Font>ZOVirevuDode</Font><TextStyle>5136</TextStyle></Properties></XuiTextPresenter>
      <Timelines>
        <NamedFrames>
          <NamedFrame><Name>TransTo</Name><Time>0</Time><Command>play</Command></NamedFrame>
          <NamedFrame><Name>EndTransTo</Name><Time>10</Time><Command>stop</Command></NamedFrame>
          <NamedFrame><Name>TransBackFrom</Name><Time>20</Time><Command>play</Command></NamedFrame>
          <NamedFrame><Name>EndTransBackFrom</Name><Time>30</Time><Command>stop</Command></NamedFrame>
        </NamedFrames>
        <Timeline><Id>Card</Id><TimelineProp>Opacity</TimelineProp>
          <KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>30</Time><Prop>1</Prop></KeyFrame>
        </Timeline>
      </Timelines>
    </ISRewardPage>
  </XuiVisual>
XML
}

kit_menu_picture() { # FILE PICTURE.svg
  kit_png "$1" menu 48 24 "$2"
}
# kit_menu_game FILE NAME: the picture of the game NAME that kit_intro_outro
# drew, for the menu; false for a game it did not draw.
kit_menu_game() {
  [ -n "${kit_game_pictures[$2]:-}" ] || return 1
  kit_menu_picture "$1" "${kit_game_pictures[$2]}"
}

kit_count() { # DIR W H FILL
  local n
  for n in 3 2 1 go; do kit_png "$1/count_$n.png" count "$2" "$3" "$4" "$n"; done
}

# The countdown's pictures as images at X Y and their tracks: kit_countdown
# X Y W H prints the images; kit_countdown_track FROM TO LAST [STEP] the
# tracks that show them a quarter of FROM..TO each, or with STEP each number
# STEP frames and "Go!" the rest.
kit_countdown() { # X Y W H
  local n
  for n in 3 2 1 go; do catch_image "Count$n" "$1" "$2" "$3" "$4" "count_$n.png" 0; done
}
kit_countdown_track() { # FROM TO LAST [STEP]
  local from=$1 to=$2 last=$3 step=${4:-} i=0 n
  [ -n "$step" ] || step=$(( (to - from + 1) / 4 ))
  for n in 3 2 1 go; do
    if [ "$n" = go ]; then
      catch_shown "Count$n" $((from + i * step)) "$to" "$last"
    else
      catch_shown "Count$n" $((from + i * step)) $((from + (i + 1) * step - 1)) "$last"
    fi
    i=$((i + 1))
  done
}

# The countdown a child can follow: a second a number. kit_count_frames is
# each number's frames at 60 a second and kit_go_frames the "Go!" picture's
# before the round runs; kit_count_sound OUT writes its sound: a pluck of
# its own for 3, 2 and 1 (C5, E5, G5), each as its number shows, a soft
# tick half way to the next, so that no wait between them is silent, then
# the go cue with "Go!". It plays alone (no tune yet, at most the rule's
# last words), so its plucks stand out above the cues' level; the ticks
# stay below it (kit_tick_peak).
kit_count_frames=60 kit_go_frames=30 kit_count_peak=-15 kit_tick_peak=-36
kit_count_sound() {
  local out=$1 work n note at=0 step tick
  step=$(awk -v f=$kit_count_frames 'BEGIN {printf "%.4f", f / 60}')
  work=$(mktemp -d)
  local -a parts=()
  kit_tick "$work/tick_raw.wav"
  for n in 3:C5 2:E5 1:G5; do
    note=${n#*:}
    sox -n "${kit_fmt[@]}" "$work/raw$note.wav" synth 0.45 pluck "$note" fade q 0 0.45 0.4
    sox "$work/raw$note.wav" "$work/$note.wav" norm "$kit_count_peak" pad "$at"
    tick=$(awk -v a="$at" -v s="$step" 'BEGIN {printf "%.4f", a + s * 0.55}')
    sox "$work/tick_raw.wav" "$work/tick$note.wav" pad "$tick"
    parts+=(-v 1 "$work/$note.wav" -v 1 "$work/tick$note.wav")
    at=$(awk -v a="$at" -v s="$step" 'BEGIN {printf "%.4f", a + s}')
  done
  kit_cue "$work/go_raw.wav" go
  sox "$work/go_raw.wav" "$work/go.wav" norm "$kit_count_peak" pad "$at"
  parts+=(-v 1 "$work/go.wav")
  mkdir -p "$(dirname "$out")"
  sox -m "${parts[@]}" "$out"
  rm -rf "$work"
}

kit_bar_visual() { # ID W H DIR
  local id=$1 w=$2 h=$3 dir=$4
  kit_png "$dir/${id}_track.png" bar "$w" "$h" track
  kit_png "$dir/${id}_fill.png" bar "$w" "$h" fill
  printf '  <XuiVisual>\n    <Properties><Id>%s</Id><Width>%s</Width><Height>%s</Height></Properties>\n    <XuiImage><Properties><Id>Track</Id><Width>%s</Width><Height>%s</Height><ImagePath>%s_track.png</ImagePath></Properties></XuiImage>\n    <XuiElement>\n      <Properties><Id>SliderBody</Id><Width>%s</Width><Height>%s</Height></Properties>\n      <XuiImage><Properties><Id>Fill</Id><Width>%s</Width><Height>%s</Height><ImagePath>%s_fill.png</ImagePath></Properties></XuiImage>\n      <Timelines>\n        <NamedFrames><NamedFrame><Name>Normal</Name><Time>0</Time><Command>stop</Command></NamedFrame><NamedFrame><Name>EndNormal</Name><Time>100</Time><Command>stop</Command></NamedFrame></NamedFrames>\n        <Timeline><Id>Fill</Id><TimelineProp>Width</TimelineProp><KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>100</Time><Prop>%s</Prop></KeyFrame></Timeline>\n      </Timelines>\n    </XuiElement>\n  </XuiVisual>\n' \
    "$id" "$w" "$h" "$w" "$h" "$id" "$w" "$h" "$w" "$h" "$id" "$w"
}

# A game's intro and outro (catch_intro_outro's pages and start button)
# drawn: kit_intro_outro DIR NAME INTRO_FILL OUTRO_FILL TITLE OUTRO_TITLE
# PICTURE.svg. The start button reads "Start" on the intro and "Continue"
# on the outro (a picture over it there); the page's skip button (the
# visual "Exit", on the intro) reads "Skip" and the outro's way back into
# the game ("buttonActivate2") "Again". The outro shows alike after a win,
# a loss and the intro's Skip, knowing none of them: its OUTRO_TITLE asks
# the child back ("Play again soon!") and never praises.
# The picture of each game so drawn stays known by the game's name
# (kit_game_pictures), for its button on the reader's menu.
# With RULE (an eighth argument) the intro reads the game's rule aloud, word
# by word, each word lit on the panel under the raised name, so that the
# start button, pressed for the child 2 s after the voice ends, never starts
# a game nobody has explained. The book's tune (DIR/../Sounds/book_tune.ogg,
# when the title has one) plays under the intro and the outro.
declare -gA kit_game_pictures
kit_intro_outro() {
  local dir=$1 name=$2 rule=${8:-} times="" tune=""
  kit_game_pictures[$name]=$7
  catch_intro_outro "$dir" "$name" "$3" "$4"
  kit_png "$dir/${name}_intro.png" intro "$3" "$5" "$7" ${rule:+--raised}
  # The words are spoken as the line reads them (word splitting is meant).
  # shellcheck disable=SC2086
  [ -z "$rule" ] || times=$(kit_narrate "$dir/Audio/${name}_intro.wav" $rule)
  [ ! -f "$dir/../Sounds/book_tune.ogg" ] || tune="../../Sounds/book_tune.ogg"
  python3 "$kit_py" intro-pages "$dir/$name.xml" "$dir/$name.xui" "$name" "$rule" "$times" "$tune"
  kit_png "$dir/${name}_outro.png" intro "$4" "$6" "$7"
  kit_png "$dir/${name}_continue.png" button 80 60 continue
  python3 - "$dir/$name.xui" "$name" <<'PY'
import sys
path, name = sys.argv[1:]
xml = open(path).read()
start = xml.index("    <ISTouchAnimation><Properties><Id>T_Start</Id>")
end = xml.index("\n", start) + 1
face = (f'    <XuiImage><Properties><Id>ContinueFace</Id><Position>200,180,0</Position><Width>80</Width><Height>60</Height>'
        f'<ImagePath>{name}_continue.png</ImagePath><Opacity>0</Opacity></Properties></XuiImage>\n')
xml = xml[:end] + face + xml[end:]
track = '<Timeline><Id>OutroArt</Id>'
at = xml.index("      " + track)
xml = xml[:at] + xml[at:].replace(track, track, 1)
line = xml[at:xml.index("\n", at) + 1]
xml = xml[:at] + line + line.replace("OutroArt", "ContinueFace") + xml[at + len(line):]
open(path, "w").write(xml)
PY
  {
    echo '<XuiCanvas version="000c">'
    echo "  <Properties><Id>${name}Skin</Id></Properties>"
    kit_png "$dir/StartLook_Normal.png" button 80 60 start
    kit_png "$dir/StartLook_Press.png" button 80 60 start --pressed
    catch_visual StartLook 80 60 "$dir" 'Normal=drawn:0' 'Press=drawn:10'
    [ -z "$rule" ] || python3 "$kit_py" story-look IntroStory FF3A2414 FFD2461E FF9A8A78
    kit_button_visual Exit 90 40 "$dir" skip
    kit_button_visual buttonActivate2 96 40 "$dir" retry Again
    echo '</XuiCanvas>'
  } > "$dir/${name}Skin.xui"
}

# named_frames NAME=FRAME[!]...: the named frames in "names" ("!" a stop),
# the last of their frames in "last" (both the caller's locals).
named_frames() {
  local desc at command
  names="" last=0
  for desc in "$@"; do
    at=${desc#*=}
    command=play
    case $at in *!) command=stop; at=${at%!} ;; esac
    names="$names<NamedFrame><Name>${desc%%=*}</Name><Time>$at</Time><Command>$command</Command></NamedFrame>"
    [ "$at" -gt "$last" ] && last=$at
  done
}
# A look that counts down 3, 2, 1, Go! from frame FROM of its named frames
# (as picture_visual's), a second a number with its sound (kit_count_sound's,
# DIR/ID/count.wav), "Go!" until TO: kit_count_visual ID W H DIR FILL FROM TO NAME=FRAME[!]...
kit_count_visual() {
  local id=$1 w=$2 h=$3 dir=$4 fill=$5 from=$6 to=$7 names last n images=""
  shift 7
  mkdir -p "$dir/$id"
  kit_count "$dir/$id" "$w" "$h" "$fill"
  kit_count_sound "$dir/$id/count.wav"
  named_frames "$@"
  for n in 3 2 1 go; do
    images="$images    <XuiImage><Properties><Id>Count$n</Id><Width>$w</Width><Height>$h</Height><ImagePath>$id/count_$n.png</ImagePath><Opacity>0</Opacity></Properties></XuiImage>"$'\n'
  done
  images="$images    <XuiSoundXAudio><Properties><Id>CountSay</Id><File>$id/count.wav</File><State>4</State></Properties></XuiSoundXAudio>"$'\n'
  printf '  <XuiVisual>\n    <Properties><Id>%s</Id><Width>%s</Width><Height>%s</Height></Properties>\n%s    <Timelines>\n      <NamedFrames>%s</NamedFrames>\n%s\n%s\n    </Timelines>\n  </XuiVisual>\n' \
    "$id" "$w" "$h" "$images" "$names" "$(kit_countdown_track "$from" "$to" "$last" "$kit_count_frames")" \
    "$(catch_sounding CountSay "$from" "$to" "$last")"
}

# Sound. Music is ABC (tools/samples/music/) made MIDI by abc2midi; a
# title ships the ".mid", which the host renders once at load with the
# General MIDI soundfont (kit_tune), or a rendering of it where a game names
# a sampled file (kit_tune_audio). Speech is espeak-ng, slow and high for
# young children; cues are short made sounds (plucks, chimes, drums, a pop)
# by sox with envelopes. Every sound is levelled to a peak of its kind, so
# that music, speech and eight cues at once stay below full scale
# (kit_levels_check).
kit_soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2
kit_music_peak=-18 kit_speech_peak=-7 kit_cue_peak=-27
kit_fmt=(-r 22050 -c 1 -b 16)
kit_voice=(-v en+f3 -s 130 -p 70)

# kit_midi_render MID WAV: the MIDI file as the host plays it: its
# synthesiser's gain, no reverb or chorus, the mixer's rate, in stereo.
kit_midi_render() {
  fluidsynth -ni -g 1 -R 0 -C 0 -r 44100 -F "$2" "$kit_soundfont" "$1" > /dev/null 2>&1
}

# kit_peak FILE: the loudest sample of FILE in dB, over every channel.
kit_peak() {
  sox "$1" -n stats 2>&1 | awk '/^Pk lev dB/ {print $4}'
}

# kit_tune NAME MID: music/NAME.abc as MIDI, each voice's channel volume
# (controller 7) set so that the host plays it at the music's peak. The
# level goes nearly as the square of the controller's value; a second
# rendering mends what the first guess left.
kit_tune() {
  local abc work volume=127 pass peak
  abc="$(dirname "${BASH_SOURCE[0]}")/music/$1.abc"
  work=$(mktemp -d)
  for pass in 1 2 3; do
    sed "s/^%%MIDI channel .*/&\n%%MIDI control 7 $volume/" "$abc" > "$work/tune.abc"
    abc2midi "$work/tune.abc" -o "$work/tune.mid" > /dev/null
    [ "$pass" = 3 ] && break
    kit_midi_render "$work/tune.mid" "$work/tune.wav"
    peak=$(kit_peak "$work/tune.wav")
    volume=$(awk -v v="$volume" -v p="$peak" -v t="$kit_music_peak" \
      'BEGIN { v = int(v * 10 ^ ((t - p) / 40) + 0.5); print (v > 127 ? 127 : v) }')
  done
  mkdir -p "$(dirname "$2")"
  mv "$work/tune.mid" "$2"
  rm -rf "$work"
}

# kit_tune_audio NAME OUT [SECONDS]: the tune at the music's peak: the MIDI
# file itself when OUT ends in ".mid" (which ends at its last note), else a
# rendering of it (mono, the kit's rate) for a game that names a sampled
# file; with SECONDS (the tune's length), cut there, so that a loop of it
# plays on without the synthesiser's silent tail.
kit_tune_audio() {
  local work
  case $2 in *.mid) kit_tune "$1" "$2"; return ;; esac
  work=$(mktemp -d)
  abc2midi "$(dirname "${BASH_SOURCE[0]}")/music/$1.abc" -o "$work/tune.mid" > /dev/null
  mkdir -p "$(dirname "$2")"
  fluidsynth -ni -g 0.5 -r 22050 -F "$work/tune.wav" "$kit_soundfont" "$work/tune.mid" > /dev/null 2>&1
  sox "$work/tune.wav" -c 1 "$work/mono.wav"
  sox "$work/mono.wav" "${kit_fmt[@]:0:4}" "$2" ${3:+trim 0 "$3"} norm "$kit_music_peak"
  rm -rf "$work"
}

# kit_say OUT WORDS: one spoken sentence.
kit_say() {
  local work
  work=$(mktemp -d)
  espeak-ng "${kit_voice[@]}" -w "$work/say.wav" "$2"
  sox "$work/say.wav" "${kit_fmt[@]}" "$1" norm "$kit_speech_peak"
  rm -rf "$work"
}

# kit_say_rule OUT WORDS: a game's rule as its tutorial card says it: the
# sentence, then four tenths of a second more in which two soft ticks (the
# countdown's, kit_tick_peak) follow the voice, so that the wait from the
# rule's last word to the countdown's first number is never silent for
# half a second. The card shows as long as this lasts and a tenth of a
# second more (catch_rule_frames).
kit_say_rule() {
  local work voiced
  work=$(mktemp -d)
  kit_say "$work/say.wav" "$2"
  sox "$work/say.wav" "$work/padded.wav" pad 0 0.4
  voiced=$(sox "$work/say.wav" -n reverse silence 1 0.01 0.5% reverse stat 2>&1 | awk '/^Length/ {print $3}')
  kit_tick "$work/tick.wav"
  sox "$work/tick.wav" "$work/tick1.wav" pad "$(awk -v v="$voiced" 'BEGIN {printf "%.4f", v + 0.3}')"
  sox "$work/tick.wav" "$work/tick2.wav" pad "$(awk -v v="$voiced" 'BEGIN {printf "%.4f", v + 0.7}')"
  sox -m -v 1 "$work/padded.wav" -v 1 "$work/tick1.wav" -v 1 "$work/tick2.wav" "$1" trim 0 "$(soxi -s "$work/padded.wav")s"
  rm -rf "$work"
}

# kit_tick OUT: the countdown's soft tick, below the cues' level.
kit_tick() {
  local work
  work=$(mktemp -d)
  sox -n "${kit_fmt[@]}" "$work/tick.wav" synth 0.1 sine 1800 fade q 0.005 0.1 0.08
  sox "$work/tick.wav" "$1" norm "$kit_tick_peak"
  rm -rf "$work"
}

# kit_narrate OUT WORDS...: a line of narration in the same voice, spoken
# word by word, each word trimmed of its silences and followed by a tenth of
# a second of quiet; prints the "TimeParam" (the end of each word in
# seconds), so that the lit word follows the voice.
kit_narrate() {
  local out=$1 work word i=0 samples=0 times="" parts=()
  shift
  work=$(mktemp -d)
  for word in "$@"; do
    espeak-ng "${kit_voice[@]}" -w "$work/say$i.wav" "$word"
    sox -V1 "$work/say$i.wav" "${kit_fmt[@]}" "$work/part$i.wav" \
      silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse pad 0 0.1
    samples=$(( samples + $(soxi -s "$work/part$i.wav") ))
    times="$times${times:+,}$(awk -v s="$samples" 'BEGIN { printf "%.3f", s / 22050 }')"
    parts+=("$work/part$i.wav")
    i=$(( i + 1 ))
  done
  mkdir -p "$(dirname "$out")"
  sox "${parts[@]}" "$work/line.wav"
  sox "$work/line.wav" "$out" norm "$kit_speech_peak"
  rm -rf "$work"
  echo "$times"
}

# kit_cue OUT KIND: a short made sound: pop, pick, place, chime, win, lose,
# go, hurry, drum, purr, ride, twinkle.
kit_cue() {
  local out=$1 s
  case $2 in
    pop) s=(synth 0.12 sine 900-300 fade q 0.002 0.12 0.09) ;;
    pick) s=(synth 0.15 pluck E6 fade q 0 0.15 0.12) ;;
    place) s=(synth 0.25 pluck A4 fade q 0 0.25 0.2) ;;
    chime) s=(synth 0.12 pluck C6 : synth 0.5 pluck G6 fade q 0 0.5 0.4) ;;
    win) s=(synth 0.2 pluck C5 : synth 0.2 pluck E5 : synth 0.5 pluck G5 fade q 0 0.5 0.4) ;;
    lose) s=(synth 0.3 pluck G4 : synth 0.5 pluck D4 fade q 0 0.5 0.4) ;;
    go) s=(synth 0.15 pluck G5 : synth 0.35 pluck D6 fade q 0 0.35 0.3) ;;
    hurry) s=(synth 0.08 pluck A5 fade q 0 0.08 0.06 : synth 0.08 pluck A5 fade q 0 0.08 0.06) ;;
    # The overdrive's near-square wave loses its top in the kit's rate
    # unless it is lowered first.
    drum) s=(synth 0.2 sine 180-60 fade q 0.001 0.2 0.18 overdrive 10 gain -6) ;;
    purr) s=(synth 0.1 brownnoise fade q 0.02 0.1 0.05) ;;
    ride) s=(synth 0.15 pluck E5 : synth 0.15 pluck A5 : synth 0.3 pluck E6 fade q 0 0.3 0.25) ;;
    # A high C sharp twice (C#7), above every other cue's notes.
    twinkle) s=(synth 0.08 pluck C#7 fade q 0 0.08 0.06 : synth 0.35 pluck C#7 fade q 0 0.35 0.3) ;;
    *) echo "kit_cue: no cue $2" >&2; return 1 ;;
  esac
  mkdir -p "$(dirname "$out")"
  sox -n "${kit_fmt[@]}" "$out.raw.wav" "${s[@]}"
  sox "$out.raw.wav" "$out" norm "$kit_cue_peak"
  rm -f "$out.raw.wav"
}

# kit_levels_check MUSIC SPEECH CUE...: fails when the music (a ".mid" as
# the host renders it), the speech and eight of the loudest cue at once
# reach full scale in either channel.
kit_levels_check() {
  local music=$1 speech=$2 work loudest="" best=0 cue peak max mix=(-r 44100 -c 2 -b 16)
  shift 2
  for cue in "$@"; do
    peak=$(sox "$cue" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
    if awk -v a="$peak" -v b="$best" 'BEGIN {exit !(a > b)}'; then best=$peak loudest=$cue; fi
  done
  work=$(mktemp -d)
  case $music in
    *.mid) kit_midi_render "$music" "$work/music.wav" ;;
    *) sox "$music" "${mix[@]}" "$work/music.wav" ;;
  esac
  sox "$speech" "${mix[@]}" "$work/speech.wav"
  sox "$loudest" "${mix[@]}" "$work/cue.wav"
  sox -m -v 1 "$work/music.wav" -v 1 "$work/speech.wav" $(for _ in 1 2 3 4 5 6 7 8; do printf -- '-v 1 %s ' "$work/cue.wav"; done) "$work/all.wav"
  max=$(sox "$work/all.wav" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
  rm -rf "$work"
  awk -v m="$max" 'BEGIN {exit !(m < 1)}' || { echo "levels: music, speech and eight cues reach $max" >&2; return 1; }
}
