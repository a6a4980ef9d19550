#include "IStage/Elements/ISCircleSlider.h"

#include <algorithm>
#include <cmath>

#include "IStage/Core/IStageClassTable.h"
#include "Base/Math/float/tMath.h"
#include "Base/Math/float/ttyper.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

namespace {

// The engine module registers the class with the other page elements.
ISClassRegistration const kClass(ISCircleSlider::BuiltInClass("ISCircleSlider", "XuiSlider"));
// Below this length the touch stands on the centre.
constexpr float kUnitEpsilon = 1e-6f;
}  // namespace

std::int32_t ISCircleSlider::OnCreate() {
  XuiRenderDelegate const d = XuiRenderDelegate::Bind<ISCircleSlider, &ISCircleSlider::OnRender>(this);
  return XuiSetRenderDelegate(m_hObj, &d);
}

// Draws nothing itself: the slider's levels draw it.
std::int32_t ISCircleSlider::OnRender(XUIMessageRender*, int&) { return XUI_S_OK; }

Xui::XuiSlider* ISCircleSlider::Slider() const { return Xui::XuiSlider::FromHandle(m_hObj); }

float ISCircleSlider::FractionAt(float dx, float dy) {
  float const length = std::sqrt(dx * dx + dy * dy);
  if (length < kUnitEpsilon) return 1.0f;
  float const nx = dx / length, ny = dy / length;
  // y grows downward: the cosine of the angle from straight up is -ny.
  float const c = std::clamp(-ny, -1.0f, 1.0f);
  float a = tMath::tACos(c);
  if (nx > 0) a = -a;
  float const pi = ttyper<float>::Pi;
  if (a < 0) return -a / (2 * pi);
  return (pi - a) / (2 * pi) + 0.5f;
}

std::int32_t ISCircleSlider::CommonMouseEvent(XUIMessageMouse* mouse, std::int32_t& handled,
                                              Xui::XuiSlider::ValueChangingMode mode, Xui::XuiSlider* slider) {
  handled = 1;
  Xui::XuiElement* e = Xui::XuiElementFromHandle(m_hObj);
  if (!e || !mouse || !slider) return XUI_S_OK;
  e->UpdateXForm();
  float const point[2] = {mouse->x, mouse->y};
  float local[2] = {0, 0};
  Xui::XuiElement_GetLocalHotPoint(e, point, local);
  XUIMessage ask;
  XUIMessageGetBounds bounds;
  XuiMessageGetBounds(&ask, &bounds);
  if (XuiSendMessage(XuiGetOuter(m_hObj), &ask) < 0 || !ask.bHandled) bounds = {0, 0};
  return slider->ChangeValue(e, FractionAt(local[0] - bounds.cx / 2, local[1] - bounds.cy / 2), mode);
}

std::int32_t ISCircleSlider::BindMonitorControl() {
  // Nothing reads the slider's binding type; the notifications carry the value.
  return ISBindToContainer(m_hObj, m_binding, 0, nullptr);
}

std::int32_t ISCircleSlider::DispatchMessage(ISCircleSlider* self, XUIMessage* message) {
  auto* mouse = static_cast<XUIMessageMouse*>(message->pvData);
  // Unlike the plain slider, every touch reaches the dial, enabled or not.
  switch (message->dwMessage) {
    case XM_MOUSE_DOWN: {
      Xui::XuiSlider* slider = self->Slider();
      if (slider) {
        slider->m_bDragging = 1;
        slider->m_currentValue = slider->Value;
      }
      return self->CommonMouseEvent(mouse, message->bHandled, Xui::XuiSlider::eChanging, slider);
    }
    case XM_MOUSE_MOVE:
      return self->CommonMouseEvent(mouse, message->bHandled, Xui::XuiSlider::eChanging, self->Slider());
    case XM_MOUSE_UP: {
      Xui::XuiSlider* slider = self->Slider();
      if (slider) slider->m_bDragging = 0;
      std::int32_t const status = self->CommonMouseEvent(mouse, message->bHandled, Xui::XuiSlider::eChanged, slider);
      if (slider) slider->Value = slider->m_currentValue;
      return status;
    }
    case XM_REBIND_MONITOR_OBJECT:
      message->bHandled = 1;
      return self->BindMonitorControl();
    case XM_INIT_RESOURCES:
      // A dial outside any page still loads its look.
      self->BindMonitorControl();
      return XUI_S_OK;
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage
