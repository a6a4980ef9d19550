// "storyloom-tool catch dump" over small configuration files: what it reads
// and each mistake it points out.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../../Base/ScopedTempFolder.h"
#include "../../UserArchive/TitleConfig.h"

namespace {

struct ToolRun {
  int status;
  std::string output;
};

ToolRun Dump(std::string const& path) {
  std::string const command = std::string("LSAN_OPTIONS=suppressions=") + LSAN_SUPPRESSIONS + " '" + STORYLOOM_TOOL +
                              "' catch dump '" + path + "' 2>&1";
  ToolRun run{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof(buffer), pipe)) run.output += buffer;
  int const status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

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

class CatchDumpTest : public ::testing::Test {
 protected:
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

TEST_F(CatchDumpTest, EachMistakeIsPointedOut) {
  struct Case {
    char const* what;
    std::vector<TitleConfig::Row> rows;
    char const* warning;
  } const cases[] = {
      {"a float written as an int", {{"CatchObject.Game.TotalTime", "int", "30"}},
       "warning: CatchObject.Game.TotalTime is written as int, not float: it reads as 0"},
      {"a gap", {{"CatchObject.ItemType.Count", "int", "3"}, {"CatchObject.ItemType.Type4.BaseType", "string", "Effect"}},
       "warning: CatchObject.ItemType.Type3 is missing"},
      {"a tree name", {{"CatchObject.ItemType.Type1.PreNameInXUI", "string", "Apple"}},
       "warning: CatchObject.ItemType.Type1.PreNameInXUI \"Apple\" is neither \"Berry\" nor \"Worm\""},
      {"no draw makes anything",
       {{"CatchObject.ItemType.Count", "int", "1"}, {"CatchObject.ItemType.Type1.Frequency", "float", "0"}},
       "warning: no draw can create anything"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TitleConfig::Row> rows;
    for (TitleConfig::Row const& row : Clean()) {
      bool replaced = false;
      for (TitleConfig::Row const& r : c.rows) replaced = replaced || r.key == row.key;
      if (!replaced) rows.push_back(row);
    }
    rows.insert(rows.end(), c.rows.begin(), c.rows.end());
    ToolRun const run = Dump(Write(rows));
    EXPECT_EQ(0, run.status);
    EXPECT_NE(std::string::npos, run.output.find(c.warning)) << run.output;
  }
}

TEST_F(CatchDumpTest, AFileThatDoesNotLoadIsStatusOne) {
  ToolRun const run = Dump(mFolder.write("broken.xml", "<config><node name="));
  EXPECT_EQ(1, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("does not load")) << run.output;
}

}  // namespace
