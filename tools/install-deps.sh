#!/usr/bin/env bash
# Installs the Debian packages a command needs:
#   install-deps.sh play   what building and playing needs (play.sh)
#   install-deps.sh test   that, and the tests' and the sample generators' (test.sh; the default)
# Idempotent: when everything is present it prints nothing and needs no network.
set -euo pipefail
source "$(dirname "$0")/script.sh"
script_start install-deps.sh "" "$@"
[ $# -le 1 ] || script_mistake "one of play or test, not $* (see --help)"
what=${1:-test}
case "$what" in
  play | test) ;;
  -*) script_mistake "unknown option $what (see --help)" ;;
  *) script_mistake "play or test, not '$what' (see --help)" ;;
esac

# The play build (g++), the player's libraries and what it runs with: GL
# through Mesa, fonts, a sound font, and espeak-ng for storyloom-tool's narration.
packages=(
  build-essential cmake ninja-build pkg-config
  libtinyxml-dev libexpat1-dev librapidxml-dev liblua5.1-0-dev
  libpng-dev libjpeg62-turbo-dev zlib1g-dev
  libfreetype-dev fonts-dejavu-core liblzo2-dev
  libboost-dev libglibmm-2.4-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libsdl2-dev libsndfile1-dev libfluidsynth-dev timgm6mb-soundfont libjsoncpp-dev
  espeak-ng
)
if [ "$what" = test ]; then
  # The sanitizer build (clang, lld), the formatter, the test and benchmark
  # libraries, and what the tests look and listen with.
  packages+=(
    clang lld libclang-rt-dev clang-format-14
    libgtest-dev libgmock-dev libbenchmark-dev libstb-dev
    strace tesseract-ocr
  )
  # The sample generators' tools: the test command regenerates the samples.
  mapfile -t -O "${#packages[@]}" packages < <(bash "$(dirname "$0")/samples/install-tools.sh" --list)
fi
bash "$(dirname "$0")/install-packages.sh" "${packages[@]}"
