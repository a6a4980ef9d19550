#!/usr/bin/env bash
# Regenerates every sample title and every fixture title the generators write
# into a scratch copy of the checkout and compares what they wrote with what
# the checkout holds: text files and the player's own binary formats byte for
# byte; pictures and sounds, which the drawing and sound tools do not render
# byte for byte alike from one version to the next, by what they decode to
# (a PNG's or TGA's width, height and depth; a sound's length in samples,
# channels and rate) and by their size, within a twentieth. Fails on a file
# that differs, one the generators no longer write and one they write that
# is not committed.
#
#   bash tools/samples/regenerate.sh [--text] [BUILD]
#     BUILD: the build folder with storyloom-tool, larkspur-tool and the
#     sprite packer (default build/test, after the test command)
#     --text: compare the text files only (the XML, scenes and lists); the
#     generators still run, without their slow sounds (see below)
#   bash tools/samples/regenerate.sh --compare COMMITTED REGENERATED
#     compare two folders as above (what the regeneration does per title)
#
# The generators' tools come from tools/samples/install-tools.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
source "$top/tools/script.sh"
script_start regenerate.sh "" "$@"
script_needs identify soxi

# The folders the generators write, each compared as a whole.
titles=(
  samples/TheLanternFox samples/TheBerryPatch samples/TheToyFactory samples/TheChase
  samples/TheRaceDay samples/TheStarter samples/Larkspur
  tests/e2e/PageBook tests/e2e/SceneDemo tests/e2e/GameWorld tests/GE2D/World
  tests/MiniGames/Chase/Runners tests/MiniGames/DerUvad/Racers
)
# The files of those folders that no generator writes, kept by hand: the
# scene demo's configuration and its HUD, which its scenes' tests are
# written against. They go into the scratch copy as they are.
kept=(
  tests/e2e/SceneDemo/MetaInfo.json tests/e2e/SceneDemo/Data/config.xml
  tests/e2e/SceneDemo/Data/Xui/Hud.xui tests/e2e/SceneDemo/Data/Xui/Skin/Default.xui
  tests/e2e/SceneDemo/Data/Xui/Skin/button-up.png tests/e2e/SceneDemo/Data/Xui/Skin/button-down.png
)

# ---- the comparison of one file pair
pictures='png|tga' sounds='wav|ogg'
kind() {
  if [[ $1 =~ \.($pictures)$ ]]; then echo picture
  elif [[ $1 =~ \.($sounds)$ ]]; then echo sound
  else echo bytes
  fi
}

# decoded FILE: what a picture or sound decodes to, one line.
decoded() {
  case "$(kind "$1")" in
    picture) identify -format '%w x %h, depth %z, %[channels]' "$1" 2>&1 ;;
    sound) printf '%s samples, %s channels, %s Hz' "$(soxi -s "$1" 2>&1)" "$(soxi -c "$1" 2>&1)" "$(soxi -r "$1" 2>&1)" ;;
  esac
}

# same COMMITTED REGENERATED: prints why the two differ, nothing when they agree.
same() {
  local old=$1 new=$2 a b
  cmp -s "$old" "$new" && return 0
  if [ "$(kind "$old")" = bytes ]; then
    if grep -qI . "$old" && grep -qI . "$new"; then
      echo "differs:"
      diff "$old" "$new" | head -20 | sed 's/^/    /'
    else
      echo "differs ($(stat -c %s "$old") and $(stat -c %s "$new") bytes)"
    fi
    return 0
  fi
  a=$(decoded "$old")
  b=$(decoded "$new")
  [ "$a" = "$b" ] || { echo "decodes to $b, committed $a"; return 0; }
  a=$(stat -c %s "$old")
  b=$(stat -c %s "$new")
  [ $((20 * (a > b ? a - b : b - a))) -le "$a" ] || echo "is $b bytes, committed $a (more than a twentieth apart)"
}

# compare COMMITTED REGENERATED [LABEL]: every file of the two folders (with
# --text not the pictures and sounds). Prints each difference; returns 1
# when there is one.
compare() {
  local old=$1 new=$2 label=${3:-} bad=0 file why
  while IFS= read -r file; do
    if [ ! -e "$new/$file" ]; then
      echo "$label$file: committed, but no generator writes it"
      bad=1
      continue
    fi
    why=$(same "$old/$file" "$new/$file")
    [ -z "$why" ] || { echo "$label$file: $why"; bad=1; }
  done < <(listed "$old")
  while IFS= read -r file; do
    [ -e "$old/$file" ] || { echo "$label$file: written, but not committed"; bad=1; }
  done < <(listed "$new")
  return $bad
}

# listed FOLDER: its files, relative, without the fonts install-fonts.sh
# copies in (not committed).
listed() {
  (cd "$1" && find . -type f ! -path '*/Data/Fonts/*' | sed 's#^\./##' | LC_ALL=C sort) |
    if [ -n "$text_only" ]; then grep -Ev "\\.($pictures|$sounds)\$" || true; else cat; fi
}

mode=regenerate
[ "${1:-}" != --compare ] || { mode=compare; shift; }
text_only=
[ "${1:-}" != --text ] || { text_only=yes; shift; }
if [ $mode = compare ]; then
  [ $# = 2 ] || { echo "usage: regenerate.sh --compare [--text] COMMITTED REGENERATED" >&2; exit 2; }
  compare "$1" "$2"
  exit
fi
case "${1:-}" in -*) script_mistake "unknown option $1 (see --help)" ;; esac
[ $# -le 1 ] || script_mistake "one build folder, not $* (see --help)"
build=${1:-$top/build/test}
[ -d "$build" ] || { echo "regenerate.sh: no build folder $build (the test command makes build/test: bash tools/test.sh)" >&2; exit 1; }
build=$(cd "$build" && pwd)
tool="$build/tools/storyloom-tool/storyloom-tool"
pack="$build/tools/spritepack/storyloom-spritepack"
lark="$build/tools/larkspur-tool/larkspur-tool"
for program in "$tool" "$pack" "$lark"; do
  [ -x "$program" ] || { echo "regenerate.sh: no $program (build it first: bash tools/test.sh)" >&2; exit 1; }
done

# The scratch checkout: this checkout's generators, its build, and the title
# folders empty but for their fonts, so that a file no generator writes any
# more shows.
scratch=$(mktemp -d)
script_on_stop 'rm -rf "$scratch"'
mkdir -p "$scratch/tools" "$scratch/build"
cp -r "$here" "$scratch/tools/samples"
cp "$top/tools/script.sh" "$scratch/tools/script.sh"
ln -s "$build" "$scratch/build/test"
for title in "${titles[@]}"; do mkdir -p "$scratch/$title"; done
for file in "${kept[@]}"; do
  mkdir -p "$scratch/$(dirname "$file")"
  cp "$top/$file" "$scratch/$file"
done
bash "$scratch/tools/samples/install-fonts.sh"
# The generators start Python a hundred times: the interpreter itself, not a
# launcher that looks for it on every start (a fifth of the time otherwise).
mkdir -p "$scratch/bin"
ln -s "$(python3 -c 'import sys; print(sys.executable)')" "$scratch/bin/python3"
export PATH="$scratch/bin:$PATH"

# Each entry script with its build argument; the later ones borrow nothing
# from the earlier ones' output, so they may run side by side.
entries=(
  "make-sprites.sh $pack" "make-sounds.sh" "make-cues.sh" "make-scenes.sh $tool"
  "make-pagebook.sh" "make-pagebook-spreads.sh $tool" "make-gameworld.sh $build" "make-ge2d-world.sh $pack"
  "make-chase-runners.sh $pack" "make-deruvad-racers.sh $pack"
  "make-lanternfox.sh $tool" "make-berrypatch.sh $tool" "make-toyfactory.sh $tool"
  "make-chase.sh $build" "make-raceday.sh $build" "make-starter.sh $tool"
  "make-larkspur.sh $lark"
)
status=0
for entry in "${entries[@]}"; do
  started=$SECONDS
  read -r script argument <<<"$entry"
  if ! bash "$scratch/tools/samples/$script" ${argument:+"$argument"} >"$scratch/$script.log" 2>&1; then
    cat "$scratch/$script.log" >&2
    echo "regenerate: $script failed" >&2
    exit 1
  fi
  echo "regenerate: $script, $((SECONDS - started)) s"
done

for title in "${titles[@]}"; do
  compare "$top/$title" "$scratch/$title" "$title/" || status=1
done
if [ $status = 0 ]; then
  echo "regenerate: every title the generators write is the one committed${text_only:+ (its text files)}"
else
  echo "regenerate: the generators write other titles than the ones committed (above)" >&2
fi
exit $status
