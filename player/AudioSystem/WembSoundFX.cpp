/*
 * Tells whether an effect loops and chooses by weight the sample it plays next. A random number is
 * scaled to the total weight, and pickSample finds the sample it falls on.
 */
#include "AudioSystem/WembSoundFX.h"

#include <cstdlib>

namespace WembSound {

bool WembSoundFX::isLoop() const {
  for (const WembSoundFXSample& sample : samples)
    if (sample.playType == eSoundPlayType_Loop) return true;
  return false;
}

unsigned WembSoundFX::totalProbability() const {
  unsigned total = 0;
  for (const WembSoundFXSample& sample : samples) total += sample.probability;
  return total;
}

unsigned WembSoundFX::pickSample(unsigned x) const {
  unsigned sum = 0;
  for (unsigned i = 0; i < samples.size(); ++i) {
    sum += samples[i].probability;
    // With weights 30 and 70, x of 30 picks sample 0 and 31 picks sample 1. An x above the total
    // falls through to sample 0.
    if (sum >= x) return i;
  }
  return 0;
}

void WembSoundFX::genNextSampleRandom() {
  if (samples.size() <= 1) {
    nextSample = 0;
    return;
  }
  // rand() spans 0..2^31-1 here, so x runs over 0..total.
  const float scale = 1.0f / 2147483648.0f;
  const unsigned x =
      static_cast<unsigned>(static_cast<float>(std::rand()) * scale * static_cast<float>(totalProbability()));
  nextSample = pickSample(x) & 0xF;
}

}  // namespace WembSound
