#pragma once
#include "GE2D/XBaseGameWorld.h"

struct _XUIOBJ;
class HobrinMiniGameConfig;
class HobrinMiniGameSequencer;

// The world of the train game: the ride to the finish line at
// "TotalDistance", its clock against the best time kept in the title save
// file, the engine button turned into speed, gauge and stars, and the HUD's
// time texts and goal slider. It owns the game's settings and its sound-loop
// element, and plays the background music from its making to its end.
class HobrinMiniGameWorld : public TypeInfoSupport<HobrinMiniGameWorld, XBaseGameWorld, Tag_Concrete_Class,
                                                   DefaultObjectCreater<HobrinMiniGameWorld>, 0> {
 public:
  static constexpr float kUpdateMargin = 50.0f;

  // The settings and the sound-loop element of the living world.
  static HobrinMiniGameConfig* mpHobrinMiniGameConfig;
  static HobrinMiniGameSequencer* mpSequencer;

  static void InitializeHook();

  // The sound-loop element is made under `host` (the game's host scene)
  // when one is given.
  explicit HobrinMiniGameWorld(_XUIOBJ* host = nullptr);
  ~HobrinMiniGameWorld() override;

  // Runs also while the base's paused word is set.
  void update(float dt) override;
  void render() override;
  // A touch-down goes to the touched entity; the rest is ignored.
  int InputMsgHandler(const InputMessage& message) override;
  int isExitGame() override { return mExitGame; }
  // Strictly beyond "TotalDistance", by the centre of the train's box.
  int isPlayerArrive() override;
  int isNewRecord() override { return mNewRecord ? 1 : 0; }

  // The engine button.
  void playerSpeedUp();
  // On arrival: a time below the best becomes the best, saved, and the
  // ride a new record.
  void recordArrival();
  int clickObject(const InputMessage& message);
  void InitSequencerClass(_XUIOBJ* host);

  // Set when the countdown that the tutorial's end starts has begun.
  void setCountdownStarted() { mCountdownStarted = true; }
  bool isCountdownStarted() const { return mCountdownStarted; }

  int getBestTime() const { return mBestTime; }
  // True once a best time is saved or ridden; before, "FirstTimeRecord" is
  // only the time to beat.
  bool hasBestTime() const { return mHasBest; }
  float getElapsedTime() const { return mElapsedTime; }
  // The percent the goal slider is given, 0 to 100.
  int goalPercent() const;

 private:
  float mElapsedTime = 0;
  int mBestTime = 0;
  bool mHasBest = false;
  bool mNewRecord = false;
  bool mArrivalRecorded = false;
  bool mCountdownStarted = false;
  _XUIOBJ* mSequencerObject = nullptr;
};
