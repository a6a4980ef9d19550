#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (clang, linked with lld)
# and runs the tests, each fuzz target over its seeds and each benchmark once, briefly. Prints the
# time each phase took, progress on one line (on a terminal), the failures in full and a
# summary; everything the build and the tests print goes to build/test.log.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tools/script.sh"
build="$top/build/test"
log="$top/build/test.log"

usage() {
  cat <<'EOF'
usage: test.sh [CTEST_OPTIONS] [-- MORE_CTEST_OPTIONS]
Installs what the build and the tests need, builds the sanitizer build in
build/test and runs its tests with ctest; the whole log is build/test.log.
The options choose and run the tests as ctest's do: -R REGEX, -E REGEX,
-L LABEL, -LE LABEL, -j N, --repeat MODE:N, --timeout SECONDS,
--rerun-failed, --stop-on-failure, -V; those after -- go to ctest as they are.
EOF
}
script_start test.sh "$(usage)" "$@"

# The options are checked before anything runs: ctest would take a mistake
# only after the whole build.
ctest_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    -R | -E | -L | -LE | -j | --repeat | --timeout)
      [ $# -ge 2 ] || script_mistake "$1 needs a value (see --help)"
      ctest_args+=("$1" "$2")
      shift 2
      ;;
    --rerun-failed | --stop-on-failure | -V | -VV)
      ctest_args+=("$1")
      shift
      ;;
    --)
      shift
      ctest_args+=("$@")
      break
      ;;
    *) script_mistake "unknown option $1 (see --help)" ;;
  esac
done

phases=()
started=$SECONDS
phase_done() {
  local took=$((SECONDS - started))
  phases+=("$(printf '%-10s %3dm%02ds' "$1" $((took / 60)) $((took % 60)))")
  echo "== $1: $((took / 60))m$((took % 60))s"
  started=$SECONDS
}
# The tests' scratch folder goes when the run ends, however it ends. A test
# that got the interrupt too may still be writing its last files there (the
# host saves before it stops): the removal waits for it, a few seconds at most.
scratch=
remove_scratch() {
  [ -n "$scratch" ] || return 0
  local tries=0
  until rm -rf "$scratch" 2>/dev/null; do
    tries=$((tries + 1))
    [ $tries -lt 50 ] || { rm -rf "$scratch"; break; }
    sleep 0.2
  done
}
report() {
  remove_scratch
  [ ${#phases[@]} -eq 0 ] || { echo "== phases:"; printf '   %s\n' "${phases[@]}"; }
}
script_on_stop report

# progress WHAT: the lines of a phase go to the log; on a terminal the count
# of ninja's or ctest's steps shows on one line, written over.
progress() {
  if [ -t 1 ]; then
    tee -a "$log" | awk -v what="$1" '
      match($0, /^\[[0-9]+\/[0-9]+\]/) { printf "\r\033[K%s %s", what, substr($0, RSTART + 1, RLENGTH - 2); fflush() }
      match($0, /^ *[0-9]+\/[0-9]+ Test +#/) { split($0, n, "/"); gsub(/ /, "", n[1]); total = n[2]; sub(/ .*/, "", total)
        if ($0 ~ /\*\*\*/ && $0 !~ /Skipped|Disabled/) failed++
        printf "\r\033[K%s %s/%s%s", what, n[1], total, failed ? ", " failed " failed" : ""; fflush() }
      END { printf "\r\033[K"; fflush() }'
  else
    cat >>"$log"
  fi
}

# shown_build: the build's log without ninja's step lines, which are many and
# say nothing of why it failed.
shown_build() { grep -Ev '^\[[0-9]+/[0-9]+\] ' "$1" || true; }

bash "$top/tools/install-deps.sh" test
phase_done deps
bash "$top/tools/samples/install-fonts.sh"
phase_done fonts
build_lock "$build"
: >"$log"
echo "test.sh: the whole log is in build/test.log"
build_begin "$build" && echo "test.sh: building the test build in build/test" || true
# A build folder made with another compiler starts afresh: CMake would drop
# the options below with the old cache.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
# Line tables are all the sanitizers' reports need, and full debug information
# was a fifth of the compile time.
part="$top/build/test-part.log"
if ! cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
  -DSTORYLOOM_SANITIZE=ON -DSTORYLOOM_LLD=ON >"$part" 2>&1; then
  cat "$part" >>"$log"
  cat "$part" >&2
  rm -f "$part"
  echo "test.sh: the configuration failed (its output is above and in build/test.log)" >&2
  exit 1
fi
cat "$part" >>"$log"
phase_done configure
if ! cmake --build "$build" 2>&1 | tee "$part" | progress building; then
  shown_build "$part" >&2
  rm -f "$part"
  echo "test.sh: the build failed (its output is above and in build/test.log)" >&2
  exit 1
fi
rm -f "$part"
build_done "$build"
phase_done build
# The tests' scratch folders go on a memory file system when it has room
# (2 GiB): host runs write a picture a frame and sync their saves, and on a
# disk the syncs took a quarter of a capturing run's time on two cores.
if [ -z "${TMPDIR:-}" ] && [ "$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')" -gt 2097152 ] 2>/dev/null; then
  scratch=$(mktemp -d /dev/shm/storyloom-tests-XXXXXX)
  # Runs that drop to an ordinary user pass through it to their own folders.
  chmod 711 "$scratch"
  export TMPDIR=$scratch
fi
# The programs carry their sanitizer options (tests/SanitizerDefaults.cpp).
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" ${ctest_args[@]+"${ctest_args[@]}"} 2>&1 |
  tee "$part" | progress testing || status=$?
# Each failed test's output in full: from its result line to the next one.
awk '
  /^ *[0-9]+\/[0-9]+ Test +#/ { shown = ($0 ~ /\*\*\*/ && $0 !~ /Skipped|Disabled/) }
  /^[0-9]+% tests passed/ { shown = 0 }
  /^ +Start +[0-9]+: / { next }
  shown' "$part"
grep -E '^[0-9]+% tests passed|^No tests were found|^Total Test time' "$part" || true
if [ $status -ne 0 ]; then
  sed -n '/^The following tests FAILED:/,$p' "$part"
fi
rm -f "$part"
phase_done test
exit $status
