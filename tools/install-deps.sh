#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the player need.
# Idempotent: when everything is present it changes nothing and needs no network.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang lld libclang-rt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libtinyxml-dev librapidxml-dev liblua5.1-0-dev
  libpng-dev libjpeg62-turbo-dev zlib1g-dev
  libfreetype-dev fonts-dejavu-core liblzo2-dev
  libboost-dev libglibmm-2.4-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libsdl2-dev libsndfile1-dev libfluidsynth-dev timgm6mb-soundfont libjsoncpp-dev
  espeak-ng strace tesseract-ocr
)

bash "$(dirname "$0")/install-packages.sh" "${packages[@]}"
# The sample generators' tools: the test command regenerates the samples.
bash "$(dirname "$0")/samples/install-tools.sh"
