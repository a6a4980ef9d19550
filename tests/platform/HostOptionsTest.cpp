/*
 * Checks how a command line becomes a HostOptions value and how its paths are then made absolute.
 * The local Parse helper stands in for main by building an argv, and each test gives it a fresh
 * options object. One test reads a full line back field by field, one runs a table of lines that
 * must be refused with a message, and the last calls ResolvePaths after a successful parse, the
 * order in which the two steps build on each other.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HostOptions.h"

using ZuliHost::HostOptions;

namespace {

// Takes the arguments by value because it inserts the program name at index 0, where argv[0]
// belongs; the rows in the tests therefore list only what follows it.
bool Parse(std::vector<const char*> args, HostOptions& options, std::string& error) {
  args.insert(args.begin(), "zuli-host");
  return options.Parse(static_cast<int>(args.size()), args.data(), error);
}

TEST(HostOptions, ReadsEveryOption) {
  HostOptions o;
  std::string error;
  ASSERT_TRUE(
      Parse({"--headless",  "--frames",     "60",      "--virtual-clock", "--events", "e.txt",       "--capture",
             "out",         "--capture-at", "1,30,60", "--heap-at",       "10,60",    "--audio-out", "a.wav",
             "--accel-log", "s.txt",        "--mic",   "m.wav",           "--device", "dev",         "--player",
             "7",           "--params",     "p.json",  "app.so",          "title"},
            o, error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.virtualClock);
  EXPECT_EQ(o.frames, 60);
  EXPECT_EQ(o.eventsFile, "e.txt");
  // The comma list arrives as a set of frame numbers, so "1,30,60" must equal {1, 30, 60}.
  EXPECT_EQ(o.captureAt, (std::set<long>{1, 30, 60}));
  EXPECT_EQ(o.heapAt, (std::set<long>{10, 60}));
  EXPECT_EQ(o.audioOut, "a.wav");
  EXPECT_EQ(o.accelLog, "s.txt");
  EXPECT_EQ(o.mic, "m.wav");
  EXPECT_EQ(o.device, "dev");
  EXPECT_EQ(o.player, 7);
  EXPECT_EQ(o.paramsFile, "p.json");
  EXPECT_EQ(o.library, "app.so");
  EXPECT_EQ(o.titleFolder, "title");
}

TEST(HostOptions, RefusesBadCommandLines) {
  // Each row breaks a rule. Examples: --capture and --capture-at need each other, an empty item in
  // a list such as "1,,2" is an error, frame 99 lies past a run of 5 frames, and an option may not
  // be given twice, not even a plain switch like --headless.
  const std::vector<std::vector<const char*>> bad = {
      {},
      {"--frames", "0", "a.so"},
      {"--frames", "ten", "a.so"},
      {"--frames"},
      {"--capture-at", "1,x", "--capture", "d", "a.so"},
      {"--capture-at", "2", "a.so"},
      {"--capture", "d", "a.so"},
      {"--capture", "d", "--capture-at", "1,", "a.so"},
      {"--capture", "d", "--capture-at", ",1", "a.so"},
      {"--capture", "d", "--capture-at", "1,,2", "a.so"},
      {"--capture", "d", "--capture-at", "", "a.so"},
      {"--capture", "d", "--capture-at", "99", "--frames", "5", "a.so"},
      {"--heap-at", "1,,2", "a.so"},
      {"--heap-at", "9", "--frames", "5", "a.so"},
      {"--player", "-4", "a.so"},
      {"--bogus", "a.so"},
      {"a.so", "t", "extra"},
      {"a.so", "--params"},
      {"--frames", "5", "--frames", "10", "a.so"},
      {"--headless", "a.so", "--headless"},
  };
  for (const auto& args : bad) {
    HostOptions o;
    std::string error;
    EXPECT_FALSE(Parse(args, o, error)) << (args.empty() ? "(none)" : args[0]);
    // A refusal without a message would leave the user with nothing to act on, so the text is
    // checked as well as the result.
    EXPECT_FALSE(error.empty());
  }
}

TEST(HostOptions, PathsResolveAgainstTheStartFolder) {
  HostOptions o;
  std::string error;
  ASSERT_TRUE(Parse({"--events", "e.txt", "--capture", "out", "--capture-at", "1", "--audio-out", "a.wav", "--mic",
                     "/abs/m.wav", "--device", "dev", "lib/app.so", "title"},
                    o, error))
      << error;
  // Relative paths gain the start folder in front, so "out" becomes "/start/here/out", while
  // "/abs/m.wav" is already absolute and stays as it is.
  o.ResolvePaths("/start/here");
  EXPECT_EQ(o.eventsFile, "/start/here/e.txt");
  EXPECT_EQ(o.captureDir, "/start/here/out");
  EXPECT_EQ(o.audioOut, "/start/here/a.wav");
  EXPECT_EQ(o.mic, "/abs/m.wav");
  EXPECT_EQ(o.device, "/start/here/dev");
  EXPECT_EQ(o.library, "/start/here/lib/app.so");
  EXPECT_EQ(o.titleFolder, "/start/here/title");

  HostOptions bare;
  ASSERT_TRUE(Parse({"libApp.so"}, bare, error));
  // With no slash the library name is left alone, unlike "lib/app.so" above. A title folder that
  // was not given stays empty instead of turning into the start folder, and the device folder
  // falls back to build/device below the start folder.
  bare.ResolvePaths("/start");
  EXPECT_EQ(bare.library, "libApp.so") << "a bare name is for the loader's search path";
  EXPECT_EQ(bare.titleFolder, "");
  EXPECT_EQ(bare.device, "/start/build/device");
}

}  // namespace
