#pragma once
#include <vector>

#include "Sound/SoundNodeBase.h"

// Walks one child picked at random, never the same one twice in a row.
class SoundNodeRandom : public SoundNodeBase {
 public:
  explicit SoundNodeRandom(SoundCue& cue) : SoundNodeBase(cue, 2) {}
  void parse(SoundParams& params) override;
  void doLoad(rapidxml::xml_node<char>* element) override;
  const std::vector<float>& getWeights() const { return mWeights; }
  int getLastPick() const { return mLastPick; }

 private:
  std::vector<float> mWeights;  // read, but the pick does not use them
  int mLastPick = -1;
};
