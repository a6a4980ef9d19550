#pragma once
#include <string>

#include "GE2D/BaseObject/HUDBase.h"
#include "MiniGames/Base/MiniGameRulePrompt.h"

namespace IStage {
class MiniGameHUD;
}  // namespace IStage

// The values of one chase run: time left and elapsed, score, progress to
// the finish and the best time of this mini-game from the title save file.
// It draws nothing: each frame it hands them to the mini-game HUD of layer
// 7, whose rule it plays again when the run is left alone for a while. The
// world's arrival keeps a new record in the title save file at once.
class ChaseHud : public HUDBase {
 public:
  static constexpr int kDefaultRecordTime = 60;
  // Seconds from a runner's stop at an obstacle to the rule said again:
  // past its knock-down.
  static constexpr float kHeldPromptAfter = 1.5f;

  ChaseHud();
  ~ChaseHud() override;

  void update(float dt) override;
  int InputMsgHandler(const InputMessage&) override { return 1; }
  void init(XBaseGameWorld* world) override;
  int getScore() override { return mScore; }

  void addScore(int n) { mScore += n; }
  // The score an arrived run needs to count as won, and so to keep its time.
  void requireScore(int score) { mScoreRequired = score; }
  bool isTimeUp() const { return mActive && !(mTimeLeft > 0); }
  // The runner has stopped at an obstacle: the rule is said shortly.
  void promptSoon() { mRulePrompt.Soon(kHeldPromptAfter); }
  bool isNewRecord();
  // An arrived run with the score its world asks, its whole seconds those
  // of the saved record (a par never run is no best to equal).
  bool isBestEqualled() const {
    return mArrived && mHasRecord && mScore >= mScoreRequired && truncated(mElapsed) == mRecordTime;
  }

  // The texts and slider values handed over, as of the last update.
  const std::string& getYourTimeText() const { return mYourTime; }
  const std::string& getRecordText() const { return mRecordText; }
  int getProgress() const { return mProgress; }
  int getTimeSlider() const { return mTimeSlider; }
  int getRecordTime() const { return mRecordTime; }
  float getElapsed() const { return mElapsed; }
  bool isArrived() const { return mArrived; }
  // The world ended the run at the finish: the HUD may have seen the runner
  // only short of it, since the world stops updating it from that frame on.
  // The first call keeps a new record.
  void setArrived();

  // Float to int toward zero, saturating at the int range, NaN 0.
  static int truncated(float value);

 private:
  // The centre x of an XCharacter player; false without one.
  bool playerCentre(int& x) const;
  // Forms the run's time and the record texts and hands them to `hud`
  // (none: only formed).
  void showTimes(IStage::MiniGameHUD* hud);

  int mGameLength = 0;
  bool mActive = false;
  int mScore = 0;
  int mScoreRequired = 0;
  float mTimeLeft = 0;
  float mTotalTime = 0;
  float mElapsed = 0;
  int mRecordTime = 0;
  bool mHasRecord = false;  // a record is saved
  bool mArrived = false;
  bool mRecordKept = false;  // the arrival's record is decided
  int mDefaultRecordTime = kDefaultRecordTime;
  int mProgress = 0;
  int mTimeSlider = 0;
  MiniGameRulePrompt mRulePrompt;
  std::string mYourTime;
  std::string mRecordText;
};
