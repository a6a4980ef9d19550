#!/usr/bin/env bash
# Captures the frames of docs/samples.md, "What The Lantern Fox looks like",
# from headless runs of samples/TheLanternFox on the virtual clock, into
# docs/pictures/.
# Each shot opens a copy of the book at a spread (without the logo), plays
# an event script and keeps one frame.
# Usage: capture-lanternfox.sh [BUILD] (default build/test, after the test command)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/capture.sh"

# shot NAME SPREAD FRAME EVENTS [SAVED]: plays the book opened at SPREAD
# with the event lines EVENTS and keeps frame FRAME as NAME.png. With SAVED
# the run starts from the save file an earlier run left at SPREAD.
shot() {
  local name=$1 spread=$2 frame=$3 events=$4 saved=${5:-}
  local run="$work/$name"
  title_copy "$run" TheLanternFox "$spread" 1
  [ -z "$saved" ] || cp -r "$saved" "$run/device"
  printf '%s\n' "$events" > "$run/events.txt"
  capture_frame "$run" "$frame" "$out/$name.png"
}

shot title-page 0 75 ''
shot story-page 1 150 ''
# The branch page's right arrow asks which way.
shot branch-box 2 300 '200 touch 458 136
204 release'
# The same box with a label too long for its place, which the title check
# warns of ("does not fit its box ClickableText1 ... px of it is cut"):
# the box shows only the label's first line.
long_label() {
  local run="$work/branch-box-long-label"
  title_copy "$run" TheLanternFox 2 1
  sed -i 's#ChoiceText="Woods, River"#ChoiceText="Woods, River and the hills beyond"#' "$run/Title/Data/LanternFox/Spread02/Spread02.xml"
  printf '%s\n' '200 touch 458 136' '204 release' > "$run/events.txt"
  capture_frame "$run" 300 "$out/branch-box-long-label.png"
}
long_label
shot glossary-box 6 120 '60 touch 110 140
62 release'
# The reader's menu opened again after "Read on my own" and "Level 3" were
# chosen from it: it marks both before any tab is touched.
shot reader-menu 1 950 '100 buttons 0x8
102 buttons 0
160 touch 44 19
163 release
240 touch 78 142
243 release
540 buttons 0x8
542 buttons 0
600 touch 130 19
603 release
680 touch 240 142
683 release
860 buttons 0x8
862 buttons 0'
# The contents of a book of seven pages, one a spread from 0 to 6: the
# menu's contents tab lays out all seven buttons in one row on the screen.
seven_pages() {
  local run="$work/menu-contents-seven"
  title_copy "$run" TheLanternFox 1 1
  sed -i -e 's#name="SpreadPageCount" type="int" value="2"#name="SpreadPageCount" type="int" value="7"#' \
    -e 's#name="OtherPageCount" type="int" value="2"#name="OtherPageCount" type="int" value="0"#' \
    -e 's#&lt;2,6&gt;&lt;3,8&gt;##' "$run/Title/Data/config.xml"
  local n
  for n in 7 6 5; do
    sed -i "/<Id>PreviewButton4<\/Id>/{p;s/PreviewButton4/PreviewButton$n/}" "$run/Title/Data/Xui/Menu.xui"
    cp "$run/Title/Data/Xui/Menu/LanternFox_preview_4.png" "$run/Title/Data/Xui/Menu/LanternFox_preview_$n.png"
  done
  printf '%s\n' '100 touch 240 20' '103 release' '160 touch 216 19' '163 release' > "$run/events.txt"
  capture_frame "$run" 240 "$out/menu-contents-seven.png"
}
seven_pages
# The contents of a book of fourteen spreads (spreads 7 to 13 told again from
# spreads 3 and 4's folders, in place of the fair and the badge board): a row
# holds seven page buttons between the page arrows. The first page, and the
# second after the forward arrow.
fourteen_pages() {
  local shot=$1 events=$2
  local run="$work/$shot" n id folder
  title_copy "$run" TheLanternFox 1 1
  sed -i -e 's#name="SpreadPageCount" type="int" value="2"#name="SpreadPageCount" type="int" value="14"#' \
    -e 's#name="OtherPageCount" type="int" value="2"#name="OtherPageCount" type="int" value="0"#' \
    -e 's#&lt;2,6&gt;&lt;3,8&gt;##' -e '/<p name="RewardSpread"/d' "$run/Title/Data/config.xml"
  local spreads="$run/Title/Data/LanternFox/BookConfig.xml"
  sed -i -e '/<Spread Id="[78]"/d' -e '/<MiniGame /d' "$spreads"
  for id in 7 8 9 10 11 12 13; do
    folder=$([ $((id % 2)) = 1 ] && echo Spread03 || echo Spread04)
    sed -i "s#</BookConfig>#  <Spread Id=\"$id\" FilePath=\"$folder\\\\\" Name=\"$folder.xml\"/>\n</BookConfig>#" "$spreads"
  done
  for n in 14 13 12 11 10 9 8 7 6 5; do
    sed -i "/<Id>PreviewButton4<\/Id>/{p;s/PreviewButton4/PreviewButton$n/}" "$run/Title/Data/Xui/Menu.xui"
    cp "$run/Title/Data/Xui/Menu/LanternFox_preview_4.png" "$run/Title/Data/Xui/Menu/LanternFox_preview_$n.png"
  done
  { printf '%s\n' '100 touch 240 20' '103 release' '160 touch 216 19' '163 release'; [ -z "$events" ] || printf '%s\n' "$events"; } > "$run/events.txt"
  capture_frame "$run" 240 "$out/$shot.png"
}
fourteen_pages menu-contents-fourteen ''
fourteen_pages menu-contents-fourteen-2 '200 touch 420 220
203 release'
shot activity 5 440 '150 touch 80 246
152 release'
# The badge board after the fair: each game lost once and then won from its
# page, as the fair's end-to-end runs play them (cake, moles, Thrumbo's
# robots), and on from the fair's last page to the board.
tap() { printf '%s touch %s\n%s release\n' "$1" "$2" "$(($1 + ${3:-3}))"; }
key() { printf '%s buttons %s\n%s buttons 0\n' "$1" "$2" "$(($1 + 2))"; }
taps() { local f n=0 places=("${@:4}"); for ((f = $1; f < $2; f += $3, n++)); do tap "$f" "${places[n % ${#places[@]}]}" 2; done; }
to_plate() { local i; for i in 0 1 2 3 4 5 6 7 8; do echo "$(($1 + i)) touch $(($2 + (240 - $2) * i / 8)) $(($3 + (150 - $3) * i / 8))"; done; echo "$(($1 + 9)) release"; }
# The moles' and Thrumbo's countdowns (a second a number and half a second
# of "Go!") are L frames longer than the ones this was first timed by; the
# cake's second round skips its tutorial and the countdown with it.
L=$((3 * 60 + 30 - 59))
fair() {
  local t=$1 start='240 210'
  key $((t + 150)) 0x1; tap $((t + 300)) "$start"; tap $((t + 400)) '240 60'; tap $((t + 600)) '440 242'
  tap $((t + 760)) "$start"; key $((t + 850)) 0x2; key $((t + 950)) 0x1; tap $((t + 1100)) "$start"
  tap $((t + 1180)) '240 60'; to_plate $((t + 1300)) 60 140; to_plate $((t + 1380)) 318 48; to_plate $((t + 1460)) 314 144
  tap $((t + 1540)) '370 242'; tap $((t + 1780)) "$start"
  t=$((t + 1900))
  key $((t + 150)) 0x1; tap $((t + 300)) "$start"; tap $((t + 340)) '240 120'; tap $((t + 1350 + L)) '180 195'
  tap $((t + 1375 + L)) '240 120'; taps $((t + 1460 + 2 * L)) $((t + 2050 + 2 * L)) 8 '90 170' '240 170' '390 170'
  tap $((t + 2150 + 2 * L)) '300 195'; tap $((t + 2300 + 2 * L)) "$start"
  t=$((t + 2500 + 2 * L))
  key $((t + 150)) 0x1; tap $((t + 300)) "$start"; tap $((t + 400)) '240 100'; tap $((t + 1400 + L)) '180 190'
  tap $((t + 1420 + L)) '240 100'; taps $((t + 1500 + 2 * L)) $((t + 2300 + 2 * L)) 10 '190 235' '290 235'
  tap $((t + 2400 + 2 * L)) '300 190'; tap $((t + 2550 + 2 * L)) "$start"
  key $((t + 2850 + 2 * L)) 0x1
}
# The board once it has settled, the overlay's menu arrow shown again.
shot badge-board 7 $((7410 + 4 * L)) "$(fair 0)"
# The resume question: a first run leaves the book at the story's second
# page; the next one asks whether to go on there.
shot story-saved 1 280 '200 buttons 0x1
202 buttons 0'
shot resume-question 0 60 '' "$work/story-saved/device"
rm -f "$out/story-saved.png"
