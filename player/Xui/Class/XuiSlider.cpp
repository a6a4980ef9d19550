/*
 * Turns pointer positions, focus changes and direct calls into an integer value, and shows it by
 * moving the timeline of the visual's "SliderBody" child. These paths meet in ChangeValue, which
 * rounds a fraction of the range to a step with ValueAt, moves the body with SeatBody and, for a
 * drag or release on a shown object, reports the change. m_currentValue follows the body during a
 * drag, while the pointer code writes Value only on release. The body can be seated only once the
 * visual exists, so OnInitResources passes its message to the base control first.
 */
#include "Xui/Class/XuiSlider.h"

#include <algorithm>

#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiPropDefaults.h"
#include "Xui/Core/XUINamedFrame.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiElementTimeline.h"

namespace Xui {

namespace {

constexpr std::int32_t kDefaultRangeMax = 100;

// A failed send counts as hidden.
bool IsShown(_XUIOBJ* h) {
  XUIMessage message;
  XUIMessageShowState shown;
  XuiMessageShowState(&message, &shown, XM_GET_SHOW_STATE, 0);
  return XuiSendMessage(h, &message) >= 0 && shown.bShow;
}

// -1 stands for a missing name; SeatBody tests for it when it chooses its frames.
std::int32_t FrameOf(XUITimeline* timeline, char const* name) {
  XUINamedFrame const* frame = XUITimeline_FindNamedFrame(timeline, name);
  return frame ? static_cast<std::int32_t>(frame->mTime) : -1;
}

}  // namespace

XUIElementPropDef const* XuiSlider::_GetPropDef(unsigned long* count) {
  typedef XuiSlider S;
  static XUIElementPropDef rows[7] = {
      XuiPropRow<S>("RangeMin", kXUIPropValTypeInt, XuiPropOffset(&S::RangeMin), XuiDefault_IntegerZero()),
      XuiPropRow<S>("RangeMax", kXUIPropValTypeInt, XuiPropOffset(&S::RangeMax), XuiDefault_IntegerZero()),
      XuiPropRow<S>("Value", kXUIPropValTypeInt, XuiPropOffset(&S::Value), XuiDefault_IntegerZero()),
      XuiPropRow<S>("Step", kXUIPropValTypeInt, XuiPropOffset(&S::Step), XuiDefault_IntegerOne()),
      XuiPropRow<S>("Vertical", kXUIPropValTypeBool, XuiPropOffset(&S::Vertical), XuiDefault_False()),
      XuiPropRow<S>("AccelInc", kXUIPropValTypeInt, XuiPropOffset(&S::AccelInc), XuiDefault_IntegerZero()),
      XuiPropRow<S>("AccelTime", kXUIPropValTypeInt, XuiPropOffset(&S::AccelTime), XuiDefault_IntegerZero()),
  };
  // The initializer of a function static runs once, so the shared table is sorted on the first
  // call and later calls get the same rows.
  static bool const prepared = (XuiSortPropDefTable(rows, 7), true);
  (void)prepared;
  if (count) *count = 7;
  return rows;
}

std::int32_t XuiSlider::OnCreate() {
  unsigned long count = 0;
  XUIElementPropDef const* rows = _GetPropDef(&count);
  std::int32_t const status = XuiApplyPropDefaults(this, rows, count);
  // The table's default for RangeMax is zero, so this has to come after the defaults are applied;
  // a new slider then runs from 0 to 100.
  if (RangeMax == 0) RangeMax = kDefaultRangeMax;
  return status;
}

// The range and the step come from title data: an empty or reversed range
// and a step below 1 must not divide by zero or leave the range.
float XuiSlider::FractionOf(std::int32_t value) const {
  // Subtracted in 64 bits, because the ends may lie further apart than an int32 holds: -2000000000
  // to 2000000000 is 4000000000.
  std::int64_t const range = static_cast<std::int64_t>(RangeMax) - RangeMin;
  if (range <= 0) return 0;
  // A value outside the range is not held back here: 150 in a range of 0 to 100 gives 1.5.
  return static_cast<float>(static_cast<std::int64_t>(value) - RangeMin) / static_cast<float>(range);
}

std::int32_t XuiSlider::ValueAt(float fraction) const {
  std::int64_t const range = static_cast<std::int64_t>(RangeMax) - RangeMin;
  if (range <= 0) return RangeMin;
  std::int64_t const step = Step > 0 ? Step : 1;
  // Clamped first, so a pointer far outside the slider cannot overflow.
  float const f = std::clamp(fraction, -1.0f, 2.0f);
  // Rounded to a whole unit first, then to a step. With a range of 0 to 100, step 30 and fraction
  // 0.5, raw is 50, steps is 50 / 30 + 0.5 cut to 2, and the value is 60.
  std::int64_t const raw = static_cast<std::int64_t>(static_cast<float>(range) * f + 0.5f);
  std::int64_t const steps = static_cast<std::int64_t>(static_cast<float>(raw) / static_cast<float>(step) + 0.5f);
  std::int64_t const v = RangeMin + step * steps;
  // Rounding to a step can pass RangeMax: with 0 to 100, step 40 and fraction 1, steps is 3 and v
  // is 120, which is held to 100.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, RangeMin, RangeMax));
}

std::int32_t XuiSlider::SeatBody(_XUIOBJ* body, std::int32_t value) {
  XUITimeline* timeline = nullptr;
  // A body without a timeline has nothing to seat, which is no error.
  if (XuiElementGetTimeline(body, &timeline) < 0 || !timeline) return XUI_S_OK;
  std::int32_t start = -1, end = -1;
  if (m_bFocused) {
    start = FrameOf(timeline, "Focus");
    end = FrameOf(timeline, "EndFocus");
  }
  // The normal frames stand in only when both focus names are missing; with just one of them
  // present the seating fails below.
  if (start < 0 && end < 0) {
    start = FrameOf(timeline, "Normal");
    end = FrameOf(timeline, "EndNormal");
  }
  if (start < 0 || end < 0) return XUI_E_FAIL;
  // With frames 10 to 60 and a value a quarter along, 50 * 0.25 + 0.5 is cut to 13, giving frame
  // 23.
  std::int32_t const frame = start + static_cast<std::int32_t>((end - start) * FractionOf(value) + 0.5f);
  return XuiElementGotoTimeline(body, frame, 1) < 0 ? XUI_E_FAIL : XUI_S_OK;
}

std::int32_t XuiSlider::ChangeValue(XuiElement*, float fraction, ValueChangingMode mode) {
  _XUIOBJ* visual = nullptr;
  _XUIOBJ* body = nullptr;
  if (XuiControlGetVisual(m_hObj, &visual) < 0 || !visual) return XUI_S_OK;
  if (XuiElementGetChildById(visual, "SliderBody", &body) < 0 || !body) return XUI_S_OK;
  std::int32_t v = ValueAt(fraction);
  std::int32_t status = SeatBody(body, v);
  if (IsShown(XuiGetOuter(m_hObj))) {
    // Compared with the last dragged value, so moves that stay on the same step send nothing. The
    // payload is the old and the new value, and a listener may overwrite the second.
    if (mode == eChanging && v != m_currentValue) {
      std::int32_t values[2] = {m_currentValue, v};
      status = XuiBubbleNotify(XuiGetOuter(m_hObj), XUI_NOTIFY_VALUE_CHANGING, m_hObj, values, 8);
      if (values[1] != v) {
        // A listener replaced the value: the body shows it at once, and the
        // drag goes on from it.
        ChangeValue(nullptr, FractionOf(values[1]), eSet);
        // The nested eSet call has stored the value it seated; taking it over keeps the assignment
        // at the end from putting the refused one back.
        v = m_currentValue;
      }
    } else if (mode == eChanged && v != Value) {
      // Value still holds what it was before the drag, since OnPointer stores it after this
      // returns, so a drag that ends where it began reports nothing here. The listener gets a copy
      // that is not read back.
      std::int32_t value = v;
      status = XuiBubbleNotify(XuiGetOuter(m_hObj), XUI_NOTIFY_VALUE_CHANGED, m_hObj, &value, 4);
    }
  }
  m_currentValue = v;
  return status;
}

std::int32_t XuiSlider::PointerChange(XUIMessageMouse const* mouse, ValueChangingMode mode) {
  XuiElement* e = XuiElementFromHandle(m_hObj);
  if (!e || !mouse) return XUI_S_OK;
  // The local point depends on the element's transform, so that is brought up to date before the
  // conversion.
  e->UpdateXForm();
  float const point[2] = {mouse->x, mouse->y};
  float local[2] = {0, 0};
  XuiElement_GetLocalHotPoint(e, point, local);
  XUIMessage ask;
  XUIMessageGetBounds bounds;
  XuiMessageGetBounds(&ask, &bounds);
  // Without an answer the width is zero, and the test below then gives fraction 0 instead of
  // dividing by it.
  if (XuiSendMessage(XuiGetOuter(m_hObj), &ask) < 0 || !ask.bHandled) bounds = {0, 0};
  float const fraction = bounds.cx > 0 ? local[0] / bounds.cx : 0;
  return ChangeValue(e, fraction, mode);
}

std::int32_t XuiSlider::OnPointer(XUIMessageMouse const* mouse, std::uint32_t message) {
  if (!XuiControlIsEnabled(m_hObj)) return XUI_S_OK;
  switch (message) {
    case XM_MOUSE_DOWN:
      // The drag starts from the stored Value, so the first changing notification is measured
      // against it.
      m_currentValue = Value;
      m_bDragging = 1;
      return PointerChange(mouse, eChanging);
    case XM_MOUSE_MOVE:
      return PointerChange(mouse, eChanging);
    default: {
      m_bDragging = 0;
      std::int32_t const status = PointerChange(mouse, eChanged);
      Value = m_currentValue;
      return status;
    }
  }
}

std::int32_t XuiSlider::OnFocus(void const* payload, bool gaining) {
  if (!XuiControlIsEnabled(m_hObj)) return XUI_S_OK;
  // Set before ChangeValue, because SeatBody picks the focus or the normal frames by it.
  m_bFocused = gaining ? 1 : 0;
  if (!IsShown(XuiGetOuter(m_hObj))) return XUI_S_OK;
  ChangeValue(XuiElementFromHandle(m_hObj), FractionOf(Value), eSet);
  XUINotifyFocus other{payload ? static_cast<XUIMessageFocus const*>(payload)->hOther : nullptr};
  return XuiBubbleNotify(XuiGetOuter(m_hObj), gaining ? XUI_NOTIFY_SET_FOCUS : XUI_NOTIFY_KILL_FOCUS, m_hObj, &other,
                         4);
}

std::int32_t XuiSlider::OnInitResources(XUIMessage* message) {
  // The control builds the visual first.
  _XUIOBJ* base = nullptr;
  if (XuiGetBaseObject(m_hObj, &base) >= 0 && base) {
    std::int32_t const status = XuiSendMessage(base, message);
    if (status < 0) return status;
  }
  // The base has already had the message; marking it handled keeps it from being delivered there a
  // second time.
  message->bHandled = 1;
  m_currentValue = Value;
  return ChangeValue(XuiElementFromHandle(m_hObj), FractionOf(Value), eSet);
}

std::int32_t XuiSlider::DispatchMessage(XuiSlider* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_MOUSE_DOWN:
    case XM_MOUSE_MOVE:
    case XM_MOUSE_UP:
      return self->OnPointer(static_cast<XUIMessageMouse const*>(message->pvData), message->dwMessage);
    case XM_SET_FOCUS:
    case XM_KILL_FOCUS:
      message->bHandled = 1;
      return self->OnFocus(message->pvData, message->dwMessage == XM_SET_FOCUS);
    case XM_INIT_RESOURCES:
      return self->OnInitResources(message);
    case XM_PLAY_VISUAL:
      // The body shows the value: the control's state visuals never play.
      message->bHandled = 1;
      return XUI_S_OK;
    default:
      return XUI_S_OK;
  }
}

}  // namespace Xui

// With a range of 0 to 200 and step 1, 50 gives 100, and 150 is held at 200.
std::int32_t XuiSliderSetValue(_XUIOBJ* h, std::int32_t percentage) {
  Xui::XuiSlider* slider = Xui::XuiSlider::FromHandle(h);
  if (!slider) return XUI_E_INVALID_HANDLE;
  return slider->ChangeValue(Xui::XuiElementFromHandle(slider->m_hObj), static_cast<float>(percentage) / 100.0f,
                             Xui::XuiSlider::eSet);
}
