#pragma once
#include <cstdint>

#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageRender;

namespace IStage {

// The group that holds the robots: draws its children by ascending y, so
// that lower ones are drawn over higher ones, and hands touches on its area
// to the scene.
class ISThrumboGroup : public XuiObjectImplBase<ISThrumboGroup> {
 public:
  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(ISThrumboGroup* self, XUIMessage* message);
  std::int32_t OnRender(XUIMessageRender* render, int& handled);
  std::int32_t OnMouseDown(XUIMessage* message);
};

}  // namespace IStage
