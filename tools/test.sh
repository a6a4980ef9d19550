#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (clang, linked with lld)
# and runs the tests, each fuzz target over its seeds and each benchmark once, briefly. Prints the
# time each phase took.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/test"

phases=()
started=$SECONDS
phase_done() {
  local took=$((SECONDS - started))
  phases+=("$(printf '%-10s %3dm%02ds' "$1" $((took / 60)) $((took % 60)))")
  echo "== $1: $((took / 60))m$((took % 60))s"
  started=$SECONDS
}
report() {
  local rc=$?
  [ -z "${scratch:-}" ] || rm -rf "$scratch"
  [ ${#phases[@]} -gt 0 ] && { echo "== phases:"; printf '   %s\n' "${phases[@]}"; }
  exit $rc
}
trap report EXIT

bash "$top/tools/install-deps.sh" test
phase_done deps
bash "$top/tools/samples/install-fonts.sh"
phase_done fonts
# A build folder made with another compiler starts afresh: CMake would drop
# the options below with the old cache.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
# Line tables are all the sanitizers' reports need, and full debug information
# was a fifth of the compile time.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
  -DSTORYLOOM_SANITIZE=ON -DSTORYLOOM_LLD=ON
phase_done configure
cmake --build "$build"
phase_done build
# The tests' scratch folders go on a memory file system when it has room
# (2 GiB): host runs write a picture a frame and sync their saves, and on a
# disk the syncs took a quarter of a capturing run's time on two cores.
scratch=
if [ -z "${TMPDIR:-}" ] && [ "$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')" -gt 2097152 ] 2>/dev/null; then
  scratch=$(mktemp -d /dev/shm/storyloom-tests-XXXXXX)
  export TMPDIR=$scratch
fi
# The programs carry their sanitizer options (tests/SanitizerDefaults.cpp).
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
phase_done test
