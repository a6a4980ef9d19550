#pragma once
#include "AudioSystem/WembSoundBank.h"

namespace WembSound {

// The sound bank of the platform audio back end.
class WembSoundBank_WEMB : public WembSoundBank {
 public:
  WembSoundBank_WEMB();
  ~WembSoundBank_WEMB() override = default;
  WembSoundBuffer* addSound(const char* path, WembSoundSystem* system) override;
  WembSoundBuffer* addSoundByFileName(const char* path, WembSoundSystem* system) override;
};

}  // namespace WembSound
