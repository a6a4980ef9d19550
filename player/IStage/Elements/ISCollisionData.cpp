/*
 * Turns an element into a collision shape in scene coordinates. CreateInstanceData takes the
 * element's four corners through its world matrix, then reduces them to a bounding box or to a
 * middle line, depending on the geometry type set as a property. The record it returns belongs to
 * the caller and goes back through DestroyInstanceData. The element itself draws nothing, whether
 * the render request comes through the delegate or as a message.
 */
#include "IStage/Elements/ISCollisionData.h"

#include <algorithm>
#include <new>
#include <vector>

#include "IStage/Core/IStageClassTable.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiStatus.h"

namespace IStage {

namespace {
// The engine module registers the class with the other page elements.
ISClassRegistration const kClass(ISCollisionData::BuiltInClass("ISCollisionData", "XuiElement"));
}  // namespace

XUIElementPropDef const* ISCollisionData::_GetPropDef(unsigned long* count) {
  typedef ISCollisionData S;
  static XUIElementPropDef rows[1] = {
      XuiPropRow<S>("GeometryType", kXUIPropValTypeInt, Xui::XuiPropOffset(&S::m_nGeometryType),
                    XuiDefault_IntegerZero()),
  };
  // The comma expression sorts the table as a side effect of initialising the static, so the sort
  // runs once, before the rows are first handed out.
  static bool const sorted = (Xui::XuiSortPropDefTable(rows, 1), true);
  (void)sorted;
  if (count) *count = 1;
  return rows;
}

void ISCollisionData::WorldCorners(Xui::XuiElement* e, float corners[4][2]) {
  // Ancestors first: a world matrix is only as fresh as its parent's.
  std::vector<Xui::XuiElement*> chain;
  for (Xui::XuiElement* a = e; a; a = a->m_pParent) chain.push_back(a);
  for (auto a = chain.rbegin(); a != chain.rend(); ++a) (*a)->UpdateXForm();
  Xui::XuiMatrix const& m = e->m_matFullXForm;
  float const local[4][2] = {{0, 0}, {e->Width, 0}, {e->Width, e->Height}, {0, e->Height}};
  for (int i = 0; i < 4; ++i) {
    // Points are row vectors, so the translation sits in row 3. A 100 by 40 element that is merely
    // moved by (10, 20) gives (10, 20), (110, 20), (110, 60) and (10, 60).
    corners[i][0] = local[i][0] * m(0, 0) + local[i][1] * m(1, 0) + m(3, 0);
    corners[i][1] = local[i][0] * m(0, 1) + local[i][1] * m(1, 1) + m(3, 1);
  }
}

tMath::tAABB<float, 2> ISCollisionData::WorldBounds(Xui::XuiElement* e) {
  float c[4][2];
  WorldCorners(e, c);
  // Starting from the first corner, not from zeros, keeps the scene's origin out of the box when
  // the element lies away from it.
  tMath::tAABB<float, 2> box(c[0][0], c[0][1], c[0][0], c[0][1]);
  for (int i = 1; i < 4; ++i) {
    box.min.x = std::min(box.min.x, c[i][0]);
    box.min.y = std::min(box.min.y, c[i][1]);
    box.max.x = std::max(box.max.x, c[i][0]);
    box.max.y = std::max(box.max.y, c[i][1]);
  }
  return box;
}

CollisionData* ISCollisionData::CreateInstanceData() {
  // Types without a shape are turned away before allocating, so null leaves nothing to free.
  if (m_nGeometryType != eCollisionAABB && m_nGeometryType != eCollisionLineSeg) return nullptr;
  Xui::XuiElement* e = Xui::XuiElementFromHandle(m_hObj);
  if (!e) return nullptr;
  void* block = XuiAllocFunc(sizeof(CollisionData));
  if (!block) return nullptr;
  // The record is constructed in a block from the Xui allocator, so plain delete must not be used
  // on it.
  CollisionData* data = new (block) CollisionData();
  if (m_nGeometryType == eCollisionAABB) {
    data->SetData(WorldBounds(e));
    return data;
  }
  float c[4][2];
  WorldCorners(e, c);
  auto mid = [&](int a, int b) { return tMath::tVector<float, 2>((c[a][0] + c[b][0]) / 2, (c[a][1] + c[b][1]) / 2); };
  // Along the longer side: left edge to right edge, or top edge to bottom.
  if (e->Width > e->Height) {
    // An untransformed 100 by 40 element gives the segment (0, 20) to (100, 20). A square takes
    // the other branch and runs from top to bottom.
    data->SetData(tMath::tLineSeg2<float>(mid(0, 3), mid(1, 2)));
  } else {
    data->SetData(tMath::tLineSeg2<float>(mid(0, 1), mid(2, 3)));
  }
  return data;
}

std::int32_t ISCollisionData::DestroyInstanceData(CollisionData* data) {
  if (!data) return XUI_S_OK;
  // Placement new needs the destructor called by hand before the block is returned.
  data->~CollisionData();
  XuiFree(data);
  return XUI_S_OK;
}

std::int32_t ISCollisionData::OnCreate() {
  XuiRenderDelegate const d = XuiRenderDelegate::Bind<ISCollisionData, &ISCollisionData::OnRender>(this);
  return XuiSetRenderDelegate(m_hObj, &d);
}

std::int32_t ISCollisionData::OnRender(XUIMessageRender*, int& handled) {
  handled = 1;
  return XUI_S_OK;
}

std::int32_t ISCollisionData::DispatchMessage(ISCollisionData* self, XUIMessage* message) {
  if (message->dwMessage == XM_RENDER) {
    return self->OnRender(static_cast<XUIMessageRender*>(message->pvData), message->bHandled);
  }
  return XUI_S_OK;
}

}  // namespace IStage
