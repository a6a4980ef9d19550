#pragma once
#include <cstdint>
#include <string>

#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageFocus;

namespace Xui {

// A navigable page: loaded from a scene file, shown on one navigation slot
// of the canvas, animated in and out by the transition frames of its own
// timeline, and focused as a whole.
class XuiScene : public XuiObjectImplBase<XuiScene> {
 public:
  char const* DefaultFocus;
  // Stored and answered; the transitions play the fixed frame names.
  char const* TransBackFrom;
  char const* TransBackTo;
  char const* TransFrom;
  char const* TransTo;
  std::int32_t IgnorePresses = 0;
  std::int32_t InterruptTransitions = 0;
  std::string m_strBasePath;
  std::string m_strFile;  // the scene file it was made from: what its elements load, it names
  std::string m_strVisualPrefix;
  _XUIOBJ* m_hBackScene = nullptr;  // outer handle
  std::uint32_t m_bInTransition = 0;
  std::uint32_t m_dwTransType = 0;
  std::uint32_t m_dwAfterTransition = 0;
  std::uint32_t m_dwTransIndex[2] = {};
  // Read as a byte: all ones is 255, any user.
  std::uint32_t m_dwFocusUser = 0xFFFFFFFFu;
  std::uint32_t m_dwNavSlot = 0;

  XuiScene();
  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(XuiScene* self, XUIMessage* message);
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);

  std::uint8_t FocusUser() const { return static_cast<std::uint8_t>(m_dwFocusUser & 0xFF); }
  // The first direct child of the class with the id (same pointer or text).
  _XUIOBJ* Find(char const* id, _XUICLASS* cls) const;
  _XUIOBJ* FindFirstOf(_XUICLASS* cls) const;
  // The outer handle of the first direct child of the class hit by the point.
  _XUIOBJ* Pick(float const point[2], _XUICLASS* cls) const;
  std::int32_t SetDefaultFocus(std::uint8_t user);
  std::int32_t RequestNavigation(_XUIOBJ* control, XUI_CONTROL_NAVIGATE direction, std::uint8_t user);

 private:
  _XUIOBJ* Outer() const;
  std::int32_t OnKeyDown(XUIMessageInput const* input);
  std::int32_t OnKeyUp(XUIMessageInput const* input);
  std::int32_t OnTimelineEnd();
  std::int32_t OnTransitionStart(XUIMessageTransition const* transition);
  std::int32_t OnTransitionEnd(XUIMessageTransition const* transition);
  std::int32_t OnSetFocus(XUIMessageFocus const* focus);
  std::int32_t OnKillFocus();
  std::int32_t OnDragMessage(XUIMessage* message);
  bool OtherUser(XUIMessageInput const* input) const;
};

// The scene level's instance of h, or null when h is no scene.
XuiScene* XuiSceneFromHandle(_XUIOBJ* h);
// The scene's back scene (outer handle), 0 when it has none or h is no scene.
_XUIOBJ* XuiSceneGetBackScene(_XUIOBJ* h);
// 1 when the scene is not in transition.
std::int32_t XuiCheckTransitionLegal(_XUIOBJ* h);
// XM_INIT with the data to the object, then to each child after its
// parent-changed notice, depth first; the first failure stops the walk.
std::int32_t XuiSendInitMessage(_XUIOBJ* h, void* data);
// Whether objects of the class named are scene objects: "XuiScene" or a
// registered class derived from it.
bool XuiIsSceneClass(char const* name);

}  // namespace Xui

// Loads base + file (or file alone when it names a folder) and builds its
// first scene object; out is 0 on every failure.
std::int32_t XuiSceneCreate(char const* basePath, char const* file, void* initData, _XUIOBJ** out);
std::int32_t XuiSceneNavigateFirst(_XUIOBJ* canvas, _XUIOBJ* scene, std::uint8_t user);
std::int32_t XuiSceneNavigateForward(_XUIOBJ* current, _XUIOBJ* unused, _XUIOBJ* next, std::uint8_t user);
std::int32_t XuiSceneNavigateBack(_XUIOBJ* current, _XUIOBJ* back, std::uint8_t user);
std::int32_t XuiSceneNavigateNewPage(_XUIOBJ* current, _XUIOBJ* next, std::uint8_t user);
std::int32_t XuiSceneNavigateBackToFirst(_XUIOBJ* scene);
std::int32_t XuiScenePlayToTransition(_XUIOBJ* scene);
std::int32_t XuiScenePlayFromTransition(_XUIOBJ* scene);
std::int32_t XuiScenePlayBackToTransition(_XUIOBJ* scene);
std::int32_t XuiScenePlayBackFromTransition(_XUIOBJ* scene);
std::int32_t XuiSceneIsInTransition(_XUIOBJ* scene);
std::int32_t XuiSceneSetTransIndex(_XUIOBJ* scene, std::int32_t index, std::int32_t value);
std::int32_t XuiSetInterruptTransitionsDefault(std::int32_t interrupt);
std::int32_t XuiGetInterruptTransitionsDefault();
std::int32_t XuiSceneInterruptTransitions(_XUIOBJ* h);
