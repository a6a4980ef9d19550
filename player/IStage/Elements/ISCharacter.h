#pragma once
#include <cstdint>

#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageRender;
struct XUIMessageMouse;
struct XUIMessageTimer;

namespace IStage {

// A touch animation the child drags about: a touch held still for 200 ms
// (or lifted before) is a press; a touch that moves drags it, each move
// corrected against the collision shapes of its scene.
class ISCharacter : public XuiObjectImplBase<ISCharacter> {
 public:
  static constexpr std::uint32_t kPressTimer = 171;
  static constexpr std::uint32_t kPressTimerPeriod = 200;

  float m_collisionBox[4] = {};  // min x, min y, max x, max y in scene coordinates
  float m_lastTouch[2] = {};
  std::int32_t m_bDragging = 0;
  float m_draggedPosition[3] = {};
  std::int32_t m_bDragged = 0;
  std::int32_t m_bDragable = 1;
  std::int32_t m_bPressPending = 0;
  // This touch switched swiping off and switches it on again when it ends.
  std::int32_t m_bSweepOff = 0;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(ISCharacter* self, XUIMessage* message);
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);

  std::int32_t OnRender(XUIMessageRender* render, int& handled);
  std::int32_t OnMouseDown(XUIMessageMouse* mouse, std::int32_t& handled);
  std::int32_t OnMouseMove(XUIMessageMouse* mouse, std::int32_t& handled);
  std::int32_t OnMouseUp();
  std::int32_t OnTimer(XUIMessageTimer* timer, std::int32_t& handled);
  void UpdateCollisionAABB();

 private:
  void Drag(float x, float y);
};

}  // namespace IStage
