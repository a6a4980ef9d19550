// The bongo driving game's tuning, read from a configuration file of its own.
#include <gtest/gtest.h>

#include <string>

#include "../../Base/ScopedTempFolder.h"
#include "../../ConfigSystem/ConfigTestFiles.h"
#include "MiniGames/Thrumbo/ThrumboConfig.h"

namespace {

namespace X = ConfigXml;

// Checks how ThrumboConfig turns an XML file into its parameter fields and what it keeps between
// loads. Small builders make typed properties, which are grouped into nodes and a document,
// written to a temporary folder and loaded by path. The type given to a property matters as much
// as its value, because a number of the wrong type is not taken. The later tests depend on call
// order: a tree that is still held hides a changed file until it is released, and the fields
// outlive that release.
std::string Str(char const* name, char const* value) {
  return X::property(name, "string", std::string("value=\"") + value + "\"");
}
std::string Int(char const* name, int value) {
  return X::property(name, "int", "value=\"" + std::to_string(value) + "\"");
}
// Takes the value as text, so the file holds exactly the digits the test spells, such as "25.5".
std::string Real(char const* name, char const* value) {
  return X::property(name, "float", std::string("value=\"") + value + "\"");
}

// One property or more for each of the seven nodes. Two entries are deliberate: LeftBongo_3 is a
// fourth cue that has no place in the fields, and RightBongo_1 is left out to show what a gap
// reads as. Adding or removing either changes what the first test proves.
std::string FullFile() {
  return X::document(
      X::node("Visual", X::properties(Str("ClankardVisual", "RobotSkin"))) +
      X::node("VisualTimeline", X::properties(Str("321GoBegin", "vb") + Str("YouWinEnd", "ve"))) +
      X::node("MainTimeline", X::properties(Str("321GoBegin", "mb") + Str("GamePauseBegin", "mp"))) +
      X::node("ControlName", X::properties(Str("BongosLeft", "L") + Str("321Go", "G") + Str("YouWin", "W"))) +
      X::node("ConstValue", X::properties(Int("ClankardCount", 4) + Int("ClankardWidth", 30) +
                                          Int("ClankardHeight", 40) + Int("TotalTime", 60) + Real("SpeedUp", "25.5") +
                                          Real("SpeedDown", "10") + Str("TrackInfo", "0,0;100,0;") +
                                          Real("ClankardGadSpeed", "12") + Real("TerminalSpeed", "200"))) +
      X::node("SoundSequence",
              X::properties(Str("LeftBongo_0", "l0") + Str("LeftBongo_1", "l1") + Str("LeftBongo_2", "l2") +
                            Str("LeftBongo_3", "l3") + Str("RightBongo_0", "r0") + Str("RightBongo_2", "r2") +
                            Str("CatchRobot", "catch") + Str("DriverMove", "move") + Str("BackgroundMusic", "music") +
                            Str("TimesUp", "up") + Str("Tutorial", "tut") + Str("YouWin", "win"))));
}

class ThrumboConfigTest : public ::testing::Test {
 protected:
  // The file name is fixed, so a second call in the same test replaces the first file and returns
  // the same path.
  std::string Write(std::string const& text) { return mFolder.write("Thrumbo.xml", text); }
  ScopedTempFolder mFolder;
  ThrumboConfig mConfig;
};

TEST_F(ThrumboConfigTest, EveryFamilyIsReadIntoItsFieldAndOnlyThreeBongoCuesASide) {
  EXPECT_FALSE(mConfig.IsLoaded());
  EXPECT_EQ(mConfig.LoadConfigParam(Write(FullFile()).c_str()), 0);
  EXPECT_TRUE(mConfig.IsLoaded());
  ThrumboConfig::ConfigParam const& p = mConfig.Param();
  EXPECT_EQ(p.Visual.ClankardVisual, "RobotSkin");
  EXPECT_EQ(p.VisualTimeline._321GoBegin, "vb");
  EXPECT_EQ(p.VisualTimeline.YouWinEnd, "ve");
  EXPECT_EQ(p.MainTimeline._321GoBegin, "mb");
  EXPECT_EQ(p.MainTimeline.GamePauseBegin, "mp");
  EXPECT_EQ(p.ControlName.BongosLeft, "L");
  EXPECT_EQ(p.ControlName._321Go, "G");
  EXPECT_EQ(p.ControlName.YouWin, "W");
  EXPECT_EQ(p.ConstValue.ClankardCount, 4);
  EXPECT_EQ(p.ConstValue.ClankardWidth, 30);
  EXPECT_EQ(p.ConstValue.ClankardHeight, 40);
  EXPECT_EQ(p.ConstValue.TotalTime, 60);
  EXPECT_FLOAT_EQ(p.ConstValue.SpeedUp, 25.5f);
  EXPECT_FLOAT_EQ(p.ConstValue.SpeedDown, 10.0f);
  EXPECT_EQ(p.ConstValue.TrackInfo, "0,0;100,0;");
  EXPECT_FLOAT_EQ(p.ConstValue.ClankardGadSpeed, 12.0f);
  EXPECT_FLOAT_EQ(p.ConstValue.TerminalSpeed, 200.0f);
  ThrumboConfig::ConfigParam_SoundSequence const& s = p.SoundSequence;
  EXPECT_EQ(s.LeftBongo[0], "l0");
  EXPECT_EQ(s.LeftBongo[1], "l1");
  EXPECT_EQ(s.LeftBongo[2], "l2");
  EXPECT_EQ(s.RightBongo[0], "r0");
  // The gap does not shift the cues after it: RightBongo_2 still lands in index 2.
  EXPECT_EQ(s.RightBongo[1], "") << "a missing cue reads empty";
  EXPECT_EQ(s.RightBongo[2], "r2");
  EXPECT_EQ(s.CatchRobot, "catch");
  EXPECT_EQ(s.DriverMove, "move");
  EXPECT_EQ(s.BackgroundMusic, "music");
  EXPECT_EQ(s.TimesUp, "up");
  EXPECT_EQ(s.Tutorial, "tut");
  EXPECT_EQ(s.YouWin, "win");
}

TEST_F(ThrumboConfigTest, MistypedOrMissingNumbersGiveZeroIntegersAndLeaveFloatsAlone) {
  mConfig.LoadConfigParam(Write(FullFile()).c_str());
  // Without this release the next load would read the held tree again and the second file would
  // never be seen. The fields keep their first values, which is what the float checks below rely
  // on.
  mConfig.UnLoadConfigparam();
  // The integer-typed speed is not taken; the float-typed one is; a float
  // where an integer belongs reads 0, and a missing count 0.
  std::string const other =
      X::document(X::node("ConstValue", X::properties(Int("SpeedUp", 99) + Real("SpeedDown", "3.25") +
                                                      Real("ClankardWidth", "30") + Int("TotalTime", 5))));
  mConfig.LoadConfigParam(Write(other).c_str());
  ThrumboConfig::ConfigParam_ConstValue const& k = mConfig.Param().ConstValue;
  // 25.5 is left from the first load: the integer 99 is refused and the field is not reset.
  // TerminalSpeed, absent from the second file, keeps its 200 the same way.
  EXPECT_FLOAT_EQ(k.SpeedUp, 25.5f);
  EXPECT_FLOAT_EQ(k.SpeedDown, 3.25f);
  EXPECT_FLOAT_EQ(k.TerminalSpeed, 200.0f);
  EXPECT_EQ(k.ClankardWidth, 0);
  // The first load had set 4, so this 0 is written by the second load, unlike the floats.
  // TrackInfo is likewise emptied.
  EXPECT_EQ(k.ClankardCount, 0);
  EXPECT_EQ(k.TotalTime, 5);
  EXPECT_EQ(k.TrackInfo, "");
}

TEST_F(ThrumboConfigTest, AFileThatDoesNotLoadStillCountsAsLoadedWithEmptyValues) {
  // The result is 0 here just as for a good file, so neither it nor IsLoaded() tells a caller that
  // the file was missing.
  EXPECT_EQ(mConfig.LoadConfigParam((mFolder / "Missing").c_str()), 0);
  EXPECT_TRUE(mConfig.IsLoaded());
  EXPECT_EQ(mConfig.Param().SoundSequence.Tutorial, "");
  EXPECT_EQ(mConfig.Param().ConstValue.ClankardCount, 0);
  EXPECT_FLOAT_EQ(mConfig.Param().ConstValue.SpeedUp, 0.0f);
  // Null is a file that does not load, too.
  ThrumboConfig none;
  EXPECT_EQ(none.LoadConfigParam(nullptr), 0);
  EXPECT_TRUE(none.IsLoaded());
}

TEST_F(ThrumboConfigTest, ALoadedTreeIsReReadUntilReleasedThenTheFileLoadsAgain) {
  std::string const path = Write(FullFile());
  mConfig.LoadConfigParam(path.c_str());
  // Replaces the file behind the path already loaded, so the count tells which source was read: 4
  // from the held tree, 7 from the disk.
  Write(X::document(X::node("ConstValue", X::properties(Int("ClankardCount", 7)))));
  mConfig.LoadConfigParam(path.c_str());
  EXPECT_EQ(mConfig.Param().ConstValue.ClankardCount, 4) << "the tree already held is read again";
  EXPECT_EQ(mConfig.UnLoadConfigparam(), 1);
  EXPECT_FALSE(mConfig.IsLoaded());
  EXPECT_FALSE(mConfig.isLoaded());
  EXPECT_EQ(mConfig.Param().ConstValue.ClankardCount, 4) << "releasing keeps the fields";
  mConfig.LoadConfigParam(path.c_str());
  EXPECT_EQ(mConfig.Param().ConstValue.ClankardCount, 7);
  // The new file has no Visual node, so the earlier "RobotSkin" is overwritten with an empty
  // string.
  EXPECT_EQ(mConfig.Param().Visual.ClankardVisual, "");
}

}  // namespace
