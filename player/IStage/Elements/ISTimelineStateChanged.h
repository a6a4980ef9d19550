#pragma once
#include <cstdint>

#include "Xui/Core/XUIClass.h"

namespace IStage {

// The attachment of an XM_NOTIFY with code 101: a press animation of an
// element started (2) or finished (1).
struct ISTimelineStateChanged {
  _XUIOBJ* mElement;
  std::int32_t mState;
};
constexpr std::int32_t kISTimelineStarted = 2;
constexpr std::int32_t kISTimelineFinished = 1;
constexpr std::uint32_t kISTimelineStateChangedSize = 8;

}  // namespace IStage
