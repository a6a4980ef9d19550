#pragma once
#include <cstdint>

#include "IStage/Elements/CollisionData.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageRender;

namespace Xui {
class XuiElement;
}

namespace IStage {

// An invisible element of a page scene standing for one collision shape:
// "GeometryType" 0 its box, 2 a segment along its longer side through its
// middle; other types stand for nothing.
class ISCollisionData : public XuiObjectImplBase<ISCollisionData> {
 public:
  std::int32_t m_nGeometryType = 0;

  ISCollisionData() = default;
  // Installs the render delegate that keeps the shape invisible.
  std::int32_t OnCreate();

  static std::int32_t DispatchMessage(ISCollisionData* self, XUIMessage* message);
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);

  // The shape in scene coordinates from the element's current transform,
  // owned by the caller; null for a type without a shape. A failed
  // allocation gives an empty record.
  CollisionData* CreateInstanceData();
  static std::int32_t DestroyInstanceData(CollisionData* data);

  std::int32_t OnRender(XUIMessageRender* render, int& handled);

  // The element's corners (0, 0), (w, 0), (w, h), (0, h) through its world
  // matrix, brought up to date first.
  static void WorldCorners(Xui::XuiElement* element, float corners[4][2]);
  // Their bounding box.
  static tMath::tAABB<float, 2> WorldBounds(Xui::XuiElement* element);
};

}  // namespace IStage
