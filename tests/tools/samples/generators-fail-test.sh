#!/usr/bin/env bash
# The generators given a program by a relative path, a path that names no
# program, and a program that fails on its third call: a relative path
# works from every folder the script changes into, a failure is one line
# and a non-zero status, and a failed run leaves the checkout as it was.
# It runs in a clone of the checkout with the checkout's generators.
#   generators-fail-test.sh TOP BUILD
set -uo pipefail
top=$1
build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy="$work/checkout"
git clone -q --shared "$top" "$copy"
rm -rf "$copy/tools/samples"
cp -r "$top/tools/samples" "$copy/tools/samples"
cp "$top/tools/script.sh" "$copy/tools/script.sh"
git -C "$copy" add -A tools/samples tools/script.sh && git -C "$copy" -c user.name=t -c user.email=t@t commit -q -m generators --allow-empty
mkdir -p "$copy/build"
ln -s "$build" "$copy/build/test"
failures=0
check() {
  if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}
clean() { [ -z "$(git -C "$copy" status --porcelain --untracked-files=all | grep -v '^?? build/' | grep -v '/Data/Fonts/')" ]; }
# run SCRIPT ARG: the script started in the clone's top folder.
run() {
  out=$(cd "$copy" && bash "tools/samples/$1" "$2" 2>&1 </dev/null)
  status=$?
}

for entry in make-lanternfox.sh make-berrypatch.sh make-toyfactory.sh make-starter.sh make-scenes.sh \
  make-pagebook-spreads.sh make-larkspur.sh make-sprites.sh make-ge2d-world.sh make-chase-runners.sh \
  make-deruvad-racers.sh make-chase.sh make-raceday.sh make-gameworld.sh; do
  run "$entry" build/no-such-program
  check "$entry refuses a path that names no program in one line" \
    '[ "$status" -eq 1 ] && [ "$(wc -l <<<"$out")" -eq 1 ] && grep -q "build/no-such-program is not a" <<<"$out" && clean'
done

run make-scenes.sh build/test/tools/storyloom-tool/storyloom-tool
check "make-scenes.sh runs its program by a relative path" '[ "$status" -eq 0 ] && clean'

# A program that does its work twice, then fails without a word.
cat >"$work/third-fails" <<SH
#!/usr/bin/env bash
n=\$((\$(cat "$work/calls" 2>/dev/null || echo 0) + 1))
echo \$n >"$work/calls"
[ \$n -ne 3 ] || exit 1
exec "$build/tools/larkspur-tool/larkspur-tool" "\$@"
SH
chmod +x "$work/third-fails"
run make-larkspur.sh "$work/third-fails"
check "make-larkspur.sh stops at the third call in one line" \
  '[ "$status" -ne 0 ] && [ "$(cat "$work/calls")" -eq 3 ] && [ "$(wc -l <<<"$out")" -eq 1 ] && grep -q "failed (status 1); the titles it writes are left as they were" <<<"$out"'
check "and leaves the checkout as it was" clean
echo "the failed run said: $out"
[ "$failures" -eq 0 ]
