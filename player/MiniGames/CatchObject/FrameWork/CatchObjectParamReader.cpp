/*
 * Turns a catch game's configuration file into typed records. CatchObjectParamReader::Load reads
 * the file into the reader's own ConfigFile tree, lets mGame fill itself from that tree, then
 * reads the letter, normal, GXItem, berry and worm keys. Lists follow one pattern: ListCount gives
 * a bounded count, Numbered builds the keys from 1 up, and the vector is cleared before it is
 * filled, so that loading again does not double it. The one reader is reached through Get and ends
 * with Destroy, and references into it end there too.
 */
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"

#include <cstdio>

#include "Base/Trace.h"
#include "ConfigSystem/ConfigDataNode.h"

namespace {

// A count from the file bounds a loop over keys: a huge one would hang the
// game reading keys that are not there, so lists stop at this many entries.
constexpr int kMaxListEntries = 1000;

// Caps only the top: 5000 is traced and read as 1000, while 0 or a negative count passes unchanged
// and gives the loops, which start at 1, nothing to do.
int ListCount(ConfigFile const& r, char const* key) {
  int count = CatchObjectParamReader::ReadInt(r, key);
  if (count > kMaxListEntries) {
    trace(__FILE__, __LINE__, false, false, false, "[CatchObjectParamReader] %s %d is above %d, read as %d", key, count,
          kMaxListEntries, kMaxListEntries);
    count = kMaxListEntries;
  }
  return count;
}

// Builds the key of entry n: "CatchObject.ItemType.Type", 3 and ".Frequency" give
// "CatchObject.ItemType.Type3.Frequency". snprintf cuts what goes past 255 characters. The callers
// use the returned temporary's c_str() within the same statement, which is as long as it lives.
std::string Numbered(char const* prefix, int n, char const* suffix = "") {
  char key[256];
  std::snprintf(key, sizeof(key), "%s%d%s", prefix, n, suffix);
  return key;
}

}  // namespace

// ReadFloat works on the field itself and leaves it alone when the key is missing, so a fallback
// has to be in the field beforehand; the other readers return a value that is assigned. The config
// is dereferenced at once and must not be null.
void CatchObjectParamGame::Load(ConfigFile* config) {
  typedef CatchObjectParamReader R;
  ConfigFile const& c = *config;
  R::ReadFloat(c, "CatchObject.Game.CreateIntervalMin", mCreateIntervalMin);
  R::ReadFloat(c, "CatchObject.Game.CreateIntervalMax", mCreateIntervalMax);
  // The sped-up interval falls back to the plain one just read.
  mCreateIntervalMinEx = mCreateIntervalMin;
  mCreateIntervalMaxEx = mCreateIntervalMax;
  R::ReadFloat(c, "CatchObject.Game.CreateIntervalMinEx", mCreateIntervalMinEx);
  R::ReadFloat(c, "CatchObject.Game.CreateIntervalMaxEx", mCreateIntervalMaxEx);
  R::ReadFloat(c, "CatchObject.Game.CreateCount2Rate", mCreateCount2Rate);
  // The two counts are read as floats and cut toward zero, so 2.9 becomes 2.
  float count = 0;
  R::ReadFloat(c, "CatchObject.Game.CreateCountMinEx", count);
  mCreateCountMinEx = static_cast<int>(count);
  // Reset, or a file without the Max key would take over the Min count just read.
  count = 0;
  R::ReadFloat(c, "CatchObject.Game.CreateCountMaxEx", count);
  mCreateCountMaxEx = static_cast<int>(count);
  mCleanBorder = R::ReadInt(c, "CatchObject.Game.CleanBorder");
  mScreenBottom = R::ReadInt(c, "CatchObject.Game.ScreenBottom");
  mScreenTop = R::ReadInt(c, "CatchObject.Game.ScreenTop");
  mBorderLeft = R::ReadInt(c, "CatchObject.Game.BorderLeft");
  mBorderRight = R::ReadInt(c, "CatchObject.Game.BorderRight");
  mGoal = R::ReadInt(c, "CatchObject.Game.Goal");
  mHighScoreMin = R::ReadInt(c, "CatchObject.Game.HighScoreMin");
  R::ReadFloat(c, "CatchObject.Game.TotalTime", mTotalTime);
  R::ReadFloat(c, "CatchObject.Game.FirstHalfTime", mFirstHalfTime);
  R::ReadFloat(c, "CatchObject.Game.RollingSpeed", mRollingSpeed);
  R::ReadFloat(c, "CatchObject.Game.RollingSpeedEx", mRollingSpeedEx);
  R::ReadFloat(c, "CatchObject.Game.RollingLoop", mRollingLoop);
  R::ReadFloat(c, "CatchObject.Game.DisappearLine", mDisappearLine);
  R::ReadFloat(c, "CatchObject.Game.MidLine", mMidLine);
  R::ReadFloat(c, "CatchObject.Game.AppearLine", mAppearLine);
  mJudgeWidth = R::ReadInt(c, "CatchObject.Vehicle.JudgeWidth");
  mJudgeHeight = R::ReadInt(c, "CatchObject.Vehicle.JudgeHeight");
  R::ReadFloat(c, "CatchObject.Vehicle.Speed", mVehicleSpeed);
  R::ReadFloat(c, "CatchObject.Vehicle.SpeedEx", mVehicleSpeedEx);
  mStartPosY = R::ReadInt(c, "CatchObject.Vehicle.StartPosY");
  mStartPosX = R::ReadInt(c, "CatchObject.Vehicle.StartPosX");
  R::ReadFloat(c, "CatchObject.Vehicle.StunTime", mStunTime);
  R::ReadFloat(c, "CatchObject.Vehicle.SpeedUpTime", mSpeedUpTime);
  mCheckGetInAA = R::ReadPair(c, "CatchObject.Vehicle.CheckGetInAA");
  mCheckGetInBB = R::ReadPair(c, "CatchObject.Vehicle.CheckGetInBB");
  mCheckGetCatchedAA = R::ReadPair(c, "CatchObject.Vehicle.CheckGetCatchedAA");
  mCheckGetCatchedBB = R::ReadPair(c, "CatchObject.Vehicle.CheckGetCatchedBB");
  mCheckNoCatchAA = R::ReadPair(c, "CatchObject.Vehicle.CheckNoCatchAA");
  mCheckNoCatchBB = R::ReadPair(c, "CatchObject.Vehicle.CheckNoCatchBB");
  R::ReadFloat(c, "CatchObject.Vehicle.Border", mBorder);
  mRadioPoint = R::ReadPair(c, "CatchObject.Vehicle.RadioPoint");
  // Bounded here, since this count drives the Radio loop at the end.
  mRadioLineCount = ListCount(c, "CatchObject.Vehicle.RadioLineCount");
  mSoundBGM = R::ReadText(c, "CatchObject.Sound.BGM");
  mSoundTargetCatched = R::ReadText(c, "CatchObject.Sound.TargetCatched");
  mSoundObstacleCatched = R::ReadText(c, "CatchObject.Sound.ObstacleCatched");
  mSoundYouWin = R::ReadText(c, "CatchObject.Sound.YouWin");
  mSound321Go = R::ReadText(c, "CatchObject.Sound.321Go");
  mSoundTimesUp = R::ReadText(c, "CatchObject.Sound.TimesUp");
  mItemTypeCount = ListCount(c, "CatchObject.ItemType.Count");
  // The keys Sound1 to Sound7 fill mSound[0] to mSound[6]; the 7 has to match the array's size in
  // the header.
  for (int n = 1; n <= 7; ++n) mSound[n - 1] = R::ReadText(c, Numbered("CatchObject.Sound.Sound", n).c_str());

  // The lists come after the single keys, the item types first.
  mItemTypes.clear();
  // Entry n of the file lands at index n - 1. An entry whose keys are missing is still added, with
  // frequency 0, so later entries keep their numbers.
  for (int n = 1; n <= mItemTypeCount; ++n) {
    ItemType type;
    R::ReadFloat(c, Numbered("CatchObject.ItemType.Type", n, ".Frequency").c_str(), type.frequency);
    type.baseType = R::ReadText(c, Numbered("CatchObject.ItemType.Type", n, ".BaseType").c_str());
    mItemTypes.push_back(type);
  }
  mRadio.clear();
  for (int n = 1; n <= mRadioLineCount; ++n) {
    // Starts at 0 on each pass, so a missing Radio key does not repeat the line before it.
    float line = 0;
    R::ReadFloat(c, Numbered("CatchObject.Vehicle.Radio", n).c_str(), line);
    mRadio.push_back(line);
  }
}

void CatchObjectParamReader::Load(char const* path) {
  // A null path reads the records from the tree already held, which is how the scene calls this
  // after its own load. The result of load is not looked at here: a caller that must tell a
  // failure from defaults asks isLoaded.
  if (path) load(path);
  mGame.Load(this);

  mLetter.mStartPosX = ReadInt(*this, "CatchObject.ItemBaseType.Letter.StartPosX");
  mLetter.mStartPosY = ReadInt(*this, "CatchObject.ItemBaseType.Letter.StartPosY");
  mLetter.mStartPosYDelta = ReadInt(*this, "CatchObject.ItemBaseType.Letter.StartPosYDelta");
  mLetter.mVisual = ReadText(*this, "CatchObject.ItemBaseType.Letter.Visual");
  mLetter.mDisappearLine = ReadInt(*this, "CatchObject.ItemBaseType.Letter.DisappearLine");
  mLetter.mCompleteAppearLine = ReadInt(*this, "CatchObject.ItemBaseType.Letter.CompleteAppearLine");
  mLetter.mSpeed = ReadPair(*this, "CatchObject.ItemBaseType.Letter.Speed");
  mLetter.mSpeedFall = ReadPair(*this, "CatchObject.ItemBaseType.Letter.SpeedFall");
  mLetter.mSpeedFallDelta = ReadPair(*this, "CatchObject.ItemBaseType.Letter.SpeedFallDelta");

  mNormalReverseLineLeft = ReadInt(*this, "CatchObject.ItemBaseType.Normal.ReverseLineLeft");
  mNormalReverseLineRight = ReadInt(*this, "CatchObject.ItemBaseType.Normal.ReverseLineRight");
  // Without the key the factor keeps the 1.0 from its declaration, not 0.
  ReadFloat(*this, "CatchObject.ItemBaseType.Normal.SpeedEx", mNormalSpeedEx);
  int const boxes = ListCount(*this, "CatchObject.ItemBaseType.Normal.AutoActionCount");
  mNormalAutoActions.clear();
  // One box per number, from keys such as "AutoAction1.CheckAA": CheckAA becomes the box's mMin
  // and CheckBB its mMax. Only the list keeps the count, as its size.
  for (int n = 1; n <= boxes; ++n) {
    char const* const prefix = "CatchObject.ItemBaseType.Normal.AutoAction";
    AutoActionChange::AutoActionData box;
    box.mAction = ReadText(*this, Numbered(prefix, n, ".Action").c_str());
    box.mMin = ReadPair(*this, Numbered(prefix, n, ".CheckAA").c_str());
    box.mMax = ReadPair(*this, Numbered(prefix, n, ".CheckBB").c_str());
    ReadFloat(*this, Numbered(prefix, n, ".Rate").c_str(), box.rate);
    mNormalAutoActions.push_back(box);
  }

  ReadFloat(*this, "CatchObject.ItemBaseType.GXItem.ObstacleStunTime", mGXObstacleStunTime);
  // The count is kept as read, so it can be negative while the list is empty; GatePoint1 is at
  // index 0.
  mGXGatePointCount = ListCount(*this, "CatchObject.ItemBaseType.GXItem.GatePointCount");
  mGXGatePoints.clear();
  for (int n = 1; n <= mGXGatePointCount; ++n)
    mGXGatePoints.push_back(ReadPair(*this, Numbered("CatchObject.ItemBaseType.GXItem.GatePoint", n).c_str()));
  mGXEnterPoint = ReadPair(*this, "CatchObject.ItemBaseType.GXItem.EnterPoint");
  ReadFloat(*this, "CatchObject.ItemBaseType.GXItem.EnterRadio", mGXEnterRadio);

  mBerryMinOnTree = ReadInt(*this, "CatchObject.ItemType.Berry.MinOnTree");
  mWormMinOnTree = ReadInt(*this, "CatchObject.ItemType.Worm.MinOnTree");
  mBerryRestoreCount = ReadInt(*this, "CatchObject.ItemType.Berry.RestoreCount");
  mWormRestoreCount = ReadInt(*this, "CatchObject.ItemType.Worm.RestoreCount");
}

// Clearing the pointer makes a second call harmless, since deleting null does nothing. References
// got from Get before this call are dead afterwards.
void CatchObjectParamReader::Destroy() {
  delete Singleton<CatchObjectParamReader, Tag_Singleton_Manual>::instance_;
  Singleton<CatchObjectParamReader, Tag_Singleton_Manual>::instance_ = nullptr;
}
