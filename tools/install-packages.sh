#!/usr/bin/env bash
# Installs the Debian packages named as arguments that are not installed yet
# (apt-get update once, then install). Idempotent: when everything is present
# it prints nothing, changes nothing and needs no network. Otherwise it prints
# one line; the package manager's output goes to build/deps.log and is shown
# whole only when it fails. A package named twice is installed and counted once;
# the log holds only the last run.
#
#   install-packages.sh PACKAGE...
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tools/script.sh"
script_start install-packages.sh "" "$@"
for p in "$@"; do
  case "$p" in -*) script_mistake "unknown option $p (see --help)" ;; esac
done
command -v dpkg-query >/dev/null || { echo "install-packages.sh: no dpkg-query: the packages are Debian's" >&2; exit 1; }
log="$top/build/deps.log"
missing=()
declare -A named=()
for p in "$@"; do
  [ -z "${named[$p]:-}" ] || continue
  named[$p]=1
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
mkdir -p "$top/build"
count=${#missing[@]}
echo "installing $count package$([ "$count" -eq 1 ] || echo s); log in ${log#"$top"/}"
export DEBIAN_FRONTEND=noninteractive
if ! { echo "== $(date -u '+%F %T') installing: ${missing[*]}"
       $sudo apt-get update && $sudo apt-get install -y --no-install-recommends "${missing[@]}"; } >"$log" 2>&1 </dev/null; then
  cat "$log" >&2
  echo "the package manager failed to install: ${missing[*]} (its output is above and in $log)" >&2
  exit 1
fi
