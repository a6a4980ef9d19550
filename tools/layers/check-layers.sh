#!/usr/bin/env bash
# The layering check: every library calls only into itself, the libraries it
# links in the build (directly or through them) and outside packages.
#
#   check-layers.sh GRAPH
#
# GRAPH has one line per library, "name|file|group|dependencies|sources|folder"
# (the build writes library-graph.txt; the folder is the one whose
# CMakeLists.txt defines the library). Fails, naming what it found, on
#   - a folder that builds two libraries: each folder is one library, so that
#     the folders stand in the layers as their libraries do;
#   - an upward use: a symbol a library needs that only a library outside its
#     dependencies defines;
#   - an upward include: a header that a library's sources or their headers
#     include, of a library outside its dependencies (a header belongs to the
#     library that compiles the source of its name);
#   - a weak stand-in: a weak definition that a strong one elsewhere in the
#     same deliverable overrides, which hides it when the strong one is lost;
#   - a cycle among the libraries' dependencies, and so among their folders.
# Libraries of different groups (player, widget) never link together, so only
# those of one group, and the platform below both, are compared.
set -euo pipefail
source "$(dirname "$0")/../script.sh"
script_start check-layers.sh "" "$@"
case "${1:-}" in -*) script_mistake "unknown option $1 (see --help)" ;; esac
[ $# -eq 1 ] || script_mistake "usage: check-layers.sh GRAPH (see --help)"
graph=$1
script_needs nm
[ -r "$graph" ] || { echo "check-layers: cannot read $graph" >&2; exit 2; }

symbols=$(mktemp)
includes=$(mktemp)
script_on_stop 'rm -f "$symbols" "$includes"'

# "library type symbol" for every global symbol of every library.
while IFS='|' read -r name file group deps sources folder; do
  [ -n "$name" ] || continue
  [ -r "$file" ] || { echo "check-layers: $name: no file $file (build it first)" >&2; exit 2; }
  dynamic=()
  case "$file" in *.so | *.so.*) dynamic=(-D) ;; esac
  nm "${dynamic[@]}" -P -A "$file" 2>/dev/null | awk -v lib="$name" '{ print lib, $3, $2 }'
done <"$graph" >"$symbols"

# "H|HEADER" for every header in the folders of the libraries' sources, and
# "I|FILE|INCLUDED" for every quoted include of those sources and headers.
while IFS='|' read -r name file group deps sources folder; do
  for source in $sources; do echo "${source%/*}"; done
done <"$graph" | sort -u >"$includes.dirs"
{
  find $(cat "$includes.dirs") -maxdepth 1 \( -name '*.h' -o -name '*.hpp' \) 2>/dev/null | sort -u | sed 's/^/H|/'
  { cut -d'|' -f5 "$graph" | tr ' ' '\n'; find $(cat "$includes.dirs") -maxdepth 1 \( -name '*.h' -o -name '*.hpp' \) 2>/dev/null; } |
    grep . | sort -u | xargs -r -d '\n' grep -H '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' 2>/dev/null |
    sed 's/^\([^:]*\):[^"]*"\([^"]*\)".*/I|\1|\2/'
} >"$includes" || true
rm -f "$includes.dirs"

report=$(awk '
  function closure(lib,   n, i, parts, dep) {
    if (done[lib]) return
    if (onpath[lib]) {
      path = lib
      for (i = depth; i > 0 && stack[i] != lib; --i) path = stack[i] " -> " path
      path = lib " -> " path
      if (!(path in cycles)) { cycles[path] = 1; print "cycle: " path }
      return
    }
    onpath[lib] = 1; stack[++depth] = lib
    n = split(deps[lib], parts, " ")
    for (i = 1; i <= n; ++i) {
      dep = parts[i]
      closure(dep)
      below[lib, dep] = 1
      for (other in libs) if (below[dep, other]) below[lib, other] = 1
    }
    --depth; onpath[lib] = 0; done[lib] = 1
  }
  # Libraries that can meet in one link: one group, or the platform below it.
  function meet(a, b) { return group[a] == group[b] || group[a] == "platform" || group[b] == "platform" }

  function stem(path) { sub(/\.[^.\/]*$/, "", path); return path }
  function dir(path) { sub(/\/[^\/]*$/, "", path); return path }
  function base(path) { sub(/^.*\//, "", path); return path }
  # The library of an included header: beside the including file, else the
  # only one within reach of the including library with a header ending
  # in the name as written; "" for none.
  function headerOwner(lib, file, text,   n, i, cand, found, c, o) {
    if ((dir(file) "/" text) in owns) return owns[dir(file) "/" text]
    n = split(bybase[base(text)], cand, " "); found = ""; c = 0
    for (i = 1; i <= n; ++i) {
      o = owns[cand[i]]
      if (substr(cand[i], length(cand[i]) - length(text)) == "/" text && meet(lib, o) && \
          index(" " found " ", " " o " ") == 0) { found = found " " o; ++c }
    }
    return c == 1 ? substr(found, 2) : ""
  }

  FILENAME == ARGV[1] {
    split($0, f, "|")
    libs[f[1]] = 1; group[f[1]] = f[3]; deps[f[1]] = f[4]
    if (f[6] != "") folderlibs[f[6]] = folderlibs[f[6]] " " f[1]
    n = split(f[5], srcs, " ")
    for (i = 1; i <= n; ++i) {
      owns[srcs[i]] = f[1]; stemlib[stem(srcs[i])] = f[1]
      d = dir(srcs[i])
      if (!((d, f[1]) in dirhas)) { dirhas[d, f[1]] = 1; dirlibs[d] = dirlibs[d] " " f[1]; ++dircount[d] }
    }
    next
  }
  # A header belongs to the library that compiles the source of its name,
  # else to the one library that compiles sources in its folder.
  FILENAME == ARGV[2] && substr($0, 1, 2) == "H|" {
    split($0, f, "|"); h = f[2]
    if (stem(h) in stemlib) owns[h] = stemlib[stem(h)]
    else if (dircount[dir(h)] == 1) owns[h] = substr(dirlibs[dir(h)], 2)
    else next
    bybase[base(h)] = bybase[base(h)] " " h
    next
  }
  FILENAME == ARGV[2] {
    split($0, f, "|")
    if (f[2] in owns && f[3] !~ /^\.\.\//) included[++includeCount] = f[2] "|" f[3]
    next
  }
  {
    lib = $1; type = $2; sym = $3
    if (type == "U") { need[lib, sym] = 1; needs[lib] = needs[lib] " " sym }
    else if (type == "W" || type == "V") { weak[sym] = weak[sym] " " lib }
    else if (type ~ /^[TDBRCGSiu]$/) { strong[sym] = strong[sym] " " lib }
    if (type != "U" && type != "w" && type != "v") defined[lib, sym] = 1
  }
  END {
    for (d in folderlibs) if (split(folderlibs[d], parts, " ") > 1) print "two libraries in one folder: " d " builds" folderlibs[d]
    for (lib in libs) closure(lib)
    for (k = 1; k <= includeCount; ++k) {
      split(included[k], f, "|")
      lib = owns[f[1]]; up = headerOwner(lib, f[1], f[2])
      if (up != "" && up != lib && !below[lib, up] && !seenInclude[lib, f[2]]) {
        seenInclude[lib, f[2]] = 1
        print "upward include: " lib " includes " f[2] " of " up " (" f[1] ")"
      }
    }
    for (lib in libs) {
      n = split(needs[lib], list, " ")
      for (i = 1; i <= n; ++i) {
        sym = list[i]
        if (defined[lib, sym] || seen[lib, sym]) continue
        seen[lib, sym] = 1
        ok = 0; from = ""
        m = split(strong[sym] weak[sym], owners, " ")
        for (j = 1; j <= m; ++j) {
          owner = owners[j]
          if (!meet(lib, owner)) continue
          if (below[lib, owner]) { ok = 1; break }
          if (index(" " from " ", " " owner " ") == 0) from = from (from == "" ? "" : " ") owner
        }
        if (!ok && from != "") print "upward: " lib " uses " sym " of " from
      }
    }
    for (sym in weak) {
      if (!(sym in strong)) continue
      n = split(weak[sym], wl, " "); m = split(strong[sym], sl, " ")
      for (i = 1; i <= n; ++i) for (j = 1; j <= m; ++j) {
        if (!meet(wl[i], sl[j]) || seen2[wl[i], sym]) continue
        seen2[wl[i], sym] = 1
        print "weak stand-in: " wl[i] " defines " sym " weakly, " sl[j] " strongly"
      }
    }
  }
' "$graph" "$includes" "$symbols" | sort | c++filt)

libraries=$(grep -c . "$graph")
if [ -n "$report" ]; then
  echo "$report"
  echo "check-layers: $libraries libraries: $(grep -c . <<<"$report") finding(s)"
  exit 1
fi
echo "check-layers: $libraries libraries, one a folder: no upward use or include, no weak stand-in, no cycle of libraries or folders"
