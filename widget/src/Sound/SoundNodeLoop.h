#pragma once
#include "Sound/SoundNodeBase.h"

// Sets the walk's loop count, then walks its children.
class SoundNodeLoop : public SoundNodeBase {
 public:
  explicit SoundNodeLoop(SoundCue& cue) : SoundNodeBase(cue, 1) {}
  void parse(SoundParams& params) override;
  void doLoad(rapidxml::xml_node<char>* element) override;
  int getLoopCount() const { return mLoopCount; }

 private:
  int mLoopCount = -1;
};
