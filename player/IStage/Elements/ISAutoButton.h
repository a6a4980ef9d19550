#pragma once
#include <cstdint>

#include "Xui/Core/XuiObjectImplBase.h"

namespace IStage {

// A button that reports its press release when its press animation ends,
// not when the finger is lifted (the skip button of mini-game intros and
// outros).
class ISAutoButton : public XuiObjectImplBase<ISAutoButton> {
 public:
  static std::int32_t DispatchMessage(ISAutoButton* self, XUIMessage* message);

  std::int32_t OnPress(std::int32_t& handled);
  std::int32_t OnPressRelease(std::int32_t& handled);
  std::int32_t OnTimelineEnd(std::int32_t& handled);
};

}  // namespace IStage
