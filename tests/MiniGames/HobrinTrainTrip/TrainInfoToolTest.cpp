// storyloom-tool train info over a title's train keys and its level.
#include <gtest/gtest.h>

#include <string>

#include "../../Base/ScopedTempFolder.h"
#include "../../Base/ToolRun.h"
#include "../../ConfigSystem/ConfigTestFiles.h"

namespace {

namespace X = ConfigXml;

// The text goes unescaped into a quoted attribute, so `v` must not contain a double quote.
std::string value(const char* name, const char* type, const std::string& v) {
  return X::property(name, type, "value=\"" + v + "\"");
}

class TrainInfoToolTest : public ::testing::Test {
 protected:
  // The train keys under Book > Hobrin > Game7 and a game node "Train" whose
  // level's player is of `playerClass`.
  void write(const std::string& speedKeys, int totalDistance, const char* playerClass) {
    // Only the keys a test passes, TotalDistance and TapButton exist. The others are absent,
    // SmokeParam as a whole, which is what brings out the tool's warnings.
    const std::string game7 =
        X::node("SpeedValue", X::properties(speedKeys)) +
        X::node("OtherConfig", X::properties(value("TotalDistance", "int", std::to_string(totalDistance)))) +
        X::node("SequenceName", X::properties(value("TapButton", "string", "Tap")));
    // EntityFile holds the bare name T.xml, which the tool looks up under Data/Levels, so the
    // level below must be written there. A second call replaces both files.
    mTitle.write("config.xml", X::document(X::node("Book", X::node("Hobrin", X::node("Game7", game7))) +
                                           X::node("Train", X::properties(value("EntityFile", "string", "T.xml")))));
    mTitle.write("Data/Levels/T.xml", std::string("<Level><Entities><E typeName=\"") + playerClass +
                                          "\" entityId=\"1\" isPlayer=\"1\"/></Entities></Level>");
  }
  ScopedTempFolder mTitle{true};
};

TEST_F(TrainInfoToolTest, InfoListsEveryKeyAsReadAndWarnsOfFloatsLeftZeroAndSilentCues) {
  // MinSpeed is stored as an int on purpose: a float key does not take the 40 and stays 0, with a
  // warning that differs from the one for a missing key.
  write(value("MaxSpeed", "float", "250") + value("MinSpeed", "int", "40"), 900, "HobrinMiniGameTrain");
  const ToolRun run = runTool("train info config.xml Train");
  // Warnings alone leave the exit status at 0.
  EXPECT_EQ(run.status, 0) << run.err;
  // The line end is part of each text, so a value must match to its last digit: 250 would not pass
  // for 2500.
  for (const char* line :
       {"Book.Hobrin.Game7.SpeedValue.MaxSpeed 250\n", "Book.Hobrin.Game7.SpeedValue.MinSpeed 0\n",
        "Book.Hobrin.Game7.OtherConfig.TotalDistance 900\n", "Book.Hobrin.Game7.SequenceName.TapButton \"Tap\"\n",
        "Book.Hobrin.Game7.SequenceName.NormalWin \"\"\n", "Book.Hobrin.Game7.OtherConfig.StarDistance 0 0\n",
        "level Data/Levels/T.xml player HobrinMiniGameTrain\n",
        "warning: Book.Hobrin.Game7.SpeedValue.MinSpeed is not stored as a float: it is left 0\n",
        "warning: Book.Hobrin.Game7.SpeedValue.SlowSpeed is missing: it is 0\n",
        "warning: Book.Hobrin.Game7.SequenceName.NormalWin is empty: that cue plays nothing\n",
        "warning: Book.Hobrin.Game7.SmokeParam.StarSmokeTex is empty: that smoke draws nothing\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  // The counterpart of the NormalWin warning: a cue that has a name must not be reported.
  EXPECT_EQ(run.out.find("TapButton is empty"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("error:"), std::string::npos) << run.out;
}

TEST_F(TrainInfoToolTest, WhatMakesTheGameRefuseToStartIsAnErrorAndALevelThatDoesNotLoadFails) {
  struct Case {
    int totalDistance;
    const char* player;
    const char* error;
  } const cases[] = {
      {0, "HobrinMiniGameTrain",
       "error: \"Book.Hobrin.Game7.OtherConfig.TotalDistance\" is not above 0: the game refuses to start\n"},
      {-5, "HobrinMiniGameTrain",
       "error: \"Book.Hobrin.Game7.OtherConfig.TotalDistance\" is not above 0: the game refuses to start\n"},
      {900, "XCharacter", "error: the level's player is no HobrinMiniGameTrain: the game refuses to start\n"},
  };
  for (const Case& c : cases) {
    write(value("MaxSpeed", "float", "250"), c.totalDistance, c.player);
    const ToolRun run = runTool("train info config.xml Train");
    // A refusal gives status 1, yet its text is part of the report on standard output. The
    // failures further down are reported on standard error instead.
    EXPECT_EQ(run.status, 1) << c.error;
    EXPECT_NE(run.out.find(c.error), std::string::npos) << run.out;
  }

  // Puts back a valid distance and player first, so that the cut-off level written next is the
  // only cause of the failure.
  write(value("MaxSpeed", "float", "250"), 900, "HobrinMiniGameTrain");
  mTitle.write("Data/Levels/T.xml", "<Level><Entities>");
  ToolRun run = runTool("train info config.xml Train");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("the level does not load"), std::string::npos) << run.err;

  // No game node is named here; the run already fails at the config file, and the message has to
  // name that file.
  run = runTool("train info missing.xml");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("missing.xml"), std::string::npos) << run.err;
}

}  // namespace
