#!/usr/bin/env bash
# tools/install-packages.sh in a copy of its folder layout, with dpkg-query,
# apt-get, id and sudo stood in for on PATH: nothing is installed for real.
#   install-packages-test.sh INSTALL_PACKAGES
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/top/tools" "$work/bin"
cp "$1" "$work/top/tools/install-packages.sh"
cp "$(dirname "$1")/script.sh" "$work/top/tools/script.sh"
# Nothing counts as installed; apt-get writes what it was asked and fails
# when APT_FAILS is set; the user is root.
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\necho "apt-get $*"\n[ -z "${APT_FAILS:-}" ]\n' >"$work/bin/apt-get"
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
chmod +x "$work/bin/"*
failures=0
check() {
  if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}
run() { PATH="$work/bin:$PATH" bash "$work/top/tools/install-packages.sh" "$@" 2>&1; }
log="$work/top/build/deps.log"

out=$(run espeak-ng sox espeak-ng timgm6mb-soundfont sox)
check "a package named twice is counted once" '[ "$out" = "installing 3 packages; log in build/deps.log" ]'
check "and installed once" 'grep -qx "apt-get install -y --no-install-recommends espeak-ng sox timgm6mb-soundfont" "$log"'

out=$(APT_FAILS=1 run sox)
first=$(wc -l <"$log")
out=$(APT_FAILS=1 run sox)
check "a second failure shows only its own run" '[ "$(wc -l <"$log")" -eq "$first" ] && [ "$(grep -c "^== " <<<"$out")" -eq 1 ]'
check "a failure ends with one line naming the packages" 'tail -n 1 <<<"$out" | grep -q "failed to install: sox"'
[ "$failures" -eq 0 ]
