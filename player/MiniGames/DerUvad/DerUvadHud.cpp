#include "MiniGames/DerUvad/DerUvadHud.h"

#include <cmath>
#include <cstdio>

#include "ConfigSystem/ConfigFile.h"
#include "GE2D/GameObjects/XCharacter.h"
#include "GE2D/XBaseGameWorld.h"
#include "HUD/MiniGameHUD.h"
#include "IStage/Core/ISCore.h"
#include "MiniGames/Base/MiniGameRound.h"
#include "MiniGames/Chase/ChaseHud.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"

namespace {

std::string clockText(int seconds) {
  char text[32] = {};
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

}  // namespace

int DerUvadHud::percent(float part, float whole) {
  if (!(whole > 0)) return 0;
  const int p = ChaseHud::truncated(part / whole * 100.0f);
  return p < 0 ? 0 : p > 100 ? 100 : p;
}

DerUvadHud::DerUvadHud() {
  gConfigFile.getProperty_Int("DefaultRecordTime", mDefaultRecordTime);
  // A slot without a record (0 or less, or an index outside the three)
  // races against the default.
  int stored = 0;
  const ArchiveMess* mess = GetTitleArchiver()->data_of<ArchiveMess>();
  mHasBest = mess && mess->GetMiniGameRecord(stored) && stored > 0;
  mBestTime = mHasBest ? stored : mDefaultRecordTime;
}

DerUvadHud::~DerUvadHud() = default;

void DerUvadHud::keepRecord() {
  if (mRecordKept || !mFinished) return;
  mRecordKept = true;
  // The world stops the race at the finish and its card follows: a time
  // that beats the best is kept now.
  if (!isNewRecord()) return;
  if (const ArchiveMess* mess = GetTitleArchiver()->data_of<ArchiveMess>()) {
    const int word = mess->MiniGameRecordWord();
    if (word >= 0) MiniGameRound::KeepBest(word, ChaseHud::truncated(mElapsed));
  }
}

void DerUvadHud::init(XBaseGameWorld* world) {
  HUDBase::init(world);
  gConfigFile.getProperty_Real("TotalTime", mTimeLeft);
  gConfigFile.getProperty_Int("GameLength", mFinishDistance);
  mTotalTime = mTimeLeft;
  mStarted = true;
}

bool DerUvadHud::playerCentre(int& x) const {
  const XCharacter* player = mpWorld ? mpWorld->getPlayerID().getTypedObj2<XCharacter>() : nullptr;
  if (!player) return false;
  const anim2d::AnimBox box = player->getAABB();
  x = ChaseHud::truncated((box.mMinX + box.mMaxX) * 0.5f);
  return true;
}

void DerUvadHud::update(float dt) {
  if (!mStarted) return;
  mElapsed += dt;
  mTimeLeft -= dt;
  int x = 0;
  const bool placed = playerCentre(x);
  if (placed && beyondFinish(x)) mFinished = true;
  keepRecord();
  // The time shown is the time kept as the best: whole seconds run. A
  // finish that beats the best is the best the bar shows; the default time
  // to beat, never run, is no best.
  const int seconds = ChaseHud::truncated(mElapsed);
  mYourTime = clockText(seconds);
  if (mFinished && isNewRecord())
    mRecordText = clockText(seconds);
  else
    mRecordText = mHasBest ? clockText(mBestTime) : "--:--";
  mTimeSlider = percent(mTimeLeft, mTotalTime);

  IStage::MiniGameHUD* hud = IStage::MiniGameHUD::FromHandle(ISCore_CurrentScene(IStage::eLayer_MiniGameHUD));
  if (hud) {
    hud->setHudData(IStage::MiniGameHUD::eHudData_TimeLeft, &mTimeLeft);
    hud->setHudData(IStage::MiniGameHUD::eHudData_TimeBar, &mTimeSlider);
    hud->setHudData(IStage::MiniGameHUD::eHudData_Score, &mScore);
    const char* texts[2] = {mYourTime.c_str(), mRecordText.c_str()};
    hud->setHudData(IStage::MiniGameHUD::eHudData_Record, texts);
  }

  if (!placed) return;
  mProgress = percent(static_cast<float>(x), static_cast<float>(mFinishDistance));
  if (hud) hud->setHudData(IStage::MiniGameHUD::eHudData_GoalBar, &mProgress);
}

bool DerUvadHud::isNewRecord() {
  int x = 0;
  if (playerCentre(x)) mFinished = beyondFinish(x);
  const int seconds = ChaseHud::truncated(mElapsed);
  return mFinished && (mBestTime <= 0 || seconds < mBestTime);
}
