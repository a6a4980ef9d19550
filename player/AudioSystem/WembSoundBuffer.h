#pragma once
#include <string>

#include "AudioSystem/WembSoundTypes.h"

namespace WembSound {

class WembSoundSystem;

// A sound file known by its path and source type; the platform audio service
// plays files by path, so nothing is decoded or held here.
class WembSoundBuffer {
 public:
  explicit WembSoundBuffer(eSoundSourceType sourceType) : mSourceType(sourceType) {}
  virtual int load(const char* path, WembSoundSystem* system) = 0;
  virtual void release() = 0;
  virtual int reset() = 0;
  virtual ~WembSoundBuffer() = default;

  // The file's kind as SoundFileKind tells it: by its first bytes, else by
  // its extension.
  static eSoundSourceType sourceTypeOf(const char* path);

  // Null while no path is kept.
  const char* getPath() const { return mHasPath ? mPath.c_str() : nullptr; }
  eSoundSourceType getSourceType() const { return mSourceType; }

 protected:
  std::string mPath;
  bool mHasPath = false;
  eSoundSourceType mSourceType;
};

}  // namespace WembSound
