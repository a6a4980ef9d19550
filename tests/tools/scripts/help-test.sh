#!/usr/bin/env bash
# --help and -h on every script of tools/ and every program of the build: a
# usage text on standard output, nothing on standard error, status 0, and
# nothing run (the scripts run from a copy of tools/ in which nothing else
# may appear). An unknown option is one line naming the program, status 2,
# for every script and program, a generator's too (its arguments are paths,
# and make-hud.sh's its own options as well).
#   help-test.sh TOP BUILD
set -uo pipefail
top=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {
  if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}
cp -r "$top/tools" "$work/tools"
before=$(cd "$work" && find . | sort)

scripts=()
for script in "$work"/tools/*.sh "$work"/tools/samples/*.sh "$work"/tools/layers/*.sh; do
  # The files the scripts source are no commands.
  sed -n 1,2p "$script" | grep -qi 'sourced' && continue
  case "${script##*/}" in script.sh | art.sh | kit.sh | capture.sh) continue ;; esac
  scripts+=("$script")
done
for script in "${scripts[@]}"; do
  name=${script#"$work"/}
  for option in --help -h; do
    (cd "$work" && bash "$script" $option </dev/null >"$work.out" 2>"$work.err")
    status=$?
    check "$name $option: usage, status 0" '[ $status = 0 ] && [ -s "$work.out" ] && [ ! -s "$work.err" ]'
  done
done
check "no script ran" '[ "$(cd "$work" && find . | sort)" = "$before" ]'

# SCRIPT [ARGUMENT] --frobnicate: an unknown option alone, and after a
# generator's path with its own option beside it.
mistakes=(play.sh test.sh install-deps.sh install-packages.sh format.sh check-docs.sh samples/regenerate.sh
  samples/install-tools.sh samples/install-fonts.sh layers/check-layers.sh layers/check-conventions.sh
  "samples/make-hud.sh Xui --overlay")
for script in "${scripts[@]}"; do
  case "${script##*/}" in make-*.sh | capture-*.sh | front-picture.sh) mistakes+=("${script#"$work"/tools/}") ;; esac
done
for entry in "${mistakes[@]}"; do
  read -r script args <<<"$entry"
  # shellcheck disable=SC2086
  (cd "$work" && bash "tools/$script" $args --frobnicate </dev/null >"$work.out" 2>"$work.err")
  status=$?
  check "$entry --frobnicate: one line, status 2" \
    '[ $status = 2 ] && [ "$(wc -l <"$work.err")" = 1 ] && grep -q "^${script##*/}: .*--frobnicate" "$work.err"'
done
# A generator that needs a path and is given none says so.
(cd "$work" && bash tools/samples/make-hud.sh </dev/null >"$work.out" 2>"$work.err")
status=$?
check "samples/make-hud.sh with no folder: one line, status 2" \
  '[ $status = 2 ] && [ "$(wc -l <"$work.err")" = 1 ] && grep -q "^make-hud.sh: which scene folder" "$work.err"'
check "no mistake ran" '[ "$(cd "$work" && find . | sort)" = "$before" ]'

for program in platform/host/zuli-host tools/storyloom-tool/storyloom-tool tools/larkspur-tool/larkspur-tool \
  tools/spritepack/storyloom-spritepack tools/fontgen/storyloom-fontgen; do
  for option in --help -h; do
    "$build/$program" $option </dev/null >"$work.out" 2>"$work.err"
    status=$?
    check "$program $option: usage, status 0" '[ $status = 0 ] && [ -s "$work.out" ] && [ ! -s "$work.err" ]'
  done
  "$build/$program" --frobnicate </dev/null >"$work.out" 2>"$work.err"
  status=$?
  check "$program --frobnicate: one line, status 2" \
    '[ $status = 2 ] && [ "$(wc -l <"$work.err")" = 1 ] && grep -q "^${program##*/}: .*--frobnicate" "$work.err"'
done
rm -f "$work.out" "$work.err"
[ "$failures" -eq 0 ]
