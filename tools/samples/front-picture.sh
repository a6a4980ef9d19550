#!/usr/bin/env bash
# Writes the README's front picture: a story page and a game, side by side,
# from the captured frames in docs/pictures/ (run it after the captures).
# Stripped of ImageMagick's dates so that it writes the same bytes every run.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/script.sh
script_help "$@"
script_options "" "$@"
script_needs convert
convert docs/pictures/story-page.png docs/pictures/fair-moles-play.png +append -strip \
  -define png:exclude-chunks=date,time docs/pictures/front.png
