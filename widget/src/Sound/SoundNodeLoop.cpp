#include "Sound/SoundNodeLoop.h"

#include <cstdlib>

void SoundNodeLoop::parse(SoundParams& params) {
  // The count stays in the record for the rest of the walk.
  params.loopCount = mLoopCount;
  SoundNodeBase::parse(params);
}

void SoundNodeLoop::doLoad(rapidxml::xml_node<char>* element) {
  const char* count = attribute(element, "LoopCount");
  mLoopCount = count ? std::atoi(count) : 0;
}
