#pragma once
#include <map>
#include <string>
#include <vector>

#include "AudioSystem/WembSoundTypes.h"

class TiXmlElement;

namespace WembSound {

class WembSoundBank;
class WembSoundBuffer;
class WembSoundFX;
class WembSoundSystem;

// The book's sound list: effects by index (their SoundFXID) and by name, over
// the sound bank that owns their buffers.
class WembSoundFXBank {
 public:
  // The joined folder and "FileName" of a sample is at most this long.
  static constexpr std::size_t kMaxSamplePathLength = 255;

  WembSoundFXBank() = default;
  ~WembSoundFXBank();
  WembSoundFXBank(const WembSoundFXBank&) = delete;
  WembSoundFXBank& operator=(const WembSoundFXBank&) = delete;

  // -3 for a null system, else 0.
  int initialize(WembSoundSystem* system);
  // Reads the sound list; sample files are named relative to `folder`, which
  // ends with its separator. -1 when the file cannot be read as XML.
  int loadSoundFXFile(const char* listPath, const char* folder);
  // False for null or a name already registered; on true the bank owns the effect.
  bool addSoundFX(WembSoundFX* fx);
  WembSoundFX* getSoundFX(int index) const;
  WembSoundFX* getFXInfo(int index) const { return getSoundFX(index); }
  int getSoundFXID(const char* name) const;
  int getSoundFXID(const std::string& name) const;
  std::size_t getSoundFXCount() const { return mEffects.size(); }
  // A fresh pooled buffer for a play by file name; null on failure.
  WembSoundBuffer* loadSound(const char* path);
  void freeMemory(WembSoundBuffer* buffer);
  void postInit();
  int saveToSoundFXBank(const char*) { return 0; }
  int loadToSoundFXBank(const char*) { return 0; }
  void release();

  WembSoundBank* getSoundBank() const { return mSoundBank; }

 private:
  WembSoundFX* readEffect(const TiXmlElement& node, const std::string& folder);
  WembSoundBuffer* sampleBuffer(const std::string& folder, const char* fileName, const char* effectName);

  WembSoundSystem* mSystem = nullptr;
  WembSoundBank* mSoundBank = nullptr;
  std::vector<WembSoundFX*> mEffects;
  std::map<std::string, int> mNames;
};

}  // namespace WembSound
