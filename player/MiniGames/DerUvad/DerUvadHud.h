#pragma once
#include <string>

#include "GE2D/BaseObject/HUDBase.h"
#include "MiniGames/Chase/ChaseHud.h"

// The values of one race: the clock, the progress to the finish and the best
// time of this mini-game slot from the title save file. It draws nothing:
// each frame it hands them to the mini-game HUD of layer 7. The frame the
// race finishes keeps its whole seconds in the title save file when they beat
// the best time.
class DerUvadHud : public HUDBase {
 public:
  DerUvadHud();
  ~DerUvadHud() override;

  void update(float dt) override;
  void render() override {}
  int InputMsgHandler(const InputMessage&) override { return 1; }
  void init(XBaseGameWorld* world) override;
  void release() override {}
  int getScore() override { return mScore; }

  void addScore(int n) { mScore += n; }
  void beginCountDown() {}
  bool isTimeUp() const { return mStarted && !(mTimeLeft > 0); }
  bool isNewRecord();
  // A finished race whose whole seconds are those of the saved best.
  bool isBestEqualled() const { return mFinished && mHasBest && ChaseHud::truncated(mElapsed) == mBestTime; }

  // The values handed over, as of the last update.
  const std::string& getYourTimeText() const { return mYourTime; }
  const std::string& getRecordText() const { return mRecordText; }
  int getTimeSlider() const { return mTimeSlider; }
  int getProgress() const { return mProgress; }
  int getBestTime() const { return mBestTime; }
  float getElapsed() const { return mElapsed; }
  float getTimeLeft() const { return mTimeLeft; }
  float getTotalTime() const { return mTotalTime; }
  bool isFinished() const { return mFinished; }

  // p percent of `whole`: 0 for a whole of 0 or less, within 0..100.
  static int percent(float part, float whole);

 private:
  // The box centre x of an XCharacter player; false without one.
  bool playerCentre(int& x) const;
  // Beyond the finish, as the world tests arrival: a ride stopped on the
  // line has not finished.
  bool beyondFinish(int x) const { return x > mFinishDistance; }
  // Once, on the first frame finished: a new record into the save file.
  void keepRecord();

  int mFinishDistance = 0;
  bool mStarted = false;
  int mScore = 0;
  float mTimeLeft = 0;
  float mTotalTime = 0;
  float mElapsed = 0;
  int mBestTime = 0;
  bool mHasBest = false;  // a best time is saved
  bool mFinished = false;
  bool mRecordKept = false;  // the finish's record is decided
  int mDefaultRecordTime = 0;
  int mTimeSlider = 0;
  int mProgress = 0;
  std::string mYourTime;
  std::string mRecordText;
};
