// storyloom-tool's "game check": every mini-game entry of every sample title
// would start, and a copy of a sample with one fault in what a game's launch
// meets fails on that game's line with the fault's file and reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../../Base/ScopedTempFolder.h"
#include "../../Base/ToolRun.h"
#include "FolderSnapshot.h"

namespace {

namespace fs = std::filesystem;

// The output line of one entry ("MiniGame2 (...): ..."), or "".
std::string EntryLine(const std::string& out, const std::string& entry) {
  // rfind at position 0 tries the line's start alone, so a warning line, which begins with a
  // file's path, does not match even where it names the entry further on. The " (" closes the
  // name: "MiniGame1" does not take a line of "MiniGame10 (".
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(entry + " (", 0) == 0) return line;
  // An entry without a line gives "", in which Says() finds no non-empty part, so a check on it
  // fails instead of passing unseen.
  return std::string();
}

// The parts of `says` between "*" stand in the line in that order.
bool Says(const std::string& line, const std::string& says) {
  // Here at walks through the line and from through the pattern. With "GameCues.xml:*: the cue"
  // and a line holding "GameCues.xml:9: the cue package", the first part "GameCues.xml:" is found,
  // the search goes on behind its colon, and ": the cue" is found past the 9. The ends are open:
  // text before the first part or after the last does not matter.
  std::size_t at = 0, from = 0;
  for (;;) {
    const std::size_t star = says.find('*', from);
    // Without a further star the part is the rest of the pattern, so a pattern with no star at all
    // is one plain substring search.
    const std::string part = says.substr(from, star == std::string::npos ? std::string::npos : star - from);
    // The earliest match of each part is enough, since it leaves the most text to the parts after
    // it. An empty part, as from a star at either end, matches where the search stands.
    at = line.find(part, at);
    if (at == std::string::npos) return false;
    // Moves past the match, so that two parts cannot share characters: "a:*:b" needs two colons in
    // the line.
    at += part.size();
    if (star == std::string::npos) return true;
    from = star + 1;
  }
}

// A copy of the sample title `title` (a folder under samples/) in `dir`, as
// its folder "Title", to be made faulty.
std::string CopyOfSample(ScopedTempFolder& dir, const std::string& title) {
  // The name "Title" is fixed because the tests write their edits back through dir.write with
  // paths that begin with "Title/". Take one copy per temporary folder: a second into the same one
  // would meet the files of the first, and fs::copy throws on an existing file unless told
  // otherwise.
  const std::string copy = dir / "Title";
  // The title is joined as a relative path, so "../tests/e2e/PageBook" reaches a book outside the
  // samples. A title that is not there throws, which fails the test at once.
  fs::copy(std::string(SAMPLES_DIR) + "/" + title, copy, fs::copy_options::recursive);
  return copy;
}

// The tool runs over the sample folders themselves, not over copies, so the test also compares
// each folder before and after: the check must read a title and write nothing into it.
TEST(GameCheck, EveryGameOfEverySampleTitleWouldStart) {
  int games = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(SAMPLES_DIR)) {
    // A folder without Data/config.xml is no title and is passed over; the count at the end keeps
    // this from skipping everything unnoticed.
    if (!fs::exists(entry.path() / "Data/config.xml")) continue;
    const auto before = FolderSnapshot(entry.path());
    const ToolRun run = runTool("game check " + entry.path().string());
    EXPECT_EQ(run.status, 0) << entry.path() << "\n" << run.out << run.err;
    EXPECT_EQ(FirstDifference(before, FolderSnapshot(entry.path())), "") << entry.path();
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      // Lines that begin otherwise, such as the closing count or a warning led by its file, are no
      // entries and do not count as games.
      if (line.rfind("MiniGame", 0) != 0) continue;
      ++games;
      // ": ok" is four characters; the prefix tested above makes the line at least eight long, so
      // the subtraction cannot wrap below zero.
      EXPECT_EQ(line.substr(line.size() - 4), ": ok") << entry.path() << "\n" << run.out;
    }
  }
  // A lower bound rather than an exact count, so a new sample title needs no change here, while a
  // run that prints no entry lines cannot pass with nothing checked.
  EXPECT_GE(games, 10);
}

// The words each family of games really reads and writes: most keep the
// tutorial by the slot and no best; the chase games and the race keep their
// best by the entry's place, the berry game in slot 3's word, the train in a
// word of its own, and the bongo car and the train always slot 3's tutorial.
TEST(GameCheck, TheEntryLineNamesTypeFactoryNameSlotAndTheWordsItsGameUses) {
  // Each expected line is compared whole. In these rows the tutorial word is 9 plus the slot and a
  // record word 14 plus the slot, so slot 2 gives 11 and 16; the train is the exception with
  // record word 6.
  const struct {
    const char* title;
    const char* entry;
    const char* line;
  } cases[] = {
      {"TheLanternFox", "MiniGame1", "MiniGame1 (XUI2 StepByStep2, slot 1 (save words 10 tutorial)): ok"},
      {"TheLanternFox", "MiniGame2", "MiniGame2 (XUI2 WhackAMole, slot 2 (save words 11 tutorial)): ok"},
      {"TheLanternFox", "MiniGame3", "MiniGame3 (XUI2 Thrumbo, slot 3 (save words 12 tutorial)): ok"},
      {"TheBerryPatch", "MiniGame3", "MiniGame3 (XUI2 BerryCatch, slot 3 (save words 12 tutorial, 17 record)): ok"},
      {"TheBerryPatch", "MiniGame2", "MiniGame2 (XUI2 PenguinCatch, slot 2 (save words 11 tutorial)): ok"},
      {"TheToyFactory", "MiniGame1", "MiniGame1 (XUI2 Crateloft, slot 1 (save words 10 tutorial)): ok"},
      {"TheToyFactory", "MiniGame2", "MiniGame2 (XUI2 Gantrix, slot 2 (save words 11 tutorial)): ok"},
      {"TheChase", "MiniGame1", "MiniGame1 (GE2D VozozerAderi, slot 1 (save words 10 tutorial, 15 record)): ok"},
      {"TheChase", "MiniGame2", "MiniGame2 (GE2D SkelvaneWorld, slot 2 (save words 11 tutorial, 16 record)): ok"},
      {"TheChase", "MiniGame3", "MiniGame3 (GE2D VozozerAderi, slot 3 (save words 12 tutorial, 17 record)): ok"},
      {"TheRaceDay", "MiniGame2", "MiniGame2 (GE2D DerUvad, slot 2 (save words 11 tutorial, 16 record)): ok"},
      {"TheRaceDay", "MiniGame3", "MiniGame3 (GE2D HobrinTrainTrip, slot 3 (save words 12 tutorial, 6 record)): ok"},
  };
  // Keeps one output per title, so the twelve rows cost five runs of the tool.
  std::map<std::string, std::string> outs;
  for (const auto& c : cases) {
    std::string& out = outs[c.title];
    // The reference is to the map's own entry, so filling it here serves the later rows of the
    // same title. The exit status is dropped and plays no part in this test.
    if (out.empty()) out = runTool("game check " + std::string(SAMPLES_DIR) + "/" + c.title).out;
    EXPECT_EQ(EntryLine(out, c.entry), c.line) << c.title << "\n" << out;
  }
  // The newlines on both sides ask for the summary as a line of its own; without the first, "13
  // mini-games" would match as well.
  EXPECT_NE(outs["TheLanternFox"].find("\n3 mini-games, 0 warnings\n"), std::string::npos) << outs["TheLanternFox"];
}

// The fixture game, whose folder (tests/MiniGames/Games/Pebble) no other file
// names, is checked as any game: a sample's second entry made a Pebble passes
// with the line that names it.
TEST(GameCheck, AGameFolderNoOtherFileNamesIsCheckedLikeAnyGame) {
  ScopedTempFolder dir;
  const std::string title = CopyOfSample(dir, "TheLanternFox");
  std::string config = ScopedTempFolder::read(title + "/Data/config.xml");
  // The quotes and the attribute's name are part of the search, so that the factory name is found
  // as a whole value, not as the same word inside a path or a longer name.
  const std::size_t at = config.find("value=\"WhackAMole\"");
  // Stops here when the sample no longer holds the text: replace() with npos as its position would
  // throw std::out_of_range.
  ASSERT_NE(at, std::string::npos);
  // The factory name alone changes. The entry keeps its slot, type and other settings, which is
  // why the expected line still says XUI2, slot 2 and word 11 (9 + 2).
  config.replace(at, std::string("value=\"WhackAMole\"").size(), "value=\"Pebble\"");
  dir.write("Title/Data/config.xml", config);
  const ToolRun run = runTool("game check " + title);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(EntryLine(run.out, "MiniGame2"), "MiniGame2 (XUI2 Pebble, slot 2 (save words 11 tutorial)): ok") << run.out;
}

// An entry whose slot and words disagree warns; one whose game would write
// another entry's word fails, naming the other entry.
TEST(GameCheck, ASlotItsGamesWordsDisagreeWithWarnsAndAWordTwoGamesWriteFails) {
  // A swap of two names takes three edits by way of the passing name MiniGameX: 3 becomes X, 2
  // becomes 3, X becomes 2. Renaming 3 to 2 directly would leave two entries called MiniGame2, and
  // the next edit, which takes the first occurrence, could not tell them apart.
  const struct {
    const char* what;
    const char* title;                                       // a folder under samples/
    const char* file;                                        // from the title folder
    std::vector<std::pair<const char*, const char*>> edits;  // each first occurrence replaced, in order
    // 0 where the words merely stray from the slot, 1 where two games share one. The berry game
    // moved to slot 2 keeps record word 17, and the penguin game now in slot 3 writes no record,
    // so nothing clashes. The bongo car moved to slot 1 keeps tutorial word 12, which the
    // step-by-step game takes in slot 3 (9 + 3), so the run fails.
    int status;
    const char* entry;
    // A star leaves open what the row does not pin down, such as the place in BookConfig.xml. In
    // the row of the second berry game the other entry still reads PenguinCatch: its factory name
    // is unchanged, yet with the berry folder and scene it is expected to write word 17 as well.
    const char* says;     // in the entry's line, as Says() reads it
    // Searched as a plain substring, so a star here would be taken literally. The chase row shows
    // the sum: listed second, the game in slot 1 keeps its time in word 14 + 2 = 16, not 14 + 1 =
    // 15.
    const char* warning;  // in the line after it, "" for none
  } cases[] = {
      {"the berry and penguin entries' names swapped, the berry game in slot 2",
       "TheBerryPatch",
       "Data/config.xml",
       {{"<node name=\"MiniGame3\"", "<node name=\"MiniGameX\""},
        {"<node name=\"MiniGame2\"", "<node name=\"MiniGame3\""},
        {"<node name=\"MiniGameX\"", "<node name=\"MiniGame2\""},
        {"Book.BerryPatch.MiniGame3\"", "Book.BerryPatch.MiniGameX\""},
        {"Book.BerryPatch.MiniGame2\"", "Book.BerryPatch.MiniGame3\""},
        {"Book.BerryPatch.MiniGameX\"", "Book.BerryPatch.MiniGame2\""}},
       0,
       "MiniGame2",
       "(XUI2 BerryCatch, slot 2 (save words 11 tutorial, 17 record)): ok",
       "Data/BerryPatch/BookConfig.xml:10: warning: MiniGame2: the berry game always keeps its best score in word 17 "
       "(slot 3's), not in word 16 of its slot 2"},
      {"the first two chase entries listed the other way round",
       "TheChase",
       "Data/Chase/BookConfig.xml",
       {{"Name=\"MiniGame1\"", "Name=\"MiniGameX\""},
        {"Name=\"MiniGame2\"", "Name=\"MiniGame1\""},
        {"Name=\"MiniGameX\"", "Name=\"MiniGame2\""}},
       0,
       "MiniGame1",
       "(GE2D VozozerAderi, slot 1 (save words 10 tutorial, 16 record)): ok",
       "warning: MiniGame1: the chase keeps its best time by its place in the book's list, 2nd, not by its slot 1: "
       "in word 16 (slot 2's), not in word 15"},
      {"the bongo car in slot 1, the cake in slot 3",
       "TheLanternFox",
       "Data/config.xml",
       {{"<node name=\"MiniGame1\"", "<node name=\"MiniGameX\""},
        {"<node name=\"MiniGame3\"", "<node name=\"MiniGame1\""},
        {"<node name=\"MiniGameX\"", "<node name=\"MiniGame3\""}},
       1,
       "MiniGame1",
       "(XUI2 Thrumbo, slot 1 (save words 12 tutorial)): Data/LanternFox/BookConfig.xml:*: save word 12, its tutorial "
       "word, is also MiniGame3 "
       "(StepByStep2)'s: a tutorial seen in one game is skipped unheard in the other",
       "warning: MiniGame1: the bongo car always keeps its tutorial in word 12 (slot 3's), not in word 10 of its slot "
       "1"},
      {"the train in slot 2, a race in slot 3",
       "TheRaceDay",
       "Data/config.xml",
       {{"<node name=\"MiniGame2\"", "<node name=\"MiniGameX\""},
        {"<node name=\"MiniGame3\"", "<node name=\"MiniGame2\""},
        {"<node name=\"MiniGameX\"", "<node name=\"MiniGame3\""},
        {"Book.RaceDay.MiniGame2\"", "Book.RaceDay.MiniGameX\""},
        {"Book.RaceDay.MiniGame3\"", "Book.RaceDay.MiniGame2\""},
        {"Book.RaceDay.MiniGameX\"", "Book.RaceDay.MiniGame3\""}},
       1,
       "MiniGame3",
       "(GE2D DerUvad, slot 3 (save words 12 tutorial, 17 record)): *: save word 12, its tutorial word, "
       "is also MiniGame2 (HobrinTrainTrip)'s",
       ""},
      {"a second berry game",
       "TheBerryPatch",
       "Data/config.xml",
       {{"MiniGame\\Penguin\\\"", "MiniGame\\Berry\\\""}, {"value=\"Penguin.xui\"", "value=\"Berry.xui\""}},
       1,
       "MiniGame3",
       "save word 17, its record word, is also MiniGame2 (PenguinCatch)'s: each game overwrites the other's best",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder for each row, so that one row's edits do not reach the next.
    ScopedTempFolder dir;
    const std::string title = CopyOfSample(dir, c.title);
    std::string text = ScopedTempFolder::read(title + "/" + c.file);
    // The edits run over the same text one after another, each searching from its beginning, so a
    // later edit sees what the earlier ones wrote; the swaps by MiniGameX depend on that order.
    for (const auto& edit : c.edits) {
      const std::size_t at = text.find(edit.first);
      // An ASSERT leaves the whole test, so the rows after one whose text is not found do not run;
      // the trace above names the row.
      ASSERT_NE(at, std::string::npos) << edit.first;
      text.replace(at, std::string(edit.first).size(), edit.second);
    }
    dir.write("Title/" + std::string(c.file), text);
    const ToolRun run = runTool("game check " + title);
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    const std::string line = EntryLine(run.out, c.entry);
    EXPECT_TRUE(Says(line, c.says)) << c.says << "\n" << run.out;
    // Finds the line after the entry's. The search includes the newline, and size + 1 steps over
    // it, so "L\nW\n" gives W. When the entry's line ends the output without a newline, the rest
    // stays empty and counts as no warning.
    const std::size_t next = run.out.find(line + "\n");
    const std::string after = next == std::string::npos ? std::string() : run.out.substr(next + line.size() + 1);
    const std::string warning = after.substr(0, after.find('\n'));
    // A row with no text demands that the following line is no warning, which the next entry's
    // line or the summary satisfies.
    if (*c.warning)
      EXPECT_NE(warning.find(c.warning), std::string::npos) << c.warning << "\n" << run.out;
    else
      EXPECT_EQ(warning.find(": warning: "), std::string::npos) << run.out;
    // The title check reports the shared word against the entry too.
    if (c.status == 1) {
      // EntryLine does not serve here: it looks for "MiniGame1 (", while the title check writes
      // "mini-game MiniGame1: " and then a place. Says() therefore gets the whole output.
      const ToolRun check = runTool("title check " + title);
      EXPECT_EQ(check.status, 1) << check.out;
      EXPECT_TRUE(Says(check.out, "mini-game " + std::string(c.entry) + ": *: save word ")) << check.out;
    }
  }
}

// One fault in a copy of a sample, the games whose lines it fails and what
// they say.
struct GameFault {
  const char* what;
  const char* title;                 // a folder under samples/
  const char* file;                  // from the title folder
  // An empty text decides the case before the next field is read: the rows that remove a file set
  // that one to "" too, but it has no effect there.
  const char* from;                  // "" removes the file; otherwise the first occurrence is replaced
  // Null and "" differ: "" deletes the text that was found, as in the rows that take out a whole
  // setting, while null cuts the file. With "</" the cut normally falls on the root's end tag, so
  // the XML no longer parses; the atlas row cuts before the last byte of value 1 instead.
  const char* to;                    // null: the file is cut short before the last occurrence
  // Games left out are not looked at, so a file that several games share needs all of them listed
  // for that to be tested, as in the last two rows of the table.
  std::vector<const char*> entries;  // each fails
  // A place written out, such as "Tow.xml:7", ties the row to the sample's layout: a line added
  // above it in the sample shifts the number, and the row has to follow. A star in its place
  // avoids that.
  const char* says;                  // in each entry's line, as Says() reads it
};

const GameFault kGameFaults[] = {
    {"a missing HUD scene",
     "TheLanternFox",
     "Data/LanternFox/MiniGame/Hud/MiniGameHUD.xui",
     "",
     "",
     {"MiniGame1"},
     "the scene or skin Data/LanternFox/MiniGame/Hud/MiniGameHUD.xui is missing"},
    {"a missing game scene",
     "TheLanternFox",
     "Data/LanternFox/MiniGame/Bongo/Bongo.xui",
     "",
     "",
     {"MiniGame3"},
     "the scene or skin Data/LanternFox/MiniGame/Bongo/Bongo.xui is missing"},
    {"a missing \"Path\"",
     "TheLanternFox",
     "Data/config.xml",
     "<p name=\"Path\" type=\"string\" value=\"Data/LanternFox/MiniGame/Mole/Mole.xml\"/>",
     "",
     {"MiniGame2"},
     "Book.LanternFox.MiniGame2 has no \"Path\": WhackAMole does not start without it"},
    {"a game configuration cut short",
     "TheLanternFox",
     "Data/LanternFox/MiniGame/Mole/Mole.xml",
     "</",
     nullptr,
     {"MiniGame2"},
     "the file Data/LanternFox/MiniGame/Mole/Mole.xml of \"Path\" does not load"},
    {"a missing game configuration",
     "TheLanternFox",
     "Data/LanternFox/MiniGame/Bongo/Bongo.xml",
     "",
     "",
     {"MiniGame3"},
     "the file Data/LanternFox/MiniGame/Bongo/Bongo.xml of \"ConfigFilePath\" is missing"},
    {"a factory name no game has",
     "TheLanternFox",
     "Data/config.xml",
     "value=\"WhackAMole\"",
     "value=\"WhackAMoles\"",
     {"MiniGame2"},
     "the mini-game factory knows no game \"WhackAMoles\""},
    {"a type the player does not launch",
     "TheLanternFox",
     "Data/config.xml",
     "value=\"XUI2\"",
     "value=\"XUI3\"",
     {"MiniGame1"},
     "\"Type\" \"XUI3\" is none the player launches"},
    {"a level cut short",
     "TheChase",
     "Data/Chase/World/Levels/Tow.xml",
     "</",
     nullptr,
     {"MiniGame1"},
     "Data/Chase/World/Levels/Tow.xml:"},
    {"a missing level",
     "TheChase",
     "Data/Chase/World/Levels/Skelvane.xml",
     "",
     "",
     {"MiniGame2"},
     "the level Data/Chase/World/Levels/Skelvane.xml of \"EntityFile\" is missing"},
    {"a level named with a space at its end",
     "TheChase",
     "Data/config.xml",
     "value=\"Skelvane.xml\"",
     "value=\"Skelvane.xml \"",
     {"MiniGame2"},
     "the level \"Data/Chase/World/Levels/Skelvane.xml \" of \"EntityFile\" is missing: the name \"Skelvane.xml \" "
     "has a space at its end"},
    {"a missing map",
     "TheRaceDay",
     "Data/Levels/Train.map",
     "",
     "",
     {"MiniGame3"},
     "the map Data/Levels/Train.map of \"MapFile\" is missing"},
    {"a missing music file",
     "TheLanternFox",
     "Data/Sound/Music/fair_tune.mid",
     "",
     "",
     {"MiniGame2"},
     "the sound Data/Sound/Music/fair_tune.mid is missing"},
    {"music the sound list lacks",
     "TheChase",
     "Data/config.xml",
     "value=\"TowTune\"",
     "value=\"TowTunes\"",
     {"MiniGame1"},
     "the music \"TowTunes\" is no sound of Data/Sound/Music/SoundList.xml"},
    {"a catch game's configuration cut short",
     "TheBerryPatch",
     "Data/BerryPatch/MiniGame/Penguin/Penguin.xml",
     "</",
     nullptr,
     {"MiniGame2"},
     "the file Data/BerryPatch/MiniGame/Penguin/Penguin.xml of \"ConfigFilePath\" does not load"},
    {"a slot digit 4",
     "TheLanternFox",
     "Data/LanternFox/BookConfig.xml",
     "Name=\"MiniGame3\"",
     "Name=\"MiniGame4\"",
     {"MiniGame4"},
     "Data/LanternFox/BookConfig.xml:17: the entry's name \"MiniGame4\" does not end in a slot digit 1-3"},
    {"a world game without its \"Path\"",
     "TheChase",
     "Data/config.xml",
     "<p name=\"Path\" type=\"string\" value=\"Book.Chase.TowRun\"/>",
     "",
     {"MiniGame1"},
     "Book.Chase.MiniGame1 has no \"Path\""},
    {"a cue package that does not parse",
     "TheLanternFox",
     "Data/Sound/Cues/GameCues.xml",
     "</",
     nullptr,
     {"MiniGame1"},
     "): Data/Sound/Cues/GameCues.xml:*: the cue package does not parse"},
    {"a missing cue sound",
     "TheLanternFox",
     "Data/Sound/Cues/fair_hit.wav",
     "",
     "",
     {"MiniGame1"},
     "the sound Data/Sound/Cues/fair_hit.wav is missing"},
    {"a missing sprite",
     "TheChase",
     "Data/Chase/World/AnimatedSprites/crate/crate.anim",
     "",
     "",
     {"MiniGame1"},
     "Data/Chase/World/Levels/Tow.xml:7: the sprite Data/Chase/World/AnimatedSprites/crate/crate.anim is missing"},
    {"a sprite's atlas cut short",
     "TheChase",
     "Data/Chase/World/AnimatedSprites/crate/crate_body.tal",
     "\x01",
     nullptr,
     {"MiniGame1"},
     "the sprite's atlas Data/Chase/World/AnimatedSprites/crate/crate_body.tal does not read"},
    {"a missing sprite page",
     "TheChase",
     "Data/Chase/World/AnimatedSprites/ruxen/ruxen_body_page0.udi",
     "",
     "",
     {"MiniGame1"},
     "the sprite page Data/Chase/World/AnimatedSprites/ruxen/ruxen_body_page0 does not load"},
    {"a missing motion track",
     "TheChase",
     "Data/Chase/World/MotionTrack/lift.xml",
     "",
     "",
     {"MiniGame1"},
     "Data/Chase/World/Levels/Tow.xml:8: the motion track Data/Chase/World/MotionTrack/lift.xml is missing"},
    {"a terrain cut short",
     "TheChase",
     "Data/Chase/World/Levels/Tow_Game.xml",
     "</",
     nullptr,
     {"MiniGame1"},
     "the level's terrain Data/Chase/World/Levels/Tow_Game.xml does not read"},
    {"a missing map texture",
     "TheRaceDay",
     "Data/MapTextures/03/tiles1.tga",
     "",
     "",
     {"MiniGame3"},
     "the map texture Data/MapTextures/03/tiles1.udi (or .tga) does not load"},
    {"a whack-a-mole text the game does not know",
     "TheLanternFox",
     "Data/LanternFox/MiniGame/Mole/Mole.xml",
     "play_sequence MoleMiss",
     "play_sequense MoleMiss",
     {"MiniGame2"},
     "the command text HUD.TimeEvents.MissEvent (\"play_sequense MoleMiss 2\"): [ZebCommand] Unknown command"},
    {"a whack-a-mole script that is missing",
     "TheLanternFox",
     "Data/LanternFox/MiniGame/Mole/Scripts/hit.zeb",
     "",
     "",
     {"MiniGame2"},
     "Unable to import *.zeb script file: Data/LanternFox/MiniGame/Mole/Scripts/hit.zeb"},
    {"a step-by-step entry on a page without the game",
     "../tests/e2e/PageBook",
     "Data/config.xml",
     "<p name=\"PageIndex\" type=\"string\" value=\"2\"/>",
     "<p name=\"PageIndex\" type=\"string\" value=\"3\"/>",
     {"MiniGame1"},
     "at SpreadIndex 1, PageIndex 3 Data/PageBook/BookConfig.xml has no MiniGame entry"},
    {"a step-by-step game without its scene",
     "../tests/e2e/PageBook",
     "Data/PageBook/MiniGame/Inner1/Game.xui",
     "",
     "",
     {"MiniGame1"},
     "the scene or skin Data/PageBook/MiniGame/Inner1/Game.xui is missing"},
    {"a train's HUD without its countdown page",
     "TheRaceDay",
     "Data/RaceDay/MiniGame/Hud/RaceHud.xui",
     "<Name>End321GO</Name>",
     "<Name>EndCountdown</Name>",
     {"MiniGame3"},
     "RaceHud.xui:0: the HUD has no page \"321GO\" .. \"End321GO\""},
    {"a race without its time",
     "TheRaceDay",
     "Data/config.xml",
     "<p name=\"TotalTime\" type=\"float\"",
     "<p name=\"Time\" type=\"float\"",
     {"MiniGame1"},
     "Book.RaceDay.MiniGame1: \"TotalTime\" is missing: the run's time in seconds must be above 0"},
    // A value the round cannot be played with, by its type or its range.
    {"a berry round of negative time",
     "TheBerryPatch",
     "Data/BerryPatch/MiniGame/Berry/Berry.xml",
     "name=\"TotalTime\" type=\"float\" value=\"14\"",
     "name=\"TotalTime\" type=\"float\" value=\"-14\"",
     {"MiniGame3"},
     "Berry.xml:7: \"CatchObject.Game.TotalTime\" is -14: the round's length in seconds must be above 0"},
    {"a penguin goal written as text",
     "TheBerryPatch",
     "Data/BerryPatch/MiniGame/Penguin/Penguin.xml",
     "name=\"Goal\" type=\"int\" value=\"3\"",
     "name=\"Goal\" type=\"string\" value=\"three\"",
     {"MiniGame2"},
     "Penguin.xml:8: \"CatchObject.Game.Goal\" is written as string, and the game reads it only as int"},
    {"a chase time written as text",
     "TheChase",
     "Data/config.xml",
     "name=\"TotalTime\" type=\"float\" value=\"15\"",
     "name=\"TotalTime\" type=\"string\" value=\"fifteen\"",
     {"MiniGame1"},
     "Data/config.xml:63: Book.Chase.TowRun: \"TotalTime\" is written as string, and the game reads it only as float: "
     "the run's time in seconds must be above 0"},
    {"a mole round without time",
     "TheLanternFox",
     "Data/LanternFox/MiniGame/Mole/Mole.xml",
     "name=\"TotalTime\" type=\"float\" value=\"12\"",
     "name=\"TotalTime\" type=\"float\" value=\"0\"",
     {"MiniGame2"},
     "Mole.xml:11: \"HUD.TotalTime\" is 0: the round's length in seconds must be above 0"},
    {"moles that never come up",
     "TheLanternFox",
     "Data/LanternFox/MiniGame/Mole/Mole.xml",
     "name=\"MPS\" type=\"float\"",
     "name=\"MPS\" type=\"int\"",
     {"MiniGame2"},
     "Mole.xml:28: \"MoleTypes.MPS\" is written as int, and the game reads it only as float: the moles a second"},
    {"a bongo round of no robots",
     "TheLanternFox",
     "Data/LanternFox/MiniGame/Bongo/Bongo.xml",
     "name=\"ClankardCount\" type=\"int\" value=\"3\"",
     "name=\"ClankardCount\" type=\"int\" value=\"-3\"",
     {"MiniGame3"},
     "Bongo.xml:11: \"ConstValue.ClankardCount\" is -3: the robots to catch must be above 0"},
    {"a bongo car without its top speed",
     "TheLanternFox",
     "Data/LanternFox/MiniGame/Bongo/Bongo.xml",
     "<p name=\"TerminalSpeed\" type=\"float\" value=\"200\"/>",
     "",
     {"MiniGame3"},
     "Bongo.xml:0: \"ConstValue.TerminalSpeed\" is missing: the driver's top speed must be above 0"},
    {"a world game's entry naming a game of another type",
     "TheChase",
     "Data/config.xml",
     "value=\"VozozerAderi\"",
     "value=\"WhackAMole\"",
     {"MiniGame1"},
     "Data/config.xml:38: \"Type\" is GE2D, but WhackAMole is launched by \"Type\" XUI2: the player refuses to launch "
     "it"},
    {"a train without its distance",
     "TheRaceDay",
     "Data/config.xml",
     "name=\"TotalDistance\" type=\"int\" value=\"",
     "name=\"TotalDistance\" type=\"int\" value=\"-",
     {"MiniGame3"},
     "\"Book.Hobrin.Game7.OtherConfig.TotalDistance\" is not above 0: the game refuses to start"},
    {"a chase level whose player is no runner",
     "TheChase",
     "Data/Chase/World/Levels/Tow.xml",
     "typeName=\"Ruxen\"",
     "typeName=\"BlockObject\"",
     {"MiniGame1"},
     "Tow.xml has no runner as its player"},
    {"a missing overlay sprite of the runner",
     "TheChase",
     "Data/Chase/World/AnimatedSprites/invincible/invincible.anim",
     "",
     "",
     {"MiniGame1"},
     "\"InvincibleModelName\" invincible: the sprite Data/Chase/World/AnimatedSprites/invincible/invincible.anim is "
     "missing"},
    {"a missing sprite of the train",
     "TheRaceDay",
     "Data/AnimatedSprites/trainface/trainface.anim",
     "",
     "",
     {"MiniGame3"},
     "\"Book.Hobrin.Game7.AnimationModelName.HobrinFaceModelName\" trainface: the sprite "
     "Data/AnimatedSprites/trainface/trainface.anim is missing"},
    {"a missing smoke picture",
     "TheRaceDay",
     "Data/Smoke/smoke_heart.png",
     "",
     "",
     {"MiniGame3"},
     "the picture Data/Smoke/smoke_heart.png of \"Book.Hobrin.Game7.SmokeParam.HeartSmokeTex\" is missing"},
    {"a sprite's key sound the book's sound list lacks",
     "TheChase",
     "Data/Sound/Music/SoundList.xml",
     "SFXName=\"ChaseBump\"",
     "SFXName=\"ChaseBumps\"",
     {"MiniGame1"},
     "the sprite Data/Chase/World/AnimatedSprites/ruxen/ruxen.anim plays the sound \"ChaseBump\", which is no sound "
     "of Data/Sound/Music/SoundList.xml: it plays nothing"},
    {"a cue the train's node names that no cue file defines",
     "TheRaceDay",
     "Data/config.xml",
     "value=\"TrainTutorialSound\"",
     "value=\"TrainTutorialSounds\"",
     {"MiniGame3"},
     "Data/config.xml:*: \"Book.Hobrin.Game7.SequenceName.TutorialSound\" names the cue \"TrainTutorialSounds\" of "
     "package 2, which Data/Sound/Cues/GameCues.xml does not define: it plays nothing"},
    // A file several games load fails each of them, not only the first one checked.
    {"a missing HUD picture two games load",
     "TheLanternFox",
     "Data/LanternFox/MiniGame/Hud/count_go.png",
     "",
     "",
     {"MiniGame1", "MiniGame2"},
     "Data/LanternFox/MiniGame/Hud/count_go.png is missing"},
    {"a missing cue sound every game loads",
     "TheLanternFox",
     "Data/Sound/Cues/fair_hit.wav",
     "",
     "",
     {"MiniGame1", "MiniGame2", "MiniGame3"},
     "Data/Sound/Cues/fair_hit.wav is missing"},
};

// A warning the title check gives of an entry's own files follows that
// entry's line in the game check too: the game still starts.
TEST(GameCheck, AWarningOfAnEntrysFileFollowsItsLine) {
  ScopedTempFolder dir;
  const std::string title = CopyOfSample(dir, "TheLanternFox");
  const std::string file = "Data/LanternFox/MiniGame/Bongo/Bongo.xml";
  std::string text = ScopedTempFolder::read(title + "/" + file);
  // This position still holds after the edit, since replace() alters the text from there on and
  // nothing before it; the count of newlines below relies on that.
  const std::size_t at = text.find("name=\"CatchRobot\"");
  ASSERT_NE(at, std::string::npos);
  // One letter more than the known CatchRobot: close enough for the expected suggestion, while the
  // round can still be played, so the exit status stays 0.
  text.replace(at, std::string("name=\"CatchRobot\"").size(), "name=\"CatchRobbot\"");
  dir.write("Title/" + file, text);
  const ToolRun run = runTool("game check " + title);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  const std::string line = EntryLine(run.out, "MiniGame3");
  // The entry's line and the warning are searched as one string, which shows that the warning
  // comes directly after it. The place is worked out instead of written down: one plus the
  // newlines ahead of the name, so ten of them mean 11, and the test keeps up with lines added to
  // the sample.
  EXPECT_NE(
      run.out.find(line + "\n" + file + ":" + std::to_string(1 + std::count(text.begin(), text.begin() + at, '\n')) +
                   ": warning: the game never reads \"SoundSequence.CatchRobbot\" (CatchRobbot: did you mean "
                   "CatchRobot?)\n"),
      std::string::npos)
      << run.out;
  // One warning is written in the singular, against "0 warnings" for none.
  EXPECT_NE(run.out.find("\n3 mini-games, 1 warning\n"), std::string::npos) << run.out;
}

// A level of more entities than a world draws at once warns, naming the
// level and the count; the game still starts.
TEST(GameCheck, ALevelOfMoreEntitiesThanAWorldDrawsWarns) {
  ScopedTempFolder dir;
  const std::string title = CopyOfSample(dir, "TheChase");
  const std::string level = "Data/Chase/World/Levels/Tow.xml";
  std::string text = ScopedTempFolder::read(title + "/" + level);
  // Copies of the level's first cross, each of its own id.
  const std::size_t from = text.find("<Entity typeName=\"CrossObject\"");
  // A sample without a cross would otherwise pass npos to substr() below, which throws.
  ASSERT_NE(from, std::string::npos);
  // Takes the element whole, from "<Entity" through its "/>", whose two characters are the + 2.
  // The cross must stay self-closing in the sample: with an end tag of its own, the search would
  // run on to the "/>" of a later element.
  const std::string cross = text.substr(from, text.find("/>", from) + 2 - from);
  // Cuts out the attribute with its quotes. The text entityId=" is 10 characters, so the search
  // for the closing quote starts behind the opening one; for entityId="7" that quote stands 11
  // after the start, and + 1 makes the length 12.
  const std::string id = cross.substr(cross.find("entityId=\""),
                                      cross.find('"', cross.find("entityId=\"") + 10) + 1 - cross.find("entityId=\""));
  std::string crowd;
  // Makes 200 copies with the ids 100 to 299, a range the level's own entities must stay out of
  // for each id to be unique.
  for (int i = 0; i < 200; ++i) {
    std::string copy = cross;
    // Replaces the attribute as a whole, since the bare number could also occur in another
    // attribute of the cross.
    copy.replace(copy.find(id), id.size(), "entityId=\"" + std::to_string(100 + i) + "\"");
    crowd += copy;
  }
  // The copies go in just ahead of the list's end tag, so they belong to the same list and what
  // comes before keeps its place in the file.
  const std::size_t at = text.find("</Entities>");
  ASSERT_NE(at, std::string::npos);
  text.insert(at, crowd);
  dir.write("Title/" + level, text);
  const ToolRun run = runTool("game check " + title);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  // The total is the 200 copies and the five entities the sample holds itself, so adding one to
  // Tow.xml or taking one out changes the number expected here.
  EXPECT_NE(run.out.find(level + ":3: warning: 205 entities, more than the 200 a world draws and updates at once"),
            std::string::npos)
      << run.out;
}

// A copy of a sample with one fault in what a game's launch meets fails
// that game's line, and every other game's that meets it, with the fault's
// file and reason.
TEST(GameCheck, EachFaultFailsEveryGameThatMeetsItWithTheReason) {
  for (const GameFault& c : kGameFaults) {
    SCOPED_TRACE(c.what);
    ScopedTempFolder dir;
    const std::string title = CopyOfSample(dir, c.title);
    // fs::remove returns false for a file that is not there, so a sample that has moved or renamed
    // its file is told here and not by a puzzling output further down.
    if (!*c.from) {
      ASSERT_TRUE(fs::remove(title + "/" + c.file));
    } else {
      // read() gets the full path and write() one from the temporary folder, hence the title's
      // path here and "Title/" below.
      std::string text = ScopedTempFolder::read(title + "/" + c.file);
      // A cut takes the last occurrence, so that nearly all of the file is left and the fault is
      // its torn end.
      const std::size_t at = c.to ? text.find(c.from) : text.rfind(c.from);
      // Guards both branches below: with npos, replace() and resize() would each throw instead of
      // naming the text that was not found.
      ASSERT_NE(at, std::string::npos) << c.from;
      // A cut drops the found text along with everything after it: "<a><b/></a>" is cut at 7 and
      // leaves "<a><b/>", whose root is not closed. A replacement keeps both sides.
      if (c.to)
        text.replace(at, std::string(c.from).size(), c.to);
      else
        text.resize(at);
      dir.write("Title/" + std::string(c.file), text);
    }
    const ToolRun run = runTool("game check " + title);
    // One faulty entry is enough for status 1, even when the title's other games would start.
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    // Each named entry is looked up in its own line, so a reason printed for the first game alone
    // fails the check for the next.
    for (const char* entry : c.entries)
      EXPECT_TRUE(Says(EntryLine(run.out, entry), c.says)) << entry << ": " << c.says << "\n" << run.out;
  }
}

}  // namespace
