// The catch game's configuration file read into its typed records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../Base/ScopedTempFolder.h"
#include "../../UserArchive/TitleConfig.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"

namespace {

// Checks how a catch game's XML configuration becomes typed fields: defaults for absent or wrongly
// typed keys, numbered lists, limits on counts, and a fresh start for the next game. Rows of key,
// type and value are written to a file in a temporary folder, the shared reader loads it, and the
// tests look at its records. The reader is a singleton, so TearDown() destroys it to keep one
// test's values out of the next.
class CatchObjectParamReaderTest : public ::testing::Test {
 protected:
  void TearDown() override { CatchObjectParamReader::Destroy(); }
  // A test that writes two files passes its own names, so that the second does not replace the
  // first.
  std::string File(std::vector<TitleConfig::Row> const& rows, char const* name = "catch.xml") {
    return mFolder.write(name, TitleConfig::Xml(rows));
  }
  // Get() yields the one shared reader, so after Destroy() the reference has to be taken again
  // through here.
  static CatchObjectParamReader& Loaded(std::string const& path) {
    CatchObjectParamReader& reader = CatchObjectParamReader::Get();
    reader.Load(path.c_str());
    return reader;
  }
  ScopedTempFolder mFolder;
};

TEST_F(CatchObjectParamReaderTest, KeysOfTheirOwnTypeAreReadAndOthersKeepTheirDefaults) {
  // The type in a row is part of the match: a key whose node has another type counts as absent. So
  // the int 4 for CreateCountMaxEx and the float 440 for BorderRight both end as 0.
  CatchObjectParamReader& r = Loaded(File({
      {"CatchObject.Game.CreateIntervalMin", "float", "0.5"},
      {"CatchObject.Game.CreateIntervalMax", "float", "1.5"},
      {"CatchObject.Game.CreateIntervalMaxEx", "float", "0.75"},
      {"CatchObject.Game.CreateCountMinEx", "float", "2.9"},
      {"CatchObject.Game.CreateCountMaxEx", "int", "4"},  // an int node is not a float
      {"CatchObject.Game.TotalTime", "int", "60"},
      {"CatchObject.Game.FirstHalfTime", "float", "30"},
      {"CatchObject.Game.BorderLeft", "int", "40"},
      {"CatchObject.Game.BorderRight", "float", "440"},  // a float node is not an int
      {"CatchObject.Vehicle.Speed", "float", "150"},
      {"CatchObject.Vehicle.CheckGetInAA", "vector2", "-20 5"},
      {"CatchObject.Sound.321Go", "string", "2B_1_A_Game_321"},
      {"CatchObject.Sound.Sound7", "string", "seven"},
      {"CatchObject.ItemBaseType.Letter.Speed", "vector2", "-80 0"},
      {"CatchObject.ItemBaseType.Letter.Visual", "string", "LetterBox"},
  }));
  CatchObjectParamGame const& g = r.mGame;
  EXPECT_FLOAT_EQ(0.5f, g.mCreateIntervalMin);
  // CreateIntervalMinEx is left out of the file and takes 0.5 from CreateIntervalMin, while
  // CreateIntervalMaxEx has its own 0.75, which wins over the plain 1.5.
  EXPECT_FLOAT_EQ(0.5f, g.mCreateIntervalMinEx) << "the sped-up interval falls back to the plain one";
  EXPECT_FLOAT_EQ(0.75f, g.mCreateIntervalMaxEx);
  // The field is an int filled from a float node, so 2.9 becomes 2 and is not rounded to 3.
  EXPECT_EQ(2, g.mCreateCountMinEx) << "truncated";
  EXPECT_EQ(0, g.mCreateCountMaxEx);
  EXPECT_FLOAT_EQ(0, g.mTotalTime);
  EXPECT_FLOAT_EQ(30, g.mFirstHalfTime);
  EXPECT_EQ(40, g.mBorderLeft);
  EXPECT_EQ(0, g.mBorderRight);
  EXPECT_FLOAT_EQ(150, g.mVehicleSpeed);
  EXPECT_FLOAT_EQ(-20, g.mCheckGetInAA.x);
  EXPECT_FLOAT_EQ(5, g.mCheckGetInAA.y);
  // A vector2 node carries two numbers, so z stays at 0.
  EXPECT_FLOAT_EQ(0, g.mCheckGetInAA.z);
  EXPECT_EQ("2B_1_A_Game_321", g.mSound321Go);
  // The file numbers sounds from 1 and the array from 0, so Sound7 lands at index 6.
  EXPECT_EQ("seven", g.mSound[6]);
  EXPECT_EQ("", g.mSound[0]);
  EXPECT_FLOAT_EQ(-80, r.mLetter.mSpeed.x);
  EXPECT_EQ("LetterBox", r.mLetter.mVisual);
  EXPECT_FLOAT_EQ(1.0f, r.mNormalSpeedEx) << "a missing speed factor is 1";
  EXPECT_EQ(0, r.mNormalReverseLineLeft);
}

TEST_F(CatchObjectParamReaderTest, NumberedListsHaveTheirCountOfEntriesInOrderWithMissingOnesZero) {
  // A list's length comes from its count key, not from the entries present: Type2 is left out, yet
  // three records come back and Type3 sits at index 2.
  CatchObjectParamReader& r = Loaded(File({
      {"CatchObject.ItemType.Count", "int", "3"},
      {"CatchObject.ItemType.Type1.BaseType", "string", "Normal"},
      {"CatchObject.ItemType.Type1.Frequency", "float", "4"},
      {"CatchObject.ItemType.Type3.BaseType", "string", "Effect"},
      {"CatchObject.ItemType.Type3.Frequency", "float", "0.9"},
      {"CatchObject.Vehicle.RadioLineCount", "int", "2"},
      {"CatchObject.Vehicle.Radio2", "float", "135"},
      {"CatchObject.ItemBaseType.Normal.AutoActionCount", "int", "1"},
      {"CatchObject.ItemBaseType.Normal.AutoAction1.Action", "string", "Jump"},
      {"CatchObject.ItemBaseType.Normal.AutoAction1.CheckAA", "vector2", "100 50"},
      {"CatchObject.ItemBaseType.Normal.AutoAction1.CheckBB", "vector2", "10 5"},
      {"CatchObject.ItemBaseType.Normal.AutoAction1.Rate", "float", "0.25"},
      {"CatchObject.ItemBaseType.GXItem.GatePointCount", "int", "2"},
      {"CatchObject.ItemBaseType.GXItem.GatePoint1", "vector2", "7 8"},
  }));
  auto const& types = r.mGame.mItemTypes;
  ASSERT_EQ(3u, types.size());
  EXPECT_EQ("Normal", types[0].baseType);
  EXPECT_FLOAT_EQ(4, types[0].frequency);
  EXPECT_EQ("", types[1].baseType);
  EXPECT_FLOAT_EQ(0, types[1].frequency);
  EXPECT_EQ("Effect", types[2].baseType);
  ASSERT_EQ(2u, r.mGame.mRadio.size());
  // Radio1 is missing, so its slot holds 0 and Radio2 keeps its place at index 1.
  EXPECT_FLOAT_EQ(0, r.mGame.mRadio[0]);
  EXPECT_FLOAT_EQ(135, r.mGame.mRadio[1]);
  ASSERT_EQ(1u, r.mNormalAutoActions.size());
  EXPECT_EQ("Jump", r.mNormalAutoActions[0].mAction);
  // CheckAA goes to mMin and CheckBB to mMax without sorting: 100 stays in mMin although CheckBB
  // has 10 for x. Code that uses the box cannot assume that mMin is the smaller corner.
  EXPECT_FLOAT_EQ(100, r.mNormalAutoActions[0].mMin.x) << "corners kept as written";
  EXPECT_FLOAT_EQ(5, r.mNormalAutoActions[0].mMax.y);
  EXPECT_FLOAT_EQ(0.25f, r.mNormalAutoActions[0].rate);
  ASSERT_EQ(2u, r.mGXGatePoints.size());
  EXPECT_FLOAT_EQ(8, r.mGXGatePoints[0].y);
  EXPECT_FLOAT_EQ(0, r.mGXGatePoints[1].x);
}

TEST_F(CatchObjectParamReaderTest, AHugeCountIsCutInsteadOfReadingMissingKeysForever) {
  // Two billion is held to 1000 entries, the first still read from the file, and a negative count
  // gives an empty list.
  CatchObjectParamReader& r = Loaded(File({{"CatchObject.ItemType.Count", "int", "2000000000"},
                                           {"CatchObject.ItemType.Type1.BaseType", "string", "Normal"},
                                           {"CatchObject.ItemBaseType.GXItem.GatePointCount", "int", "-5"}}));
  EXPECT_EQ(1000u, r.mGame.mItemTypes.size());
  EXPECT_EQ("Normal", r.mGame.mItemTypes[0].baseType);
  EXPECT_TRUE(r.mGXGatePoints.empty());
}

TEST_F(CatchObjectParamReaderTest, AMissingFileLeavesDefaultsAndTheNextRunReadsItsOwnFile) {
  // No file is written at this path. The reader stays usable with its defaults, and isLoaded()
  // tells this case from a file that was read.
  CatchObjectParamReader& none = Loaded(mFolder.path() + "/absent.xml");
  EXPECT_FALSE(none.isLoaded());
  EXPECT_FLOAT_EQ(1.0f, none.mNormalSpeedEx);
  EXPECT_TRUE(none.mGame.mItemTypes.empty());
  CatchObjectParamReader::Destroy();

  Loaded(File({{"CatchObject.Game.Goal", "int", "12"}}, "first.xml"));
  CatchObjectParamReader::Destroy();
  CatchObjectParamReader& second = Loaded(File({{"CatchObject.Game.TotalTime", "float", "45"}}, "second.xml"));
  // Goal stands in the first file alone, so a value carried over Destroy() would show here as 12
  // instead of 0.
  EXPECT_EQ(0, second.mGame.mGoal) << "nothing of the first game's file";
  EXPECT_FLOAT_EQ(45, second.mGame.mTotalTime);
}

}  // namespace
