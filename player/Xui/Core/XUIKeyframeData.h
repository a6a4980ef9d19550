#pragma once
#include <cstdint>

struct XUIElementPropVal;

// Bits of a keyframe record's bit-field byte.
constexpr std::uint8_t kXUIKeyframeDataShared = 0x1;  // values belong to someone else
constexpr std::uint8_t kXUIKeyframeDataInterpolationShift = 1;
constexpr std::uint8_t kXUIKeyframeDataInterpolationMask = 0x6;

// One keyframe of loaded scene data: one value per property path of its
// track, in path order. Ease in, ease out and ease scale (hundredths) are
// signed bytes.
struct XUIKeyframeData {
  std::uint32_t mTime;  // frame
  std::uint8_t mBits;
  std::int8_t mEaseIn;
  std::int8_t mEaseOut;
  std::int8_t mEaseScale;
  std::int32_t mValueCount;
  XUIElementPropVal* mValues;  // counted array
};

inline std::uint32_t XUIKeyframeData_Interpolation(XUIKeyframeData const* record) {
  return (record->mBits & kXUIKeyframeDataInterpolationMask) >> kXUIKeyframeDataInterpolationShift;
}

void XUIKeyframeData_Construct(XUIKeyframeData* record);
void XUIKeyframeData_Destruct(XUIKeyframeData* record);
// Empties every value; the array stays.
void XUIKeyframeData_Reset(XUIKeyframeData* record);
// No effect.
void XUIKeyframeData_Detach(XUIKeyframeData* a, XUIKeyframeData* b);
// A deep copy: the destination gets its own values and owns them (its shared
// bit is cleared, the interpolation bits are copied). 0, or 0x8007000e with
// the destination unchanged when the values cannot be allocated.
std::int32_t XUIKeyframeData_CopyTo(XUIKeyframeData const* source, XUIKeyframeData* destination);
