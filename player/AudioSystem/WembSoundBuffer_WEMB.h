#pragma once
#include "AudioSystem/WembSoundBuffer.h"

namespace WembSound {

// The buffer of the platform audio back end: the kept path is what it plays.
class WembSoundBuffer_WEMB : public WembSoundBuffer {
 public:
  explicit WembSoundBuffer_WEMB(eSoundSourceType sourceType) : WembSoundBuffer(sourceType) {}
  // -3 for a null path or system; -1 when the system is not initialized or
  // the path is empty.
  int load(const char* path, WembSoundSystem* system) override;
  void release() override;
  int reset() override { return 0; }
  ~WembSoundBuffer_WEMB() override = default;
};

}  // namespace WembSound
