#!/usr/bin/env bash
# Writes the cues of the fixture title tests/e2e/PageBook that the page
# overlay, the main scene and the mini-game host play: package 0 (the book's:
# repeat, read-to-me, the mini-game's exit) and package 1 (the HUD's: the
# arrows, the page turn, the activity instruction, the tutorial hints), with
# short tones as their sounds. Usage: [TITLE=FOLDER] make-pagebook-cues.sh (make-pagebook.sh
# runs it); TITLE names another title to write them into.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs sox
top=$(cd "$(dirname "$0")/../.." && pwd)
title=${TITLE:-$top/tests/e2e/PageBook}
out="$title/Data/Sound/Cues"
mkdir -p "$out"

# Each tone fades in and out over a few milliseconds: a sine cut off at
# full level clicks as it starts and ends.
tone() { sox -n -r 22050 -c 1 -b 16 "$out/$1.wav" synth "$2" sine "$3" vol 0.4 fade q 0.005 "$2" 0.02; }
tone click 0.12 1200
tone turn 0.25 600
tone repeat 0.3 880
tone instruction 1.0 440
tone hint 0.5 660
tone exit 0.2 330

# cue NAME FILE: one cue of one sound.
cue() { printf '  <SoundCue SoundCueName="%s" SequenceName="HUD">\n    <SoundNode FilePath="%s.wav" WaitTime="0" Volume="80"/>\n  </SoundCue>\n' "$1" "$2"; }
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<SoundCues>'
  cue UI_HUD_Icon_ReadToMe_ReadToMe repeat
  cue UI_HUD_Icon_RepeatButton_RepeatButton repeat
  cue UI_HUD_Icon_RedX_RedX exit
  echo '</SoundCues>'
} > "$out/BookCues.xml"
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<SoundCues>'
  cue UI_HUD_Icon_TurnPageArrowLeft_TurnPageArrowLeft click
  cue UI_HUD_Icon_TurnPageArrowRight_TurnPageArrowRight click
  cue UI_HUD_PageTurn turn
  cue UI_HUD_Icon_Game_Instr_Game_Instr instruction
  cue All_All_All_Tutorial_PageSwipe hint
  cue All_All_All_Tutorial_TutorialLock hint
  echo '</SoundCues>'
} > "$out/HudCues.xml"
provenance
