/*
 * Maps result codes to fixed English texts for messages; they are string literals, so callers must
 * not free or change them.
 */
#include "AudioSystem/WembSoundTypes.h"

namespace WembSound {

char const* SndErrorString(int code) {
  switch (code) {
    case kHSndPartOk:
      return "part ok";
    case kHSndOk:
      return "ok";
    case kHSndFail:
      return "fail";
    case kHSndErrParams:
      return "error parameters";
    case kHSndEmptyPointer:
      return "empty pointers";
    case kHSndNoFreeChannels:
      return "no free channels";
    default:
      return "unknown error";
  }
}

}  // namespace WembSound
