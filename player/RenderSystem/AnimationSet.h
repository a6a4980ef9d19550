#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "RenderSystem/AnimationData.h"

namespace anim2d {

// ".anim" file layout.
const char kAnimMagic[4] = {'M', 'I', 'N', 'A'};
const unsigned kMaxActions = 100;
// The controller remembers key indices in a byte whose 255 means "none".
const unsigned kMaxKeysPerAction = 255;
const unsigned kAnimHeaderBytes = 32;
const unsigned kActionRecordSize = 32;
const unsigned kKeyRecordSize = 32;
const unsigned kBoxRecordSize = 16;
const unsigned kLayerSlotCount = 10;
const unsigned kLayerNameSize = 16;
const char kSoundNameSeparator = ';';

// One entry of the set's box table, minimum never above maximum.
struct BoxData {
  int16_t mMinX = 0;
  int16_t mMinY = 0;
  int16_t mMaxX = 0;
  int16_t mMaxY = 0;
};

// The actions of a sprite, its layer names and its shared box table.
class AnimationSet {
 public:
  uint32_t mActionCount = 0;
  unsigned char mHeader[kAnimHeaderBytes] = {};
  char mLayerNames[kLayerSlotCount][kLayerNameSize + 1] = {};
  std::vector<AnimationData> mActions;
  std::vector<BoxData> mBoxes;
  uint32_t mBoxCount = 0;
  // The file's sound-name table as read, for authoring tools.
  std::vector<std::string> mSoundNames;

  AnimationSet() = default;
  AnimationSet(const AnimationSet&) = delete;
  AnimationSet& operator=(const AnimationSet&) = delete;

  // 1 when the file was read whole; 0, with a trace and no actions, otherwise.
  int Load(char const* path);
  // The same from bytes in memory; `name` is for the traces.
  int LoadFromMemory(const unsigned char* data, std::size_t size, const char* name);
  void Clear();

  // 255 when no action has the name.
  unsigned GetAnimIndexByName(char const* name) const;
  AnimationData* FindAnimationDataByName(char const* name);
  // The all-zero box for an index not below the box count.
  const BoxData* GetBoxData(unsigned index) const;
  KeyFrame* GetKeyframe(unsigned action, float const& time) const;
  // Null for an index not below the action count.
  AnimationData* GetAction(unsigned action) const;
};

}  // namespace anim2d
