#pragma once
#include "AudioSystem/WembSoundSystem.h"

namespace Morvanta {
namespace Zuli {
class CAudioKio;
}
}  // namespace Morvanta

namespace WembSound {

// The sound system on the device's platform audio service.
class WembSoundSystem_WEMB : public WembSoundSystem {
 public:
  // StartAudio's payload and flags for loops and repeats.
  static constexpr unsigned long kLoopForeverPayload = 0x40000000;
  static constexpr unsigned long kLoopFlags = 0x2;
  // With hardware sync: a time event every 40 ms, and completion events.
  static constexpr unsigned long kSyncPayload = 40;
  static constexpr unsigned long kSyncFlags = 0x11;
  static constexpr unsigned long kSyncLoopFlags = 0x13;
  static constexpr unsigned char kMasterVolume = 100;

  WembSoundSystem_WEMB() = default;
  ~WembSoundSystem_WEMB() override;

  using WembSoundSystem::play;
  int initialize(void* unused) override;
  int update(const float& ms) override;
  int suspend() override;
  int resume() override;
  int play(WembSoundBuffer* buffer, const PlayParams* params, WembSoundChannel** channelOut,
           SoundEventCallback callback) override;
  int release() override;

  Morvanta::Zuli::CAudioKio* getKio() const { return mAudio; }

  struct StartRequest {
    unsigned long payload;
    unsigned long flags;
  };
  // What StartAudio gets for a request; `synced` when a sync listener takes its events.
  static StartRequest startRequestFor(const PlayParams& params, bool synced);

 private:
  Morvanta::Zuli::CAudioKio* mAudio = nullptr;
};

}  // namespace WembSound
