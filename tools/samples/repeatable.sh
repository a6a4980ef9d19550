# Sourced by the generators: their output is committed, so one script run twice
# must write the same bytes (no PNG time chunks, no random dither).
#
# A generator's opening comment is its usage (--help, -h): it runs nothing.
# Its arguments are paths, and the options it names in generator_options
# (set before this file is sourced); any other option is a mistake. It
# names the commands it runs with script_needs, as do the files it sources.
source "$(dirname "${BASH_SOURCE[0]}")/../script.sh"
script_help "$@"
script_options "${generator_options:-}" "$@"
export SOX_OPTS=-R
convert() {
  local n=$#
  command convert "${@:1:n-1}" -define png:exclude-chunks=date,time "${!n}"
}

# Each XML file a generator writes (.xml, .xui, .soundproject) opens with a
# comment naming the script that wrote it, right after the XML declaration
# where there is one (nothing may come before it), and the entry script that
# ran it. A generator ends with `provenance`, which names it in every such
# file of the sample and fixture titles it changed: those without the
# comment that were not there, without it and as they are, when it started.
# A script run by another ends first, so each file names the script that
# wrote it, not the one that ran that script. The other text the generators
# write takes no comment: JSON has none, nor do the sprite and track lists,
# the fixture's SystemData.dat or the mole game's scripts;
# tools/samples/README.md names their scripts.
provenance_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export SAMPLES_ENTRY=${SAMPLES_ENTRY:-$(basename "$0")}
provenance_mark='<!-- Written by tools/samples/'
# provenance_unstamped: "CHANGED PATH" of each XML file of the titles
# without the comment (CHANGED: its inode's change time).
provenance_unstamped() {
  local changed file first second
  while IFS=' ' read -r -d '' changed file; do
    first='' second=''
    { IFS= read -r first && IFS= read -r second; } <"$file" || true
    case "$first$second" in *"$provenance_mark"*) ;; *) printf '%s %s\0' "$changed" "$file" ;; esac
  done < <(find "$provenance_top/samples" "$provenance_top/tests" -type f \
    \( -name '*.xml' -o -name '*.xui' -o -name '*.soundproject' \) -printf '%C@ %p\0' 2>/dev/null)
}
declare -A provenance_before=()
while IFS=' ' read -r -d '' provenance_changed provenance_file; do
  provenance_before[$provenance_file]=$provenance_changed
done < <(provenance_unstamped)
provenance() {
  local script changed file first comment
  script=$(basename "$0")
  comment="$provenance_mark$script"
  [ "$script" = "$SAMPLES_ENTRY" ] || comment+=", run by $SAMPLES_ENTRY"
  comment+=': change that script, not this file. -->'
  while IFS=' ' read -r -d '' changed file; do
    [ "${provenance_before[$file]:-}" != "$changed" ] || continue
    first=''
    IFS= read -r first <"$file" || true
    case "$first" in
      '<?xml'*) { printf '%s\n%s\n' "$first" "$comment"; tail -n +2 "$file"; } >"$file.provenance" ;;
      *) { printf '%s\n' "$comment"; cat "$file"; } >"$file.provenance" ;;
    esac
    # The description's time stays what the script made it: a compiled
    # twin records it.
    touch -r "$file" "$file.provenance"
    mv -f "$file.provenance" "$file"
  done < <(provenance_unstamped)
}

# A generator that fails stops at its first failing step, says which in one
# line and leaves the checkout as it was. The entry script keeps the folders
# it writes (samples_keep) and puts them back when it fails; a script says
# the failing step only when no script under it has said one already.
export SAMPLES_TOLD=${SAMPLES_TOLD:-$(mktemp)}
samples_kept=''
samples_folders=()
samples_cleanups=()
samples_step=''
samples_line=''
samples_tell() {
  if [ ! -s "$SAMPLES_TOLD" ]; then
    echo "$*" >&2
    echo told >"$SAMPLES_TOLD"
  fi
}
# A missing prerequisite is told once too.
script_fail() {
  samples_tell "$script_name: $*"
  exit 1
}
# samples_program PATH: PATH made absolute (the scripts change folder before
# they run it), or one line naming it and status 1 when it is no program.
samples_program() {
  local path=$1
  [[ "$path" = /* ]] || path="$PWD/$path"
  if [ ! -f "$path" ] || [ ! -x "$path" ]; then
    script_fail "$1 is not a program (the test command builds it: bash tools/test.sh)"
  fi
  printf '%s\n' "$path"
}
# samples_folder PATH: the same for a build folder.
samples_folder() {
  if [ ! -d "$1" ]; then
    script_fail "$1 is not a build folder (the test command makes build/test: bash tools/test.sh)"
  fi
  (cd "$1" && pwd)
}
# samples_keep FOLDER...: in the entry script, the folders as they are now
# come back if the run fails.
samples_keep() {
  [ "$(basename "$0")" = "$SAMPLES_ENTRY" ] || return 0
  samples_kept=$(mktemp -d)
  local at=0 folder
  for folder in "$@"; do
    at=$((at + 1))
    [ ! -e "$folder" ] || cp -a "$folder" "$samples_kept/$at"
    samples_folders+=("$folder")
  done
}
# samples_on_exit COMMAND: run when the script ends, however it ends.
samples_on_exit() { samples_cleanups+=("$1"); }
samples_stopped=
samples_exit() {
  local status=$? at=0 folder cleanup
  if [ -n "$samples_stopped" ]; then
    # An interrupt is no failure: it is told once, by the outermost script.
    [ "${STORYLOOM_STOP_TOLD:-}" = "$PPID" ] || samples_tell "$(basename "$0"): stopped${samples_kept:+; the titles it writes are left as they were}"
    echo told >"$SAMPLES_TOLD"
  fi
  if [ "$status" -ne 0 ]; then
    samples_tell "$(basename "$0"): line $samples_line: '$samples_step' failed (status $status)${samples_kept:+; the titles it writes are left as they were}"
    for folder in "${samples_folders[@]}"; do
      at=$((at + 1))
      rm -rf "$folder"
      [ ! -e "$samples_kept/$at" ] || mv "$samples_kept/$at" "$folder"
    done
  fi
  for cleanup in "${samples_cleanups[@]}"; do eval "$cleanup" || true; done
  [ -z "$samples_kept" ] || rm -rf "$samples_kept"
  [ "$(basename "$0")" != "$SAMPLES_ENTRY" ] || rm -f "$SAMPLES_TOLD"
  return "$status"
}
set -E
trap 'samples_step=$BASH_COMMAND samples_line=$LINENO' ERR
trap samples_exit EXIT
trap 'trap "" INT TERM; samples_stopped=yes; exit 130' INT
trap 'trap "" INT TERM; samples_stopped=yes; exit 143' TERM
