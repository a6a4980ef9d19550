#pragma once
#include <cstdint>

#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageRender;
struct XUIMessageHittest;

namespace Xui {

// The root of a control's visual: an element tree built from a skin. It is
// not in the control's subtree; it reports its timeline's start and end to
// the owning control and resolves images against its skin's folder.
class XuiVisual : public XuiObjectImplBase<XuiVisual> {
 public:
  char const* m_basePath;
  char const* m_fileName = nullptr;  // its skin file, which names what its elements load
  _XUIOBJ* m_hOwner = nullptr;       // outer handle of the owning control

  XuiVisual();
  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(XuiVisual* self, XUIMessage* message);

  std::int32_t OnRender(XUIMessageRender* render, int& handled);
  std::int32_t OnHittest(XUIMessageHittest* hit);
  std::int32_t OnTimelineEnd(_XUIOBJ* owner);
  std::int32_t OnGetVisualPrefix(char const** prefix);
};

// The visual level of any level of h, or null.
XuiVisual* XuiVisualFromHandle(_XUIOBJ* h);

}  // namespace Xui
