#!/usr/bin/env bash
# Generates the scene-framework demo title's (tests/e2e/SceneDemo) sounds and its sound list: a music loop, an
# effect, a random effect of two samples and a speech line. Short, mono,
# 22050 Hz, so the committed files stay small.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs espeak-ng sox
top=$(cd "$(dirname "$0")/../.." && pwd)
out="$top/tests/e2e/SceneDemo/Data/Sound"
samples_keep "$out"
mkdir -p "$out"
work=$(mktemp -d)
samples_on_exit 'rm -rf "$work"'

# tone OUT EFFECTS...: a generated sound; join OUT INPUTS...: files joined.
fmt=(-r 22050 -c 1 -b 16)
tone() { local o=$1; shift; sox -n "${fmt[@]}" "$o" "$@"; }
join() { local o=$1; shift; sox "$@" "${fmt[@]}" "$o"; }

# Music: a soft two-bar arpeggio that loops without a click (fades at both ends).
for note in A3 C4 E4 C4; do
  tone "$work/note-$note.wav" synth 0.5 sine "$note" fade h 0.02 0.5 0.1 vol 0.35
done
join "$out/lantern-loop.wav" "$work"/note-A3.wav "$work"/note-C4.wav "$work"/note-E4.wav "$work"/note-C4.wav

# Effect: a bell-like chime.
tone "$out/chime.wav" synth 0.6 pluck E5 fade q 0 0.6 0.5 vol 0.6

# Random effect: two footsteps, short noise bursts of different colour.
tone "$out/step-soft.wav" synth 0.12 brownnoise fade q 0.005 0.12 0.1 vol 0.5
tone "$out/step-crisp.wav" synth 0.1 pinknoise fade q 0.002 0.1 0.09 vol 0.4

# Speech: one narration line.
espeak-ng -v en -s 140 -w "$work/speech.wav" "The little fox lit her lantern."
join "$out/fox-speaks.wav" "$work/speech.wav"

cat > "$out/SoundList.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<SFXList>
  <SFXNode SFXName="LanternMusic" SampleNum="1" MixType="Random" SoundType="Music">
    <SFXSample FileName="lantern-loop.wav" PlayType="Loop" Volume="200" Pan="0" Priority="200"/>
  </SFXNode>
  <SFXNode SFXName="Chime" SampleNum="1" MixType="Random" SoundType="Normal">
    <SFXSample FileName="chime.wav" PlayType="Once" Volume="230" Pan="0" Priority="128"/>
  </SFXNode>
  <SFXNode SFXName="FoxStep" SampleNum="2" MixType="Random" SoundType="Normal">
    <SFXSample FileName="step-soft.wav" PlayType="Once" Volume="255" Pan="0" Priority="100" Probability="2"/>
    <SFXSample FileName="step-crisp.wav" PlayType="Once" Volume="255" Pan="0" Priority="100" Probability="1"/>
  </SFXNode>
  <SFXNode SFXName="FoxSpeaks" SampleNum="1" MixType="Random" SoundType="Speech">
    <SFXSample FileName="fox-speaks.wav" PlayType="Once" Volume="255" Pan="0" Priority="255"/>
  </SFXNode>
</SFXList>
XML
echo "sounds written to $out"
provenance
