#pragma once
#include <cstdint>
#include <list>

#include "Xui/Core/XuiObjectImplBase.h"

namespace IStage {

// One running effect: its id and its element.
struct DynamicVisual {
  std::int32_t nId;
  _XUIOBJ* hElement;
};

// The root scene of the effects layer (5) and the bank of running effects:
// each effect is an element that plays a named look, numbered from 0 in
// creation order, never reused.
class ISDynamicVisualScene : public XuiObjectImplBase<ISDynamicVisualScene> {
 public:
  static std::list<DynamicVisual> m_bankSFX;
  static std::int32_t m_nIndex;

  static std::int32_t DispatchMessage(ISDynamicVisualScene*, XUIMessage*) { return 0; }

  // The new effect's id; it goes under parent, or under layer 5's scene.
  // -1 when the element cannot be made or placed.
  static std::int32_t CreateSFX(char const* visual, _XUIOBJ* parent);
  // 0, or 0x80004005 for an id no effect has.
  static std::int32_t DestroySFX(std::int32_t id);
  static _XUIOBJ* FindHandleFrom(std::int32_t id);
  static std::int32_t FindInstIDFrom(_XUIOBJ* element);
};

// A one-shot effect: takes no focus and removes itself from the bank when
// its timeline ends.
class ISSFXControl : public XuiObjectImplBase<ISSFXControl> {
 public:
  static std::int32_t DispatchMessage(ISSFXControl* self, XUIMessage* message);
};

}  // namespace IStage
