#!/usr/bin/env bash
# Builds what playing needs (the host, the player, the recorder, storyloom-tool
# and larkspur-tool; no tests or benchmarks) and plays a title: The Lantern
# Fox, or the one "--title T" names (a sample's name such as TheLanternFox, or
# a title folder). Other arguments go to zuli-host (for example --headless
# --frames 600 --capture out --capture-at 60,600, or --trace for the trace
# lines). "--list" names the sample titles instead, one line each: the name
# --title takes, the title's name as words, and the factory names of its games.
# "--help" prints the usage. Neither builds anything.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tools/script.sh"

# The games of a title: the "Name" of each of its start book's MiniGame1-3
# entries, read from its configuration without building anything.
list_titles() {
  local folder config games name
  for folder in "$top"/samples/*/; do
    config="$folder/Data/config.xml"
    [ -f "$config" ] || continue
    games=$(awk '
      /<node / && !/\/>/ { match($0, /name="[^"]*"/); path = path "/" substr($0, RSTART + 6, RLENGTH - 7) }
      /<\/node>/ { sub(/\/[^\/]*$/, "", path) }
      path == "/Root" && /<p name="StartBook"/ { match($0, /value="[^"]*"/); book = substr($0, RSTART + 7, RLENGTH - 8) }
      path ~ /^\/Book\/[^\/]*\/MiniGame[1-3]$/ && /<p name="Name"/ {
        split(path, part, "/")
        if (part[3] == book) { match($0, /value="[^"]*"/); out = out (out == "" ? "" : ", ") substr($0, RSTART + 7, RLENGTH - 8) }
      }
      END { print out }' "$config")
    name=$(basename "$folder")
    printf '%-14s %s: %s\n' "$name" "$(echo "$name" | sed 's/\([a-z]\)\([A-Z]\)/\1 \2/g')" "${games:-no games}"
  done
}

usage() {
  cat <<'EOF'
usage: play.sh [--title NAME|FOLDER] [ZULI_HOST_OPTIONS] [TITLE_FOLDER]
       play.sh --list
Builds the host, the player and the recorder in build/play and plays a title:
The Lantern Fox, the sample NAME or the title folder given. --list names the
sample titles with their games. The other options go to zuli-host, among them
--headless, --frames N, --events FILE, --capture DIR --capture-at LIST,
--audio-out FILE, --mic FILE, --player ID and --trace (README, "zuli-host").
EOF
}

script_start play.sh "$(usage)"
# A mistake on the command line is one line naming it, and status 2.
mistake() { script_mistake "$@"; }

# A title folder holds its configuration, Data/config.xml or Data/config.par.
# A path that names no folder is a mistake on the command line (status 2); a
# folder without a configuration is a title that cannot start (status 1), as
# zuli-host has them.
check_title() {
  if [ ! -e "$1" ]; then
    mistake "no title folder $1"
  fi
  if [ ! -d "$1" ]; then
    mistake "$1 is a file, not a title folder"
  fi
  if [ ! -f "$1/Data/config.xml" ] && [ ! -f "$1/Data/config.par" ]; then
    echo "play.sh: $1 is not a title folder (no Data/config.xml or Data/config.par)" >&2
    exit 1
  fi
}

title="$top/samples/TheLanternFox"
titled=""
# The title once: by --title or as the last folder, not both and not twice.
set_title() {
  [ -z "$titled" ] || mistake "a second title $1; the title is $titled (see --help)"
  titled=$1
  title=$2
}
args=()
device=""
given=" "
while [ $# -gt 0 ]; do
  # An option given twice is a mistake, as zuli-host has it: the last would win unseen.
  case "$1" in
    --help | -h | --title) ;;
    -*)
      [[ "$given" != *" $1 "* ]] || mistake "$1 given twice (see --help)"
      given+="$1 "
      ;;
  esac
  case "$1" in
    --list)
      list_titles
      exit 0
      ;;
    --help | -h)
      usage
      exit 0
      ;;
    --title)
      [ $# -ge 2 ] && [[ "$2" != --* ]] || mistake "--title needs a sample's name or a title folder (see --help)"
      if [ -d "$2" ]; then
        folder=$(cd "$2" && pwd)
      elif [ -d "$top/samples/$2" ]; then
        folder="$top/samples/$2"
      elif [ -d "$top/$2" ]; then
        folder="$top/$2"
      else
        mistake "no title $2 (neither a folder nor a sample's name; --list names the samples)"
      fi
      check_title "$folder"
      set_title "$2" "$folder"
      shift 2
      ;;
    --frames | --events | --capture | --capture-at | --heap-at | --audio-out | --accel-log | --mic | --params | --device | --player)
      # zuli-host's options that take a value: the value is not a title folder.
      [ $# -ge 2 ] && [[ "$2" != --* ]] || mistake "$1 needs a value (see --help)"
      if [ "$1" = --device ]; then device=$2; else args+=("$1" "$2"); fi
      shift 2
      ;;
    --headless | --virtual-clock | --trace)
      args+=("$1")
      shift
      ;;
    -*)
      mistake "unknown option $1 (see --help)"
      ;;
    *)
      # A title folder of one's own: play.sh [OPTIONS] FOLDER.
      check_title "$1"
      set_title "$1" "$(cd "$1" && pwd)"
      shift
      ;;
  esac
done
bash "$top/tools/install-deps.sh" play
bash "$top/tools/samples/install-fonts.sh"
# One build at a time in build/play; the log is written under the lock. The
# build says nothing unless it fails; then its whole output is shown.
build="$top/build/play"
log="$top/build/play-build.log"
build_lock "$build"
# The first build is long and says nothing while it runs; one that was
# stopped or failed says it goes on.
if build_begin "$build"; then
  if [ -f "$build/build.ninja" ]; then
    echo "building the player in build/play again: the last build there did not finish"
  else
    echo "building the player in build/play, this first time only: 3 to 4 minutes on 15 cores, longer on fewer"
  fi
fi
if ! { cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DSTORYLOOM_TESTS=OFF -DSTORYLOOM_BENCH=OFF &&
       cmake --build "$build" --target play; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "play.sh: the build failed (its output is above and in $log)" >&2
  exit 1
fi
build_done "$build"
build_unlock
app="$build/player/libStoryloom.so"
# Relative paths in the arguments are the caller's: zuli-host resolves them
# against the folder it starts in, which exec keeps. The host has its own
# answer to an interrupt (it saves, then stops).
trap - INT TERM EXIT
exec {script_err}>&-
exec "$build/platform/host/zuli-host" --device "${device:-$top/build/device}" ${args[@]+"${args[@]}"} "$app" "$title"
