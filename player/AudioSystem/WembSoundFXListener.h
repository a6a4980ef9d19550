#pragma once

#include "AudioSystem/WembSoundTypes.h"

namespace WembSound {

class WembSoundFXInstance;

// Told, synchronously from inside the sound system, what becomes of one
// instance; it may call the sound system again from Notify.
class WembSoundFXListener {
 public:
  virtual ~WembSoundFXListener() = default;
  virtual void Notify(WembSoundFXInstance const* instance, eSFXCallbackMsgType msg, WembSoundFXNotifyInfo* info) = 0;
};

}  // namespace WembSound
