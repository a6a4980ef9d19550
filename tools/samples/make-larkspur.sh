#!/usr/bin/env bash
# Generates the recorder's resources in samples/Larkspur/ (installed with
# libLarkspur.so as the device's Widgets/Larkspur/): pictures, pages, the
# sound project and configuration (larkspur-resources.py), and the spoken
# prompts and button sounds of the project's cues (short, mono, 22050 Hz), and
# the four bitmap fonts of res/Font/ rendered from fonts-dejavu-core by
# larkspur-tool. Usage: make-larkspur.sh [PATH/TO/larkspur-tool]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs espeak-ng python3 sox
top=$(cd "$(dirname "$0")/../.." && pwd)
tool=${1:-$top/build/tools/larkspur-tool/larkspur-tool}
tool=$(samples_program "$tool")
title="$top/samples/Larkspur"
samples_keep "$title"
sound="$title/res/Sound"
rm -rf "$title/res"
python3 "$top/tools/samples/larkspur-resources.py" "$title"
work=$(mktemp -d)
samples_on_exit 'rm -rf "$work"'

fmt=(-r 22050 -c 1 -b 16)
tone() { local o=$1; shift; sox -n "${fmt[@]}" "$o" "$@"; }
say() { espeak-ng -v en -s 150 -w "$work/line.wav" "$2"; sox "$work/line.wav" "${fmt[@]}" "$1"; }

say "$sound/hl_to_record.wav" "Touch the red button to record your voice."
say "$sound/hl_to_save.wav" "Well done! Touch play to listen, or back to keep it."
say "$sound/memory_full.wav" "Oops! You are out of memory. Visit your gallery to make room."
tone "$sound/sfx_record.wav" synth 0.12 sine C5 : synth 0.18 sine G5 fade q 0 0.18 0.08 vol 0.5
tone "$sound/sfx_stop.wav" synth 0.12 sine G5 : synth 0.18 sine C5 fade q 0 0.18 0.08 vol 0.5
tone "$sound/sfx_back.wav" synth 0.25 sine E5 fade q 0 0.25 0.2 vol 0.5
tone "$sound/sfx_play.wav" synth 0.15 pluck A5 fade q 0 0.15 0.1 vol 0.5
tone "$sound/sfx_pause.wav" synth 0.15 pluck E5 fade q 0 0.15 0.1 vol 0.5

# Bitmap fonts, for text drawn with OpenGL (the recorder runs without it).
mkdir -p "$title/res/Font"
dejavu=/usr/share/fonts/truetype/dejavu
for font in "MVCurry_18=DejaVuSans.ttf" "Brimble_18=DejaVuSans-Bold.ttf" "MVCurry_20=DejaVuSans.ttf" \
            "ZOVirevuDode_19=DejaVuSans.ttf"; do
  name=${font%%=*}
  "$tool" font make "$dejavu/${font#*=}" "${name##*_}" "$title/res/Font/$name" >/dev/null
done
provenance
