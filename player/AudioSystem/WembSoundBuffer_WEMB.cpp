#include "AudioSystem/WembSoundBuffer_WEMB.h"

#include <cstring>

#include "AudioSystem/WembSoundSystem.h"

namespace WembSound {

int WembSoundBuffer_WEMB::load(const char* path, WembSoundSystem* system) {
  if (!path || !system) return kHSndEmptyPointer;
  const std::size_t length = std::strlen(path);
  if (!system->isInitialized() || length == 0 || length > kMaxPathLength) return kHSndFail;
  std::memcpy(mPath, path, length + 1);
  mHasPath = true;
  return kHSndOk;
}

void WembSoundBuffer_WEMB::release() {
  mPath[0] = '\0';
  mHasPath = false;
}

}  // namespace WembSound
