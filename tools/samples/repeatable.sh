# Sourced by the generators: their output is committed, so one script run twice
# must write the same bytes (no PNG time chunks, no random dither).
export SOX_OPTS=-R
convert() {
  local n=$#
  command convert "${@:1:n-1}" -define png:exclude-chunks=date,time "${!n}"
}

# Each XML file a generator writes (.xml, .xui, .soundproject) opens with a
# comment naming the script that wrote it, right after the XML declaration
# where there is one (nothing may come before it), and the entry script that
# ran it. A generator ends with `provenance`, which names it in every such
# file of the sample and fixture titles it changed: those without the
# comment that were not there, without it and as they are, when it started.
# A script run by another ends first, so each file names the script that
# wrote it, not the one that ran that script. The other text the generators
# write takes no comment: JSON has none, nor do the sprite and track lists,
# the fixture's SystemData.dat or the mole game's scripts;
# tools/samples/README.md names their scripts.
provenance_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export SAMPLES_ENTRY=${SAMPLES_ENTRY:-$(basename "$0")}
provenance_mark='<!-- Written by tools/samples/'
# provenance_unstamped: "CHANGED PATH" of each XML file of the titles
# without the comment (CHANGED: its inode's change time).
provenance_unstamped() {
  local changed file first second
  while IFS=' ' read -r -d '' changed file; do
    first='' second=''
    { IFS= read -r first && IFS= read -r second; } <"$file" || true
    case "$first$second" in *"$provenance_mark"*) ;; *) printf '%s %s\0' "$changed" "$file" ;; esac
  done < <(find "$provenance_top/samples" "$provenance_top/tests" -type f \
    \( -name '*.xml' -o -name '*.xui' -o -name '*.soundproject' \) -printf '%C@ %p\0' 2>/dev/null)
}
declare -A provenance_before=()
while IFS=' ' read -r -d '' provenance_changed provenance_file; do
  provenance_before[$provenance_file]=$provenance_changed
done < <(provenance_unstamped)
provenance() {
  local script changed file first comment
  script=$(basename "$0")
  comment="$provenance_mark$script"
  [ "$script" = "$SAMPLES_ENTRY" ] || comment+=", run by $SAMPLES_ENTRY"
  comment+=': change that script, not this file. -->'
  while IFS=' ' read -r -d '' changed file; do
    [ "${provenance_before[$file]:-}" != "$changed" ] || continue
    first=''
    IFS= read -r first <"$file" || true
    case "$first" in
      '<?xml'*) { printf '%s\n%s\n' "$first" "$comment"; tail -n +2 "$file"; } >"$file.provenance" ;;
      *) { printf '%s\n' "$comment"; cat "$file"; } >"$file.provenance" ;;
    esac
    # The description's time stays what the script made it: a compiled
    # twin records it.
    touch -r "$file" "$file.provenance"
    mv -f "$file.provenance" "$file"
  done < <(provenance_unstamped)
}
