#pragma once
#include <cstdint>
#include <string>

#include "IStage/Elements/ISMonitorBinding.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageHittest;
struct XUIMessageRender;

namespace Xui {
class XuiTextPresenter;
}

namespace IStage {

// A book button with a text presenter in its look, whose size and text its
// owner sets (the glossary's words, a page's end-of-book question). It
// presses at touch down, only while enabled, and never sends a press
// release; its owner fills its binding words.
class ISButton : public XuiObjectImplBase<ISButton> {
 public:
  ISMonitorBindingWords m_binding;
  Xui::XuiTextPresenter* m_pTextPresenter = nullptr;
  std::string m_sText;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(ISButton* self, XUIMessage* message);

  // The first direct child of the look that is a text presenter, or null.
  Xui::XuiTextPresenter* FindViusalTextHandle();
  // The button's size; the presenter (when the look has one) gets the same
  // size and the button's text.
  void SetBounder(float width, float height);
  std::int32_t BindMonitorControl() { return 0; }

  std::int32_t OnMouseDown(std::int32_t& handled);
  std::int32_t OnSetEnableState(std::int32_t const* enabled, std::int32_t& handled);
  std::int32_t OnHittest(XUIMessageHittest* hit, std::int32_t& handled);
  std::int32_t OnFocus(_XUIOBJ* other, bool gaining, std::int32_t& handled);
  std::int32_t OnRender(XUIMessageRender* render, int& handled);
};

}  // namespace IStage
