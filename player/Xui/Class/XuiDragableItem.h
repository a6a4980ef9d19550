#pragma once
#include <cstdint>
#include <string>

#include "Xui/Class/XuiElement.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageMouse;
struct XUIMessageRender;
struct XUIElementPropVal;

namespace Xui {

// A control a child drags onto a container. A press makes a duplicate of
// its visual that follows the pointer and plays "Drag", rocking about the
// grab point when RockEnabled; the item stays in place. At the release it
// bubbles XM_DRAG_ENTER, which the scene broadcasts to its containers, and
// when one accepts it records itself docked and bubbles XM_DRAG_DROP. The
// item does not move itself: derived classes may.
class XuiDragableItem : public XuiObjectImplBase<XuiDragableItem> {
 public:
  // The transform state of an element, in the element's order.
  struct XFormContext {
    float Pivot[3];
    float Position[3];
    float Scale[3];
    float Rotation[4];
    XuiMatrix m_matXForm;
    XuiMatrix m_matScaleRot;
    XuiMatrix m_matFullXForm;
  };

  std::string Tag;
  std::int32_t Dragging = 0;
  std::int32_t m_bDocked = 0;
  float m_lastPointer[2] = {0, 0};
  float m_width = 0;
  float m_height = 0;
  std::int32_t RockEnabled = 0;
  float m_rockStartAmplitude = 0.7853982f;  // pi / 4
  float m_rockStep = 0.1f;                  // radians per drawn frame
  float m_rockDamping = 0.6f;               // amplitude factor at each turn
  float m_rockAmplitude = 0;
  float m_rockAngle = 0;
  std::int32_t m_rockDirection = 0;  // -1, 0 still, 1
  float m_grabAngle = 0;
  XFormContext m_dragContext;
  std::int32_t m_bDragContextDirty = 0;
  float m_grabOffset[2] = {0, 0};
  _XUIOBJ* m_hDuplicate = nullptr;
  // Outer handle of the container that took the last drop, so that an item
  // is held by one container at a time.
  _XUIOBJ* m_hDockContainer = nullptr;

  XuiDragableItem();
  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(XuiDragableItem* self, XUIMessage* message);
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);

  void UnDock();
  void DirtyVisual();
  static void GetXFormContext(XuiElement* element, XFormContext& context);
  static void SetXFormContext(XuiElement* element, XFormContext const& context);
  void UpdateDuplicateXForm(XuiElement* element);
  std::int32_t RenderDuplicate(XUIMessageRender* render);

  std::int32_t OnRender(XUIMessageRender* render, int& handled);
  std::int32_t OnInit();
  std::int32_t OnDestroy();
  std::int32_t OnMouseDown(XUIMessageMouse const* mouse);
  std::int32_t OnMouseMove(XUIMessageMouse const* mouse);
  std::int32_t OnMouseUp(XUIMessageMouse const* mouse);

 private:
  // Brings the duplicate's world matrix to where it is drawn.
  void PlaceDuplicate();
  void DestroyDuplicate();
};

// The item level of any level of h, or null.
XuiDragableItem* XuiDragableItemFromHandle(_XUIOBJ* h);

std::int32_t XuiDragableItem_GetTag(std::uint32_t id, void* instance, XUIElementPropVal* out);
std::int32_t XuiDragableItem_SetTag(std::uint32_t id, void* instance, XUIElementPropVal const* value);

}  // namespace Xui
