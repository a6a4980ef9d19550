#!/usr/bin/env bash
# The regeneration's comparison over a tiny committed and regenerated pair:
# green when they agree as the generators' tools allow (a picture encoded
# with one more chunk, a tone at another pitch but as long), red, naming the
# file, for a text edited by hand, a picture of other dimensions or far
# other size, a sound of another length, a file no generator writes and one
# not committed; --text looks at the text files alone.
#   compare-test.sh REGENERATE
set -uo pipefail
regenerate=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# pair NAME: a committed folder and its regeneration, alike.
pair() {
  local at="$work/$1"
  mkdir -p "$at/old/Data" "$at/new/Data"
  printf '<?xml version="1.0"?>\n<!-- Written by tools/samples/make-x.sh -->\n<Spread>\n  <Page Id="1"/>\n</Spread>\n' >"$at/old/Data/Spread.xml"
  convert -size 64x48 gradient:red-blue "$at/old/Data/page.png"
  sox -n -r 22050 -c 1 "$at/old/Data/word.wav" synth 0.5 sine 440
  printf 'LATS\0\1\2' >"$at/old/Data/fox.tal"
  cp -r "$at/old/Data" "$at/new/"
  echo "$at"
}

# expect NAME STATUS PATTERN [--text]: the comparison of pair NAME, as the
# commands before changed it, ends with STATUS and prints PATTERN.
expect() {
  local name=$1 status=$2 pattern=$3 out rc
  out=$(bash "$regenerate" --compare ${4:+"$4"} "$work/$name/old" "$work/$name/new" 2>&1)
  rc=$?
  if [ "$rc" -ne "$status" ] || ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL $name: status $rc (want $status), output:"
    echo "$out" | sed 's/^/  /'
    failures=$((failures + 1))
  else
    echo "ok   $name: ${out:-(nothing)}" | head -3
  fi
}

at=$(pair alike)
expect alike 0 '^$'

at=$(pair rendered)
convert -size 64x48 gradient:red-blue -set comment again "$at/new/Data/page.png"
sox -n -r 22050 -c 1 "$at/new/Data/word.wav" synth 0.5 sine 660
expect rendered 0 '^$'

at=$(pair edited)
sed -i 's/Id="1"/Id="2"/' "$at/old/Data/Spread.xml"
expect edited 1 '^Data/Spread.xml: differs:'

at=$(pair packed)
printf 'LATS\0\1\3' >"$at/new/Data/fox.tal"
expect packed 1 '^Data/fox.tal: differs \(7 and 7 bytes\)'

at=$(pair taller)
convert -size 64x49 gradient:red-blue "$at/new/Data/page.png"
expect taller 1 '^Data/page.png: decodes to 64 x 49, depth 16, srgb, committed 64 x 48'

at=$(pair repainted)
convert -size 64x48 gradient:green-yellow "$at/new/Data/page.png"
expect repainted 1 '^Data/page.png: is [0-9]+ bytes, committed [0-9]+ \(more than a twentieth apart\)'

at=$(pair longer)
sox -n -r 22050 -c 1 "$at/new/Data/word.wav" synth 0.6 sine 440
expect longer 1 '^Data/word.wav: decodes to 13230 samples, 1 channels, 22050 Hz, committed 11025 samples'

at=$(pair dropped)
rm "$at/new/Data/page.png"
expect dropped 1 '^Data/page.png: committed, but no generator writes it'

at=$(pair added)
printf 'fox\n' >"$at/new/Data/names.txt"
expect added 1 '^Data/names.txt: written, but not committed'

# The text comparison passes over pictures and sounds, not over text.
at=$(pair text-only)
convert -size 64x49 gradient:red-blue "$at/new/Data/page.png"
rm "$at/new/Data/word.wav"
expect text-only 0 '^$' --text
sed -i 's/Page /Page Name="x" /' "$at/new/Data/Spread.xml"
expect text-only 1 '^Data/Spread.xml: differs:' --text

exit $((failures > 0))
