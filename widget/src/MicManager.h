#pragma once
#include <stack>

#include "Base/Singleton.h"
#include "Canvas/CanvasFactory.h"
#include "Tarsith/GameManager.h"

class AudioDevice;
class CanvasLayer;
class CanvasRender;
class Microphone;
class MicrophoneState;
class WbCanvasFactory;

// The recorder's game manager: owns the storage archive, resource archives,
// media library, audio device, canvas layers and render, microphone and
// recorder state for the run, and feeds input, the state and its scenes, the
// audio device and the frame-rate count every frame.
class MicManager : public GameManager, public Singleton<MicManager, Tag_Singleton_Manual> {
 public:
  static const int kLayerCount = 3;

  MicManager() = default;
  ~MicManager() override;

  int Initialize() override;
  void Destroy() override;
  void Update(float dt) override;
  void Render() override;

  Microphone* GetMicrophone() const { return mMicrophone; }
  MicrophoneState* GetMicrophoneState() const { return mMicrophoneState; }
  AudioDevice* GetAudioDevice() const { return mAudioDevice; }
  float GetFps() const { return mFps; }

  // An existing layer of the type is returned as it is.
  CanvasLayer* CreateCanvasLayer(ECanvasLayerType type, int x, int y, int w, int h);
  CanvasLayer* GetCanvasLayer(ECanvasLayerType type) const;
  void DestroyCanvasLayer(ECanvasLayerType type);
  CanvasRender* CreateCanvasRender();
  CanvasRender* GetCanvasRender() const { return mCanvasRender; }
  void DestroyCanvasRender();

  void setStepLoadFrequency(int frequency) { mStepLoadFrequencies.push(frequency); }
  int stepLoadFrequency() const { return mStepLoadFrequencies.empty() ? 0 : mStepLoadFrequencies.top(); }
  void resumeStepLoadFrequency() {
    if (!mStepLoadFrequencies.empty()) mStepLoadFrequencies.pop();
  }
  void enableInactivity(int) {}

 private:
  MicrophoneState* mMicrophoneState = nullptr;
  Microphone* mMicrophone = nullptr;
  AudioDevice* mAudioDevice = nullptr;
  float mFps = 0.0f;
  CanvasLayer* mCanvasLayers[kLayerCount] = {nullptr, nullptr, nullptr};
  CanvasRender* mCanvasRender = nullptr;
  WbCanvasFactory* mCanvasFactory = nullptr;
  std::stack<int> mStepLoadFrequencies;
  // The measuring window of the frame rate; members rather than statics so
  // that a second start in the same process begins a fresh window.
  int mTotalFrames = 0;
  float mFpsCountCycle = 0.0f;
};
