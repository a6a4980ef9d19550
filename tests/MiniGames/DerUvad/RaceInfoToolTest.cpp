// storyloom-tool race info over a racing node and its level.
#include <gtest/gtest.h>

#include <string>

#include "../../Base/ScopedTempFolder.h"
#include "../../Base/ToolRun.h"
#include "../../ConfigSystem/ConfigTestFiles.h"

namespace {

namespace X = ConfigXml;

// The value goes between the quotes as it stands. A vector key carries v0, v1 and v2 instead, so
// the tests build it with X::property directly.
std::string key(const char* name, const char* type, const std::string& v) {
  return X::property(name, type, "value=\"" + v + "\"");
}

class RaceInfoToolTest : public ::testing::Test {
 protected:
  // The node "Race" with `keys`, its level with `entities` after its player.
  void write(const std::string& keys, const char* playerClass, int stars) {
    // EntityFile names the level written below into Data/Levels; the map is only named here, as
    // this method writes no such file.
    mTitle.write("game.xml", X::document(X::node("Race", X::properties(keys + key("EntityFile", "string", "Race.xml") +
                                                                       key("MapFile", "string", "Race.map")))));
    std::string level = std::string("<Level><Entities><E typeName=\"") + playerClass +
                        "\" entityId=\"3\" isPlayer=\"1\" "
                        "initialPositionX=\"40\" initialPositionY=\"200\" "
                        "initialPositionZ=\"1\"/>";
    // Star ids start at 10, clear of the player's 3: six stars get ids 10 to 15 at x 0 to 500.
    // With no stars the level holds the player alone.
    for (int i = 0; i < stars; ++i)
      level += "<E typeName=\"DerUvadStar\" entityId=\"" + std::to_string(10 + i) + "\" initialPositionX=\"" +
               std::to_string(100 * i) + "\" initialPositionY=\"100\" initialPositionZ=\"0\"/>";
    mTitle.write("Data/Levels/Race.xml", level + "</Entities></Level>");
  }
  ScopedTempFolder mTitle{true};
};

TEST_F(RaceInfoToolTest, InfoListsTheKeysAsReadWithTheThresholdAndThePlayerAndStars) {
  // DefaultRecordTime is written last yet expected third, so the order checked below is the tool's
  // and not the file's.
  write(key("GameLength", "int", "3000") + key("TotalTime", "float", "60") + key("AcceleroMeterRate", "int", "5") +
            key("AcceleroMeterSensorRange", "int", "30") + key("AccelerometerSleepTime", "float", "0.4") +
            key("RunSpeed", "float", "150") + key("Pet_ShortDistance", "float", "40") +
            key("Pet_LongDistance", "float", "200") + key("DefaultRecordTime", "int", "55"),
        "XCharacter", 2);
  const ToolRun run = runTool("race info game.xml Race");
  EXPECT_EQ(run.status, 1) << "no racer: the race would refuse to start";
  // Compares all that comes before the first RunSpeed in one piece, so an extra, lost or moved
  // line fails. If RunSpeed is not printed, find gives npos and substr takes the whole output,
  // which fails too.
  EXPECT_EQ(run.out.substr(0, run.out.find("RunSpeed")),
            "GameLength 3000\nTotalTime 60\nDefaultRecordTime "
            "55\nAcceleroMeterRate 5\n"
            "AcceleroMeterSensorRange 30 (threshold "
            "10)\nAccelerometerSleepTime 0.4\n");
  // These are looked for anywhere in the output, in no fixed order. Four of them are warnings
  // while the closing count is 5, so the count also guards what is not listed.
  for (const char* line : {"RunSpeed 150\n", "InvincibleSpeed 0 (missing)\n", "Pet_ShortDistance 40\n",
                           "Pet_JumpDectectDistance 0 (missing)\n", "player entity 3 XCharacter at 40, 200, 1\n",
                           "stars 2\n", "warning: the level's player is no racer\n",
                           "warning: fewer than six stars: the racer cannot turn invincible by "
                           "stars\n",
                           // Without a racer and its pet nothing reads their keys.
                           "game.xml:2: warning: the game never reads \"Race.Pet_LongDistance\"\n",
                           "game.xml:2: warning: the game never reads \"Race.RunSpeed\"\n",
                           "refused: the level \"Data/Levels/Race.xml\" has no racer as its player\n5 warnings\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
}

// Keys the race refuses or keeps defaults for.
TEST_F(RaceInfoToolTest, MissingKeysAreToldAsTheRaceTakesThem) {
  struct Case {
    std::string keys;
    const char* line;
  };
  // Each of the first two rows gives the other required key a valid value, so the one named is the
  // only one at fault. Rate 0 and range 2 are printed as written, beside the 3 that stays in
  // force.
  const Case cases[] = {
      {key("GameLength", "int", "100"),
       "refused: \"TotalTime\" is missing: the run's time in seconds must be above 0\n"},
      {key("TotalTime", "float", "10") + key("GameLength", "int", "-1"),
       "refused: \"GameLength\" is -1: the length of the run must be above 0\n"},
      {key("AcceleroMeterRate", "int", "0"), "AcceleroMeterRate 0 (the rate stays 3)\n"},
      {key("AcceleroMeterSensorRange", "int", "2"), "AcceleroMeterSensorRange 2 (the threshold stays 3)\n"},
      {"", "AccelerometerSleepTime 0 (missing)\n"},
      // The camera's offset is a vector, read only by a centred camera.
      {X::property("Camera_X_Offset", "vector3", "v0=\"120\" v1=\"7\" v2=\"0\"") + key("CameraMode", "int", "1"),
       "Camera_X_Offset 120, 7, 0 (the camera reads 120)\n"},
      {X::property("Camera_X_Offset", "vector3", "v0=\"120\" v1=\"7\" v2=\"0\""),
       "Camera_X_Offset 120, 7, 0 (read only by CameraMode 1)\n"},
  };
  for (const Case& c : cases) {
    // XCharacter is no racer, which is enough for status 1 whatever the keys are, so the rows are
    // told apart by their line. Six stars keep the star warning out.
    write(c.keys, "XCharacter", 6);
    const ToolRun run = runTool("race info game.xml Race");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(c.line), std::string::npos) << c.line << run.out;
    EXPECT_EQ(run.out.find("fewer than six stars"), std::string::npos);
  }
  // A race without stars has no star power to miss.
  write(key("TotalTime", "float", "10"), "XCharacter", 0);
  EXPECT_EQ(runTool("race info game.xml Race").out.find("fewer than six stars"), std::string::npos);
  // Cut off inside a tag, so it is not well-formed XML; game.xml stays as the last write left it.
  mTitle.write("Data/Levels/Race.xml", "<Level><Entit");
  const ToolRun cut = runTool("race info game.xml Race");
  EXPECT_EQ(cut.status, 1);
  EXPECT_NE(cut.out.find("refused: the level \"Data/Levels/Race.xml\" does not load\n"), std::string::npos) << cut.out;
  // A file that does not exist ends with 1, a command without its node name with 2.
  EXPECT_EQ(runTool("race info nothing.xml Race").status, 1);
  EXPECT_EQ(runTool("race info game.xml").status, 2);
}

// A length and a time above 0, a racer as the player and six stars are enough for status 0. Keys
// left out, such as InvincibleSpeed, add no warning.
TEST_F(RaceInfoToolTest, ARacerWithSixStarsRunsWithoutAWarning) {
  for (const char* racer : {"Quernelle", "DoubleDog"}) {
    write(key("GameLength", "int", "3000") + key("TotalTime", "float", "60") + key("RunSpeed", "float", "150") +
              key("AcceleroMeterSensorRange", "int", "9"),
          racer, 6);
    const ToolRun run = runTool("race info game.xml Race");
    EXPECT_EQ(run.status, 0) << racer << run.out;
    EXPECT_NE(run.out.find(std::string("player entity 3 ") + racer), std::string::npos) << run.out;
    // Searched as one piece, so no other line may come between the star count and the total.
    EXPECT_NE(run.out.find("stars 6\n0 warnings\n"), std::string::npos) << run.out;
  }
}

}  // namespace
