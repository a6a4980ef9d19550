#pragma once
#include <cstdint>

#include "Xui/Core/XUIClass.h"
#include "Xui/Core/XUIMessage.h"

// A navigation request, owned by the caller. The two pass-through words
// reach every element of the new scene inside its XM_INIT data; the book's
// layers put their skin file names there.
struct XuiSceneInitData {
  char const* szBasePath;
  char const* szScenePath;
  char const* szPassThrough[2];
  // A scene created beforehand, or 0: the canvas then stores the scene it
  // creates here.
  _XUIOBJ* hScene;
};

// Transition kinds and what becomes of the scene at the end.
constexpr std::uint32_t kXuiTransitionTo = 1;
constexpr std::uint32_t kXuiTransitionFrom = 2;
constexpr std::uint32_t kXuiTransitionBackTo = 3;
constexpr std::uint32_t kXuiTransitionBackFrom = 4;
constexpr std::uint32_t kXuiTransitionIncoming = 0;
constexpr std::uint32_t kXuiTransitionKept = 1;
constexpr std::uint32_t kXuiTransitionDestroyed = 2;

// XM_TRANSITION_START and XM_TRANSITION_END (data size 20).
struct XUIMessageTransition {
  std::uint32_t dwTransType;
  std::uint32_t dwNavSlot;
  _XUIOBJ* hScene;
  std::uint32_t bSkip;
  std::uint32_t dwAfterTransition;
};

// XM_INIT of a scene's elements: the request's pointer (data size 4).
struct XUIMessageInit {
  void* pvInitData;
};

struct XUIMessageGetBackScene {
  _XUIOBJ* hBackScene;
};

struct XUIMessageSetBackScene {
  _XUIOBJ* hBackScene;
  _XUIOBJ* hPrevBackScene;
};

// XM_NAVIGATE_END: the slot's current scene when both halves ended.
struct XUIMessageNavigateEnd {
  _XUIOBJ* hScene;
};

inline void XuiMessageTransition(XUIMessage* m, XUIMessageTransition* p, std::uint32_t id, std::uint32_t kind,
                                 std::uint32_t disposition, std::uint32_t slot, _XUIOBJ* scene) {
  XuiMessage(m, id);
  _XuiMessageExtra(m, p, sizeof(*p));
  m->cbData = 20;  // the device's size, a tag
  p->dwTransType = kind;
  p->dwNavSlot = slot;
  p->hScene = scene;
  p->bSkip = 0;
  p->dwAfterTransition = disposition;
}

inline void XuiMessageTransitionStart(XUIMessage* m, XUIMessageTransition* p, std::uint32_t kind,
                                      std::uint32_t disposition, std::uint32_t slot, _XUIOBJ* scene) {
  XuiMessageTransition(m, p, XM_TRANSITION_START, kind, disposition, slot, scene);
}
