#!/usr/bin/env bash
# Makes the MIDI fixtures from their ABC sources beside this script
# (abc2midi from abcmidi; the same bytes on every run).
set -euo pipefail
cd "$(dirname "$0")"
for abc in *.abc; do
  abc2midi "$abc" -o "${abc%.abc}.mid" >/dev/null
done
