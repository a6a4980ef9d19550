/*
 * Records sound through the shared AudioCapture and turns its results into handles and error
 * codes. A capture is started with a path, and the handle returned is then used to pause, resume
 * or stop it.
 */
#include "Morvanta/Zuli/CCameraKio.h"

#include <cerrno>

#include "ZuliHost/AudioCapture.h"
#include "ZuliHost/DeviceStorage.h"

namespace Morvanta {
namespace Zuli {

using ZuliHost::AudioCapture;

CCameraKio::CCameraKio() = default;
CCameraKio::~CCameraKio() = default;

// Presence is decided by the microphone, which is what StartAudioCapture needs.
bool CCameraKio::IsCameraPresent() const { return ZuliHost::DeviceStorage::Get().MicrophonePresent(); }

tErrorCode CCameraKio::SetCameraAudioPath(const Glib::ustring& folder) {
  return folder.empty() ? kErrInvalidArgument : kNoErr;
}

tAudCapHndl CCameraKio::StartAudioCapture(const Glib::ustring& path, const IEventListener*, unsigned long,
                                          unsigned char) {
  if (!IsCameraPresent() || path.empty()) return kInvalidAudCapHndl;
  return AudioCapture::Get().Start(path.raw());
}

bool CCameraKio::PauseAudioCapture(tAudCapHndl handle) { return AudioCapture::Get().Pause(handle); }
bool CCameraKio::ResumeAudioCapture(tAudCapHndl handle) { return AudioCapture::Get().Resume(handle); }

tErrorCode CCameraKio::StopAudioCapture(tAudCapHndl handle) {
  return AudioCapture::Get().Stop(handle) ? kNoErr : kErrInvalidArgument;
}

tErrorCode CCameraKio::AudioCaptureError() const {
  const int error = AudioCapture::Get().Error();
  if (error == 0) return kNoErr;
  // A full disk and a used-up quota both mean that nothing more can be stored, so they share one
  // code; any other cause becomes kErrUnavailable.
  return error == ENOSPC || error == EDQUOT ? kErrStorageFull : kErrUnavailable;
}

}  // namespace Zuli
}  // namespace Morvanta
