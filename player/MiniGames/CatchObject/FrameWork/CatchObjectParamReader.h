#pragma once
#include <string>
#include <vector>

#include "Base/Math/float/tVector.h"
#include "Base/Singleton.h"
#include "ConfigSystem/ConfigFile.h"
#include "MiniGames/CatchObject/Item/AutoActionChange.h"
#include "MiniGames/Base/GameParameters.h"

typedef tMath::tVector<float, 3> CatchVec3;

// The general "CatchObject." settings of a catch game, one field per key.
struct CatchObjectParamGame {
  struct ItemType {
    float frequency = 0;
    std::string baseType;
  };

  void Load(ConfigFile* config);

  float mCreateIntervalMin = 0;
  float mCreateIntervalMax = 0;
  float mCreateIntervalMinEx = 0;
  float mCreateIntervalMaxEx = 0;
  float mCreateCount2Rate = 0;
  int mCreateCountMinEx = 0;
  int mCreateCountMaxEx = 0;
  int mCleanBorder = 0;
  int mScreenBottom = 0;
  int mScreenTop = 0;
  int mBorderLeft = 0;
  int mBorderRight = 0;
  int mGoal = 0;
  int mHighScoreMin = 0;
  float mTotalTime = 0;
  float mFirstHalfTime = 0;
  float mRollingSpeed = 0;
  float mRollingSpeedEx = 0;
  float mRollingLoop = 0;
  float mDisappearLine = 0;
  float mMidLine = 0;
  float mAppearLine = 0;
  int mJudgeWidth = 0;
  int mJudgeHeight = 0;
  float mVehicleSpeed = 0;
  float mVehicleSpeedEx = 0;
  int mStartPosY = 0;
  int mStartPosX = 0;
  float mStunTime = 0;
  float mSpeedUpTime = 0;
  CatchVec3 mCheckGetInAA, mCheckGetInBB;
  CatchVec3 mCheckGetCatchedAA, mCheckGetCatchedBB;
  CatchVec3 mCheckNoCatchAA, mCheckNoCatchBB;
  float mBorder = 0;
  CatchVec3 mRadioPoint;
  int mRadioLineCount = 0;
  std::vector<float> mRadio;
  std::string mSoundBGM;
  std::string mSoundTargetCatched;
  std::string mSoundObstacleCatched;
  std::string mSoundYouWin;
  std::string mSound321Go;
  std::string mSoundTimesUp;
  int mItemTypeCount = 0;
  std::vector<ItemType> mItemTypes;
  std::string mSound[7];
};

// The letter items' settings ("CatchObject.ItemBaseType.Letter.").
struct CrateloftLetterParam {
  int mStartPosX = 0;
  int mStartPosY = 0;
  int mStartPosYDelta = 0;
  std::string mVisual;
  int mDisappearLine = 0;
  int mCompleteAppearLine = 0;
  CatchVec3 mSpeed;
  CatchVec3 mSpeedFall;
  CatchVec3 mSpeedFallDelta;
};

// The running catch game's configuration file, as a tree the games look
// further keys up in and as typed records. One per run: the catch scene
// deletes it when it goes, so the next game starts from an empty reader.
class CatchObjectParamReader : public ConfigFile, public GameParameters {
 public:
  // Loads the file (nothing when a tree is loaded already) and reads every
  // record; keys a file lacks, or one that failed to load, keep their
  // defaults.
  void Load(char const* path);

  static CatchObjectParamReader& Get() { return Singleton<CatchObjectParamReader, Tag_Singleton_Manual>::instance(); }
  static void Destroy();

  // The readers of one key (ReadInt, ReadFloat, ReadText, ReadPair) are
  // the games' own, from GameParameters.

  CatchObjectParamGame mGame;
  CrateloftLetterParam mLetter;
  std::vector<AutoActionChange::AutoActionData> mNormalAutoActions;
  int mNormalReverseLineLeft = 0;
  int mNormalReverseLineRight = 0;
  float mNormalSpeedEx = 1.0f;
  int mGXGatePointCount = 0;
  float mGXObstacleStunTime = 0;
  CatchVec3 mGXEnterPoint;
  float mGXEnterRadio = 0;
  std::vector<CatchVec3> mGXGatePoints;
  int mBerryMinOnTree = 0;
  int mWormMinOnTree = 0;
  int mBerryRestoreCount = 0;
  int mWormRestoreCount = 0;
};
