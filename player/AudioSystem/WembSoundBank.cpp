/*
 * Frees both kinds of buffer: list buffers are deleted from the heap, pooled ones are destroyed by
 * freeMemory.
 */
#include "AudioSystem/WembSoundBank.h"

#include "AudioSystem/WembSoundBuffer.h"

namespace WembSound {

WembSoundBank::~WembSoundBank() {
  for (WembSoundBuffer* buffer : mBuffers) delete buffer;
  mBuffers.clear();
  mPathMap.clear();
}

void WembSoundBank::freeMemory(WembSoundBuffer* buffer) {
  if (!buffer) return;
  // The block belongs to the pool, so only the destructor is run by hand.
  buffer->~WembSoundBuffer();
  mPool.Free(buffer);
}

}  // namespace WembSound
