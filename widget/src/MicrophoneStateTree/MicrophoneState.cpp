/*
 * Builds the recorder's three screens when the state is entered and pushes one of them, chosen by
 * whether the media library grants space for an audio recording. The launch parameters decide
 * which page layouts the record-voice screen receives. The state owns the screens: entry replaces
 * leftovers, and both exit and destruction free them.
 */
#include "MicrophoneStateTree/MicrophoneState.h"

#include <string>

#include "Base/WbAssert.h"
#include "MediaCenter/MediaCenter.h"
#include "MicManager.h"
#include "MicrophoneStateTree/MicroPhoneOperateScene/MemoryFullScene.h"
#include "MicrophoneStateTree/MicroPhoneOperateScene/NoMicrophoneScene.h"
#include "MicrophoneStateTree/MicroPhoneOperateScene/RecordVoiceScene.h"
#include "QVR/CJSonFile.h"
#include "Tarsith/WbWidgetInstance.h"

// After a normal exit the slots are already null and these deletes do nothing; they matter when
// the state is destroyed without an exit.
MicrophoneState::~MicrophoneState() {
  for (IScene*& scene : mScenes) {
    delete scene;
    scene = nullptr;
  }
}

void MicrophoneState::EnterState() {
  std::string horizontal = kHorizontalPage;
  std::string vertical = kVerticalPage;
  // The running application object (the recorder's), whose launch parameters choose the pages.
  WbWidgetInstance* app = WbWidgetInstance::GetActiveInstance();
  if (QVR::CJSonFile* params = app != nullptr ? app->GetParams() : nullptr) {
    // 2 matches neither test below, so both pages stay; 0 keeps only the horizontal page and 1
    // only the vertical one.
    int viewMode = 2;
    if (params->GetRoot().isMember("viewmode")) viewMode = params->GetRoot()["viewmode"].asInt();
    if (viewMode == 0) vertical.clear();
    if (viewMode == 1) horizontal.clear();
  }
  // Entered again without an exit in between, the old screens go first.
  for (IScene*& scene : mScenes) {
    delete scene;
    scene = nullptr;
  }
  mScenes[eCameraSceneRecordVoice] = new RecordVoiceScene(this, horizontal, vertical);
  mScenes[eCameraSceneNoMicrophone] = new NoMicrophoneScene(this);
  mScenes[eCameraSceneMemoryFull] = new MemoryFullScene(this);

  MediaCenter& media = MicManager::sInstance().GetMediaCenter();
  if (media.RequestResSpace(eRT_Audio) == eMEC_Ok)
    PushScene(mScenes[eCameraSceneRecordVoice], eReservedNone);
  else
    PushScene(mScenes[eCameraSceneMemoryFull], eReservedNone);
}

void MicrophoneState::ExitState() {
  GameState::ExitState();
  // Nulling each slot keeps a later entry or the destructor from deleting the same scene twice.
  for (IScene*& scene : mScenes) {
    delete scene;
    scene = nullptr;
  }
}

IScene* MicrophoneState::GetScene(ECameraScene scene) const {
  WB_ASSERT(scene >= eCameraSceneRecordVoice && scene < eCameraSceneCount);
  return mScenes[scene];
}
