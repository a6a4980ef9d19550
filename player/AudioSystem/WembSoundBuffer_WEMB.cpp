/*
 * Checks and keeps the path to play. A refused load leaves the earlier path untouched; after
 * release, getPath returns null until the next successful load.
 */
#include "AudioSystem/WembSoundBuffer_WEMB.h"

#include "AudioSystem/WembSoundSystem.h"

namespace WembSound {

int WembSoundBuffer_WEMB::load(const char* path, WembSoundSystem* system) {
  if (!path || !system) return kHSndEmptyPointer;
  if (!system->isInitialized() || !*path) return kHSndFail;
  mPath = path;
  mHasPath = true;
  return kHSndOk;
}

void WembSoundBuffer_WEMB::release() {
  mPath.clear();
  mHasPath = false;
}

}  // namespace WembSound
