#pragma once
#include "GE2D/XBaseGameWorld.h"
#include "MiniGames/Chase/ChaseHud.h"

// The world of a chase run: the runner races to "GameLength" against the
// HUD's clock, and up to five cut scenes are asked for on the way, each the
// first time the runner's centre passes its position. Once the run has
// ended the world holds still until the screen is touched.
class VozOzerAderiWorld : public TypeInfoSupport<VozOzerAderiWorld, XBaseGameWorld, Tag_Concrete_Class,
                                                 DefaultObjectCreater<VozOzerAderiWorld>, 0> {
 public:
  static constexpr int kMaxCutScenes = 5;

  static void InitializeHook();

  VozOzerAderiWorld();
  ~VozOzerAderiWorld() override;

  void update(float dt) override;
  void render() override;
  HUDBase* getHudManager() override { return &mHud; }
  int HandleSpeechEvent(const WembSound::WembSoundFXInstance*, WembSound::eSFXCallbackMsgType) override { return 0; }
  // The dodge key (5) and a touch-down make a tow-truck runner dodge.
  int InputMsgHandler(const InputMessage& message) override;
  // Strictly beyond the finish; short of it, asks for the next cut scene
  // once its position is passed.
  int isPlayerArrive() override;
  int isTimeUp() override { return mHud.isTimeUp() ? 1 : 0; }

  ChaseHud& getChaseHud() { return mHud; }
  int getGameLength() const { return mGameLength; }
  int getCutSceneCount() const { return mCutSceneCount; }
  int getCutScenePosition(int i) const { return i >= 0 && i < mCutSceneCount ? mCutScenePositions[i] : 0; }

 protected:
  int mGameLength = 0;
  int mCutSceneCount = 0;

 private:
  ChaseHud mHud;
  int mCutScenePositions[kMaxCutScenes] = {};
};
