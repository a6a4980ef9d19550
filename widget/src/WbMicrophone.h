#pragma once
#include "Microphone.h"
#include "Morvanta/Zuli/CCameraKio.h"
#include "Morvanta/Zuli/IEventListener.h"

namespace Morvanta {
namespace Zuli {
class CUSBDeviceKio;
}
}  // namespace Morvanta

// The microphone over the platform: audio capture of the camera service into
// the music folder's "audio.tmp", and the USB device events, which tell when
// the microphone is unplugged. The listener callback only notes the loss; the
// next Poll (from the frame) stops and files the recording.
class WbMicrophone : public Microphone, public Morvanta::Zuli::IEventListener {
 public:
  WbMicrophone();
  ~WbMicrophone() override;

  int OpenMic() override;
  int CloseMic() override;
  int IsValid() override { return mValid; }
  int IsMicrophonePresent() override;
  int OnStartRecord(int resId) override;
  int OnStopRecord(int resId) override;
  int OnPauseRecord() override;
  int OnResumeRecord() override;
  int Notify(const Morvanta::Zuli::IEventMessage& message) override;
  void Poll() override;

  bool IsMicLostPending() const { return mMicLost; }

 private:
  int mValid = 0;
  Morvanta::Zuli::CCameraKio* mCameraKio = nullptr;
  Morvanta::Zuli::tAudCapHndl mCurrentRecordingHndl = Morvanta::Zuli::kInvalidAudCapHndl;
  Morvanta::Zuli::CUSBDeviceKio* mUsbKio = nullptr;
  bool mMicLost = false;
};
