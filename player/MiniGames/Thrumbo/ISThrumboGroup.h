#pragma once
#include <cstdint>
#include <vector>

#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageRender;

namespace Xui {
class XuiElement;
}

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

 private:
  // The children in drawing order, in mDrawn.
  void SortChildren(Xui::XuiElement* group);

  // The children in their list's order when mDrawn was sorted, the sorted
  // order, and for each neighbour pair in it whether their y's were equal;
  // mSorted while that order is ascending.
  std::vector<Xui::XuiElement*> mListed;
  std::vector<Xui::XuiElement*> mDrawn;
  std::vector<char> mTied;
  bool mSorted = false;
};

}  // namespace IStage
