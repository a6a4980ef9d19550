#pragma once
#include <cstdint>

#include "IStage/Elements/ISMonitorBinding.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageRender;

namespace IStage {

// A picture the child drags onto drop targets; the framework's draggable
// item does the dragging, this level binds it to the animation record that
// names it, so a drop can be reported for its control.
class ISDragableImage : public XuiObjectImplBase<ISDragableImage> {
 public:
  ISMonitorBindingWords m_binding;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(ISDragableImage* self, XUIMessage* message);
  // The status of the monitor query, or 0x80004005 without a monitor.
  std::int32_t BindMonitorControl();
  std::int32_t OnRender(XUIMessageRender* render, int& handled);
};

}  // namespace IStage
