/*
 * Makes the platform buffers, either shared ones on the heap or single-use ones in the pool. Both
 * ways check the source type first and give up a buffer whose load fails.
 */
#include "AudioSystem/WembSoundBank_WEMB.h"

#include <new>

#include "AudioSystem/WembSoundBuffer_WEMB.h"
#include "AudioSystem/WembSoundSystem.h"

namespace WembSound {

// Pool blocks must fit the derived buffer, so its size goes to the base class.
WembSoundBank_WEMB::WembSoundBank_WEMB() : WembSoundBank(sizeof(WembSoundBuffer_WEMB)) {}

WembSoundBuffer* WembSoundBank_WEMB::addSound(const char* path, WembSoundSystem* system) {
  if (!path || !system || !system->isInitialized()) return nullptr;
  auto cached = mPathMap.find(path);
  if (cached != mPathMap.end()) return cached->second;
  const eSoundSourceType type = WembSoundBuffer::sourceTypeOf(path);
  if (type == eSoundSourceType_Unknown) return nullptr;
  WembSoundBuffer* buffer = new WembSoundBuffer_WEMB(type);
  if (!buffer) return nullptr;
  if (buffer->load(path, system) != kHSndOk) {
    delete buffer;
    return nullptr;
  }
  // Entered only after a successful load, so a path that failed is tried afresh next time.
  mPathMap[path] = buffer;
  mBuffers.push_back(buffer);
  return buffer;
}

WembSoundBuffer* WembSoundBank_WEMB::addSoundByFileName(const char* path, WembSoundSystem* system) {
  const eSoundSourceType type = WembSoundBuffer::sourceTypeOf(path);
  if (type == eSoundSourceType_Unknown) return nullptr;
  void* block = mPool.Malloc();
  if (!block) return nullptr;
  WembSoundBuffer* buffer = new (block) WembSoundBuffer_WEMB(type);
  if (buffer->load(path, system) != kHSndOk) {
    // Placement new put the buffer in a pool block, so it must go back through freeMemory, not
    // delete.
    freeMemory(buffer);
    return nullptr;
  }
  return buffer;
}

}  // namespace WembSound
