#pragma once
#include <cstdint>

#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageMouse;

namespace Xui {
class XuiElement;

// An integer value control. Its visual's child "SliderBody" holds the
// positions on its timeline between "Normal" and "EndNormal" ("Focus" and
// "EndFocus" while focused); the slider seats that timeline at the value.
// A drag along its width reports XUI_NOTIFY_VALUE_CHANGING, the release
// XUI_NOTIFY_VALUE_CHANGED.
class XuiSlider : public XuiObjectImplBase<XuiSlider> {
 public:
  enum ValueChangingMode : std::uint32_t { eSet = 0, eChanging = 1, eChanged = 2 };

  std::int32_t RangeMin = 0;
  std::int32_t RangeMax = 0;
  std::int32_t Value = 0;
  std::int32_t Step = 1;
  std::int32_t Vertical = 0;        // stored and answered
  std::int32_t AccelInc = 0;        // stored and answered
  std::int32_t AccelTime = 0;       // stored and answered
  std::int32_t m_currentValue = 0;  // where the body is seated: the value being dragged
  std::uint32_t m_bDragging = 0;
  std::uint32_t m_bFocused = 0;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(XuiSlider* self, XUIMessage* message);
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);

  // Seats the body at the value nearest the fraction (0 to 1 of the range)
  // and reports the change as the mode asks.
  std::int32_t ChangeValue(XuiElement* element, float fraction, ValueChangingMode mode);
  // The fraction of the range that a value stands at; 0 for an empty range.
  float FractionOf(std::int32_t value) const;
  // The value a fraction of the range gives, on a step and within the range.
  std::int32_t ValueAt(float fraction) const;

  std::int32_t OnPointer(XUIMessageMouse const* mouse, std::uint32_t message);
  std::int32_t OnFocus(void const* payload, bool gaining);
  std::int32_t OnInitResources(XUIMessage* message);

 private:
  std::int32_t SeatBody(_XUIOBJ* body, std::int32_t value);
  std::int32_t PointerChange(XUIMessageMouse const* mouse, ValueChangingMode mode);
};

}  // namespace Xui

// ChangeValue with percentage / 100, without notifications.
std::int32_t XuiSliderSetValue(_XUIOBJ* h, std::int32_t percentage);
