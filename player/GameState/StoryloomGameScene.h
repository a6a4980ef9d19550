#pragma once
#include <cstdint>

#include "Base/FrameMilliseconds.h"
#include "Base/InputMessage.h"
#include "BaseFramework/IScene.h"
#include "GameState/StoryloomSceneDemo.h"

// The book's main scene: opens the first spread, runs and draws the book
// engine every frame over the title's background colour ("Root.BackgroundColor"),
// plays the swipe hint once on the title spread and turns horizontal swipes
// into page turns; every other input goes to the engine. When the title names
// a folder in "Debug.SceneDemo", the scene demo runs instead of the engine.
class StoryloomGameScene : public IScene {
 public:
  // Idle time on the title spread before the swipe hint plays.
  static constexpr int kSwipeHintIdleMs = 5000;

  void EnterScene(RDataStreamShell& startData) override;
  void ExitScene() override;
  int InputMsgHandler(const InputMessage& msg) override;
  int OnUpdate(float seconds) override;
  int OnRender() override;

  // Played at most once per process.
  static bool sSwipeHintPlayed;
  int HintIdleTime() const { return mHintIdleTime; }

 private:
  void LoadDefaultFont();
  void OpenFirstSpread();
  void SweepScreen(InputMessage msg);
  bool SwipeTurns(int x, int y);
  void ClearTracker();

  float mTouchDownTime = 0.0f;
  int mTouchDownX = 0;
  int mTouchDownY = 0;
  int mLastX = 0;
  int mLastY = 0;
  unsigned mLargestStep = 0;
  int mMoveCount = 0;
  int mHintIdleTime = 0;
  // The touch under way is the double tap of a page turn: dropped.
  bool mDoubleTapOfTurn = false;
  FrameMilliseconds mFrameMs;

  float mColour[3] = {0.0f, 0.0f, 0.0f};
  StoryloomSceneDemo mDemo;
};
