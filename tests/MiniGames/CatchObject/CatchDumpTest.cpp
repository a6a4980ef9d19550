// "storyloom-tool catch dump" over small configuration files: what it reads
// and each mistake it points out.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../../Base/ScopedTempFolder.h"
#include "../../UserArchive/TitleConfig.h"

namespace {

// Runs the tool as a child process on small configuration files and checks its exit status and
// what it prints. Clean, Belt and Turnstile build files that must pass with no warnings, and With
// swaps single rows in them to make one mistake at a time. A test writes the rows into the
// fixture's temporary folder, hands the path to Dump and looks for the expected text anywhere in
// the output. Mistakes in the settings still end with status 0, while a file that does not load
// ends with 1.
struct ToolRun {
  int status;
  std::string output;
};

// The command goes through the shell, so both paths stand in single quotes and may hold spaces,
// but no single quote. Errors are joined to the normal output, so one search covers both.
ToolRun Dump(std::string const& path) {
  std::string const command = std::string("'") + STORYLOOM_TOOL + "' catch dump '" + path + "' 2>&1";
  // Starts at -1, which no normal exit gives, so a tool that could not be started is not taken for
  // a run that ended with 0 or 1.
  ToolRun run{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  // A line longer than the buffer arrives in pieces, which are simply joined again.
  char buffer[512];
  while (std::fgets(buffer, sizeof(buffer), pipe)) run.output += buffer;
  // Closing waits for the tool to end and returns its wait status. It comes after the output is
  // read to its end, since closing earlier could stop a tool that is still writing.
  int const status = pclose(pipe);
  // The wait status is not the exit code itself and has to be unpacked. A tool ended by a signal
  // has no exit code and stays at -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Values left out here, such as the first half's time and the berry's fall speed and size, are
// listed as 0. The tree name "Berry" of Type1 is what links it to the Berry rows.
std::vector<TitleConfig::Row> Clean() {
  return {{"CatchObject.Game.TotalTime", "float", "30"},
          {"CatchObject.Game.Goal", "int", "3"},
          {"CatchObject.ItemType.Count", "int", "2"},
          {"CatchObject.ItemType.Type1.BaseType", "string", "Clickable"},
          {"CatchObject.ItemType.Type1.Frequency", "float", "4"},
          {"CatchObject.ItemType.Type1.PreNameInXUI", "string", "Berry"},
          {"CatchObject.ItemType.Type2.BaseType", "string", "Normal"},
          {"CatchObject.ItemType.Type2.Frequency", "float", "1"},
          {"CatchObject.ItemType.Berry.Score", "int", "1"},
          {"CatchObject.ItemType.Berry.FlashTime", "float", "0.5"}};
}

// The conveyor game: one crate type and one bonus type, one drop box.
std::vector<TitleConfig::Row> Belt() {
  // The positions fit together: crates are fully on past x 100, and the bonus turns at 150 and
  // 300, both to the right of that. Moving the left turn to 50 is enough to bring a warning.
  return {{"CatchObject.Game.TotalTime", "float", "30"},
          {"CatchObject.Game.Goal", "int", "3"},
          {"CatchObject.ItemBaseType.Letter.Visual", "string", "Crate"},
          {"CatchObject.ItemBaseType.Letter.StartPosY", "int", "50"},
          {"CatchObject.ItemBaseType.Letter.Speed", "vector2", "50 0"},
          {"CatchObject.ItemBaseType.Letter.SpeedFall", "vector2", "0 100"},
          {"CatchObject.ItemBaseType.Letter.DisappearLine", "int", "250"},
          {"CatchObject.ItemBaseType.Letter.CompleteAppearLine", "int", "100"},
          {"CatchObject.ItemBaseType.Normal.ReverseLineLeft", "int", "150"},
          {"CatchObject.ItemBaseType.Normal.ReverseLineRight", "int", "300"},
          {"CatchObject.ItemBaseType.Normal.AutoActionCount", "int", "1"},
          {"CatchObject.ItemBaseType.Normal.AutoAction1.Action", "string", "Fall"},
          {"CatchObject.ItemBaseType.Normal.AutoAction1.CheckAA", "vector2", "140 0"},
          {"CatchObject.ItemBaseType.Normal.AutoAction1.CheckBB", "vector2", "180 300"},
          {"CatchObject.ItemBaseType.Normal.AutoAction1.Rate", "float", "1"},
          {"CatchObject.ItemType.Count", "int", "2"},
          {"CatchObject.ItemType.Type1.BaseType", "string", "Letter"},
          {"CatchObject.ItemType.Type1.Frequency", "float", "3"},
          {"CatchObject.ItemType.Type2.BaseType", "string", "Normal"},
          {"CatchObject.ItemType.Type2.Frequency", "float", "1"}};
}

// The turnstile game: pivot 240,200, lines every 36 degrees, a gate 60 px
// out on each sector's middle, a target at 18 degrees and an obstacle
// straight above the pivot.
std::vector<TitleConfig::Row> Turnstile() {
  std::vector<TitleConfig::Row> rows = {{"CatchObject.Game.TotalTime", "float", "30"},
                                        {"CatchObject.Game.Goal", "int", "3"},
                                        {"CatchObject.Vehicle.RadioPoint", "vector2", "240 200"},
                                        {"CatchObject.Vehicle.RadioLineCount", "int", "6"},
                                        {"CatchObject.ItemBaseType.GXItem.GatePointCount", "int", "5"},
                                        {"CatchObject.ItemBaseType.GXItem.EnterPoint", "vector2", "240 200"},
                                        {"CatchObject.ItemBaseType.GXItem.EnterRadio", "float", "10"},
                                        {"CatchObject.ItemType.Count", "int", "2"}};
  // Six lines at 0, 36, 72, 108, 144 and 180 degrees bound five sectors, which is why there is one
  // gate fewer than there are lines.
  for (int i = 0; i < 6; ++i)
    rows.push_back({"CatchObject.Vehicle.Radio" + std::to_string(i + 1), "float", std::to_string(36 * i)});
  for (int k = 0; k < 5; ++k) {
    // The middle of sector k, in radians: 18 degrees for the first, then 54, 90, 126 and 162.
    double const a = (18 + 36 * k) * M_PI / 180;
    // Angles start at the left and rise over the top, and y grows downwards on the screen, so both
    // parts are subtracted from the pivot. For 18 degrees this gives 240 - 57.063 = 182.937 and
    // 200 - 18.541 = 181.459, the first gate in the expected listing.
    rows.push_back({"CatchObject.ItemBaseType.GXItem.GatePoint" + std::to_string(k + 1), "vector2",
                    std::to_string(240 - 60 * std::cos(a)) + " " + std::to_string(200 - 60 * std::sin(a))});
  }
  struct Type {
    char const* kind;
    char const* x;
    char const* y;
  } const types[] = {{"Target", "107", "157"}, {"Obstacle", "240", "60"}};
  // Type numbers in the keys start at 1 and the array at 0, hence the n - 1 below.
  for (int n = 1; n <= 2; ++n) {
    std::string const t = "CatchObject.ItemType.Type" + std::to_string(n);
    Type const& type = types[n - 1];
    rows.insert(rows.end(), {{t + ".BaseType", "string", "GXItem"},
                             {t + ".Frequency", "float", "1"},
                             {t + ".ItemType", "string", type.kind},
                             {t + ".Radio", "float", "8"},
                             {t + ".HotPointX", "int", type.x},
                             {t + ".HotPointY", "int", type.y}});
  }
  return rows;
}

// `base` with the rows of `changes` in place of those of the same key.
std::vector<TitleConfig::Row> With(std::vector<TitleConfig::Row> const& base,
                                   std::vector<TitleConfig::Row> const& changes) {
  // Rows are matched by key alone, so a change can also give a key another type, as when a float
  // is written as an int. Changed rows move to the end, and a key that base lacks is simply added.
  std::vector<TitleConfig::Row> rows;
  for (TitleConfig::Row const& row : base) {
    bool replaced = false;
    for (TitleConfig::Row const& r : changes) replaced = replaced || r.key == row.key;
    if (!replaced) rows.push_back(row);
  }
  rows.insert(rows.end(), changes.begin(), changes.end());
  return rows;
}

class CatchDumpTest : public ::testing::Test {
 protected:
  // Returns the path for Dump. The name is the same on each call, so a later file replaces the
  // earlier one; that works because Dump waits for the tool before it returns.
  std::string Write(std::vector<TitleConfig::Row> const& rows) {
    return mFolder.write("catch.xml", TitleConfig::Xml(rows));
  }
  ScopedTempFolder mFolder;
};

TEST_F(CatchDumpTest, ACleanFileIsListedAsTheGamesReadIt) {
  ToolRun const run = Dump(Write(Clean()));
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("game: time 30, first half 0, goal 3")) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("Type1: Clickable (kind 5), weight 4, shakes \"Berry\""));
  EXPECT_NE(std::string::npos, run.output.find("Type2: Normal (kind 0), weight 1"));
  EXPECT_NE(std::string::npos, run.output.find("Berry: score 1, fall 0,0, delta 0,0, 0x0, flash 0.5"));
  EXPECT_NE(std::string::npos, run.output.find("0 warnings")) << run.output;
}

TEST_F(CatchDumpTest, WeightsAreListedAsTheDrawsCountThem) {
  // A weight is cut to a whole number, so 2.9 counts as 2, and is held within 1048576 on either
  // side of zero, so 5.7e22 and -3e30 end at those limits.
  struct Case {
    char const* frequency;
    // The comma at the end is part of the check: "weight 2," cannot be found in a listing that
    // says "weight 2.9,".
    char const* line;
  } const cases[] = {{"2.9", "Type1: Clickable (kind 5), weight 2,"},
                     {"5.7e22", "Type1: Clickable (kind 5), weight 1048576,"},
                     {"-3e30", "Type1: Clickable (kind 5), weight -1048576,"}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.frequency);
    ToolRun const run = Dump(Write(With(Clean(), {{"CatchObject.ItemType.Type1.Frequency", "float", c.frequency}})));
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_NE(std::string::npos, run.output.find(c.line)) << run.output;
  }
}

TEST_F(CatchDumpTest, TheBeltAndTheTurnstileAreListed) {
  // The turnstile's angles follow from the hot points. The target is 133 left of the pivot and 43
  // above it, which is 17.9 degrees and lies in sector 0; the obstacle straight above is at 90, in
  // sector 2 between 72 and 108. Tracks and gates count from 1, so these become 1 and 3.
  struct Case {
    char const* what;
    std::vector<TitleConfig::Row> rows;
    std::vector<char const*> lines;
  } const cases[] = {
      {"belt",
       Belt(),
       {"belt: crates \"Crate\" from 0,50 (y spread 0) at 50,0, dropping at "
        "0,100 (spread 0,0); fully on past x 100, "
        "lost below 250; bonus items turn at 150 and 300",
        "  box 1: \"Fall\" 140,0..180,300 at rate 1"}},
      {"turnstile",
       Turnstile(),
       {"turnstile: pivot 240,200, lines 0 36 72 108 144 180; entry 240,200 "
        "within 10; gates 182.937,181.459",
        "  Type1: Target, hot point 107,157, radius 8, angle 17.9, sector 0, "
        "track 1, gate 1 (position 8)",
        "  Type2: Obstacle, hot point 240,60, radius 8, angle 90.0, sector 2, "
        "track 3, gate 3 (position 10)"}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    ToolRun const run = Dump(Write(c.rows));
    EXPECT_EQ(0, run.status);
    // Each line is looked for on its own, so the order of the listing is not checked.
    for (char const* line : c.lines) EXPECT_NE(std::string::npos, run.output.find(line)) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("0 warnings")) << run.output;
  }
}

TEST_F(CatchDumpTest, EachMistakeIsPointedOut) {
  // A file that passes, the rows that spoil it and the warning expected. A single change to a good
  // base ties the warning to that change.
  struct Case {
    char const* what;
    std::vector<TitleConfig::Row> base;
    std::vector<TitleConfig::Row> rows;
    char const* warning;
  } const cases[] = {
      {"a float written as an int",
       Clean(),
       {{"CatchObject.Game.TotalTime", "int", "30"}},
       "warning: CatchObject.Game.TotalTime is written as int, not float: it "
       "reads as 0"},
      // The catcher then catches nothing.
      {"an int written as a float",
       Clean(),
       {{"CatchObject.Vehicle.JudgeWidth", "float", "80"}},
       "warning: \"CatchObject.Vehicle.JudgeWidth\" is written as float, and the game reads it only as int: it reads "
       "as 0"},
      {"a gap",
       Clean(),
       {{"CatchObject.ItemType.Count", "int", "3"}, {"CatchObject.ItemType.Type4.BaseType", "string", "Effect"}},
       "warning: CatchObject.ItemType.Type3 is missing"},
      {"a tree name",
       Clean(),
       {{"CatchObject.ItemType.Type1.PreNameInXUI", "string", "Apple"}},
       "warning: CatchObject.ItemType.Type1.PreNameInXUI \"Apple\" is neither "
       "\"Berry\" nor \"Worm\""},
      {"no draw makes anything",
       Clean(),
       {{"CatchObject.ItemType.Count", "int", "1"}, {"CatchObject.ItemType.Type1.Frequency", "float", "0"}},
       "warning: no draw can create anything"},
      {"a bonus turning before the belt is reached",
       Belt(),
       {{"CatchObject.ItemBaseType.Normal.ReverseLineLeft", "int", "50"}},
       "warning: a bonus reverse line lies left of "
       "CatchObject.ItemBaseType.Letter.CompleteAppearLine"},
      {"a track item below the pivot",
       Turnstile(),
       {{"CatchObject.ItemType.Type1.HotPointY", "int", "250"}},
       "warning: CatchObject.ItemType.Type1's hot point lies in no sector: it "
       "is never made"},
      {"a radius written as an int",
       Turnstile(),
       {{"CatchObject.ItemType.Type1.Radio", "int", "8"}},
       "warning: CatchObject.ItemType.Type1.Radio is written as int, not "
       "float: it reads as 0"},
      {"a misspelt key",
       Clean(),
       {{"CatchObject.Game.Gaol", "int", "3"}},
       "warning: the game never reads \"CatchObject.Game.Gaol\" (Gaol: did you mean Goal?)"},
      {"every item on one track",
       Turnstile(),
       {{"CatchObject.ItemType.Type2.HotPointX", "int", "110"}, {"CatchObject.ItemType.Type2.HotPointY", "int", "160"}},
       "warning: every track item lies on track 1"},
  };
  // Two of the cases rest on geometry. A hot point at y 250 lies below the pivot at 200, outside
  // the half circle that the lines cover. An obstacle moved to 110,160 is 130 left and 40 above,
  // about 17 degrees, and so shares sector 0 and track 1 with the target.
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    ToolRun const run = Dump(Write(With(c.base, c.rows)));
    // A warning does not fail the run: the file loaded and was listed, so the status stays 0.
    EXPECT_EQ(0, run.status);
    EXPECT_NE(std::string::npos, run.output.find(c.warning)) << run.output;
  }
}

TEST_F(CatchDumpTest, AFileThatDoesNotLoadIsStatusOne) {
  // The text stops inside an attribute, so it is not well-formed XML. It is written directly
  // because the row writer is not meant to produce such a file.
  ToolRun const run = Dump(mFolder.write("broken.xml", "<config><node name="));
  EXPECT_EQ(1, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("does not load")) << run.output;
}

}  // namespace
