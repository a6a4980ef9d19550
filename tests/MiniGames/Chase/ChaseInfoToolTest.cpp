// storyloom-tool chase info over a chase node and its level.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "../../Base/ScopedTempFolder.h"
#include "../../Base/ToolRun.h"
#include "../../ConfigSystem/ConfigTestFiles.h"

namespace {

namespace X = ConfigXml;

// Runs the tool's chase info command on small titles written to a temporary folder and checks what
// it prints and the status it returns. Each test writes a game.xml with one Chase node and the
// level that node names, then reads the run's status, out and err. The keys and the level must be
// written before the tool runs, because it reads them from disk. Warnings leave the status at 0; a
// level that does not load makes it 1.
std::string intKey(const char* name, int v) { return X::property(name, "int", "value=\"" + std::to_string(v) + "\""); }

// GoogleTest builds a new fixture object for each test, so mTitle starts anew there, while
// repeated writes within one test go to the same title.
class ChaseInfoToolTest : public ::testing::Test {
 protected:
  // Writes the node and its level together. The node names the level as bare Run.xml, but the file
  // goes under Data/Levels, which is the path the tool prints. The player is entity 3 at 40, 200,
  // 1 and comes first; the text in more follows it inside Entities, so it must be whole elements.
  void write(const std::string& keys, const char* playerClass, const char* sprite = "ruxen",
             const std::string& more = "") {
    mTitle.write(
        "game.xml",
        X::document(X::node("Chase", X::properties(keys + X::property("EntityFile", "string", "value=\"Run.xml\"") +
                                                   X::property("MapFile", "string", "value=\"Run.map\"")))));
    mTitle.write("Data/Levels/Run.xml", std::string("<Level><Entities><E typeName=\"") + playerClass +
                                            "\" spriteName=\"" + sprite +
                                            "\" entityId=\"3\" isPlayer=\"1\" initialPositionX=\"40\" "
                                            "initialPositionY=\"200\" initialPositionZ=\"1\"/>" +
                                            more + "</Entities></Level>");
  }
  // An entity of the level: class, lane, x and "param1".
  static std::string object(const char* type, float z, float x, int param1 = 0) {
    // The longest element made here is about 130 characters. Beyond 199, snprintf would cut the
    // text without an error and leave broken XML.
    char text[200];
    // The text has x ahead of the lane while the parameters have the lane first, hence x, z in the
    // arguments. %g writes 300 as 300, without trailing zeros.
    std::snprintf(text, sizeof text,
                  "<E typeName=\"%s\" spriteName=\"obstacle\" initialPositionX=\"%g\" initialPositionY=\"200\" "
                  "initialPositionZ=\"%g\" param1=\"%d\"/>",
                  type, x, z, param1);
    return text;
  }
  // The runners' test sprites in the title.
  void sprites() {
    // The recursive copy does not make missing parents of its target, so Data must exist first.
    // Call this once per test: without an overwrite option, copying onto files already there
    // throws.
    std::filesystem::create_directories(std::filesystem::path(mTitle.path()) / "Data");
    std::filesystem::copy(CHASE_RUNNERS_FIXTURE "/Data/AnimatedSprites",
                          std::filesystem::path(mTitle.path()) / "Data/AnimatedSprites",
                          std::filesystem::copy_options::recursive);
  }
  ScopedTempFolder mTitle{true};
};

TEST_F(ChaseInfoToolTest, InfoListsTheKeysAsReadAndWarnsOfRunsThatGoOdd) {
  // Each key here sets off one case: 7 pages are cut to 5, position 1 (200) lies before position 0
  // (300), and position 2 (1200) lies beyond the length of 1000. Also 1000 / 100 needs 10 seconds
  // against a TotalTime of 5. The sprites are not copied, so the runner's does not load.
  write(intKey("GameLength", 1000) + intKey("CutScenePageTotalNum", 7) + intKey("CutScenePos0", 300) +
            intKey("CutScenePos1", 200) + intKey("CutScenePos2", 1200) +
            X::property("TotalTime", "float", "value=\"5\"") + X::property("RunSpeed", "float", "value=\"100\""),
        "Ruxen");
  const ToolRun run = runTool("chase info game.xml Chase");
  EXPECT_EQ(run.status, 0) << run.err;
  // The whole output is compared, so the order of keys and warnings counts too. Unwritten keys
  // show their defaults, 60 for DefaultRecordTime and 0 for positions 3 and 4. Position 3 is
  // warned of since 0 is below 1200; position 4 equals the one ahead of it and is not.
  EXPECT_EQ(run.out,
            "GameLength 1000\nTotalTime 5\nDefaultRecordTime 60\nScoreRequied 0\n"
            "CutScenePageTotalNum 5 (written 7)\n"
            "  CutScenePos0 300\n  CutScenePos1 200\n  CutScenePos2 1200\n  CutScenePos3 0\n  CutScenePos4 0\n"
            "RunSpeed 100\nGravity 0\nColliedSpeedReduce 0\nSpeedUpTime 0\nInvincibleTime 0\n"
            "SpeedUpModelName \"\"\nInvincibleModelName \"\"\n"
            "level Data/Levels/Run.xml\n"
            "player entity 3 Ruxen at 40, 200, 1\n"
            "objects 0\n"
            "warning: CutScenePos1 lies before the one ahead of it: it plays right after it\n"
            "warning: CutScenePos2 lies beyond GameLength: the run ends before it plays\n"
            "warning: CutScenePos3 lies before the one ahead of it: it plays right after it\n"
            "warning: the runner's sprite Data/AnimatedSprites/ruxen/ruxen.anim does not load\n"
            "warning: GameLength / RunSpeed is above TotalTime: at its run speed the runner cannot arrive in time\n"
            "5 warnings\n");
}

TEST_F(ChaseInfoToolTest, APlayerThatIsNoRunnerIsToldAndALevelThatDoesNotLoadFails) {
  // 100 / 100 is 1 second, well within 5, so no warning about time can add to the two expected.
  write(intKey("GameLength", 100) + X::property("TotalTime", "float", "value=\"5\"") +
            X::property("RunSpeed", "float", "value=\"100\""),
        "XCharacter");
  ToolRun run = runTool("chase info game.xml Chase");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("player entity 3 XCharacter"), std::string::npos) << run.out;
  // Without a runner nothing reads its speed.
  EXPECT_NE(run.out.find("warning: the level's player is no runner: nothing runs\n"
                         "game.xml:2: warning: the game never reads \"Chase.RunSpeed\"\n2 warnings\n"),
            std::string::npos)
      << run.out;

  // Only the level is replaced, by one with unclosed elements; game.xml stays as it was, so the
  // failure comes from the level alone.
  mTitle.write("Data/Levels/Run.xml", "<Level><Entities>");
  run = runTool("chase info game.xml Chase");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("the level does not load"), std::string::npos) << run.err;
}

TEST_F(ChaseInfoToolTest, InfoListsObstaclesItemsAndLettersAndWarnsOfSkippedHitsAndTooFewLetters) {
  sprites();
  // 1000 / 100 is 10 seconds of the 50 allowed, which keeps the time warning out of the counts
  // below.
  const std::string keys = intKey("GameLength", 1000) + X::property("TotalTime", "float", "value=\"50\"") +
                           X::property("RunSpeed", "float", "value=\"100\"");
  // One level serves all three runners: hits of parameter 5 and 9, and two letters. What differs
  // in the warnings comes from the runner, its sprite and the score asked for.
  const std::string level = object("CrossObject", 1, 300, 5) + object("BreakAbleObject", 0, 400) +
                            object("Invincible", 0, 500) + object("PomberlyLetter", 1, 600) +
                            object("CrossObject", 1, 700, 9) + object("PomberlyLetter", 1, 800);
  struct Case {
    const char* runner;
    const char* sprite;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      // The tow truck gives parameter 5 no time; its sprite has no action 9.
      {"Ruxen",
       "ruxen",
       {"CrossObject at x 300: its hit (parameter 5) names no action of \"ruxen\": it is skipped",
        "CrossObject at x 700: its hit (parameter 9) names no action of \"ruxen\": it is skipped"}},
      // The dog has actions 0 to 9, and its own for each parameter.
      {"Dog", "dog", {}},
      // Skelvane's knock-downs all last its action 1; two letters for three.
      {"Skelvane", "skelvane", {"the level has 2 letters for ScoreRequied 3: the run cannot be won by letters"}},
  };
  // Each pass rewrites both files, while the sprites copied once stay. The runner is wrapped in a
  // std::string because == on two char pointers would compare addresses.
  for (const Case& c : cases) {
    // Only Skelvane's world asks for a score.
    write(keys + (std::string(c.runner) == "Skelvane" ? intKey("ScoreRequied", 3) : ""), c.runner, c.sprite, level);
    const ToolRun run = runTool("chase info game.xml Chase");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("objects 6\n  CrossObject lane 1 x 300\n  BreakAbleObject lane 0 x 400\n"
                           "  Invincible lane 0 x 500\n  PomberlyLetter lane 1 x 600\n  CrossObject lane 1 x 700\n"
                           "  PomberlyLetter lane 1 x 800\n"),
              std::string::npos)
        << run.out;
    // Builds the end of the output from the case's list, with the singular for one: Ruxen gives "2
    // warnings", Dog "0 warnings", Skelvane "1 warning".
    std::string expected;
    for (const std::string& w : c.warnings) expected += "warning: " + w + "\n";
    expected += std::to_string(c.warnings.size()) + (c.warnings.size() == 1 ? " warning\n" : " warnings\n");
    // Searching from the last object's line on ties the warnings directly to the list, so an
    // unexpected one ahead of them or between them fails the test.
    EXPECT_NE(run.out.find("PomberlyLetter lane 1 x 800\n" + expected), std::string::npos) << c.runner << "\n"
                                                                                           << run.out;
  }
}

}  // namespace
