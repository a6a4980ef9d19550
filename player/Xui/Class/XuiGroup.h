#pragma once
#include <cstdint>

#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageRender;

namespace Xui {

// A container element that never takes focus, hands keys to its children,
// and draws them with culling, each child with its own blend mode.
class XuiGroup : public XuiObjectImplBase<XuiGroup> {
 public:
  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(XuiGroup* self, XUIMessage* message);

  std::int32_t OnRender(XUIMessageRender* render, int& handled);
};

}  // namespace Xui
