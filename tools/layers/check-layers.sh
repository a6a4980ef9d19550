#!/usr/bin/env bash
# The layering check: every library calls only into itself, the libraries it
# links in the build (directly or through them) and outside packages.
#
#   check-layers.sh GRAPH
#
# GRAPH has one line per library, "name|file|group|dependencies" (the build
# writes library-graph.txt). Fails, naming what it found, on
#   - an upward use: a symbol a library needs that only a library outside its
#     dependencies defines;
#   - a weak stand-in: a weak definition that a strong one elsewhere in the
#     same deliverable overrides, which hides it when the strong one is lost;
#   - a cycle among the libraries' dependencies.
# Libraries of different groups (player, widget) never link together, so only
# those of one group, and the platform below both, are compared.
set -euo pipefail

graph=${1:?usage: check-layers.sh GRAPH}
[ -r "$graph" ] || { echo "check-layers: cannot read $graph" >&2; exit 2; }

symbols=$(mktemp)
trap 'rm -f "$symbols"' EXIT

# "library type symbol" for every global symbol of every library.
while IFS='|' read -r name file group deps; do
  [ -n "$name" ] || continue
  [ -r "$file" ] || { echo "check-layers: $name: no file $file (build it first)" >&2; exit 2; }
  dynamic=()
  case "$file" in *.so | *.so.*) dynamic=(-D) ;; esac
  nm "${dynamic[@]}" -P -A "$file" 2>/dev/null | awk -v lib="$name" '{ print lib, $3, $2 }'
done <"$graph" >"$symbols"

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

  FNR == NR {
    split($0, f, "|")
    libs[f[1]] = 1; group[f[1]] = f[3]; deps[f[1]] = f[4]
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
    for (lib in libs) closure(lib)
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
' "$graph" "$symbols" | sort | c++filt)

libraries=$(grep -c . "$graph")
if [ -n "$report" ]; then
  echo "$report"
  echo "check-layers: $libraries libraries: $(grep -c . <<<"$report") finding(s)"
  exit 1
fi
echo "check-layers: $libraries libraries: no upward use, no weak stand-in, no cycle"
