// storyloom-tool as an author meets it: mistakes name themselves.
#include <gtest/gtest.h>

#include <string>

#include "../../Base/ScopedTempFolder.h"
#include "../../Base/ToolRun.h"

namespace {

TEST(ToolCommand, MistakesSayWhatWentWrong) {
  ScopedTempFolder folder;
  const std::string config = folder.write("config.xml", "<config></config>\n");
  const std::string text = folder.write("notes.txt", "not an image");
  struct Case {
    std::string args;
    int status;
    std::string message;  // part of the first line on standard error
  } cases[] = {
      {"frobnicate", 2, "storyloom-tool: unknown command 'frobnicate'"},
      {"frobnicate dump x", 2, "storyloom-tool: unknown command 'frobnicate'"},
      {"save frobnicate x", 2, "storyloom-tool: unknown command 'save frobnicate'"},
      {"save", 2, "storyloom-tool: 'save' needs a command"},
      {"image info " + folder / "missing.png", 1, "storyloom-tool: no such file: " + folder / "missing.png"},
      {"save dump " + folder / "missing.dat", 1, "no such file"},
      {"config get " + folder / "missing" + " Root.X", 1, "no such file"},
      {"save dump " + config, 1, "is not a save file (it starts with \"<con\""},
      {"image convert " + text + " out.udi --bits 16", 2, "--bits takes 24 or 32, not '16'"},
      {"image convert " + text + " out.udi --bits abc", 2, "--bits takes 24 or 32, not 'abc'"},
      {"image convert " + text + " out.udi --format 8", 2, "--format takes 0 to 7, not '8'"},
      {"image convert " + text + " out.udi --palette 1x", 2, "--palette takes 0 to 2, not '1x'"},
  };
  for (const Case& c : cases) {
    const ToolRun run = runTool(c.args);
    EXPECT_EQ(run.status, c.status) << c.args;
    const std::string first = run.err.substr(0, run.err.find('\n'));
    EXPECT_NE(first.find(c.message), std::string::npos) << c.args << "\n" << run.err;
  }
}

// A node, key or file that is not there is one line and status 1, never an
// abort (a folder read as a file asks the XML reader for endless memory).
TEST(ToolCommand, WhatIsNotThereIsOneLineWithStatusOne) {
  ScopedTempFolder folder;
  const std::string out = folder / "out";
  const std::string race = std::string(SAMPLES_DIR) + "/TheRaceDay/Data/config.xml";
  const std::string chase = std::string(SAMPLES_DIR) + "/TheChase/Data/config.xml";
  const std::string cues = std::string(SAMPLES_DIR) + "/TheLanternFox/Data/Sound/Cues/HudCues.xml";
  const std::string sounds = std::string(SAMPLES_DIR) + "/TheRaceDay/Data/Sound/Music/SoundList.xml";
  const std::string map = std::string(SAMPLES_DIR) + "/TheRaceDay/Data/Levels/Race1.map";
  const std::string dir = folder.path();
  struct Case {
    std::string args;
    std::string line;
  } cases[] = {
      // The world games' commands read from the title folder, and name the
      // configuration as the title does.
      {"race info " + race + " MiniGame2", "storyloom-tool: Data/config.xml has no node MiniGame2"},
      {"chase info " + chase + " Book.Chase.NoRun", "storyloom-tool: Data/config.xml has no node Book.Chase.NoRun"},
      {"train info " + race + " Book.NoBook", "storyloom-tool: Data/config.xml has no node Book.NoBook"},
      {"cue render " + cues + " NoCue " + out, "storyloom-tool: no cue NoCue in " + cues},
      {"sound render " + sounds + " NoSound " + out, "storyloom-tool: no sound NoSound in " + sounds},
      {"map info " + map + " " + folder / "NoRoot", "storyloom-tool: no such folder: " + folder / "NoRoot"},
      {"race info " + dir + " Book", "storyloom-tool: not a file: " + dir},
      {"level info " + dir, "storyloom-tool: not a file: " + dir},
      {"config dump " + dir, "storyloom-tool: not a file: " + dir},
      {"catch dump " + dir, "storyloom-tool: not a file: " + dir},
      {"terrain build " + dir + " " + folder / "x_Game.xml", "storyloom-tool: not a file: " + dir},
      {"text render --font " + dir + " --size 10 --width 100 hi " + out, "storyloom-tool: not a file: " + dir},
  };
  for (const Case& c : cases) {
    const ToolRun run = runTool(c.args);
    EXPECT_EQ(run.status, 1) << c.args << "\n" << run.err;
    EXPECT_EQ(run.err, c.line + "\n") << c.args;
  }
}

}  // namespace
