// "sprite info": a sprite's ".anim" action file through the player's own
// reader: its actions and keys, layers, boxes and sound names.
#include <cstdio>
#include <string>
#include <vector>

#include "RenderSystem/AnimationSet.h"
#include "ToolCommand.h"

namespace {

// Any value outside the three named modes prints as "still".
const char* PlayModeName(unsigned mode) {
  switch (mode) {
    case anim2d::kPlayOnce:
      return "once";
    case anim2d::kPlayLoop:
      return "loop";
    case anim2d::kPlayPingPong:
      return "ping-pong";
    default:
      return "still";
  }
}

// Prints one key on one line, leaving out the parts that are not set. The image number is shown
// signed, so 0xFFFF appears as -1.
void PrintKey(unsigned index, const anim2d::KeyFrame& key) {
  std::printf("    key %u: time %g image %d offset (%d, %d)", index, key.mTime, static_cast<int16_t>(key.mImage),
              key.mOffsetX, key.mOffsetY);
  // Event 0 means no event, and its parameter is then left out too.
  if (key.mEvent) std::printf(" event %u param %u", key.mEvent, key.mEventParam);
  if (key.mSound) std::printf(" sound %d", key.mSound);
  // A negative entry is an unused box slot; 0 is a real index, the "box 0" of the list RunInfo
  // prints.
  for (int slot = 0; slot < anim2d::eKeyFrameBoxCount; ++slot)
    if (key.mBoxes[slot] >= 0) std::printf(" box%d %d", slot, key.mBoxes[slot]);
  std::printf("\n");
}

int RunInfo(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: storyloom-tool sprite info FILE.anim\n", stderr);
    return 2;
  }
  anim2d::AnimationSet set;
  if (!set.Load(args[0].c_str())) {
    std::fprintf(stderr, "storyloom-tool: cannot read %s as a sprite action file\n", args[0].c_str());
    return 1;
  }
  std::printf("actions: %u\n", set.mActionCount);
  for (unsigned a = 0; a < set.mActionCount; ++a) {
    const anim2d::AnimationData& action = *set.GetAction(a);
    std::printf("  action %u \"%s\": %s, length %g, %u keys\n", a, action.mName, PlayModeName(action.PlayMode()),
                action.mLength, action.m_uiKeyNum);
    for (unsigned k = 0; k < action.m_uiKeyNum; ++k) PrintKey(k, action.mKeys[k]);
  }
  // Slots without a name are skipped but keep their numbers, so the list can have gaps.
  for (unsigned slot = 0; slot < anim2d::kLayerSlotCount; ++slot)
    if (set.mLayerNames[slot][0]) std::printf("layer %u: %s\n", slot, set.mLayerNames[slot]);
  std::printf("boxes: %u\n", set.mBoxCount);
  for (unsigned b = 0; b < set.mBoxCount; ++b) {
    const anim2d::BoxData& box = *set.GetBoxData(b);
    std::printf("  box %u: (%d, %d) - (%d, %d)\n", b, box.mMinX, box.mMinY, box.mMaxX, box.mMaxY);
  }
  std::printf("sound names: %zu\n", set.mSoundNames.size());
  // Numbered from 1 to match the keys, where sound 0 means none: a key with "sound 1" refers to
  // the first name here.
  for (std::size_t s = 0; s < set.mSoundNames.size(); ++s)
    std::printf("  %zu: %s\n", s + 1, set.mSoundNames[s].c_str());
  return 0;
}

const ToolCommand kInfo("sprite", "info", "FILE.anim", RunInfo, 1);

}  // namespace
