// Title files that cannot be read, played through zuli-host: each is told
// in one line naming the file and why, and the book goes on; a mini-game
// whose HUD scene is missing is refused at launch and the book goes on past
// it; a configuration that names no book to start enters nothing.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "PageBookRun.h"

namespace {

using namespace PageBookRun;

const char kSpread0[] = "Data/Starter/Spread00/";

// The Starter copied into dir/name, opening without the logo, with `breakIt`
// done to it there.
std::string CopyStarter(const TempFolder& dir, const std::string& name, const std::string& breakIt) {
  const std::string title = dir / name;
  std::system(("cp -r " + Quote(STARTER_TITLE) + " " + Quote(title)).c_str());
  const std::string config = title + "/Data/config.xml";
  WriteAll(config, std::regex_replace(ReadAll(config), std::regex("\\s*<p name=\"Logo1\"[^>]*/>"), ""));
  std::system(("cd " + Quote(title) + " && " + breakIt).c_str());
  return title;
}

// Standard error alone, unless `trace` adds the trace lines.
RunResult Play(const TempFolder& dir, const std::string& title, const std::string& events, int frames,
               bool trace = false) {
  WriteAll(dir / "events.txt", events);
  return RunHost(dir,
                 "--virtual-clock --frames " + std::to_string(frames) + " --events " + Quote(dir / "events.txt") + " " +
                     Quote(STORYLOOM_LIB) + " " + Quote(title),
                 trace);
}

// The up arrow at 40 turns from the title page to the first spread.
const char kToTheFirstSpread[] = "40 buttons 0x1\n42 buttons 0\n";

// The elements of the page being left are not bound to the next spread's
// records while it loads: no failed binding is traced.
TEST(UnreadableFilesRun, TheUntouchedTitleTurnsToItsFirstSpreadWithoutAWord) {
  TempFolder dir;
  const RunResult run = Play(dir, CopyStarter(dir, "Starter", "true"), kToTheFirstSpread, 120, true);
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_EQ(std::string::npos, run.errors.find("Storyloom: ")) << run.errors;
  EXPECT_EQ(std::string::npos, run.errors.find("BindMonitorControl failed")) << run.errors;
  EXPECT_EQ(1, SavedWord(SaveDump(dir, "Starter"), "latest spread"));
}

// Editors write a UTF-8 byte-order mark at the start of a file: a title
// whose every XML file starts with one plays as the title itself does.
TEST(UnreadableFilesRun, ATitleWhoseXmlFilesStartWithAByteOrderMarkPlays) {
  TempFolder dir;
  const std::string title =
      CopyStarter(dir, "Starter", "find . -name '*.xml' -o -name '*.xui' | xargs sed -i '1s/^/\\xEF\\xBB\\xBF/'");
  ASSERT_EQ(0u, ReadAll(title + "/Data/config.xml").find("\xEF\xBB\xBF<?xml"));
  const RunResult run = Play(dir, title, kToTheFirstSpread, 120);
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_EQ("", run.errors);
  EXPECT_EQ(1, SavedWord(SaveDump(dir, "Starter"), "latest spread"));
}

TEST(UnreadableFilesRun, EachUnreadableFileIsToldOnceAndTheBookGoesOn) {
  const std::string s0 = kSpread0;
  struct Case {
    const char* what;
    std::string breakIt;  // a shell command in the title's folder
    std::string line;     // what standard error holds after "Storyloom: " and the file's name
  } const cases[] = {
      {"narration", "echo junk > " + s0 + "Audio/title.wav",
       s0 + "Audio/title.wav: not a sound file the player reads ("},
      {"narration cut after its header", "truncate -s 44 " + s0 + "Audio/title.wav",
       s0 + "Audio/title.wav: holds no sound: it ends after its header"},
      {"page picture", "echo junk > " + s0 + "page1.png", s0 + "page1.png: not a PNG file"},
      {"JPEG named .png", "printf '\\377\\330\\377\\340 a JPEG cut short' > " + s0 + "page1.png",
       s0 + "page1.png: a JPEG file named .png"},
      // Refused once, and not decoded again at each frame (GLTextureManagerTest).
      {"page picture larger than the device holds", "convert -size 4000x4000 xc:black PNG24:" + s0 + "page1.png",
       s0 + "page1.png: 4000 x 4000 pixels take 45.8 MiB as a texture, more than the 9 MiB the device holds for all "
            "its pictures"},
      {"page scene", "echo junk > " + s0 + "Spread00.xui", s0 + "Spread00.xui: not XML ("},
      {"compiled page scene", "echo junk > " + s0 + "Spread00.xub",
       s0 + "Spread00.xub: not a compiled scene the player reads"},
      {"page skin", "echo junk > " + s0 + "Spread00Skin.xui", s0 + "Spread00Skin.xui: not XML ("},
      {"cue package", "echo junk > Data/Sound/Cues/BookCues.xml", "Data/Sound/Cues/BookCues.xml: not XML ("},
      {"font", "echo junk > Data/Fonts/ZOVirevuDode.ttf", "Data/Fonts/ZOVirevuDode.ttf: not a font the player reads"},
      {"compiled spread", "echo junk > " + s0 + "Spread00.spd",
       s0 + "Spread00.spd: not a compiled spread the player reads"},
      {"meta information", "echo junk > MetaInfo.json", "/MetaInfo.json: not valid JSON ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string title = CopyStarter(dir, "Starter", c.breakIt);
    const RunResult run = Play(dir, title, kToTheFirstSpread, 120);
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_EQ(1u, Count(run.errors, "\n")) << run.errors;
    EXPECT_EQ(0u, run.errors.find("Storyloom: ")) << run.errors;
    EXPECT_NE(std::string::npos, run.errors.find(c.line)) << run.errors;
    EXPECT_EQ(1, SavedWord(SaveDump(dir, "Starter"), "latest spread")) << "the book went on to the first spread";
  }
}

// Every kind of file the book reads, in each damaged state: one line naming
// the file, and the book goes on.
TEST(UnreadableFilesRun, EveryReaderInEachDamagedStateSaysOneLine) {
  const std::string s0 = kSpread0;
  const std::string files[] = {s0 + "Audio/title.wav",        s0 + "page1.png",        s0 + "Spread00.xui",
                               s0 + "Spread00.xub",           s0 + "Spread00Skin.xui", "Data/Sound/Cues/BookCues.xml",
                               "Data/Fonts/ZOVirevuDode.ttf", s0 + "Spread00.spd",     "MetaInfo.json"};
  const struct {
    const char* state;
    const char* breakIt;  // FILE stands for the file
  } states[] = {
      {"empty", ": > FILE"},
      {"cut to 10 bytes", "truncate -s 10 FILE"},
      {"a folder", "rm -f FILE && mkdir FILE"},
  };
  for (const std::string& file : files) {
    for (const auto& state : states) {
      SCOPED_TRACE(file + ", " + state.state);
      TempFolder dir;
      const std::string title =
          CopyStarter(dir, "Starter", std::regex_replace(state.breakIt, std::regex("FILE"), Quote(file)));
      const RunResult run = Play(dir, title, kToTheFirstSpread, 120);
      EXPECT_EQ(0, run.status) << run.output;
      EXPECT_EQ(1u, Count(run.errors, "\n")) << run.errors;
      EXPECT_EQ(0u, run.errors.find("Storyloom: ")) << run.errors;
      EXPECT_NE(std::string::npos, run.errors.find(file + ": ")) << run.errors;
    }
  }
}

// The Starter's first spread, a kind of file at a time taken away: each
// missing file is one line without the trace, with the file that names it
// (a spread's own files are named by the compiled twin the player reads),
// and the book goes on (to the first spread, but without the overlay).
TEST(UnreadableFilesRun, EachMissingFileIsOneLineNamingWhereItIsNamedAndTheBookGoesOn) {
  const std::string s1 = "Data/Starter/Spread01/";
  const struct {
    const char* what;
    std::string file, namedIn;
    int spread;  // where the book is at the end: the overlay holds the arrows that turn its pages
  } cases[] = {
      {"picture", s1 + "page1.png", s1 + "Spread01.xui", 1},
      {"sound", s1 + "Audio/page1.wav", s1 + "Spread01.spd", 1},
      {"scene", s1 + "Spread01.xui", s1 + "Spread01.spd", 1},
      {"skin", s1 + "Spread01Skin.xui", s1 + "Spread01.spd", 1},
      {"HUD scene", "Data/Xui/Hud.xui", "Data/config.xml", 0},
      {"font", "Data/Fonts/ZOVirevuDode.ttf", "Data/Xui/Skin/Default.xui", 1},
      {"cue package", "Data/Sound/Cues/BookCues.xml", "Data/config.xml", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string title = CopyStarter(dir, "Starter", "rm " + c.file);
    // Turned to the first spread and on to its second page and back: a file
    // looked for again is not told again.
    const RunResult run =
        Play(dir, title,
             std::string(kToTheFirstSpread) + "200 touch 458 136\n203 release\n300 touch 22 136\n303 release\n", 400);
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_EQ("Storyloom: " + c.file + ": no such file (named in " + c.namedIn + ")\n", run.errors);
    EXPECT_EQ(c.spread, SavedWord(SaveDump(dir, "Starter"), "latest spread"));
  }
}

// A game the book lists that cannot start, for want of its configuration
// file or of its node: one line saying why, and the book goes on past it.
TEST(UnreadableFilesRun, AGameWithoutItsConfigurationIsRefusedWithOneLine) {
  const struct {
    const char* what;
    std::string breakIt, line;
  } cases[] = {
      {"its configuration file", "rm Data/BerryPatch/MiniGame/Berry/Berry.xml",
       "Storyloom: Data/BerryPatch/MiniGame/Berry/Berry.xml: no such file (named in Data/config.xml as the mini-game's "
       "\"ConfigFilePath\"): the game cannot start\n"},
      {"its node", "sed -i '/<node name=\"MiniGame3\"/,/<\\/node>/d' Data/config.xml",
       "Storyloom: Data/config.xml: no \"Book.BerryPatch.MiniGame3.Type\": the mini-game MiniGame3 cannot start\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string title = dir / "Patch";
    std::system(
        ("cp -r " + Quote(BERRYPATCH_TITLE) + " " + Quote(title) + " && cd " + Quote(title) + " && " + c.breakIt)
            .c_str());
    std::string xml = ReadAll(title + "/Data/config.xml");
    SetRootKey(xml, "StartSpread", "int", "1");
    SetRootKey(xml, "StartPage", "int", "1");
    WriteAll(title + "/Data/config.xml", std::regex_replace(xml, std::regex("\\s*<p name=\"Logo1\"[^>]*/>"), ""));
    const RunResult run = Play(dir, title, Key(30, "0x1") + Key(90, "0x1") + Key(150, "0x1"), 240);
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_EQ(c.line, run.errors);
    EXPECT_EQ(2, SavedWord(SaveDump(dir, "Patch"), "latest page")) << "the page after the game's";
  }
}

TEST(UnreadableFilesRun, AGameWithoutItsHudSceneIsRefusedAtLaunchAndTheNextPageOpens) {
  TempFolder dir;
  const std::string title = dir / "Patch";
  std::system(("cp -r " + Quote(BERRYPATCH_TITLE) + " " + Quote(title)).c_str());
  std::string xml = ReadAll(title + "/Data/config.xml");
  SetRootKey(xml, "StartSpread", "int", "1");
  SetRootKey(xml, "StartPage", "int", "1");
  WriteAll(title + "/Data/config.xml", std::regex_replace(xml, std::regex("\\s*<p name=\"Logo1\"[^>]*/>"), ""));
  const std::string hud = "Data/BerryPatch/MiniGame/BerryHud/CatchHud.xui";
  std::remove((title + "/" + hud).c_str());
  // The up arrow on the game's page shows its intro, the start key there
  // launches the game (with the HUD's cue), and on the outro goes on in the
  // book.
  const RunResult run = Play(dir, title, Key(30, "0x1") + Key(90, "0x1") + Key(150, "0x1"), 240, true);
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_EQ(1u, Count(run.errors, "\nStoryloom: ")) << run.errors;
  EXPECT_NE(
      std::string::npos,
      run.errors.find("\nStoryloom: " + hud +
                      ": no such file (named in Data/config.xml as the mini-game's \"Hud\"): the game cannot start\n"))
      << run.errors;
  EXPECT_EQ(std::string::npos, run.errors.find("Can't find SoundCue")) << run.errors;
  const std::string dump = SaveDump(dir, "Patch");
  EXPECT_EQ(1, SavedWord(dump, "latest spread")) << dump;
  EXPECT_EQ(2, SavedWord(dump, "latest page")) << "the page after the game's";
}

TEST(UnreadableFilesRun, AConfigurationWithoutABookToStartEntersNothing) {
  struct Case {
    const char* what;
    std::string breakIt, file;
  } const cases[] = {
      {"no root", "echo '<config/>' > Data/config.xml", "Data/config.xml"},
      {"junk compiled twin", "printf 'not a compiled configuration' > Data/config.par", "Data/config.par"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string title = CopyStarter(dir, "Starter", c.breakIt);
    const RunResult run = Play(dir, title, "", 30);
    EXPECT_EQ(1, run.status) << run.output;
    EXPECT_EQ("Storyloom: " + c.file + ": no \"Root.StartBook\": the configuration names no book to start",
              run.FirstError());
  }
}

}  // namespace
