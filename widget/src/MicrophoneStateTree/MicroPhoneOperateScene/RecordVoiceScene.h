#pragma once
#include <string>

#include "BaseFramework/IScene.h"

class MicrophoneState;

// The record-voice screen. For now it only keeps its state and the page
// files chosen for it; its page, recording and playback come later.
class RecordVoiceScene : public IScene {
 public:
  RecordVoiceScene(MicrophoneState* state, const std::string& horizontalPage, const std::string& verticalPage);

  MicrophoneState* GetState() const { return mState; }
  // An empty name: that orientation has no page.
  const std::string& GetHorizontalPage() const { return mHorizontalPage; }
  const std::string& GetVerticalPage() const { return mVerticalPage; }

 private:
  MicrophoneState* mState;
  std::string mHorizontalPage;
  std::string mVerticalPage;
};
