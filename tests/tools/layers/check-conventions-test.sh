#!/usr/bin/env bash
# The conventions check over tiny checkouts: a clean one passes, and each kind
# of fault is found and named.
#
#   check-conventions-test.sh CHECK
set -euo pipefail
check=${1:?usage: check-conventions-test.sh CHECK}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# A checkout of the files given as "path=text" pairs.
checkout() {
  local dir=$scratch/$1
  shift
  git init -q "$dir"
  for pair in "$@"; do
    mkdir -p "$dir/$(dirname "${pair%%=*}")"
    printf '%s\n' "${pair#*=}" >"$dir/${pair%%=*}"
  done
  git -C "$dir" add -A
  echo "$dir"
}

# expect NAME WANTED_STATUS WANTED_TEXT DIR
expect() {
  local out status=0
  out=$(bash "$check" "$4" 2>&1) || status=$?
  if [ "$status" -ne "$2" ] || ! grep -qF -- "$3" <<<"$out"; then
    echo "FAIL $1: status $status, wanted $2 and \"$3\"; said:"
    echo "$out"
    failures=$((failures + 1))
  fi
}

long=$(seq 1 1001)

expect clean 0 "no paths differing only in case" \
  "$(checkout clean 'w/src/A.h=int a;' 'p/Page.cpp=ISCore_CurrentScene(IStage::eLayer_HUD);' \
    'player/Hud.cpp=trace(__FILE__, __LINE__, false, false, false, "[Hud] no skin %s", "%s");' \
    'player/Say.cpp=HUD_TRACE("%s", text); XuiTrace(
  "[Say] cannot open the page: %s", name);')"
expect case 1 "paths that differ only in case: w/Src and w/src" \
  "$(checkout case 'w/Src/A.h=int a;' 'w/src/B.h=int b;')"
expect layer 1 "a bare number where a name is taken: p/Page.cpp:1:ISCore_CurrentScene(6);" \
  "$(checkout layer 'p/Page.cpp=ISCore_CurrentScene(6);')"
expect mode 1 "a bare number where a name is taken: p/Hud.cpp:1:  ISCore_SetReadMode(2, 1);" \
  "$(checkout mode 'p/Hud.cpp=  ISCore_SetReadMode(2, 1);')"
expect tag 1 "a trace literal without its [tag]: player/Hud.cpp:1:no skin %s" \
  "$(checkout tag 'player/Hud.cpp=trace(__FILE__, __LINE__, false, false, false, "no skin %s", "[Hud]");')"
expect tag-next-line 1 "a trace literal without its [tag]: widget/Rec.cpp:2:Rec::Start no device" \
  "$(checkout tag-next-line 'widget/Rec.cpp=REC_TRACE(
  "Rec::Start no device");')"
expect failed 1 "a \"failed!\" message, not what went wrong in words: player/Map.cpp:1:" \
  "$(checkout failed 'player/Map.cpp=traceAll(__FILE__, __LINE__, "[Map] Load map texture Failed!");')"
expect length 1 "p/Long.cpp: 1001 lines, more than 1000" "$(checkout length "p/Long.cpp=$long")"

[ "$failures" -eq 0 ] || exit 1
echo "check-conventions-test: every fault found"
