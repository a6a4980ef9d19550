// storyloom-tool as an author meets it: mistakes name themselves.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "../../Base/ScopedTempFolder.h"
#include "../../Base/ToolRun.h"

namespace {

// Runs the built tools on wrong command lines and unusable input, and checks the exit status and
// the text on standard error. Each test fills a scratch folder of its own and lists its cases in a
// table, so a new case is a new row. The first test looks for part of the first line, the second
// compares the whole output, and the third puts several bad inputs into the command lines of both
// tools. Checks in the loops do not stop at a failure, and print the arguments to name the row.
TEST(ToolCommand, MistakesSayWhatWentWrong) {
  ScopedTempFolder folder;
  // The first four characters of this text are what the save dump row expects to see quoted, so a
  // change here must change that row too.
  const std::string config = folder.write("config.xml", "<config></config>\n");
  const std::string text = folder.write("notes.txt", "not an image");
  // Status 2 stands for a command line the tool does not accept, 1 for a file it cannot use. The
  // convert rows name a file that is no image either, yet expect 2, so the option value has to be
  // refused before the file's content is.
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
    // When there is no line break, find gives npos and substr takes the whole text, so a message
    // without a newline is still compared.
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
      {"race info " + dir + " Book", "storyloom-tool: not a file: " + dir + " is a folder"},
      {"level info " + dir, "storyloom-tool: not a file: " + dir + " is a folder"},
      {"config dump " + dir, "storyloom-tool: not a file: " + dir + " is a folder"},
      {"catch dump " + dir, "storyloom-tool: not a file: " + dir + " is a folder"},
      {"terrain build " + dir + " " + folder / "x_Game.xml", "storyloom-tool: not a file: " + dir + " is a folder"},
      {"text render --font " + dir + " --size 10 --width 100 hi " + out,
       "storyloom-tool: not a file: " + dir + " is a folder"},
  };
  for (const Case& c : cases) {
    const ToolRun run = runTool(c.args);
    EXPECT_EQ(run.status, 1) << c.args << "\n" << run.err;
    // The whole of standard error is compared, so a second line, a warning or a missing newline
    // fails the row.
    EXPECT_EQ(run.err, c.line + "\n") << c.args;
  }
}

// Every command of both tools, given each kind of input a newcomer may give
// by mistake, says what is wrong with it in one line that begins with the
// tool's name and names the input, and fails; nothing it cannot use runs.
TEST(ToolCommand, EveryCommandNamesWhatIsWrongWithItsInput) {
  ScopedTempFolder folder;
  // A one-pixel PNG: the wrong kind for whatever reads text.
  const unsigned char pngBytes[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00,
      0x0c, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xc9,
      0xfe, 0x92, 0xef, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
  };
  // The length is passed because the ninth byte is zero, and a plain C string would end there
  // after eight bytes. The name ends in .xml like the others, so nothing but the content tells the
  // kind.
  const std::string png =
      folder.write("picture.xml", std::string(reinterpret_cast<const char*>(pngBytes), sizeof pngBytes));
  // Words: the wrong kind for whatever reads a picture, a font or a binary file.
  const std::string words = folder.write("words.xml", "just some words\n");
  const std::string empty = folder.write("empty.xml", "");
  const std::string missing = folder / "missing.xml";
  const std::string dir = folder / "folder.xml";
  ::mkdir(dir.c_str(), 0755);
  // An existing folder with nothing in it: it gets past a check for a folder and has to fail as a
  // title.
  const std::string emptyTitle = folder / "NoTitle";
  ::mkdir(emptyTitle.c_str(), 0755);
  const std::string device = "/dev/null";
  // The table below keeps references to these two strings, so they have to outlive it.
  const std::string storyloom = STORYLOOM_TOOL_PATH, larkspur = LARKSPUR_TOOL_PATH;
  // Chooses the bad inputs a command is given in the switch below. A command in the wrong group
  // would be offered something it may accept: waf pack takes an empty file, for example, which
  // kBinary lists as a mistake.
  enum Reads { kText, kBinary, kMember, kTitle, kDevice };
  struct Command {
    const std::string& tool;
    std::string args;  // @ stands for the input
    Reads reads;
  } commands[] = {
      {storyloom, "config get @ Root.X", kText},
      {storyloom, "config dump @", kText},
      {storyloom, "save dump @", kBinary},
      {storyloom, "image info @", kBinary},
      {storyloom, "image convert @ out.png", kBinary},
      {storyloom, "text render --font @ --size 10 --width 50 hi out.png", kBinary},
      {storyloom, "sound render @ N out.wav", kText},
      {storyloom, "sprite info @", kBinary},
      {storyloom, "cue render @ C out.wav", kText},
      {storyloom, "spread dump @", kBinary},
      {storyloom, "spread convert @ out.spd", kText},
      {storyloom, "book info @", kText},
      {storyloom, "scene convert @ out.xub", kText},
      {storyloom, "scene dump @", kText},
      {storyloom, "scene render @ --at 0 out.png", kText},
      {storyloom, "catch dump @", kText},
      {storyloom, "zeb check @", kText},
      {storyloom, "level info @", kText},
      {storyloom, "level run @ Node --frames 1", kTitle},
      {storyloom, "terrain build @ out_Game.xml", kText},
      {storyloom, "terrain info @", kText},
      {storyloom, "map pack @ out.map", kText},
      {storyloom, "map info @ .", kBinary},
      {storyloom, "chase info @ Node", kText},
      {storyloom, "train info @", kText},
      {storyloom, "race info @ Node", kText},
      {storyloom, "title check @", kTitle},
      {storyloom, "game check @", kTitle},
      {larkspur, "config dump @", kText},
      {larkspur, "sound render @ C out.wav", kText},
      {larkspur, "waf list @", kBinary},
      {larkspur, "waf cat @ Name", kBinary},
      {larkspur, "waf pack out.waf @", kMember},
      {larkspur, "page render @ out.png", kText},
      {larkspur, "font make @ 10 out", kBinary},
      {larkspur, "media dump --device @", kDevice},
      {larkspur, "media recover --device @", kDevice},
  };
  // The inputs each kind of command is given, with the words its line holds
  // (empty: only the input's name).
  struct Input {
    std::string path;
    std::string says;
  };
  for (const Command& c : commands) {
    std::vector<Input> inputs;
    switch (c.reads) {
      case kText:
      case kBinary:
        // Text and binary commands differ in the fourth input only: each gets content of the other
        // kind, the picture for text and the words for binary. No wording is fixed for that input,
        // just its path.
        inputs = {{missing, "no such file"},
                  {dir, "is a folder"},
                  {empty, "is empty"},
                  {c.reads == kText ? png : words, ""},
                  {device, "not a regular file"}};
        break;
      case kMember:  // any bytes, none at all too, make an archive's member
        inputs = {{missing, "no such file"}, {dir, "is a folder"}, {device, "not a regular file"}};
        break;
      case kTitle:
        inputs = {{missing, "no such folder"},
                  {words, "not a folder"},
                  {emptyTitle, "not a title folder"},
                  {device, "not a folder"}};
        break;
      case kDevice:  // an empty device folder holds no recordings yet
        inputs = {{missing, "no such folder"}, {words, "not a folder"}, {device, "not a folder"}};
        break;
    }
    const std::string name = c.tool == storyloom ? "storyloom-tool: " : "larkspur-tool: ";
    for (const Input& input : inputs) {
      std::string args = c.args;
      // Swaps the one @ of the row for the path, so "image info @" becomes "image info " and the
      // full path of missing.xml. A row without @ would make replace throw, since find then gives
      // npos.
      args.replace(args.find('@'), 1, input.path);
      // Outputs such as out.png are relative, so the run starts in the scratch folder; they would
      // otherwise land wherever the test was started. The "." of map info is that folder as well.
      const ToolRun run = runToolAt("cd " + folder.path() + " && " + c.tool, args);
      const std::string said = c.tool.substr(c.tool.rfind('/') + 1) + " " + args;
      EXPECT_NE(run.status, 0) << said;
      // The first line break has to be the last character, which means exactly one line. With
      // empty output both sides are npos and agree, and the prefix check that follows is what
      // fails.
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << said << "\n" << run.err;
      EXPECT_EQ(run.err.compare(0, name.size(), name), 0) << said << "\n" << run.err;
      EXPECT_NE(run.err.find(input.path), std::string::npos) << said << "\n" << run.err;
      EXPECT_NE(run.err.find(input.says), std::string::npos) << said << "\n" << run.err;
    }
  }
  // The picture-writing rows name out.png, and stat fails as long as it does not exist. One check
  // after the loops covers all of their runs.
  struct stat st;
  EXPECT_NE(::stat((folder / "out.png").c_str(), &st), 0) << "a command wrote from an input it could not use";
}

}  // namespace
