#include "WbMicrophone.h"

#include <cstdio>

#include "Base/WbAssert.h"
#include "MediaCenter/Archive.h"
#include "MediaCenter/MediaCenter.h"
#include "MicManager.h"
#include "Morvanta/Zuli/CUSBDeviceKio.h"
#include "Morvanta/Zuli/CUSBDeviceMessage.h"

using namespace Morvanta::Zuli;

namespace {
const tEventType kUsbEvents[] = {kAllUSBDeviceEvents};
}  // namespace

WbMicrophone::WbMicrophone() : IEventListener(kUsbEvents, 1) {
  mCameraKio = new CCameraKio();
  WB_ASSERT(mCameraKio);
  mUsbKio = new CUSBDeviceKio();
  WB_ASSERT(mUsbKio);
}

WbMicrophone::~WbMicrophone() {
  WbMicrophone::CloseMic();
  delete mCameraKio;
  delete mUsbKio;
}

int WbMicrophone::IsMicrophonePresent() { return mCameraKio->IsCameraPresent() ? 1 : 0; }

int WbMicrophone::OpenMic() {
  std::puts("---------WbMicrophone::OpenMic()---------");
  if (mValid) return eMEC_MicOk;
  if (!IsMicrophonePresent()) {
    std::puts("[WbMicrophone][OpenMic] EMC_InvalidDevice.");
    return EMC_InvalidDevice;
  }
  mValid = 1;
  mMicLost = false;
  Microphone::OpenMic();
  const tErrorCode Rtv = mUsbKio->RegisterEventListener(this);
  WB_ASSERT(Rtv == kNoErr);
  std::puts("[WbMicrophone][OpenMic] Mic opened.");
  return eMEC_MicOk;
}

int WbMicrophone::CloseMic() {
  Microphone::CloseMic();
  if (mValid) {
    mValid = 0;
    mUsbKio->UnregisterEventListener(this);
  }
  mMicLost = false;
  std::puts("[WbMicrophone][OpenMic] Mic closed.");
  return eMEC_MicOk;
}

int WbMicrophone::OnStartRecord(int) {
  std::puts("---------WbMicrophone::OnStartRecord---------");
  Archive& archive = MicManager::sInstance().GetArchiver();
  const tErrorCode errorType = mCameraKio->SetCameraAudioPath(archive.mMusicPath);
  WB_ASSERT(errorType == kNoErr);
  const std::string capture = MicManager::sInstance().GetMediaCenter().temporaryAudioName();
  archive.ArchiveDeleteFile(capture);
  mCurrentRecordingHndl = mCameraKio->StartAudioCapture(capture, nullptr, 0, 0);
  WB_ASSERT(mCurrentRecordingHndl != kInvalidAudCapHndl);
  std::puts("---------WbMicrophone::OnStartRecord---------END");
  return eMEC_MicOk;
}

int WbMicrophone::OnStopRecord(int) {
  std::puts("---------WbMicrophone::OnStopRecord---------");
  WB_ASSERT(mCurrentRecordingHndl != kInvalidAudCapHndl);
  mCameraKio->StopAudioCapture(mCurrentRecordingHndl);
  mCurrentRecordingHndl = kInvalidAudCapHndl;
  return eMEC_MicOk;
}

int WbMicrophone::OnPauseRecord() {
  std::puts("---------WbMicrophone::OnPauseRecord---------");
  return mCameraKio->PauseAudioCapture(mCurrentRecordingHndl) ? eMEC_MicOk : eMEC_MicPlatformRefused;
}

int WbMicrophone::OnResumeRecord() {
  return mCameraKio->ResumeAudioCapture(mCurrentRecordingHndl) ? eMEC_MicOk : eMEC_MicPlatformRefused;
}

int WbMicrophone::Notify(const IEventMessage& message) {
  if (message.GetEventType() != kUSBDeviceStateChange) {
    std::puts("[WbMicrophone][Notify] Process complete.");
    return 0;
  }
  const CUSBDeviceMessage* UsbMsg = dynamic_cast<const CUSBDeviceMessage*>(&message);
  WB_ASSERT(UsbMsg);
  const tUSBDeviceData& state = UsbMsg->GetUSBDeviceState();
  std::printf("[WbMicrophone][USB_Notify] State %d, Driver %d, Supports %d \n", state.state, state.driver,
              state.supported);
  // Filing moves files and drives the scene: that waits for the next frame.
  if (!IsMicrophonePresent() && GetRecordState() != eIdle) mMicLost = true;
  std::puts("[WbMicrophone][USB_Notify] Process complete.");
  return 0;
}

void WbMicrophone::Poll() {
  if (!mMicLost) return;
  mMicLost = false;
  StopRecord(eMicStateLost);
  std::puts("[WbMicrophone][USB_Notify] Stop microphone works.");
}
