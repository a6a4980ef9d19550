#include "MiniGames/Chase/ChaseHud.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "ConfigSystem/ConfigFile.h"
#include "GE2D/GameObjects/XCharacter.h"
#include "GE2D/XBaseGameWorld.h"
#include "HUD/MiniGameHUD.h"
#include "IStage/Core/ISCore.h"
#include "MiniGames/Base/MiniGameRound.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"

namespace {

std::string clockText(int seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

}  // namespace

int ChaseHud::truncated(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

ChaseHud::ChaseHud() {
  int fallback = 0;
  if (gConfigFile.getProperty_Int("DefaultRecordTime", fallback)) mDefaultRecordTime = fallback;
  // An index outside the three records has none: it shows the default.
  int stored = 0;
  const ArchiveMess* mess = GetTitleArchiver()->data_of<ArchiveMess>();
  mHasRecord = mess && mess->GetMiniGameRecord(stored) && stored >= 1;
  mRecordTime = mHasRecord ? stored : mDefaultRecordTime;
}

ChaseHud::~ChaseHud() = default;

void ChaseHud::init(XBaseGameWorld* world) {
  HUDBase::init(world);
  float total = 0;
  gConfigFile.getProperty_Real("TotalTime", total);
  mTimeLeft = mTotalTime = total;
  int length = 0;
  gConfigFile.getProperty_Int("GameLength", length);
  mGameLength = length;
  mActive = true;
}

bool ChaseHud::playerCentre(int& x) const {
  const XCharacter* player = mpWorld ? mpWorld->getPlayerID().getTypedObj2<XCharacter>() : nullptr;
  if (!player) return false;
  const anim2d::AnimBox box = player->getAABB();
  x = truncated(std::trunc((box.mMinX + box.mMaxX) * 0.5f));
  return true;
}

void ChaseHud::update(float dt) {
  if (!mActive) return;
  IStage::MiniGameHUD* hud = IStage::MiniGameHUD::FromHandle(ISCore_CurrentScene(IStage::eLayer_MiniGameHUD));

  int x = 0;
  if (playerCentre(x)) {
    // A finish at 0 or before is reached from the start.
    mProgress = mGameLength > 0 ? truncated(static_cast<float>(x) / static_cast<float>(mGameLength) * 100.0f) : 100;
    if (x >= mGameLength) mArrived = true;
    if (hud) hud->setHudData(IStage::MiniGameHUD::eHudData_GoalBar, &mProgress);
  }
  mElapsed += dt;
  mTimeLeft -= dt;
  mRulePrompt.Update(dt);

  mTimeSlider = mTotalTime > 0 ? truncated(mTimeLeft / mTotalTime * 100.0f) : 0;
  if (hud) {
    hud->setHudData(IStage::MiniGameHUD::eHudData_TimeLeft, &mTimeLeft);
    hud->setHudData(IStage::MiniGameHUD::eHudData_TimeBar, &mTimeSlider);
    hud->setHudData(IStage::MiniGameHUD::eHudData_Score, &mScore);
  }
  showTimes(hud);
}

void ChaseHud::setArrived() {
  mArrived = true;
  if (mRecordKept) return;
  mRecordKept = true;
  // The last update may have seen the runner short of the finish: the card
  // shows the finish's record now.
  showTimes(IStage::MiniGameHUD::FromHandle(ISCore_CurrentScene(IStage::eLayer_MiniGameHUD)));
  // The world stops the run here and the card follows: its time is kept
  // now. A run short of the score its world asks keeps no time.
  const int seconds = truncated(mElapsed);
  if (mScore < mScoreRequired || seconds >= mRecordTime) return;
  if (const ArchiveMess* mess = GetTitleArchiver()->data_of<ArchiveMess>()) {
    const int word = mess->MiniGameRecordWord();
    if (word >= 0) MiniGameRound::KeepBest(word, seconds);
  }
}

void ChaseHud::showTimes(IStage::MiniGameHUD* hud) {
  // The time shown is the time kept as the record: whole seconds run. A
  // run that will be kept is the record the bar shows; the default time to
  // beat, never run, is no record.
  const int seconds = truncated(mElapsed);
  mYourTime = clockText(seconds);
  if (mArrived && mScore >= mScoreRequired && seconds < mRecordTime)
    mRecordText = clockText(seconds);
  else
    mRecordText = mHasRecord ? clockText(mRecordTime) : "--:--";
  if (!hud) return;
  const char* texts[2] = {mYourTime.c_str(), mRecordText.c_str()};
  hud->setHudData(IStage::MiniGameHUD::eHudData_Record, texts);
}

bool ChaseHud::isNewRecord() {
  int x = 0;
  if (playerCentre(x)) mArrived = x >= mGameLength;
  return mArrived && truncated(mElapsed) < mRecordTime;
}
