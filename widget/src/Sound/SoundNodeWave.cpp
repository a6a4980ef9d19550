/*
 * Plays a single file for a cue and holds the name filter and the playback step that the Ogg leaf
 * shares. A name with the wrong ending is stored as empty, so the mismatch shows only as a message
 * when the cue plays.
 */
#include "Sound/SoundNodeWave.h"

#include <cstring>

#include "Base/ColorPrintf.h"
#include "Sound/AudioDevice.h"
#include "Sound/SoundCue.h"

std::string SoundNodeWave::fileWithExtension(const char* name, const char* extension) {
  if (!name || !*name) return std::string();
  const char* dot = std::strrchr(name, '.');
  // The last dot counts and case matters: for ".wav", "a.ogg.wav" passes and "a.WAV" does not.
  return dot && std::strcmp(dot, extension) == 0 ? std::string(name) : std::string();
}

void SoundNodeWave::playLeaf(const SoundCue& cue, const std::string& file, const char* kind, SoundParams& params) {
  if (file.empty()) {
    colorPrintf(ePrintfYellow, "Sound cue [%s] did not set any %s\n", cue.getName().c_str(), kind);
    return;
  }
  AudioDevice::sInstance()->playSound(file, params);
}

void SoundNodeWave::parse(SoundParams& params) { playLeaf(mSoundCue, mFileName, "wave", params); }

void SoundNodeWave::doLoad(rapidxml::xml_node<char>* element) {
  mFileName = fileWithExtension(attribute(element, "FileName"), ".wav");
}
