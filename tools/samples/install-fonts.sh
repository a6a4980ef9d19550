#!/usr/bin/env bash
# Copies the TrueType fonts of the sample title and of the fixture titles
# PageBook and SceneDemo from fonts-dejavu-core under the names their configuration and
# scenes use. Idempotent: an up-to-date copy is
# left alone.
#
#   install-fonts.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
source "$top/tools/script.sh"
script_start install-fonts.sh "" "$@"
[ $# -eq 0 ] || script_mistake "no arguments, not $1 (see --help)"
source_dir=/usr/share/fonts/truetype/dejavu
targets=("$top/samples/TheLanternFox/Data/Fonts" "$top/samples/TheBerryPatch/Data/Fonts" "$top/samples/TheToyFactory/Data/Fonts" "$top/samples/TheChase/Data/Fonts" "$top/samples/TheStarter/Data/Fonts" "$top/samples/TheRaceDay/Data/Fonts" "$top/tests/e2e/PageBook/Data/Fonts" "$top/tests/e2e/SceneDemo/Data/Fonts")

# needed name = font of the package
fonts=(
  "ZOVirevuDode.ttf=DejaVuSans.ttf"  # the text elements' default font
)

[ -d "$source_dir" ] || { echo "install-fonts: $source_dir missing (fonts-dejavu-core)" >&2; exit 1; }
for target_dir in "${targets[@]}"; do
  mkdir -p "$target_dir"
  for entry in "${fonts[@]}"; do
    name=${entry%%=*}
    from="$source_dir/${entry#*=}"
    to="$target_dir/$name"
    if [ -f "$to" ] && cmp -s "$from" "$to"; then continue; fi
    cp "$from" "$to.tmp"
    mv -f "$to.tmp" "$to"
  done
done
