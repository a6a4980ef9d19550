#pragma once
#include "BaseFramework/GameState.h"

class IScene;

// The recorder's screens, as the state indexes them.
enum ECameraScene {
  eCameraSceneRecordVoice = 0,
  eCameraSceneNoMicrophone = 1,
  eCameraSceneMemoryFull = 2,
  eCameraSceneCount = 3,
};

// The widget's only game state: owns the three recorder screens from entry
// to exit and shows, once at entry, the record-voice screen when a recording
// fits in the storage, else the memory-full screen.
class MicrophoneState : public GameState {
 public:
  static constexpr const char* kHorizontalPage = "menu_larkspur.xml";
  static constexpr const char* kVerticalPage = "menu_larkspur_vert.xml";

  MicrophoneState() = default;
  ~MicrophoneState() override;

  void EnterState() override;
  void ExitState() override;
  void Render() override { GameState::Render(); }

  IScene* GetScene(ECameraScene scene) const;

 private:
  IScene* mScenes[eCameraSceneCount] = {nullptr, nullptr, nullptr};
};
