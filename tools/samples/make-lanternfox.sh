#!/usr/bin/env bash
# Writes the sample title samples/TheLanternFox, a small book of nine
# spreads: the title page (0), a story of two pages (1), a branch (2) whose
# choice leads to the woods (3) or the river (4), which meet again at the
# activity of five questions (5), the glossary of three words (6), the fair
# (7) with the book's three games (make-lanternfox-minigames.sh) and, last,
# the reward spread with its badge board (8). Each spread's description has its
# compiled ".spd" twin, made by storyloom-tool. The HUD, the reader's menu,
# the activity menu, the loading scene, the cues and the popup looks come
# from the fixture book's scripts, pointed at this title.
# Usage: make-lanternfox.sh [STORYLOOM_TOOL]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/repeatable.sh"
script_needs convert
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
tool=${1:-$top/build/test/tools/storyloom-tool/storyloom-tool}
tool=$(samples_program "$tool")
title="$top/samples/TheLanternFox"
samples_keep "$title"
export TITLE="$title" BOOK=LanternFox SPREADS=no MENU_SOUNDS=Cues MENU_LABELS=yes
rm -rf "$title/Data/LanternFox" "$title/Data/Xui" "$title/Data/Sound" "$title/Data/Logo"
mkdir -p "$title/Data/Xui/Skin" "$title/Data/Logo"

cat > "$title/MetaInfo.json" <<'JSON'
{
  "productId": 2001,
  "partNumber": "SL-LF-0001",
  "packageVersion": "1.0.0",
  "tags": ["storybook"]
}
JSON

bash "$here/make-lanternfox-config.sh"
HUD_BUTTON=no bash "$here/make-hud.sh" "$title/Data/Xui" --overlay
bash "$here/make-pagebook-cues.sh"
bash "$here/make-pagebook-menu.sh"
bash "$here/make-pagebook-activityhud.sh"
bash "$here/make-pagebook-scenes.sh"
bash "$here/make-pagebook-popups.sh"
bash "$here/make-pagebook-activities.sh"
bash "$here/make-lanternfox-skins.sh"
bash "$here/make-lanternfox-spreads.sh"
bash "$here/make-lanternfox-minigames.sh"
# The twin records its description's time: a fixed one keeps it the same
# from run to run.
for spread in "$title"/Data/LanternFox/Spread*/Spread*.xml; do
  touch -d '2026-01-01 00:00:00 UTC' "$spread"
  "$tool" spread convert "$spread" "${spread%.xml}.spd" >/dev/null
done
# The contents previews are the pages the book's TocMap names, drawn by the
# player's own scene code in the title's looks and scaled down.
work=$(mktemp -d)
samples_on_exit 'rm -rf "$work"'
n=1
for spread in 00 01 06 08; do
  # The scene's pictures are found from the folder it runs in.
  (cd "$title/Data/LanternFox/Spread$spread" && "$tool" scene render "Spread$spread.xui" --skin "$title/Data/Xui/Skin/Default.xui" --at 0 "$work/page.png" >/dev/null 2>&1)
  convert "$work/page.png" -resize 62x32! "PNG32:$title/Data/Xui/Menu/LanternFox_preview_$n.png"
  n=$(( n + 1 ))
done
provenance
