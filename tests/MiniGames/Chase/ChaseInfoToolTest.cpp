// storyloom-tool chase info over a chase node and its level.
#include <gtest/gtest.h>

#include <string>

#include "../../Base/ScopedTempFolder.h"
#include "../../Base/ToolRun.h"
#include "../../ConfigSystem/ConfigTestFiles.h"

namespace {

namespace X = ConfigXml;

std::string intKey(const char* name, int v) { return X::property(name, "int", "value=\"" + std::to_string(v) + "\""); }

class ChaseInfoToolTest : public ::testing::Test {
 protected:
  void write(const std::string& keys, const char* playerClass) {
    mTitle.write("game.xml",
                 X::document(X::node("Chase", X::properties(keys + X::property("EntityFile", "string",
                                                                                 "value=\"Run.xml\"")))));
    mTitle.write("Data/Levels/Run.xml", std::string("<Level><Entities><E typeName=\"") + playerClass +
                                            "\" entityId=\"3\" isPlayer=\"1\" initialPositionX=\"40\" "
                                            "initialPositionY=\"200\" initialPositionZ=\"1\"/></Entities></Level>");
  }
  ScopedTempFolder mTitle{true};
};

TEST_F(ChaseInfoToolTest, InfoListsTheKeysAsReadAndWarnsOfRunsThatGoOdd) {
  write(intKey("GameLength", 1000) + intKey("CutScenePageTotalNum", 7) + intKey("CutScenePos0", 300) +
            intKey("CutScenePos1", 200) + intKey("CutScenePos2", 1200) +
            X::property("TotalTime", "float", "value=\"5\"") + X::property("RunSpeed", "float", "value=\"100\""),
        "Ruxen");
  const ToolRun run = runTool("chase info game.xml Chase");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "GameLength 1000\nTotalTime 5\nDefaultRecordTime 60\nScoreRequied 0\n"
            "CutScenePageTotalNum 5 (written 7)\n"
            "  CutScenePos0 300\n  CutScenePos1 200\n  CutScenePos2 1200\n  CutScenePos3 0\n  CutScenePos4 0\n"
            "RunSpeed 100\nGravity 0\nColliedSpeedReduce 0\nSpeedUpTime 0\nInvincibleTime 0\n"
            "SpeedUpModelName \"\"\nInvincibleModelName \"\"\n"
            "level Data/Levels/Run.xml\n"
            "player entity 3 Ruxen at 40, 200, 1\n"
            "warning: CutScenePos1 lies before the one ahead of it: it plays right after it\n"
            "warning: CutScenePos2 lies beyond GameLength: the run ends before it plays\n"
            "warning: CutScenePos3 lies before the one ahead of it: it plays right after it\n"
            "warning: GameLength / RunSpeed is above TotalTime: at its run speed the runner cannot arrive in time\n"
            "4 warnings\n");
}

TEST_F(ChaseInfoToolTest, APlayerThatIsNoRunnerIsToldAndALevelThatDoesNotLoadFails) {
  write(intKey("GameLength", 100) + X::property("TotalTime", "float", "value=\"5\"") +
            X::property("RunSpeed", "float", "value=\"100\""),
        "XCharacter");
  ToolRun run = runTool("chase info game.xml Chase");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("player entity 3 XCharacter"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("warning: the level's player is no runner: nothing runs\n1 warning\n"), std::string::npos)
      << run.out;

  mTitle.write("Data/Levels/Run.xml", "<Level><Entities>");
  run = runTool("chase info game.xml Chase");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("the level does not load"), std::string::npos) << run.err;
}

}  // namespace
