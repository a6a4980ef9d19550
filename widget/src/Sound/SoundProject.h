#pragma once
#include <cstdint>
#include <map>
#include <string>

class SoundCue;

// The cues of a sound project file, found by the hash of their names.
class SoundProject {
 public:
  SoundProject() = default;
  ~SoundProject();
  SoundProject(const SoundProject&) = delete;
  SoundProject& operator=(const SoundProject&) = delete;

  // Replaces the cues with the file's. Throws a runtime error, leaving no
  // cue, when the file cannot be opened ("cannot open file " + path), is not
  // XML, names an unknown node kind or holds a "Children" list too long.
  void loadFromFile(const std::string& path);
  // The same from the file's text.
  void loadFromText(std::string text);

  SoundCue* getSoundCueByName(const std::string& name) const;
  std::string getSoundCueNameByHashValue(uint32_t hash) const;
  size_t getNumSoundCues() const { return mSoundCues.size(); }
  const std::map<uint32_t, SoundCue*>& getSoundCues() const { return mSoundCues; }
  void clear();

  // h = h * 31 + byte, modulo 2^32.
  static uint32_t hashName(const std::string& name);

 private:
  void load(char* text);

  std::map<uint32_t, SoundCue*> mSoundCues;
};
