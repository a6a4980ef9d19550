#pragma once
#include <stack>

#include "Base/Singleton.h"
#include "Tarsith/GameManager.h"

class GameState;

// The recorder's game manager: owns what the recorder needs for its run and
// feeds input, the state and its scenes every frame.
class MicManager : public GameManager, public Singleton<MicManager, Tag_Singleton_Manual> {
 public:
  MicManager() = default;
  ~MicManager() override;

  int Initialize() override;
  void Destroy() override;
  void Update(float dt) override;
  void Render() override;

  float GetFps() const { return mFps; }
  void setStepLoadFrequency(int frequency) { mStepLoadFrequencies.push(frequency); }
  int stepLoadFrequency() const { return mStepLoadFrequencies.empty() ? 0 : mStepLoadFrequencies.top(); }
  void resumeStepLoadFrequency() {
    if (!mStepLoadFrequencies.empty()) mStepLoadFrequencies.pop();
  }
  void enableInactivity(int) {}

 private:
  GameState* mMicrophoneState = nullptr;
  float mFps = 0.0f;
  std::stack<int> mStepLoadFrequencies;
  int mTotalFrames = 0;
  float mFpsCountCycle = 0.0f;
};
