/*
 * Brings up the recorder's subsystems, drives them frame by frame and tears them down. Initialize
 * follows their dependencies: the archive supplies the title path for the resource archives, and
 * the canvas factory comes before the layer and render it makes. Destroy exits the state first and
 * closes the microphone while the media library still exists. Canvas layers sit in one slot per
 * type, filled on request and emptied by DestroyCanvasLayer.
 */
#include "MicManager.h"

#include "Base/StringID.h"
#include "Base/WbAssert.h"
#include "BaseFramework/InputManager.h"
#include "Canvas/CanvasLayer.h"
#include "Canvas/CanvasRender.h"
#include "Canvas/MV/WbCanvasFactory.h"
#include "External/waf/WafArchiveManager.h"
#include "MediaCenter/MV/WbArchive.h"
#include "MediaCenter/MediaCenter.h"
#include "Microphone.h"
#include "MicrophoneStateTree/MicrophoneState.h"
#include "Sound/TarsithAudioDevice.h"
#include "WbMicrophone.h"

MicManager::~MicManager() {
  // Destroy normally ran; this only covers a manager that never got there.
  delete mMicrophoneState;
  delete mMicrophone;
}

int MicManager::Initialize() {
  setStepLoadFrequency(7);
  GameManager::Initialize();
  mArchiver = new WbArchive();
  mArchiver->Initialize(4);
  mWafArchiveManager = WafArchiveManager::sCreate();
  mWafArchiveManager->Initialize(mArchiver->mTitlePath);
  mMediaCenter = new MediaCenter(this);
  mMediaCenter->Initialize();
  mMediaCenter->InitResInfo(eRT_Audio, "");
  mMediaCenter->InitResInfo(eRT_SpecificFolderAudio, "");
  mCanvasFactory = new WbCanvasFactory();

  TarsithAudioDevice::sCreate();
  WB_ASSERT(AudioDevice::sInstancePtr());
  mAudioDevice = AudioDevice::sInstance();
  mAudioDevice->Initialize("res/Sound/Larkspur.soundproject");
  mAudioDevice->setMusicVolume(100);
  mAudioDevice->setVoiceVolume(100);
  // Paused with its flag set, so that the application's resume after a
  // suspension does not start the platform audio again.
  mAudioDevice->pauseAll();

  CreateCanvasLayer(eCanvasLayerRGBA, 0, 0, 480, 272);
  CreateCanvasRender();
  mMicrophone = new WbMicrophone();
  mMicrophoneState = new MicrophoneState();
  // Launched last, when the library, audio device, canvas and microphone are in place for the
  // state to use.
  LaunchState(mMicrophoneState);
  return 1;
}

void MicManager::Destroy() {
  GameManager::ExitState();
  if (mAudioDevice != nullptr) {
    // Undoes the pauseAll of Initialize before the device is stopped and destroyed.
    mAudioDevice->unPauseAll();
    mAudioDevice->stopAll();
    mAudioDevice->Destroy();
    AudioDevice::sDestroy();
    mAudioDevice = nullptr;
  }
  StringID::Destroy();
  DestroyCanvasLayer(eCanvasLayerRGBA);
  DestroyCanvasLayer(eCanvasLayerOgl);
  DestroyCanvasLayer(eCanvasLayerYUV);
  DestroyCanvasRender();
  delete mCanvasFactory;
  mCanvasFactory = nullptr;
  if (mMicrophone != nullptr) {
    // A running or paused take is stopped and filed here, which needs the media library deleted
    // further down.
    mMicrophone->CloseMic();
    delete mMicrophone;
    mMicrophone = nullptr;
  }
  GameManager::Destroy();
  delete mMediaCenter;
  mMediaCenter = nullptr;
  delete mArchiver;
  mArchiver = nullptr;
  if (WafArchiveManager::sExists()) WafArchiveManager::sDestroy();
  mWafArchiveManager = nullptr;
  // The state was exited above; deleting it lets a second start build a fresh one.
  delete mMicrophoneState;
  // Null again, so that the destructor's own delete does nothing after Destroy.
  mMicrophoneState = nullptr;
}

void MicManager::Update(float dt) {
  // A microphone lost since the last frame is stopped and filed before the
  // scenes run, so that they see the recording ended.
  if (mMicrophone != nullptr) mMicrophone->Poll();
  InputManager::sInstance().Update(dt);
  GameManager::Update(dt);
  if (AudioDevice* device = AudioDevice::sInstancePtr()) device->update(dt);
  ++mTotalFrames;
  mFpsCountCycle += dt;
  if (mFpsCountCycle >= 1.0f) {
    // Divides by the time really measured, as the last frame can overshoot the second: four frames
    // of 0.3 s give 4 / 1.2, about 3.3.
    mFps = mTotalFrames / mFpsCountCycle;
    mTotalFrames = 0;
    mFpsCountCycle = 0.0f;
  }
}

void MicManager::Render() { GameManager::Render(); }

CanvasLayer* MicManager::CreateCanvasLayer(ECanvasLayerType type, int x, int y, int w, int h) {
  WB_ASSERT(mCanvasFactory);
  switch (type) {
    case eCanvasLayerRGBA:
    case eCanvasLayerOgl:
    case eCanvasLayerYUV:
      break;
    default:
      WB_ASSERT(0);
  }
  // A reference to the slot, so that the assignments below store the new layer in the array. When
  // the slot is already filled, the position and size asked for are ignored.
  CanvasLayer*& layer = mCanvasLayers[type];
  if (layer != nullptr) return layer;
  if (type == eCanvasLayerRGBA)
    layer = mCanvasFactory->CreateRGBALayer(x, y, w, h);
  else if (type == eCanvasLayerOgl)
    layer = mCanvasFactory->CreateOglLayer(x, y, w, h);
  else
    layer = mCanvasFactory->CreateYUVLayer(x, y, w, h);
  return layer;
}

CanvasLayer* MicManager::GetCanvasLayer(ECanvasLayerType type) const {
  WB_ASSERT(type >= eCanvasLayerRGBA && type <= eCanvasLayerYUV);
  return mCanvasLayers[type];
}

void MicManager::DestroyCanvasLayer(ECanvasLayerType type) {
  WB_ASSERT(type >= eCanvasLayerRGBA && type <= eCanvasLayerYUV);
  CanvasLayer*& layer = mCanvasLayers[type];
  // An empty slot is skipped, so Destroy can name all three types although Initialize makes only
  // the RGBA layer.
  if (layer == nullptr) return;
  layer->Destroy();
  delete layer;
  layer = nullptr;
}

CanvasRender* MicManager::CreateCanvasRender() {
  WB_ASSERT(mCanvasFactory);
  // Later calls get the same render until DestroyCanvasRender clears the pointer.
  if (mCanvasRender == nullptr) mCanvasRender = mCanvasFactory->CreateRender();
  return mCanvasRender;
}

void MicManager::DestroyCanvasRender() {
  delete mCanvasRender;
  mCanvasRender = nullptr;
}
