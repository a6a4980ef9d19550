#!/usr/bin/env bash
# Installs the Debian packages the sample generators draw, speak and sound
# with: ImageMagick, rsvg-convert (librsvg2-bin), sox, espeak-ng and abcmidi
# for the music's ABC, fluidsynth to render a tune. Idempotent: when everything is present it changes
# nothing and needs no network.
set -euo pipefail
packages=(imagemagick librsvg2-bin sox libsox-fmt-all espeak-ng abcmidi fluidsynth timgm6mb-soundfont)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
