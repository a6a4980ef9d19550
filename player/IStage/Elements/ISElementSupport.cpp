#include "IStage/Elements/ISElementSupport.h"

#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiText.h"
#include "Xui/Class/XuiTextPresenter.h"

namespace IStage {

bool ISFindVisualText(_XUIOBJ* control, ISVisualText& out) {
  _XUIOBJ* visual = nullptr;
  if (XuiControlGetVisual(control, &visual) < 0 || !visual) return false;
  Xui::XuiElement* v = Xui::XuiElementFromHandle(visual);
  for (Xui::XuiElement* c = v ? v->m_pFirstChild : nullptr; c; c = c->m_pNext) {
    auto take = [&](auto* text) {
      out.mHandle = c->m_hObj;
      out.mFont = text->m_pFont;
      out.mTextStyle = text->TextStyle;
      out.mTextColor = text->TextColor;
      return true;
    };
    if (auto* presenter = Xui::XuiTextPresenter::FromHandle(c->m_hObj)) return take(presenter);
    if (auto* text = Xui::XuiText::FromHandle(c->m_hObj)) return take(text);
  }
  return false;
}

}  // namespace IStage
