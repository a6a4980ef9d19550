# Sourced by the capture scripts, which make the frames of docs/ from
# headless runs of the sample titles on the virtual clock. Takes the
# script's first argument, the build folder (default build/test, after the
# test command); frames go to docs/pictures/, each run into its own folder
# under $work.
# shellcheck shell=bash
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$top/tools/script.sh"
script_help "$@"
script_options "" "$@"
build=${1:-$top/build/test}
script_needs convert "$build/platform/host/zuli-host" "$build/player/libStoryloom.so"
# The titles' fonts, which git ignores, go with a title's folder when its
# generator writes it anew: a capture right after one has them put back
# (the script copies only those missing or out of date).
bash "$top/tools/samples/install-fonts.sh"
out="$top/docs/pictures"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# title_copy RUN TITLE SPREAD PAGE: RUN/Title, a copy of samples/TITLE that
# opens at page PAGE of spread SPREAD, without the logo.
title_copy() {
  local run=$1 title=$2 spread=$3 page=$4
  mkdir -p "$run"
  cp -r "$top/samples/$title" "$run/Title"
  sed -i -e "s#<p name=\"StartSpread\" type=\"int\" value=\"[0-9]*\"/>#<p name=\"StartSpread\" type=\"int\" value=\"$spread\"/>#" \
    -e "s#<p name=\"StartPage\" type=\"int\" value=\"[0-9]*\"/>#<p name=\"StartPage\" type=\"int\" value=\"$page\"/>#" \
    -e '/<p name="Logo1"/d' "$run/Title/Data/config.xml"
}

# capture_frame RUN FRAME PNG: plays RUN/Title with the event script
# RUN/events.txt on the device folder RUN/device and keeps frame FRAME as PNG
# (a failed run shows the end of its log: the run folder goes with $work).
capture_frame() {
  local run=$1 frame=$2 png=$3
  "$build/platform/host/zuli-host" --headless --virtual-clock --frames "$((frame + 1))" --device "$run/device" \
    --events "$run/events.txt" --capture "$run/cap" --capture-at "$frame" \
    "$build/player/libStoryloom.so" "$run/Title" >"$run/log.txt" 2>&1 ||
    { echo "capture: the run for $png failed:" >&2; tail -n 20 "$run/log.txt" >&2; return 1; }
  cp "$run/cap/$frame.png" "$png"
}

# A game's states as a child meets them, each frame found by its flat
# colour: title_states TITLE SPREAD PREFIX NAME PAGE FRAMES EVENTS STATE...
# plays the game on page PAGE of spread SPREAD of samples/TITLE with the
# event lines EVENTS, capturing every 10 frames, and keeps for each STATE
# ("what:X,Y:R,G,B:FROM[:SETTLE]") the first frame from FROM on whose pixel
# X,Y has that colour (or the one SETTLE frames, a multiple of 10, after it)
# as PREFIX-NAME-what.png.
title_states() {
  local title=$1 spread=$2 prefix=$3 name=$4 page=$5 frames=$6 events=$7 run desc what at colour from f pixel
  runs=$((${runs:-0} + 1))
  run="$work/$prefix-$runs"
  shift 7
  title_copy "$run" "$title" "$spread" "$page"
  printf '%s\n' "$events" > "$run/events.txt"
  "$build/platform/host/zuli-host" --headless --virtual-clock --frames "$frames" --device "$run/device" \
    --events "$run/events.txt" --capture "$run/cap" --capture-at "$(seq -s, 10 10 "$frames")" \
    "$build/player/libStoryloom.so" "$run/Title" >"$run/log.txt" 2>&1
  for desc in "$@"; do
    IFS=: read -r what at colour from settle <<< "$desc"
    for ((f = from; f <= frames; f += 10)); do
      pixel=$(convert "$run/cap/$f.png" -format "%[fx:int(255*p{${at}}.r)],%[fx:int(255*p{${at}}.g)],%[fx:int(255*p{${at}}.b)]" info:)
      if [ "$pixel" = "$colour" ]; then cp "$run/cap/$((f + ${settle:-0})).png" "$out/$prefix-$name-$what.png"; break; fi
    done
    [ -f "$out/$prefix-$name-$what.png" ] || { echo "capture: $name never showed its $what" >&2; return 1; }
  done
}

# game_states TITLE PREFIX NAME PAGE FRAMES EVENTS STATE...: title_states on
# the games spread (1), the up arrow showing the game's intro and the
# intro's start button launching it before EVENTS.
game_states() {
  local title=$1 prefix=$2 name=$3 page=$4 frames=$5 events=$6
  shift 6
  title_states "$title" 1 "$prefix" "$name" "$page" "$frames" "200 buttons 0x1
204 buttons 0
300 touch 240 210
302 release
$events" "$@"
}

# hud_later SCENE NAME FRAME: how much later than FRAME the HUD scene SCENE
# (a path under samples/) names NAME, in whole tens of frames (the captures'
# step): the runs' times below were first set by a HUD whose countdown
# ended at FRAME, and a world game's run starts as much later as it now
# ends later.
hud_later() {
  local at
  at=$(grep -o "<Name>$2</Name><Time>[0-9]*" "$top/samples/$1" | sed 's#.*<Time>##')
  echo $(((at - $3 + 5) / 10 * 10))
}
# first_later SCENE NAME FRAME OPENED: hud_later for a game's first start,
# whose HUD opened OPENED frames after its launch when the runs' times were
# first set (the world games' "LoadingTime": 30 frames, the train's 60) and
# opens at the launch now.
first_later() {
  echo $(($(hud_later "$1" "$2" "$3") - $4))
}
