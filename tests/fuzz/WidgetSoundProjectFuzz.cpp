// The widget's sound project over arbitrary text: a project that loads has
// every cue walked twice (random nodes pick again), each play only noted.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "Sound/SoundCue.h"
#include "Sound/SoundNodeBase.h"
#include "Sound/SoundProject.h"
#include "Sound/SoundRandom.h"
#include "src/Sound/RecordingAudioDevice.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The leaves' "did not set any wave" lines would flood the output.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SoundProject project;
  try {
    project.loadFromText(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const std::runtime_error&) {
    return 0;
  }
  RecordingAudioDevice device;
  randomSeed = 0;
  for (const auto& entry : project.getSoundCues()) {
    SoundCue* cue = entry.second;
    for (int walk = 0; walk < 2; ++walk) {
      SoundParams params;
      if (cue->getFirstNode()) cue->getFirstNode()->walk(params);
    }
    cue->getFileName();
    for (int i = 0; i < cue->getNumSoundNodes(); ++i) {
      SoundNodeBase* node = cue->getNodeByIndex(i);
      if (node->isLeafNode()) node->getFileName();
      for (int c = 0; c < node->getNumChild(); ++c) cue->getNodeIndex(node->getChild(c));
    }
  }
  return 0;
}
