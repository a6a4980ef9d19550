// storyloom-tool level info and level run over the game-world test title.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../Base/ScopedTempFolder.h"
#include "../Base/ToolRun.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a copy of the world fixture in a folder of its own, so a test may add a
// configuration or an events file to the title without changing what the next test reads. The
// tests work from outside: they compose a command line, hand it to runTool and judge the status,
// the two texts and the files written.
class LevelToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copying a directory puts its contents straight into mTitle. Without the recursive option the
    // copy would stop at the files of the top directory, and Data/Levels would hold nothing.
    fs::copy(GE2D_WORLD_FIXTURE, mTitle.path(), fs::copy_options::recursive);
    mLevels = (std::filesystem::path(mTitle.path()) / "Data/Levels").string();
  }
  // Joins names and does not look at the disk, so it also serves for a level that is not there, as
  // missing.xml below.
  std::string level(const std::string& name) const { return mLevels + "/" + name; }

  ScopedTempFolder mTitle;
  std::string mLevels;
};

TEST_F(LevelToolTest, InfoListsTheElementsAsTheWorldReadsThem) {
  const ToolRun run = runTool("level info " + level("Level1.xml"));
  EXPECT_EQ(run.status, 0) << run.err;
  // The whole text is compared, so the order of the lines, the two decimals and the dash for an
  // absent value are all part of what other readers of the listing may rely on.
  EXPECT_EQ(run.out,
            "entity 1 XEntity 240.00 136.00 5.00 0 red - 0\n"
            "entity 2 XEntity 240.00 136.00 1.00 2 green - 0\n"
            "entity 3 XEntity 240.00 136.00 3.00 1 blue - 0\n"
            "entity 4 XEntity 60.00 200.00 0.00 3 red wait 2\n"
            "entity 5 DynamicTerrain 420.00 60.00 0.00 3 blue loop 0\n"
            "trigger 10 XTrigger 280.00 180.00 320.00 220.00 3 - - - 0\n"
            "player 4\n");
}

TEST_F(LevelToolTest, InfoMarksWhatTheWorldWouldNotMake) {
  ScopedTempFolder folder;
  // Three entities that go different ways: a class the world does not know, one that is complete,
  // and one whose position is not a number. The trigger's 9.7 comes out as 9.00, because the
  // fraction is dropped on reading.
  folder.write("L.xml",
               "<Level><Entities><E typeName=\"Dragon\" entityId=\"1\" isPlayer=\"9\"/>"
               "<E typeName=\"XEntity\" entityId=\"2\" isPlayer=\"1\" spriteName=\"s\"/>"
               "<E typeName=\"XEntity\" entityId=\"3\" initialPositionX=\"nan\"/></Entities>"
               "<Triggers><T trigTypeName=\"XBindTrigger\" trigglerId=\"4\" trigToEntityID=\"2\" "
               "trigInCommand=\"XGM_Jump\" trigTotalCnt=\"1\" trigAreaStartX=\"9.7\"/></Triggers></Level>");
  const ToolRun run = runTool("level info " + (std::filesystem::path(folder.path()) / "L.xml").string());
  // Faults do not stop the listing. The good elements are still printed and the status of 1 tells
  // a script that something was wrong; entity 3 is left out of the list and named in the error
  // text instead.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "entity 1 Dragon 0.00 0.00 0.00 - - - 9 unknown\n"
            "entity 2 XEntity 0.00 0.00 0.00 - s - 1\n"
            "trigger 4 XBindTrigger 0.00 0.00 9.00 0.00 - XGM_Jump - 2 1\n"
            "player 2\n")
      << "no terrain beside it: no layers";
  EXPECT_NE(run.err.find("entity element 3 has no finite position"), std::string::npos) << run.err;

  // A command line that lacks an argument gives status 2, while a file that cannot be found or
  // parsed gives 1.
  struct Case {
    std::string arguments;
    int status;
    const char* said;
  } const cases[] = {{"level info", 2, "usage"},
                     {"level info " + (std::filesystem::path(folder.path()) / "none.xml").string(), 1, "no such file"},
                     {"level info " + (std::filesystem::path(folder.path()) / "bad.xml").string(), 1, "line 2"}};
  folder.write("bad.xml", "<Level>\n<Entities></Level>");
  for (const Case& c : cases) {
    const ToolRun bad = runTool(c.arguments);
    EXPECT_EQ(bad.status, c.status) << c.arguments;
    EXPECT_NE(bad.err.find(c.said), std::string::npos) << bad.err;
  }
}

// The sample titles' levels name the game classes of their worlds (the
// chase's pick-ups and obstacles, the racers, the train): none is unknown.
TEST(LevelToolSamples, InfoKnowsEveryClassTheSampleGamesLevelsName) {
  for (const char* level :
       {"TheChase/Data/Chase/World/Levels/Tow.xml", "TheChase/Data/Chase/World/Levels/Skelvane.xml",
        "TheRaceDay/Data/Levels/Race1.xml", "TheRaceDay/Data/Levels/Race2.xml", "TheRaceDay/Data/Levels/Train.xml"}) {
    // The paths in the list are relative to SAMPLES, which the build supplies as a string.
    const ToolRun run = runTool("level info " + std::string(SAMPLES) + "/" + level);
    EXPECT_EQ(run.status, 0) << level << "\n" << run.out << run.err;
    // This is the word put at the end of an entity's line when its class is not known, as for
    // Dragon above.
    EXPECT_EQ(run.out.find("unknown"), std::string::npos) << level << "\n" << run.out;
  }
}

TEST_F(LevelToolTest, RunPrintsTheWorldAtTheFramesAskedTheSameEachTime) {
  // Frame 0 is the world as it was loaded, and the last frame may be asked for too: with 90
  // frames, 90 is still a valid number to print at.
  const std::string arguments = mTitle.path() + " " + level("Level1.xml") + " --frames 90 --print-at 0,90";
  const ToolRun run = runTool("level run " + arguments);
  ASSERT_EQ(run.status, 0) << run.err;
  // The camera starts on the player: 60, 200 is also the position of entity 4 on the next line
  // checked.
  EXPECT_NE(run.out.find("0 camera 60.00 200.00\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("0 4 XEntity 60.00 200.00 0.00 3 0 0\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("0 10 XTrigger trigger 0 0\n"), std::string::npos) << run.out;
  // The looping track has played on to its next animation; a plain entity
  // has no states to move it.
  EXPECT_NE(run.out.find("90 5 DynamicTerrain 420.00 60.00 0.00 3 0 1\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Texture"), std::string::npos) << "no trace in the listing";
  // The second run must give the same text to the byte, so a listing that depended on the clock or
  // on addresses would fail here.
  EXPECT_EQ(runTool("level run " + arguments).out, run.out);
}

TEST_F(LevelToolTest, RunLoadsANodeOfTheConfigurationAndCapturesFrames) {
  ScopedTempFolder shots;
  // The node Yard names a level file and the folder it lies in, so the command below can say Yard
  // where the previous test gave the path of Level1.xml.
  mTitle.write("Data/config.xml",
               "<config><node name=\"Yard\" nodeType=\"childNode\"><props nodeType=\"nodeProperty\">"
               "<p name=\"EntityFile\" type=\"string\" value=\"Level1.xml\"/>"
               "<p name=\"LevelPath\" type=\"string\" value=\"Data/Levels\"/></props></node></config>");
  mTitle.write("events.txt", "1 buttons 0x4\n1 touch 10 10\n2 buttons 0\n");
  // The input file is replayed over the two frames, yet entity 4 must still stand at 60, 200 in
  // frame 2. Pictures are named after their frame, so capturing at 0 and 2 leaves 0.png and 2.png.
  const ToolRun run = runTool("level run " + mTitle.path() + " Yard --frames 2 --events " +
                              (std::filesystem::path(mTitle.path()) / "events.txt").string() +
                              " --print-at 2 --capture " + shots.path() + " --capture-at 0,2");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("2 4 XEntity 60.00 200.00 0.00 3 0 0\n"), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(std::filesystem::path(shots.path()) / "0.png"));
  EXPECT_TRUE(fs::exists(std::filesystem::path(shots.path()) / "2.png"));

  // Status 2 is for options that do not fit together: no frame count, a print at frame 3 of 2, a
  // capture frame without a folder. Status 1 is for input that fails: an unknown node, an absent
  // level, and an events file that is really a level.
  struct Case {
    std::string arguments;
    int status;
  } const cases[] = {{mTitle.path() + " Yard", 2},
                     {mTitle.path() + " Yard --frames 2 --print-at 3", 2},
                     {mTitle.path() + " Yard --frames 2 --capture-at 1", 2},
                     {mTitle.path() + " Nowhere --frames 2", 1},
                     {mTitle.path() + " " + level("missing.xml") + " --frames 2", 1},
                     {mTitle.path() + " Yard --frames 2 --events " + level("Level1.xml"), 1}};
  for (const Case& c : cases) EXPECT_EQ(runTool("level run " + c.arguments).status, c.status) << c.arguments;
}

}  // namespace
