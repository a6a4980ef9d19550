#!/usr/bin/env bash
# Installs the Debian packages the sample generators draw, speak and sound
# with: ImageMagick, rsvg-convert (librsvg2-bin), sox, espeak-ng and abcmidi
# for the music's ABC, fluidsynth to render a tune. Idempotent: when everything is present it changes
# nothing and needs no network.
set -euo pipefail
packages=(imagemagick librsvg2-bin sox libsox-fmt-all espeak-ng abcmidi fluidsynth timgm6mb-soundfont)
bash "$(dirname "$0")/../install-packages.sh" "${packages[@]}"
