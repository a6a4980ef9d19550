#!/usr/bin/env bash
# Installs the Debian packages the sample generators draw, speak and sound
# with: ImageMagick, rsvg-convert (librsvg2-bin), sox, espeak-ng and abcmidi
# for the music's ABC, fluidsynth to render a tune. Idempotent: when everything is present it changes
# nothing and needs no network. With --list it names them, one a line, and
# installs nothing (tools/install-deps.sh installs them with the rest).
set -euo pipefail
packages=(imagemagick librsvg2-bin sox libsox-fmt-all espeak-ng abcmidi fluidsynth timgm6mb-soundfont)
if [ "${1:-}" = --list ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
bash "$(dirname "$0")/../install-packages.sh" "${packages[@]}"
