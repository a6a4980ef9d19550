/*
 * Records audio through the platform's camera service and watches USB events for a lost
 * microphone. OpenMic and CloseMic bracket the USB listener, and the record hooks between them
 * share one capture handle, where kInvalidAudCapHndl means no capture. Notify only raises
 * mMicLost; Poll does the actual stopping, and also ends a take when the service reports a capture
 * error.
 */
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
  // Unregisters the listener while mUsbKio still exists. The qualified name spells out that no
  // override of a derived class can run from a destructor.
  WbMicrophone::CloseMic();
  delete mCameraKio;
  delete mUsbKio;
}

// The microphone counts as present when the camera service reports its camera, since that service
// does the capturing.
int WbMicrophone::IsMicrophonePresent() { return mCameraKio->IsCameraPresent() ? 1 : 0; }

int WbMicrophone::OpenMic() {
  std::puts("---------WbMicrophone::OpenMic()---------");
  // A second open succeeds at once, without registering the listener twice.
  if (mValid) return eMEC_MicOk;
  if (!IsMicrophonePresent()) {
    std::puts("[WbMicrophone][OpenMic] EMC_InvalidDevice.");
    return EMC_InvalidDevice;
  }
  mValid = 1;
  mMicLost = false;
  Microphone::OpenMic();
  // Without the listener an unplugged microphone is noticed at the next take.
  if (mUsbKio->RegisterEventListener(this) != kNoErr) std::puts("[WbMicrophone][OpenMic] no USB events.");
  std::puts("[WbMicrophone][OpenMic] Mic opened.");
  return eMEC_MicOk;
}

int WbMicrophone::CloseMic() {
  Microphone::CloseMic();
  // Pairs the removal with the registration in OpenMic: closing twice, or without an open, skips
  // it.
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
  if (mCameraKio->SetCameraAudioPath(archive.mMusicPath) != kNoErr) return eMEC_MicPlatformRefused;
  const std::string capture = MicManager::sInstance().GetMediaCenter().temporaryAudioName();
  // Removes what an earlier take left under the same temporary name before the new capture starts.
  archive.ArchiveDeleteFile(capture);
  mCurrentRecordingHndl = mCameraKio->StartAudioCapture(capture, nullptr, 0, 0);
  if (mCurrentRecordingHndl == kInvalidAudCapHndl) {
    // A device without room (or without file entries) cannot hold the capture.
    if (mCameraKio->AudioCaptureError() != kErrStorageFull) return eMEC_MicPlatformRefused;
    ReportStorageFull("no recording can start");
    return eMEC_MicNoSpace;
  }
  std::puts("---------WbMicrophone::OnStartRecord---------END");
  return eMEC_MicOk;
}

// The error is read after the stop, so a write that failed late in the take is still reported. The
// handle is reset before that, so even a failed take leaves no capture behind, and a second stop
// answers eMEC_MicNotRecording.
int WbMicrophone::OnStopRecord(int) {
  std::puts("---------WbMicrophone::OnStopRecord---------");
  if (mCurrentRecordingHndl == kInvalidAudCapHndl) return eMEC_MicNotRecording;
  mCameraKio->StopAudioCapture(mCurrentRecordingHndl);
  mCurrentRecordingHndl = kInvalidAudCapHndl;
  const tErrorCode error = mCameraKio->AudioCaptureError();
  if (error == kNoErr) return eMEC_MicOk;
  return error == kErrStorageFull ? eMEC_MicNoSpace : eMEC_MicPlatformRefused;
}

int WbMicrophone::OnPauseRecord() {
  std::puts("---------WbMicrophone::OnPauseRecord---------");
  return mCameraKio->PauseAudioCapture(mCurrentRecordingHndl) ? eMEC_MicOk : eMEC_MicPlatformRefused;
}

int WbMicrophone::OnResumeRecord() {
  return mCameraKio->ResumeAudioCapture(mCurrentRecordingHndl) ? eMEC_MicOk : eMEC_MicPlatformRefused;
}

// The USB message only prompts a check: presence is asked of the camera service, so an event about
// some other device changes nothing. Unplugging while idle is not noted either.
int WbMicrophone::Notify(const IEventMessage& message) {
  if (message.GetEventType() != kUSBDeviceStateChange) {
    std::puts("[WbMicrophone][Notify] Process complete.");
    return 0;
  }
  const CUSBDeviceMessage* UsbMsg = dynamic_cast<const CUSBDeviceMessage*>(&message);
  if (!UsbMsg) return 0;
  const tUSBDeviceData& state = UsbMsg->GetUSBDeviceState();
  std::printf("[WbMicrophone][USB_Notify] State %d, Driver %d, Supports %d \n", state.state, state.driver,
              state.supported);
  // Filing moves files and drives the scene: that waits for the next frame.
  if (!IsMicrophonePresent() && GetRecordState() != eIdle) mMicLost = true;
  std::puts("[WbMicrophone][USB_Notify] Process complete.");
  return 0;
}

void WbMicrophone::Poll() {
  // A write the device refused ends the take at once.
  if (GetRecordState() != eIdle && mCameraKio->AudioCaptureError() != kNoErr) {
    // A capture error takes precedence over a pending loss, and the return keeps it to one
    // StopRecord per Poll.
    StopRecord(eMicStateFinished);
    return;
  }
  if (!mMicLost) return;
  // Cleared before the stop, so that one loss leads to one stop.
  mMicLost = false;
  StopRecord(eMicStateLost);
  std::puts("[WbMicrophone][USB_Notify] Stop microphone works.");
}
