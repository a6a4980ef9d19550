#pragma once
#include <map>
#include <string>
#include <vector>

#include "Base/FXMemoryPool_Simple.h"

namespace WembSound {

class WembSoundBuffer;
class WembSoundSystem;

// Owns the buffers of the sound list, one per file path and shared by every
// effect naming it, and a fixed pool of buffers for plays by file name.
class WembSoundBank {
 public:
  static constexpr unsigned kFilePlayBuffers = 32;

  virtual ~WembSoundBank();
  // The shared buffer of a sound-list file; null when it cannot be made.
  virtual WembSoundBuffer* addSound(const char* path, WembSoundSystem* system) = 0;
  // A fresh pooled buffer for one play by file name; null when none can be made.
  virtual WembSoundBuffer* addSoundByFileName(const char* path, WembSoundSystem* system) = 0;

  // Destroys a pooled buffer and returns its block.
  void freeMemory(WembSoundBuffer* buffer);
  // The load cache is only needed while the list loads.
  void clearPathMap() { mPathMap.clear(); }
  std::size_t bufferCount() const { return mBuffers.size(); }
  unsigned pooledBuffersInUse() const { return mPool.getBlocksInUse(); }

 protected:
  explicit WembSoundBank(unsigned bufferSize) : mPool(bufferSize, kFilePlayBuffers) {}

  std::vector<WembSoundBuffer*> mBuffers;
  std::map<std::string, WembSoundBuffer*> mPathMap;
  FXMemoryPool_Simple mPool;
};

}  // namespace WembSound
