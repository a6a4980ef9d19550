#pragma once
#include <cstdint>

#include "IStage/Elements/ISMonitorBinding.h"
#include "Xui/Class/XuiSlider.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageRender;
struct XUIMessageMouse;

namespace IStage {

// A slider the child turns like a dial: the value follows the angle of the
// finger around the element's centre, clockwise from straight up. Range,
// steps, look and notifications are the framework slider's; it binds to the
// container record that names it.
class ISCircleSlider : public XuiObjectImplBase<ISCircleSlider> {
 public:
  ISMonitorBindingWords m_binding;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(ISCircleSlider* self, XUIMessage* message);

  // The fraction of the range the touch stands at, handed to the slider.
  std::int32_t CommonMouseEvent(XUIMessageMouse* mouse, std::int32_t& handled, Xui::XuiSlider::ValueChangingMode mode,
                                Xui::XuiSlider* slider);
  std::int32_t BindMonitorControl();
  std::int32_t OnRender(XUIMessageRender* render, int& handled);

  // Clockwise from straight up as a fraction of a turn: right 0.25, bottom
  // 0.5, left 0.75, straight up (and the centre itself) 1.
  static float FractionAt(float dx, float dy);

 private:
  Xui::XuiSlider* Slider() const;
};

}  // namespace IStage
