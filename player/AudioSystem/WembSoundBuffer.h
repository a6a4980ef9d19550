#pragma once
#include "AudioSystem/WembSoundTypes.h"

namespace WembSound {

class WembSoundSystem;

// A sound file known by its path and source type; the platform audio service
// plays files by path, so nothing is decoded or held here.
class WembSoundBuffer {
 public:
  // Longest path a buffer keeps; longer paths are refused.
  static constexpr unsigned kMaxPathLength = 127;

  explicit WembSoundBuffer(eSoundSourceType sourceType) : mSourceType(sourceType) {}
  virtual int load(const char* path, WembSoundSystem* system) = 0;
  virtual void release() = 0;
  virtual int reset() = 0;
  virtual ~WembSoundBuffer() = default;

  // From the last three characters of the path, case-insensitive: "wav", "ogg", "mid".
  static eSoundSourceType getSourceTypeFromName(const char* path);

  // Null while no path is kept.
  const char* getPath() const { return mHasPath ? mPath : nullptr; }
  eSoundSourceType getSourceType() const { return mSourceType; }

 protected:
  char mPath[kMaxPathLength + 1] = {};
  bool mHasPath = false;
  eSoundSourceType mSourceType;
};

}  // namespace WembSound
