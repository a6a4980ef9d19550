// The MIDI renderer over arbitrary bytes with the packaged soundfont, as the
// mixer loads a ".mid" sound, bounded at ten seconds of sound so that every
// input renders quickly: a refused file leaves nothing, an accepted one
// interleaved stereo within the bound and no sample that is not a number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ZuliHost/AudioMixer.h"
#include "ZuliHost/DeviceStorage.h"
#include "ZuliHost/MidiRenderer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const size_t bound = 10 * ZuliHost::AudioMixer::kRate;
  std::vector<float> pcm;
  const bool ok = ZuliHost::MidiRenderer::Get().Render(std::string(reinterpret_cast<const char*>(data), size),
                                                       ZuliHost::DeviceStorage::kPackagedSoundFont, bound, pcm);
  if (!ok && !pcm.empty()) std::abort();
  if (pcm.size() % 2 != 0 || pcm.size() > bound * 2) std::abort();
  for (float x : pcm)
    if (!std::isfinite(x)) std::abort();
  return 0;
}
