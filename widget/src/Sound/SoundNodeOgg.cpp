/*
 * Plays one Ogg file through the wave node's static helpers, which also filter the file name.
 */
#include "Sound/SoundNodeOgg.h"

#include "Sound/SoundNodeWave.h"

void SoundNodeOgg::parse(SoundParams& params) { SoundNodeWave::playLeaf(mSoundCue, mFileName, "ogg", params); }

void SoundNodeOgg::doLoad(rapidxml::xml_node<char>* element) {
  mFileName = SoundNodeWave::fileWithExtension(SoundNodeBase::attribute(element, "FileName"), ".ogg");
}
