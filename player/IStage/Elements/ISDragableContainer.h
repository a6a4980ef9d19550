#pragma once
#include <cstdint>

#include "IStage/Elements/ISMonitorBinding.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageRender;

namespace IStage {

// A drop target bound to the container record whose position key names it.
class ISDragableContainer : public XuiObjectImplBase<ISDragableContainer> {
 public:
  ISMonitorBindingWords m_binding;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(ISDragableContainer* self, XUIMessage* message);
  std::int32_t BindMonitorControl();
  std::int32_t OnRender(XUIMessageRender* render, int& handled);
};

}  // namespace IStage
