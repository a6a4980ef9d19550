#pragma once
#include "Sound/SoundNodeBase.h"

// Walks all its children: they play together.
class SoundNodeMixer : public SoundNodeBase {
 public:
  explicit SoundNodeMixer(SoundCue& cue) : SoundNodeBase(cue, 1) {}
  void doLoad(rapidxml::xml_node<char>*) override {}
};
