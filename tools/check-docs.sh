#!/usr/bin/env bash
# Runs the code blocks of README.md, CONTRIBUTING.md and docs/*.md as a reader
# types them, in each document's order, in a fresh copy of the checkout, and
# fails on the first block that fails and on any file the blocks leave in the
# copy that .gitignore does not name (git status in the copy is as clean after
# as before; the checkout itself is not touched).
#
#   bash tools/check-docs.sh [--all] [BUILD]
#     BUILD: the build the copy's build/play and build/test stand for
#     (default build/test); with --all the copy builds its own build/play
#     and the blocks marked "run with --all" run too
#
# A code block is a document's lines indented by four spaces (a fenced block
# is not run: it shows text, not commands): a script. A document's blocks run
# in order in one shell, started in the copy's top folder, as a reader types
# them into one terminal: each block goes on where the one before it left off,
# with what it set and exported. A block must end in the top folder again (a
# walk-through that changes folder goes back with `cd ..` or runs in a
# subshell), so that the next block, and a reader who starts at any block,
# finds the paths it names. A block whose last line of text before it is
#     <!-- not run: WHY -->            is not run (the lines of a file, the
#                                      test command itself, half-hour soaks)
#     <!-- run with --all: WHY -->     runs only with --all (it builds
#                                      build/play or a build of its own)
# and the check prints each one it leaves, with its reason.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tools/script.sh"
script_start check-docs.sh "" "$@"
all=no
if [ "${1:-}" = --all ]; then
  all=yes
  shift
fi
case "${1:-}" in -*) script_mistake "unknown option $1 (see --help)" ;; esac
[ $# -le 1 ] || script_mistake "one build folder, not $* (see --help)"
build=${1:-$top/build/test}
[ -d "$build" ] || { echo "check-docs.sh: no build folder $build (the test command makes build/test: bash tools/test.sh)" >&2; exit 1; }
build=$(cd "$build" && pwd)

docs=(README.md CONTRIBUTING.md)
for doc in "$top"/docs/*.md; do docs+=("docs/${doc##*/}"); done

scratch=$(mktemp -d)
script_on_stop 'rm -rf "$scratch"'
fail() {
  echo "check-docs: $*" >&2
  exit 1
}

# ---- the copy: a clone of the checkout's commit with the checkout's changes
# (edited, new and deleted files) over it, its fonts (which the two commands
# install) and its build folder
copy="$scratch/checkout"
git clone -q --shared --no-checkout "$top" "$copy"
git -C "$copy" checkout -q --detach "$(git -C "$top" rev-parse HEAD)"
while IFS= read -r -d '' file; do
  if [ -e "$top/$file" ]; then
    mkdir -p "$copy/$(dirname "$file")"
    cp -p "$top/$file" "$copy/$file"
  else
    rm -f "$copy/$file"
  fi
done < <(git -C "$top" diff -z --name-only HEAD; git -C "$top" ls-files -z --others --exclude-standard)
bash "$copy/tools/samples/install-fonts.sh"
mkdir -p "$copy/build"
ln -s "$build" "$copy/build/test"
[ "$all" = yes ] || ln -s "$build" "$copy/build/play"
status() { git -C "$copy" status --porcelain --untracked-files=all; }
status >"$scratch/status.before"

# blocks DOC: each code block of DOC as a line "LINE<TAB>MARK<TAB>WHY" and
# its lines, the indent taken off, ended by a line holding an ASCII record
# separator.
blocks() {
  awk '
    function flush() { if (inblock) { printf "%s\036\n", body; inblock = 0 } }
    /^```/ { flush(); fence = !fence; last = $0; next }
    fence { next }
    /^    / {
      if (!inblock) {
        mark = "run"; why = ""
        if (last ~ /^<!-- not run: .* -->$/) { mark = "not"; why = last; sub(/^<!-- not run: /, "", why) }
        else if (last ~ /^<!-- run with --all: .* -->$/) { mark = "all"; why = last; sub(/^<!-- run with --all: /, "", why) }
        sub(/ -->$/, "", why)
        printf "%d\t%s\t%s\n", NR, mark, why
        inblock = 1; body = ""; blanks = ""
      }
      body = body blanks substr($0, 5) "\n"; blanks = ""
      next
    }
    /^[ \t]*$/ { if (inblock) blanks = blanks "\n"; next }
    { flush(); last = $0 }
    END { flush() }
  ' "$1"
}

# ---- each document's blocks, in order, in one shell
left=()
for doc in "${docs[@]}"; do
  script="$scratch/doc.sh"
  echo 'set -eo pipefail' >"$script"
  while IFS=$'\t' read -r line mark why; do
    body=''
    while IFS= read -r text && [ "$text" != $'\036' ]; do body+="$text"$'\n'; done
    case "$mark" in
      not) left+=("$doc:$line ($why)"); continue ;;
      all) [ "$all" = yes ] || { left+=("$doc:$line (with --all: $why)"); continue; } ;;
    esac
    printf 'echo %q >&2\n%s' "== $doc:$line" "$body" >>"$script"
    printf '[ "$PWD" = %q ] || { echo "check-docs: %s ends in ${PWD#%q/}, not the top folder (cd .. or a subshell)" >&2; exit 1; }\n' \
      "$copy" "$doc:$line" "$copy" >>"$script"
  done < <(blocks "$top/$doc")
  echo "check-docs: $doc"
  (cd "$copy" && bash "$script") </dev/null >"$scratch/last.out" 2>&1 || {
    cat "$scratch/last.out" >&2
    fail "$doc: the block last named above failed"
  }
  # An example prints only true lines: a file it says is missing, or a
  # warning, is a fault of the example or of what it runs, unless the
  # document shows that very line (a count such as "0 warnings" is none).
  false_lines=$(awk -v copy="$copy/" '
    /^== / { block = substr($0, 4); next }
    {
      line = $0
      while ((at = index(line, copy)) > 0) line = substr(line, 1, at - 1) substr(line, at + length(copy))
      low = tolower(line)
      if (low ~ /no such file/ || (low ~ /warning/ && low !~ /(^|[ ,(])[0-9]+ warnings?([ ,.)]|$)/)) print block "\t" line
    }' "$scratch/last.out")
  while IFS=$'\t' read -r block line; do
    [ -n "$line" ] || continue
    grep -q -F -- "$line" "$top/$doc" || fail "$block: the example prints a line the document does not show: $line"
  done <<<"$false_lines"
done

for block in "${left[@]}"; do echo "check-docs: not run: $block"; done

# ---- nothing left in the copy that .gitignore does not name, nothing changed
status | diff "$scratch/status.before" - >&2 || fail "the blocks left files in the checkout that .gitignore does not name, or changed its files (above)"
echo "check-docs: every block of README.md, CONTRIBUTING.md and docs/ ran but those named above, leaving the checkout as it was"
