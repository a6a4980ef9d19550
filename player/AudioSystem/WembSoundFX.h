#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "AudioSystem/WembSoundTypes.h"

namespace WembSound {

class WembSoundBuffer;

// One sample of an effect, as the sound list gives it.
struct WembSoundFXSample {
  WembSoundBuffer* buffer = nullptr;  // null when the file could not be made a buffer
  uint8_t volume = 0;
  int8_t pan = 0;
  uint8_t priority = 0;
  uint8_t loopCount = 0;
  uint8_t playType = eSoundPlayType_Once;
  uint8_t probability = 0;  // weight in the random choice
};

// One named effect of the sound list: all its samples at once ("Blend") or
// one of them chosen by weight ("Random").
class WembSoundFX {
 public:
  // The next-sample field has four bits.
  static constexpr unsigned kMaxSamples = 10;

  WembSoundFX() : is3D(0), blend(0), soundType(eSoundType_Normal), nextSample(0) {}

  bool isLoop() const;
  // Chooses the sample a random effect plays next.
  void genNextSampleRandom();
  // The sample a draw of x (0..total weight) picks: the first whose running
  // sum of weights reaches x.
  unsigned pickSample(unsigned x) const;
  unsigned totalProbability() const;
  unsigned sampleCount() const { return static_cast<unsigned>(samples.size()); }

  unsigned is3D : 1;
  unsigned blend : 1;
  unsigned soundType : 2;
  unsigned nextSample : 4;
  int16_t maxDist = 0;
  int16_t minDist = 0;
  std::string name;
  std::vector<WembSoundFXSample> samples;
};

}  // namespace WembSound
