#!/usr/bin/env bash
# Installs the Debian packages the sample generators draw, speak and sound
# with: ImageMagick, rsvg-convert (librsvg2-bin), sox, espeak-ng and abcmidi
# for the music's ABC, fluidsynth to render a tune, python3 for the drawings.
# Idempotent: when everything is present it changes nothing and needs no
# network. With --list it names them, one a line, and
# installs nothing (tools/install-deps.sh installs them with the rest).
#
#   install-tools.sh [--list]
set -euo pipefail
source "$(dirname "$0")/../script.sh"
script_start install-tools.sh "" "$@"
case "${1:-}" in
  "" | --list) [ $# -le 1 ] || script_mistake "one option at most (see --help)" ;;
  -*) script_mistake "unknown option $1 (see --help)" ;;
  *) script_mistake "no arguments but --list, not $1 (see --help)" ;;
esac
packages=(imagemagick librsvg2-bin sox libsox-fmt-all espeak-ng abcmidi fluidsynth timgm6mb-soundfont python3)
if [ "${1:-}" = --list ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
bash "$(dirname "$0")/../install-packages.sh" "${packages[@]}"
