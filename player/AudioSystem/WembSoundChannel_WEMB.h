#pragma once
#include "AudioSystem/WembSoundChannel.h"

namespace Morvanta {
namespace Zuli {
class CAudioKio;
}
}  // namespace Morvanta

namespace WembSound {

// A channel over one audio id of the platform audio service.
class WembSoundChannel_WEMB : public WembSoundChannel {
 public:
  static constexpr unsigned long kNoAudioId = static_cast<unsigned long>(-1);

  WembSoundChannel_WEMB(eSoundChannelHardwareType hardwareType, WembSoundSystem* system)
      : WembSoundChannel(hardwareType, system) {}
  // A sound still held is stopped: nothing could stop it afterwards.
  ~WembSoundChannel_WEMB() override;

  // Takes the sound the service has just started; sends volume, priority and pan.
  void begin(unsigned long audioId, int useId, WembSoundBuffer* buffer, const PlayParams& params,
             SoundEventCallback callback);

  int update() override;
  int getTime(unsigned*) override { return kHSndOk; }
  int release() override;
  int commit() override;
  int stop() override;
  int pause() override;
  int resume() override;
  int reset() override { return kHSndOk; }

  Morvanta::Zuli::CAudioKio* getKio() const;
  unsigned long getAudioId() const { return mAudioId; }

  // 0..255 volume at 0..255 fader level on the service's 0..100 scale.
  static unsigned char toServiceVolume(int volume, int level);
  // -128..128 on the service's -100..100.
  static signed char toServicePan(int pan);

 private:
  void becomeIdle();

  unsigned long mAudioId = kNoAudioId;
};

}  // namespace WembSound
