#pragma once
#include "BaseFramework/IScene.h"

class MicrophoneState;

// The no-microphone screen. For now it only keeps its state; its page comes later.
class NoMicrophoneScene : public IScene {
 public:
  explicit NoMicrophoneScene(MicrophoneState* state);
  MicrophoneState* GetState() const { return mState; }

 private:
  MicrophoneState* mState;
};
