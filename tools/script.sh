# Sourced by the project's scripts: what every one of them does alike.
#
#   script_start NAME USAGE ARGS...
#                             --help or -h among ARGS prints USAGE, or the
#                             script's opening comment when USAGE is empty
#                             (status 0, nothing run); an interrupt stops
#                             the script at once
#                             with one line, "NAME: stopped", and status 130
#                             (143 for a termination)
#   script_help ARGS...       --help or -h among ARGS prints the running
#                             script's opening comment and ends it (status 0)
#   script_mistake TEXT...    one line "NAME: TEXT" and status 2
#   script_options "OPTION..." ARGS...
#                             an ARG that begins with "-" and is not one of
#                             the script's OPTIONs is a mistake: "NAME:
#                             unknown option ARG (see --help)", status 2
#   script_needs WHAT...      before the work: each WHAT, a command or (with
#                             a "/") a file the test command builds, is
#                             there, or one line naming those missing and
#                             what gets them, and status 1
#   script_on_stop COMMAND    run before the script ends, however it ends
#   build_lock FOLDER         one build at a time in FOLDER: a second run
#                             says so in one line and waits
#   build_begin FOLDER        before a build: true when the last build in
#                             FOLDER did not finish (or none was made)
#   build_done FOLDER         after a build that finished
#
# A script run by another leaves the line to the outer one (both got the
# interrupt), so a stop is told once: STORYLOOM_STOP_TOLD is the process id
# of the script that tells it, which a script it runs finds as its parent.

script_name=
script_cleanups=()

script_help() {
  local arg
  script_name=${script_name:-$(basename "$0")}
  for arg in "$@"; do
    case "$arg" in
      --help | -h)
        awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"
        exit 0
        ;;
      --) return 0 ;;
    esac
  done
}

script_start() {
  script_name=$1
  local usage=$2 arg
  if [ -z "$usage" ]; then
    script_help "${@:3}"
  else
    for arg in "${@:3}"; do
      case "$arg" in
        --help | -h)
          printf '%s\n' "$usage"
          exit 0
          ;;
        --) break ;;
      esac
    done
  fi
  # The stop is told where the script's own lines go, even when the
  # interrupt comes while a command's output goes to a log.
  exec {script_err}>&2
  trap 'script_stop 130' INT
  trap 'script_stop 143' TERM
  trap script_end EXIT
  if [ "${STORYLOOM_STOP_TOLD:-}" = "$PPID" ]; then
    script_tells_stop=
  else
    script_tells_stop=yes
  fi
  export STORYLOOM_STOP_TOLD=$$
}

script_mistake() {
  echo "$script_name: $*" >&2
  exit 2
}

script_options() {
  local allowed=" $1 " arg
  shift
  for arg in "$@"; do
    case "$arg" in
      --) return 0 ;;
      -) ;;
      -*) [[ "$allowed" = *" $arg "* ]] || script_mistake "unknown option $arg (see --help)" ;;
    esac
  done
}

# The Debian package of each command the scripts need; tools/install-deps.sh
# installs every one of them (the generators' through
# tools/samples/install-tools.sh).
declare -A script_packages=(
  [rsvg-convert]=librsvg2-bin [convert]=imagemagick [identify]=imagemagick
  [sox]=sox [soxi]=sox [espeak-ng]=espeak-ng [abc2midi]=abcmidi
  [fluidsynth]=fluidsynth [python3]=python3 [nm]=binutils [git]=git
)

script_needs() {
  local what missing=() built=()
  for what in "$@"; do
    if [[ "$what" = */* ]]; then
      [ -e "$what" ] || built+=("$what")
    elif ! type -P "$what" >/dev/null; then
      missing+=("$what (${script_packages[$what]:-$what})")
    fi
  done
  [ ${#missing[@]} -eq 0 ] || script_fail "needs $(script_listed "${missing[@]}"): bash tools/install-deps.sh installs" \
    "$([ ${#missing[@]} -eq 1 ] && echo it || echo them)"
  [ ${#built[@]} -eq 0 ] || script_fail "needs $(script_listed "${built[@]}"), not built yet: bash tools/test.sh builds" \
    "$([ ${#built[@]} -eq 1 ] && echo it || echo them)"
}

# script_fail TEXT...: one line "NAME: TEXT" and status 1 (the generators
# tell it through their own teller, so that a failure is told once).
script_fail() {
  echo "$script_name: $*" >&2
  exit 1
}

# script_listed WORD...: "A", "A and B", "A, B and C".
script_listed() {
  local out=$1 i
  for ((i = 2; i <= $#; i++)); do
    if [ "$i" -eq $# ]; then out+=" and ${!i}"; else out+=", ${!i}"; fi
  done
  printf '%s' "$out"
}

script_on_stop() { script_cleanups+=("$1"); }

script_end() {
  local status=$? cleanup
  for cleanup in "${script_cleanups[@]}"; do eval "$cleanup" || true; done
  script_cleanups=()
  return "$status"
}

script_stop() {
  trap '' INT TERM
  # A progress line may be open on the terminal: the line starts afresh.
  [ ! -t "$script_err" ] || printf '\r\033[K' >&"$script_err"
  [ -z "$script_tells_stop" ] || echo "$script_name: stopped" >&"$script_err"
  exit "$1"
}

# The lock is a file beside the folder, so that removing the folder does not
# take it away from a run that holds it. It is let go when the script ends,
# and never passed to a program the script becomes (exec).
build_lock() {
  local folder=$1
  mkdir -p "$(dirname "$folder")"
  exec {build_lock_fd}>"$folder.lock"
  if ! flock -n "$build_lock_fd"; then
    echo "$script_name: another build is running here, waiting" >&2
    flock "$build_lock_fd"
  fi
}

build_unlock() {
  [ -z "${build_lock_fd:-}" ] || exec {build_lock_fd}>&-
  build_lock_fd=
}

# The stamp says the last build in the folder ran to its end: a build that
# was stopped or failed leaves none, and the next run says it builds again.
build_begin() {
  local folder=$1 stamp="$1/.storyloom-built"
  if [ -f "$stamp" ]; then
    rm -f "$stamp"
    return 1
  fi
  return 0
}

build_done() { touch "$1/.storyloom-built"; }
