#!/usr/bin/env bash
# tools/play.sh and tools/test.sh over a stand-in project: their own scripts,
# the real install and font scripts, and a CMake project whose configuration,
# build steps and tests each take a moment and mark when they start, so that
# a second run or an interrupt can land in each phase without the product's
# build. dpkg-query is stood in for on PATH (everything counts as installed).
#   build-runs-test.sh TOP
# Checks: two runs at once in one folder (both succeed, one waits, every step
# built once, the logs whole); an interrupt in each phase (status 130, the one
# line "NAME: stopped", no scratch folder left, and the next run says it
# builds and builds).
set -uo pipefail
top=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {
  if eval "$2"; then
    echo "ok   $1"
  else
    echo "FAIL $1"
    failures=$((failures + 1))
    local shown
    for shown in "$t".*.out "$t".*.err; do echo "--- ${shown##*/}:" && cat "$shown"; done
  fi
}

mkdir -p "$work/bin"
# Each query marks that the deps phase runs, then takes a moment.
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
touch "$MARKS/deps"
sleep "$DEPS_TAKES"
printf 'install ok installed'
EOF
chmod +x "$work/bin/dpkg-query"

# stand_in FOLDER: a fresh project.
stand_in() {
  local t=$1
  mkdir -p "$t/tools/samples"
  cp "$top/tools/play.sh" "$top/tools/test.sh" "$top/tools/script.sh" "$top/tools/install-deps.sh" \
    "$top/tools/install-packages.sh" "$t/tools/"
  cp "$top/tools/samples/install-fonts.sh" "$top/tools/samples/install-tools.sh" "$t/tools/samples/"
  cat >"$t/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(StandIn NONE)
file(TOUCH "$ENV{MARKS}/configure")
execute_process(COMMAND sleep $ENV{CONFIGURE_TAKES})
set(steps)
foreach(i RANGE 1 6)
  add_custom_command(OUTPUT step${i} COMMAND sh ${CMAKE_SOURCE_DIR}/step.sh step${i})
  list(APPEND steps step${i})
endforeach()
add_custom_command(OUTPUT platform/host/zuli-host DEPENDS ${steps}
  COMMAND sh ${CMAKE_SOURCE_DIR}/host.sh)
add_custom_target(play ALL DEPENDS platform/host/zuli-host)
enable_testing()
add_test(NAME passes COMMAND true)
add_test(NAME writes COMMAND sh ${CMAKE_SOURCE_DIR}/writes.sh)
EOF
  cat >"$t/step.sh" <<'EOF'
touch "$MARKS/build"
# Held, a step waits for the test to let it go (20 s at most).
n=0
while [ -n "${HOLD:-}" ] && [ ! -e "$MARKS/release" ] && [ $n -lt 200 ]; do sleep 0.1; n=$((n + 1)); done
sleep "$STEP_TAKES"
echo "$1" >>"$MARKS/steps"
touch "$1"
EOF
  # The host stand-in plays nothing.
  cat >"$t/host.sh" <<'EOF'
mkdir -p platform/host
printf '#!/bin/sh\necho played\n' >platform/host/zuli-host
chmod +x platform/host/zuli-host
EOF
  # The test keeps writing into its scratch folder for a moment after an
  # interrupt, as the host does when it saves.
  cat >"$t/writes.sh" <<'EOF'
echo "$TMPDIR" >"$MARKS/scratch"
touch "$MARKS/test"
trap 'sleep 0.5; touch "$TMPDIR/late"; exit 130' INT
i=0
while [ $i -lt "$TEST_TAKES" ]; do touch "$TMPDIR/f$i"; sleep 0.1; i=$((i + 1)); done
EOF
}

# start SCRIPT FOLDER OUT: runs the script in its own process group, as a
# terminal runs a command, with the interrupt's default action whatever the
# caller ignores; the group's id is $group.
start() {
  (
    cd "$2" || exit
    PATH="$work/bin:$PATH" exec env --default-signal=INT -u TMPDIR bash "tools/$1" >"$3.out" 2>"$3.err"
  ) &
  group=$!
}
# wait_for FILE [TEXT]: until it exists (and holds TEXT), 30 s at most.
wait_for() {
  local i=0
  until [ -e "$1" ] && { [ -z "${2:-}" ] || grep -q -- "$2" "$1"; } || [ $i -ge 300 ]; do
    sleep 0.1
    i=$((i + 1))
  done
}
export DEPS_TAKES=0 CONFIGURE_TAKES=0 STEP_TAKES=0.3 TEST_TAKES=10 CMAKE_BUILD_PARALLEL_LEVEL=2
set -m

# ---- two runs at once in one fresh folder, each script
for script in play.sh test.sh; do
  t="$work/two-$script"
  export MARKS="$t.marks"
  mkdir -p "$MARKS"
  stand_in "$t"
  TEST_TAKES=3
  # The first holds its build until the second has come to the lock.
  export HOLD=yes
  start "$script" "$t" "$t.first"
  first=$group
  wait_for "$MARKS/build"
  start "$script" "$t" "$t.second"
  second=$group
  wait_for "$t.second.err" waiting
  touch "$MARKS/release"
  unset HOLD
  wait "$first"
  first_status=$?
  wait "$second"
  second_status=$?
  check "$script: two at once both succeed" '[ $first_status = 0 ] && [ $second_status = 0 ]'
  check "$script: the second waits, in one line" \
    '[ "$(grep -c "another build is running here, waiting" "$t.second.err")" = 1 ] && ! grep -q waiting "$t.first.err"'
  check "$script: every step built once" '[ "$(sort "$MARKS/steps" | uniq -d)" = "" ] && [ "$(wc -l <"$MARKS/steps")" = 6 ]'
  check "$script: the second found nothing to build" '! grep -q "building" "$t.second.out"'
  log="$t/build/$([ $script = play.sh ] && echo play-build.log || echo test.log)"
  check "$script: the log is the second run's, whole" '[ "$(grep -c "no work to do" "$log")" = 1 ] && ! grep -q "Built target\|step[0-9]" "$log"'
done
TEST_TAKES=10

# ---- an interrupt in each phase of a first run, then a run to the end
phases_of() { [ "$1" = play.sh ] && echo "deps configure build" || echo "deps configure build test"; }
for script in play.sh test.sh; do
  for phase in $(phases_of $script); do
    t="$work/stop-$script-$phase"
    export MARKS="$t.marks"
    mkdir -p "$MARKS"
    stand_in "$t"
    [ $phase != deps ] || DEPS_TAKES=0.1
    [ $phase != configure ] || CONFIGURE_TAKES=10
    start "$script" "$t" "$t.stopped"
    wait_for "$MARKS/$phase"
    sleep 0.2
    kill -INT -- "-$group"
    started=$SECONDS
    wait "$group"
    status=$?
    took=$((SECONDS - started))
    DEPS_TAKES=0 CONFIGURE_TAKES=0
    check "$script stopped in $phase: status 130 within 5 s" '[ $status = 130 ] && [ $took -le 5 ]'
    check "$script stopped in $phase: one line, stopped" '[ "$(cat "$t.stopped.err")" = "${script}: stopped" ]'
    check "$script stopped in $phase: no failure told" '! grep -qi "fail" "$t.stopped.out"'
    if [ $phase = test ]; then
      check "$script stopped in $phase: no scratch folder left" '[ -s "$MARKS/scratch" ] && [ ! -e "$(cat "$MARKS/scratch")" ]'
    fi
    TEST_TAKES=1
    start "$script" "$t" "$t.again"
    wait "$group"
    status=$?
    TEST_TAKES=10
    check "$script stopped in $phase: the next run succeeds" '[ $status = 0 ]'
    # Stopped in its tests, the build was whole.
    if [ $phase != test ]; then
      check "$script stopped in $phase: and says it builds" 'grep -q "building" "$t.again.out"'
    fi
    check "$script stopped in $phase: a third has nothing to build" \
      '[ "$(start "$script" "$t" "$t.third"; wait; grep -c building "$t.third.out")" = 0 ]'
  done
done
[ "$failures" -eq 0 ]
