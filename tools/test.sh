#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs the tests.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/install-deps.sh"
bash "$top/tools/samples/install-fonts.sh"
build="$top/build/test"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTORYLOOM_SANITIZE=ON
cmake --build "$build"
# intercept_tls_get_addr=0: this compiler's sanitizer runtime can take a dynamic TLS block of a
# dlopened library (the player, Mesa) for an old glibc layout and crash the leak checker's tracer at
# exit ("Tracer caught signal 11"), failing a run that leaked nothing. Nothing here keeps heap
# pointers only in thread-local storage, so the leak check loses nothing by it.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_init_order=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
