#pragma once
#include "BaseFramework/IScene.h"

class MicrophoneState;

// The memory-full screen. For now it only keeps its state; its page comes later.
class MemoryFullScene : public IScene {
 public:
  explicit MemoryFullScene(MicrophoneState* state);
  MicrophoneState* GetState() const { return mState; }

 private:
  MicrophoneState* mState;
};
