#pragma once
#include <cstdint>

#include "Xui/Core/XuiObjectImplBase.h"

namespace IStage {

// The box at the end of a page activity: the framework's message box that
// plays the activity-end cue when a button's press animation starts while
// the box closes.
class ISActivityMessageBox : public XuiObjectImplBase<ISActivityMessageBox> {
 public:
  static std::int32_t DispatchMessage(ISActivityMessageBox* self, XUIMessage* message);
  std::int32_t OnTimelineStart(_XUIOBJ* owner);
};

// A box of the visual "ISActivityMessageBox" on layer 4's popup root with
// the title, text and button labels; the framework's status.
std::int32_t ISShowActivityMessageBox(char const* title, char const* text, std::int32_t buttonCount,
                                      char const** buttonTexts);

}  // namespace IStage
