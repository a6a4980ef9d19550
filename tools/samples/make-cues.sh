#!/usr/bin/env bash
# Generates the scene-framework demo title's (tests/e2e/SceneDemo) sound cues: the cue packages of slots 0 to 2
# and their sounds. Spoken lines are OGG, so the sequencer plays them as
# speech; jingles and effects are WAV. Short, mono, 22050 Hz.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs espeak-ng sox
top=$(cd "$(dirname "$0")/../.." && pwd)
out="$top/tests/e2e/SceneDemo/Data/Sound/Cues"
samples_keep "$out"
mkdir -p "$out"
work=$(mktemp -d)
samples_on_exit 'rm -rf "$work"'

fmt=(-r 22050 -c 1 -b 16)
tone() { local o=$1; shift; sox -n "${fmt[@]}" "$o" "$@"; }
# say OUT TEXT: one spoken line as OGG.
say() { espeak-ng -v en -s 140 -w "$work/line.wav" "$2"; sox "$work/line.wav" -r 22050 -c 1 "$1"; }

tone "$out/jingle-up.wav" synth 0.15 sine C5 : synth 0.15 sine E5 : synth 0.25 sine G5 fade q 0 0.25 0.1 vol 0.5
tone "$out/jingle-down.wav" synth 0.15 sine G4 : synth 0.25 sine C4 fade q 0 0.25 0.1 vol 0.5
tone "$out/page-turn.wav" synth 0.25 pinknoise fade q 0.02 0.25 0.2 vol 0.3
tone "$out/sparkle.wav" synth 0.4 pluck A5 fade q 0 0.4 0.35 vol 0.5
say "$out/intro-1.ogg" "Once upon a time, a little fox lived by the river."
say "$out/intro-2.ogg" "Every night she carried a lantern."
say "$out/hint-touch.ogg" "Touch the lantern to light it."
say "$out/hint-next.ogg" "Turn the page to see where she goes."
say "$out/game-start.ogg" "Help the fox find the fireflies."
say "$out/game-well-done.ogg" "Well done!"

# Slot 0: the book's pages.
cat > "$out/BookCues.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<SoundCues>
  <SoundCue SoundCueName="Intro" SequenceName="Page1">
    <SoundNode FilePath="Cues/jingle-up.wav" WaitTime="0" Volume="80"/>
    <SoundNode FilePath="Cues/intro-1.ogg" WaitTime="300" Volume="100"/>
    <SoundNode FilePath="Cues/intro-2.ogg" WaitTime="400" Volume="100"/>
  </SoundCue>
  <SoundCue SoundCueName="PageTurn" SequenceName="Any">
    <SoundNode FilePath="Cues/page-turn.wav" WaitTime="0" Volume="70"/>
  </SoundCue>
</SoundCues>
XML

# Slot 1: the HUD's hints.
cat > "$out/HudCues.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<SoundCues>
  <SoundCue SoundCueName="HintTouch" SequenceName="Hint">
    <SoundNode FilePath="Cues/sparkle.wav" WaitTime="0" Volume="60"/>
    <SoundNode FilePath="Cues/hint-touch.ogg" WaitTime="200" Volume="100"/>
  </SoundCue>
  <SoundCue SoundCueName="HintNext" SequenceName="Hint">
    <SoundNode FilePath="Cues/hint-next.ogg" WaitTime="0" Volume="100"/>
  </SoundCue>
</SoundCues>
XML

# Slot 2: the mini-game's tutorial.
cat > "$out/GameCues.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<SoundCues>
  <SoundCue SoundCueName="GameStart" SequenceName="Tutorial">
    <SoundNode FilePath="Cues/game-start.ogg" WaitTime="0" Volume="100"/>
    <SoundNode FilePath="Cues/jingle-up.wav" WaitTime="200" Volume="80"/>
  </SoundCue>
  <SoundCue SoundCueName="GameWellDone" SequenceName="Tutorial">
    <SoundNode FilePath="Cues/sparkle.wav" WaitTime="0" Volume="70"/>
    <SoundNode FilePath="Cues/game-well-done.ogg" WaitTime="100" Volume="100"/>
    <SoundNode FilePath="Cues/jingle-down.wav" WaitTime="300" Volume="80"/>
  </SoundCue>
</SoundCues>
XML
echo "cues written to $out"
provenance
