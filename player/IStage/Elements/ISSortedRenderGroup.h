#pragma once
#include <cstdint>
#include <list>
#include <map>

#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageRender;
struct XUIMessageInput;

namespace Xui {
class XuiElement;
}

namespace IStage {

// A group that draws its descendants by their accumulated z position, the
// largest first, instead of in tree order, so overlapping pictures layer by
// depth. Ties keep depth-first tree order; controls and elements with
// children are drawn only through their leaves.
class ISSortedRenderGroup : public XuiObjectImplBase<ISSortedRenderGroup> {
 public:
  std::map<float, std::list<Xui::XuiElement*>> m_depthMap;
  std::map<Xui::XuiElement*, float> m_alphaMap;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(ISSortedRenderGroup* self, XUIMessage* message);

  std::int32_t OnRender(XUIMessageRender* render, int& handled);
  // Collects the descendants of element under the accumulated depth.
  void GetSortedElement(Xui::XuiElement* element, XUIMessageRender* render, float depth);
};

}  // namespace IStage
