/*
 * Parses a sprite's animation file into actions, layer names and boxes, and answers lookups on
 * them. Import0 reads the file and passes its bytes to Import0FromMemory, which takes the fields
 * strictly in stored order and bounds each count before allocating for it. A failed import ends
 * with no actions and no boxes. The set owns its arrays, so the action and keyframe pointers it
 * returns end with the next import or Clear.
 */
#include "RenderSystem/AnimationSet.h"

#include <cstring>

#include "Base/File.h"
#include "RenderSystem/SpriteByteReader.h"

namespace {

// Bytes of an action record before its keyframes, of a keyframe and of a box.
const size_t kActionHeadSize = 32;
// Must match what ReadKeyFrame consumes: four 4-byte fields, four 2-byte box indices and two
// 4-byte fields make 32.
const size_t kKeyFrameSize = 32;
const size_t kBoxSize = 16;

void ReadKeyFrame(SpriteByteReader& in, SpriteKeyFrame& key) {
  key.mImageIndex = static_cast<uint16_t>(in.u32());
  // The field takes 32 bits in the file, but its low half is kept as a signed value, so 0xFFFFFFFE
  // becomes -2.
  key.mOffsetX = static_cast<int16_t>(in.u32() & 0xFFFF);
  key.mOffsetY = static_cast<int16_t>(in.u32() & 0xFFFF);
  key.mStartTime = in.f32();
  for (uint16_t& box : key.mBoxIndex) box = in.u16();
  key.mEventCode = static_cast<uint8_t>(in.u32());
  key.mEventValue = in.u32();
}

}  // namespace

AnimationSet::~AnimationSet() { Clear(); }

void AnimationSet::Clear() {
  delete[] mActions;
  mActions = nullptr;
  mActionCount = 0;
  delete[] mBoxes;
  mBoxes = nullptr;
  mBoxCount = 0;
}

uint32_t AnimationSet::Import0(const char* path) {
  Clear();
  File file;
  if (path == nullptr || !file.open(path, "rb")) return 0;
  File::FBuffer buffer;
  file.readFile2Buf(&buffer);
  file.close();
  const uint32_t read = Import0FromMemory(buffer.data, buffer.size);
  File::releaseFileBuf(&buffer);
  return read;
}

uint32_t AnimationSet::Import0FromMemory(const unsigned char* data, size_t size) {
  Clear();
  if (data == nullptr) return 0;
  SpriteByteReader in(data, size);
  if (in.u32() != kMagic) return 0;
  in.u8();
  const uint32_t count = in.u32();
  if (!in.ok() || count > kMaxActions) return 0;
  in.bytes(mHeader, kHeaderSize);
  mActions = new AnimationData[count];
  // The count is set together with the array, and new entries start with null keyframe pointers,
  // so Clear can undo a half-read set.
  mActionCount = count;
  for (uint32_t a = 0; a < count; ++a) {
    AnimationData& action = mActions[a];
    if (!in.has(kActionHeadSize)) {
      Clear();
      return 0;
    }
    const uint32_t keys = in.u32();
    action.mPlayMode = in.u32();
    action.mLength = in.f32();
    // With a zero length, every forward advance of the controller would count as reaching the end.
    if (action.mLength == 0.0f) action.mLength = 1.0f;
    action.mReserved = in.f32();
    in.bytes(action.mName, AnimationData::kNameSize);
    // The keyframes must all be in the file before they are allocated.
    if (keys > in.remaining() / kKeyFrameSize) {
      Clear();
      return 0;
    }
    action.mKeyFrameCount = keys;
    action.mKeyFrames = keys != 0 ? new SpriteKeyFrame[keys] : nullptr;
    for (uint32_t k = 0; k < keys; ++k) ReadKeyFrame(in, action.mKeyFrames[k]);
  }
  in.bytes(mLayerNames, sizeof mLayerNames);
  const int32_t boxes = static_cast<int32_t>(in.u32());
  // The count is signed: zero or less means no boxes and still succeeds. Dividing the remaining
  // bytes avoids the overflow that boxes * 16 could have.
  if (!in.ok() || (boxes > 0 && static_cast<uint32_t>(boxes) > in.remaining() / kBoxSize)) {
    Clear();
    return 0;
  }
  if (boxes > 0) {
    mBoxCount = static_cast<uint32_t>(boxes);
    mBoxes = new SpriteBox[mBoxCount];
    for (uint32_t b = 0; b < mBoxCount; ++b) {
      mBoxes[b].left = static_cast<int16_t>(in.u32() & 0xFFFF);
      mBoxes[b].top = static_cast<int16_t>(in.u32() & 0xFFFF);
      mBoxes[b].right = static_cast<int16_t>(in.u32() & 0xFFFF);
      mBoxes[b].bottom = static_cast<int16_t>(in.u32() & 0xFFFF);
    }
  }
  return 1;
}

// The first action wins when names repeat, and the comparison is case-sensitive.
int AnimationSet::GetAnimIndexByName(const std::string& name) const {
  for (uint32_t a = 0; a < mActionCount && mActions != nullptr; ++a)
    if (mActions[a].GetName() == name) return static_cast<int>(a);
  return -1;
}

AnimationData* AnimationSet::FindAnimationDataByName(const std::string& name) {
  const int index = GetAnimIndexByName(name);
  return index >= 0 ? &mActions[index] : nullptr;
}

SpriteKeyFrame* AnimationSet::GetKeyframe(int action, float time) {
  if (action < 0 || static_cast<uint32_t>(action) >= mActionCount || mActions == nullptr) return nullptr;
  return mActions[action].FindKeyFrame(time, nullptr);
}

std::string AnimationSet::GetLayerName(unsigned layer) const {
  if (layer >= kLayerCount) return std::string();
  // A name that fills all 16 bytes has no terminator, so the length must be bounded.
  return std::string(mLayerNames[layer], strnlen(mLayerNames[layer], kLayerNameSize));
}
