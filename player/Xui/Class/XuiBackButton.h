#pragma once
#include <cstdint>

#include "Xui/Core/XuiObjectImplBase.h"

namespace Xui {

// A button that navigates its scene's canvas slot back. Its touch goes
// straight to the navigation: no press animation, notice or focus.
class XuiBackButton : public XuiObjectImplBase<XuiBackButton> {
 public:
  static std::int32_t DispatchMessage(XuiBackButton* self, XUIMessage* message);

  std::int32_t OnPress();
};

// The canvas above h (instance) and the element just below it on the way
// up, h's scene; 0x8030000b when no canvas is above h or it is h's parent.
std::int32_t XuiFindSceneUnderCanvas(_XUIOBJ* h, class XuiCanvas** canvas, _XUIOBJ** scene);

}  // namespace Xui
