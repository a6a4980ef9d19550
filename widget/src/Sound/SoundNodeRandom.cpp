#include "Sound/SoundNodeRandom.h"

#include <cstdlib>
#include <string>

#include "Sound/SoundRandom.h"

namespace {

// Longest "Weights" value read; the rest is cut.
const size_t kMaxWeightsLength = 199;
// Draws before the pick gives up on the no-repeat rule.
const int kMaxDraws = 4096;

}  // namespace

void SoundNodeRandom::parse(SoundParams& params) {
  int usable = -1, count = 0;
  for (size_t i = 0; i < mChildNodes.size(); ++i)
    if (mChildNodes[i]) {
      usable = static_cast<int>(i);
      ++count;
    }
  if (count == 0) return;
  int pick = usable;
  // A single usable child is the pick: redrawing could never find another.
  if (count > 1) {
    const int slots = static_cast<int>(mWeights.size());
    for (int draw = 0; draw < kMaxDraws; ++draw) {
      const int index = static_cast<int>(SoundRandomUnit() * static_cast<float>(slots));
      if (index >= slots || (slots >= 2 && index == mLastPick) || !mChildNodes[static_cast<size_t>(index)]) continue;
      pick = index;
      break;
    }
  }
  mLastPick = pick;
  parseChild(mChildNodes[static_cast<size_t>(pick)], params);
}

void SoundNodeRandom::doLoad(rapidxml::xml_node<char>* element) {
  const char* value = attribute(element, "Weights");
  std::string weights = value ? value : "";
  if (weights.size() > kMaxWeightsLength) weights.resize(kMaxWeightsLength);
  const std::vector<std::string> pieces = splitList(weights);
  mWeights.assign(mChildNodes.size(), 1.0f);
  for (size_t i = 0; i < mWeights.size() && i < pieces.size(); ++i)
    mWeights[i] = static_cast<float>(std::atof(pieces[i].c_str()));
}
