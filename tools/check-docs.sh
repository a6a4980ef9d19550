#!/usr/bin/env bash
# Runs the commands README.md, CONTRIBUTING.md and docs/*.md show, as they are written there,
# in each document's order and from the folder they name, and fails on the
# first that fails, on commands run out of a document's order, and on a file
# they leave in the checkout: what they write beside them must be named by
# .gitignore, and git status must be the same after as before. Every
# command of the documents' code blocks must be one this script runs or one it
# names below as run elsewhere, so that a command added to a document without
# being tried fails here.
#
#   bash tools/check-docs.sh [BUILD]        BUILD: a build folder (default build/test)
#   bash tools/check-docs.sh --all [BUILD]  also the play command's runs (a build of build/play)
#
# The commands run "in the checkout": here a scratch folder that shows the
# checkout's folders, so that what they write (pictures, sounds, the device
# folder) lands in it; its build/play and build/test are BUILD. The authoring
# guide's that write into the starter run in a scratch copy of it. Each code
# block starts in the checkout.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
all=no
if [ "${1:-}" = --all ]; then
  all=yes
  shift
fi
build=$(cd "${1:-$top/build/test}" && pwd)

# The commands of the documents that this script does not run, each with why.
elsewhere=(
  # the CI command itself, which runs this script, and its build and one of
  # its tests by hand
  "bash tools/test.sh"
  "cmake --build build/test"
  "ctest --test-dir build/test -R LayerCheck --output-on-failure"
  # they regenerate the committed sample (minutes, and packages of their own)
  "bash tools/samples/install-tools.sh"
  "bash tools/samples/make-lanternfox.sh"
  # the soak at its full length: half an hour; CI runs its short form
  "STORYLOOM_SOAK_FRAMES=100000 ctest --test-dir build/test -R 'TitleSoak.*TheLanternFox' --output-on-failure"
  "STORYLOOM_SOAK_FRAMES=100000 ctest --test-dir build/test -R 'TitleSoak.*TheBerryPatch' --output-on-failure"
  "STORYLOOM_SOAK_FRAMES=100000 ctest --test-dir build/test -R 'TitleSoak.*TheToyFactory' --output-on-failure"
  "STORYLOOM_SOAK_FRAMES=100000 ctest --test-dir build/test -R 'TitleSoak.*TheChase' --output-on-failure"
  "STORYLOOM_SOAK_FRAMES=100000 ctest --test-dir build/test -R 'TitleSoak.*TheRaceDay' --output-on-failure"
  "STORYLOOM_SOAK_SEED=1234 ctest --test-dir build/test -R 'TitleSoak.*TheLanternFox' --output-on-failure"
  # a Release build of its own and every benchmark at length; CI runs each
  # benchmark once, briefly, in the test build
  "cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTORYLOOM_TESTS=OFF"
  'ninja -C build/bench && for b in build/bench/bench/*/bench_*; do [ -f "$b" ] && "$b"; done'
  # the synopsis of zuli-host's command line, not a command
  "zuli-host [options] APPLICATION.so [TITLE_FOLDER]"
  # they take the files the documents' blocks show, which the reader writes
  "storyloom-tool terrain build yard-terrain.xml Yard_Game.xml"
  "storyloom-tool map pack yard-map.txt Yard.map"
  "storyloom-tool map info Yard.map Data/MapTextures"
  "storyloom-tool terrain build yard-terrain.xml Data/Levels/Yard_Game.xml"
  "storyloom-tool map pack yard-map.txt Data/Levels/Yard.map"
)
# The play command's runs, with --all (each builds build/play first).
play_runs=(
  "bash tools/play.sh"
  "bash tools/play.sh --title TheLanternFox"
  "bash tools/play.sh --title samples/TheBerryPatch"
  "bash tools/play.sh --title TheBerryPatch"
  "bash tools/play.sh --title TheChase"
  "bash tools/play.sh --title TheRaceDay"
  "bash tools/play.sh --headless --frames 120 --capture out --capture-at 60,120"
  "bash tools/play.sh --trace"
  "bash tools/play.sh --headless --frames 600 samples/TheStarter"
  "bash tools/play.sh samples/TheStarter"
)

ran=()
fail() {
  echo "check-docs: $*" >&2
  exit 1
}

# run FOLDER COMMAND: the command as the document has it, in FOLDER.
run() {
  local folder=$1 command=$2
  ran+=("$command")
  echo "+ (in ${folder#"$scratch"/}) $command"
  (cd "$folder" && eval "$command") >"$scratch/last.out" 2>&1 || {
    cat "$scratch/last.out" >&2
    fail "failed: $command"
  }
}

# expect TEXT: the last command printed TEXT.
expect() {
  grep -qF -- "$1" "$scratch/last.out" || {
    cat "$scratch/last.out" >&2
    fail "expected \"$1\" from: ${ran[-1]}"
  }
}

# Every command of a code block (a line indented by four spaces that starts
# with a program, a path or a variable) of the two documents; the blocks
# that show a file's lines are not commands.
doc_commands() {
  for doc in "${docs[@]}"; do
    sed -n 's/^    \([^ ].*\)$/\1/p' "$top/$doc" |
      grep -E '^(storyloom-tool|larkspur-tool|zuli-host|bash|sudo|export|mkdir|printf|ctest|cmake|ninja|[A-Z_]+=|[^ <][^ <>]*/)' || true
  done
}

docs=(README.md CONTRIBUTING.md)
for doc in "$top"/docs/*.md; do docs+=("docs/${doc##*/}"); done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# What the checkout holds before, to tell what the commands leave in it.
status() { git -C "$top" status --porcelain --untracked-files=all; }
status >"$scratch/status.before"

# ---- README.md and docs/, in the checkout
checkout="$scratch/checkout"
mkdir -p "$checkout/build"
for folder in samples tests tools docs; do ln -s "$top/$folder" "$checkout/$folder"; done
ln -s "$build" "$checkout/build/play"
ln -s "$build" "$checkout/build/test"

run "$checkout" "bash tools/play.sh --list"
expect "TheLanternFox  The Lantern Fox: StepByStep2, WhackAMole, Thrumbo"
expect "TheBerryPatch  The Berry Patch: BerryCatch, PenguinCatch"
expect "TheStarter     The Starter: no games"
run "$checkout" 'export PATH="$PWD/build/play/tools/storyloom-tool:$PATH"'
export PATH="$checkout/build/play/tools/storyloom-tool:$checkout/build/play/tools/larkspur-tool:$PATH"
run "$checkout" "storyloom-tool title check samples/TheLanternFox"
expect "0 errors"
run "$checkout" "storyloom-tool game check samples/TheLanternFox"
expect "MiniGame2 (XUI2 WhackAMole, slot 2 (save words 11 tutorial)): ok"
run "$checkout" "storyloom-tool config get samples/TheLanternFox/Data/config.xml Root.StartBook"
expect "LanternFox"
run "$checkout" "storyloom-tool config dump samples/TheLanternFox/Data/config.xml"
run "$checkout" "storyloom-tool book info samples/TheLanternFox/Data/LanternFox/BookConfig.xml"
run "$checkout" "storyloom-tool spread dump samples/TheLanternFox/Data/LanternFox/Spread01/Spread01.spd"
expect "page count:"
run "$checkout" "storyloom-tool sprite info tests/e2e/SceneDemo/Data/AnimatedSprites/fox/fox.anim"
run "$checkout" "storyloom-tool image convert tests/e2e/SceneDemo/Data/AnimatedSprites/fox/fox_body_page0.udi fox.png"
run "$checkout" "storyloom-tool image info fox.png"
run "$checkout" "storyloom-tool cue render tests/e2e/SceneDemo/Data/Sound/Cues/BookCues.xml Intro intro.wav"
run "$checkout" "storyloom-tool scene dump tests/e2e/SceneDemo/Data/Xui/TitleCard.xui"
run "$checkout" "storyloom-tool scene render samples/TheLanternFox/Data/LanternFox/Spread01/Spread01.xui --skin samples/TheLanternFox/Data/Xui/Skin/Default.xui --at 0 page.png"
run "$checkout" "storyloom-tool catch dump samples/TheBerryPatch/Data/BerryPatch/MiniGame/Berry/Berry.xml"
run "$checkout" "storyloom-tool train info samples/TheRaceDay/Data/config.xml"
expect "0 warnings"
run "$checkout" "storyloom-tool level info tests/GE2D/World/Data/Levels/Level1.xml"
run "$checkout" "storyloom-tool level run tests/GE2D/World tests/GE2D/World/Data/Levels/Level1.xml --frames 60 --print-at 0,60 --capture shots --capture-at 60"
run "$checkout" "storyloom-tool terrain info tests/GE2D/World/Data/Levels/Level1_Game.xml"
run "$checkout" "storyloom-tool scene convert tests/e2e/SceneDemo/Data/Xui/TitleCard.xui TitleCard.xub"
run "$checkout" "storyloom-tool sound render tests/e2e/SceneDemo/Data/Sound/SoundList.xml Chime chime.wav"
[ -s "$checkout/chime.wav" ] || fail "sound render wrote no chime.wav"
run "$checkout" "storyloom-tool story split \"The fox lit her lantern.\""
run "$checkout" "build/play/platform/host/zuli-host --headless --virtual-clock --frames 60 --device device build/play/player/libStoryloom.so samples/TheStarter"
run "$checkout" "storyloom-tool save dump device/Players/1/LocalData/TheStarter/Book.dat"
expect "schema: 0x18290018"
run "$checkout/samples/TheChase" "storyloom-tool chase info Data/config.xml Book.Chase.TowRun"
expect "player entity 1 Ruxen"
expect "  CrouchObject lane 0 x 1000"
run "$checkout/samples/TheChase" "storyloom-tool chase info Data/config.xml Book.Chase.SkelvaneRun"
expect "ScoreRequied 53"
expect "3 letters for ScoreRequied 53"
run "$checkout/samples/TheChase" "storyloom-tool chase info Data/config.xml Book.Chase.DogRun"
expect "player entity 1 Dog"
expect "  CrossObject lane 0 x 800"
run "$checkout/samples/TheRaceDay" "storyloom-tool train info Data/config.xml Book.RaceDay.MiniGame3"
expect "player HobrinMiniGameTrain"

run "$checkout" 'export PATH="$PWD/build/play/tools/larkspur-tool:$PATH"'
run "$checkout" "larkspur-tool config dump samples/Larkspur/res/CamCfg.xml"
expect ".ArchiveDataFileName: string = \"modules.dat\""
run "$checkout" "larkspur-tool page render samples/Larkspur/res/UI/Page/menu_larkspur.xml menu.png"
expect "menu.png: 480 x 272"
run "$checkout" "larkspur-tool sound render samples/Larkspur/res/Sound/Larkspur.soundproject SFX_RECORD out.wav --seconds 2"
run "$checkout" "larkspur-tool waf pack res.waf samples/Larkspur/res/UI/Page/menu_larkspur.xml samples/Larkspur/res/CamCfg.xml"
run "$checkout" "larkspur-tool waf list res.waf"
expect "samples/Larkspur/res/CamCfg.xml"
run "$checkout" "larkspur-tool waf cat res.waf samples/Larkspur/res/CamCfg.xml"
run "$checkout" "larkspur-tool font make /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf 18 fonts/DejaVuSans_18"
[ -s "$checkout/fonts/DejaVuSans_18.tga" ] || fail "font make wrote no fonts/DejaVuSans_18.tga"

# The recorder alone.
run "$checkout" "mkdir -p build/device/Players/1/LocalData/RecordAudios"
run "$checkout" "printf '{\"audiofilename\": \"%s/build/device/Players/1/LocalData/RecordAudios/3_1.wav\", \"limittime\": 5}\\n' \"\$PWD\" > params.json"
run "$checkout" "printf '40 touch 22 70\\n41 release\\n200 touch 22 70\\n201 release\\n' > record.txt"
run "$checkout" "build/play/platform/host/zuli-host --headless --virtual-clock --frames 300 --events record.txt --mic samples/Larkspur/res/Sound/hl_to_record.wav --params params.json build/play/widget/libLarkspur.so samples/Larkspur"
expect "\"filename\":\"$checkout/build/device/Players/1/LocalData/RecordAudios/3_1.wav\""
[ -s "$checkout/build/device/Players/1/LocalData/RecordAudios/3_1.wav" ] || fail "the recorder recorded nothing"
run "$checkout" "larkspur-tool media dump --device build/device"
run "$checkout" "larkspur-tool media recover --device build/device"

# The play command builds and plays in the checkout itself (build/play and
# its device folder), as for a user.
if [ "$all" = yes ]; then
  # The runs with --frames first: the first one builds build/play.
  for command in "${play_runs[@]}"; do
    case "$command" in *--frames*) run "$top" "$command" ;; esac
  done
  for command in "${play_runs[@]}"; do
    case "$command" in
      *--frames*) ;;
      *)
        # Without --frames it plays until stopped: a Ctrl-C after a while
        # ends it as it ends a user's run (status 130).
        ran+=("$command")
        echo "+ $command (stopped by SIGINT after 60 s)"
        status=0
        (cd "$top" && timeout --preserve-status -s INT 60 $command) >"$scratch/last.out" 2>&1 || status=$?
        [ "$status" = 130 ] || { cat "$scratch/last.out" >&2; fail "status $status from: $command"; }
        ;;
    esac
  done
  [ -s "$top/out/120.png" ] || fail "the play command's capture wrote no out/120.png"
  rm -rf "$top/out"
fi

# ---- docs/authoring.md, in the checkout; what writes into the starter runs
# in a copy of it
run "$checkout" "storyloom-tool title check samples/TheStarter"
expect "0 errors, 0 warnings"
run "$checkout" "printf '300 touch 458 136\n303 release\n560 touch 458 136\n563 release\n760 touch 458 136\n763 release\n' > starter.txt"
run "$checkout" "build/play/platform/host/zuli-host --headless --virtual-clock --frames 800 --events starter.txt --capture shots --capture-at 790 build/play/player/libStoryloom.so samples/TheStarter"
[ -s "$checkout/shots/790.png" ] || fail "the starter's run wrote no shots/790.png"
run "$checkout" "storyloom-tool story narrate \"Pip has a lantern.\" page1.wav"
[ -s "$checkout/page1.wav" ] || fail "story narrate wrote no page1.wav"
run "$checkout" "storyloom-tool story split \"Pip has a lantern.\" \"0.434,0.978,1.380,2.077\""
run "$checkout" "storyloom-tool config dump samples/TheStarter/Data/config.xml"
run "$checkout" "storyloom-tool config get samples/TheStarter/Data/config.xml Book.Starter.LvAssessment"
expect "1"
run "$checkout" "storyloom-tool book info samples/TheStarter/Data/Starter/BookConfig.xml"
run "$checkout" "storyloom-tool text render --font samples/TheStarter/Data/Fonts/ZOVirevuDode.ttf --size 24 --width 400 \"Pip has a lantern.\" line.png"
run "$checkout" "storyloom-tool cue render samples/TheStarter/Data/Sound/Cues/HudCues.xml UI_HUD_PageTurn turn.wav"
starter="$scratch/TheStarter"
cp -r "$top/samples/TheStarter" "$starter"
run "$starter/Data/Starter/Spread01" "storyloom-tool scene render Spread01.xui --at 0 out.png"
# The walk-through: the guide's block from its heading comment on, run as
# one script in the checkout; each of its lines counts as run.
sed -n '/^    # The walk-through/,/^[^ ]/p' "$top/docs/authoring.md" | sed '$d' | sed 's/^    //' >"$scratch/walk.sh"
[ -s "$scratch/walk.sh" ] || fail "docs/authoring.md has no walk-through"
while IFS= read -r line; do ran+=("$line"); done < <(sed -n 's/^    \([^ ].*\)$/\1/p' "$top/docs/authoring.md" |
  sed -n '/^# The walk-through/,/^storyloom-tool title check \.$/p')
echo "+ (in checkout) the walk-through"
(cd "$checkout" && bash -e "$scratch/walk.sh") >"$scratch/last.out" 2>&1 || { cat "$scratch/last.out" >&2; fail "the walk-through failed"; }
expect "0 errors, 0 warnings"
run "$checkout" "storyloom-tool spread convert MyBook/Data/Starter/Spread03/Spread03.xml MyBook/Data/Starter/Spread03/Spread03.spd"
run "$checkout" "storyloom-tool spread dump MyBook/Data/Starter/Spread03/Spread03.xml"
grep -v '^source time:' "$scratch/last.out" >"$scratch/description.txt"
run "$checkout" "storyloom-tool spread dump MyBook/Data/Starter/Spread03/Spread03.spd"
grep -v '^source time:' "$scratch/last.out" | cmp -s - "$scratch/description.txt" ||
  fail "the two dumps of Spread03 differ"

# The guide's mini-game commands, over the sample titles.
run "$checkout" "storyloom-tool game check samples/TheRaceDay"
expect "MiniGame3 (GE2D HobrinTrainTrip, slot 3"
run "$checkout" "storyloom-tool catch dump samples/TheToyFactory/Data/ToyFactory/MiniGame/Crates/Crates.xml"
expect "0 warnings"
run "$checkout" "storyloom-tool zeb check samples/TheLanternFox/Data/LanternFox/MiniGame/Mole/Mole.xml samples/TheLanternFox"
expect "no traces"
run "$checkout" "storyloom-tool level info samples/TheChase/Data/Chase/World/Levels/Tow.xml"
expect "entity 5 CrouchObject"
run "$checkout" "storyloom-tool level run samples/TheChase Book.Chase.TowRun --frames 120 --print-at 120"
expect "120 camera"
run "$checkout/samples/TheRaceDay" "storyloom-tool race info Data/config.xml Book.RaceDay.MiniGame2"
expect "player entity 1 DoubleDog"
# The games walk-through (its copy of the sample, its checks and its run):
# LanternFoxFairRun.TheGuidesGamesWalkThrough... in host_e2e_tests runs it
# as written and looks at the frames, the sound and the save file.
while IFS= read -r line; do elsewhere+=("$line"); done < <(sed -n 's/^    \([^ ].*\)$/\1/p' "$top/docs/authoring.md" |
  sed -n '/^# The games walk-through/,/^storyloom-tool save dump /p')

# ---- every command of the documents was run here or is named above
missing=0
while IFS= read -r command; do
  known=no
  for c in "${ran[@]}" "${elsewhere[@]}" "${play_runs[@]}"; do
    [ "$c" = "$command" ] && { known=yes; break; }
  done
  if [ "$known" = no ]; then
    echo "check-docs: not checked: $command" >&2
    missing=1
  fi
done < <(doc_commands)
[ "$missing" = 0 ] || fail "the documents show commands this script does not run (add them here)"

# ---- each document's commands ran in the document's order (first showings;
# a command two documents show runs once, so it does not count)
block_lines() { sed -n 's/^    \([^ ].*\)$/\1/p' "$top/$1" | awk '!seen[$0]++'; }
shared=$(for doc in "${docs[@]}"; do block_lines "$doc"; done | sort | uniq -d)
for doc in "${docs[@]}"; do
  mapfile -t shown < <(block_lines "$doc" | grep -Fxv -f <(printf '%s\n' "$shared") || true)
  in_doc=$(printf '%s\n' "${shown[@]}")
  run_order=$(printf '%s\n' "${ran[@]}" | awk '!seen[$0]++' | grep -Fxf <(printf '%s\n' "${shown[@]}") || true)
  doc_order=$(printf '%s\n' "$in_doc" | grep -Fxf <(printf '%s\n' "$run_order") || true)
  [ "$run_order" = "$doc_order" ] || {
    diff <(echo "$doc_order") <(echo "$run_order") >&2 || true
    fail "$doc: its commands ran out of its order (left: the document's, right: the runs')"
  }
done

# ---- nothing left in the checkout: what the commands wrote beside them is
# what .gitignore names, and nothing else changed
unignored=()
for entry in "$checkout"/* "$checkout"/build/*; do
  name=${entry#"$checkout"/}
  [ -L "$entry" ] && continue
  [ "$name" = build ] && continue
  [ -d "$entry" ] && name+=/
  git -C "$top" check-ignore -q --no-index "$name" || unignored+=("$name")
done
[ ${#unignored[@]} = 0 ] || fail "the commands write what .gitignore does not name: ${unignored[*]}"
status | diff "$scratch/status.before" - >&2 || fail "the commands left files in the checkout (above)"
echo "check-docs: every command of README.md and docs/ ran, in order, leaving the checkout as it was"
