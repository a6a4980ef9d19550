#!/usr/bin/env bash
# Every script checks what it needs before its work: with a command missing
# from the PATH, or the build not made, it says so in one line naming what
# is missing and what gets it, status 1, and writes nothing (the scripts run
# from a copy of tools/ in which nothing else may appear).
#   prerequisites-test.sh TOP
set -uo pipefail
top=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {
  if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}
mkdir -p "$work/copy/build/test"
cp -r "$top/tools" "$work/copy/tools"
before=$(cd "$work/copy" && find . | sort)

# path_without COMMAND...: a folder of every command on the PATH but those.
path_without() {
  local bin="$work/bin-$*" dir file
  bin=${bin// /-}
  mkdir -p "$bin"
  IFS=: read -ra dirs <<<"$PATH"
  for dir in "${dirs[@]}"; do
    for file in "$dir"/*; do
      [ -x "$file" ] && [ ! -e "$bin/${file##*/}" ] && ln -s "$file" "$bin/${file##*/}"
    done
  done 2>/dev/null
  for file in "$@"; do rm -f "$bin/$file"; done
  echo "$bin"
}

# script | hidden commands | arguments | the line
cases=(
  "samples/make-cues.sh|espeak-ng||make-cues.sh: needs espeak-ng (espeak-ng): bash tools/install-deps.sh installs it"
  "samples/make-larkspur.sh|sox espeak-ng||make-larkspur.sh: needs espeak-ng (espeak-ng) and sox (sox): bash tools/install-deps.sh installs them"
  "samples/make-starter.sh|rsvg-convert||make-starter.sh: needs rsvg-convert (librsvg2-bin): bash tools/install-deps.sh installs it"
  "samples/make-toyfactory.sh|abc2midi|/bin/true|make-toyfactory.sh: needs abc2midi (abcmidi): bash tools/install-deps.sh installs it"
  "samples/make-hud.sh|convert|Xui --overlay|make-hud.sh: needs convert (imagemagick): bash tools/install-deps.sh installs it"
  "layers/check-layers.sh|nm|graph.txt|check-layers.sh: needs nm (binutils): bash tools/install-deps.sh installs it"
  "samples/capture-chase.sh||build/test|capture-chase.sh: needs build/test/platform/host/zuli-host and build/test/player/libStoryloom.so, not built yet: bash tools/test.sh builds them"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r script hidden args line <<<"$entry"
  bin=$(path_without $hidden)
  # shellcheck disable=SC2086
  (cd "$work/copy" && PATH=$bin bash "tools/$script" $args </dev/null >"$work/out" 2>"$work/err")
  status=$?
  check "$script without ${hidden:-its build}: one line, status 1" \
    '[ $status = 1 ] && [ "$(cat "$work/err")" = "$line" ] && [ ! -s "$work/out" ]'
  [ "$(cat "$work/err")" = "$line" ] || { echo "  status $status:"; sed "s/^/  /" "$work/err" | head -5; }
done
check "nothing written" '[ "$(cd "$work/copy" && find . | sort)" = "$before" ]'
[ "$failures" -eq 0 ]
