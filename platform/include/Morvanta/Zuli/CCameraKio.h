#pragma once
#include <glibmm/ustring.h>

#include <cstdint>

#include "Morvanta/Zuli/ZuliTypes.h"

namespace Morvanta {
namespace Zuli {

class IEventListener;

typedef uint32_t tAudCapHndl;
const tAudCapHndl kInvalidAudCapHndl = 0;

// Camera and microphone. Audio capture writes a WAV file from the
// microphone (or the file standing for it) as the device clock runs; the file
// is complete when StopAudioCapture returns.
class CCameraKio {
 public:
  CCameraKio();
  ~CCameraKio();

  bool IsCameraPresent() const;
  tErrorCode SetCameraAudioPath(const Glib::ustring& folder);
  tAudCapHndl StartAudioCapture(const Glib::ustring& path, const IEventListener* listener = nullptr,
                                unsigned long maxMilliseconds = 0, unsigned char flags = 0);
  bool PauseAudioCapture(tAudCapHndl handle);
  bool ResumeAudioCapture(tAudCapHndl handle);
  tErrorCode StopAudioCapture(tAudCapHndl handle);
  // What failed writing the capture file, of a start that returned no
  // handle or of the capture running or last stopped: kErrStorageFull on a
  // full device, kErrUnavailable for any other failure, kNoErr for none.
  tErrorCode AudioCaptureError() const;
};

}  // namespace Zuli
}  // namespace Morvanta
