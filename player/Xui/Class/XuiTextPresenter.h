#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "RenderSystem/XFontManager.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiObjectImplBase.h"

class XFont;
struct XUIObjectData;
struct XUIMessageRender;
struct XUIMessageHittest;

namespace Xui {

// Text that a control (or a page element) hands in: laid out once per
// SetText, the prepared lines drawn every frame through the font service.
class XuiTextPresenter : public XuiObjectImplBase<XuiTextPresenter> {
 public:
  static constexpr std::uint32_t kDefaultPointSize = 15;
  static constexpr std::uint32_t kDefaultTextStyle = 0x120;

  float TextColor[4] = {};
  float DropShadowColor[4] = {};
  float PointSize = 0;
  char const* Font;
  std::int32_t LineSpacingAdjust = 0;
  std::uint32_t TextStyle = 0;
  XFont* m_pFont = nullptr;
  float m_aabb[4] = {};  // min x, min y, max x, max y in local space
  // A copy: callers pass texts that they change or free afterwards.
  std::string m_text;
  float m_startPos[2] = {};
  float m_shadowPos[2] = {};
  std::vector<std::string> m_lines;

  XuiTextPresenter();
  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(XuiTextPresenter* self, XUIMessage* message);
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);

  std::int32_t SetText(char const* text);
  // The argument is not read: the stored text is measured.
  std::int32_t RefreshAABB(char const* text);

  std::int32_t OnRender(XUIMessageRender* render, int& handled);
  std::int32_t OnHitTest(XUIMessageHittest* hit);
  void OnInitResources();
  void OnDestroy();

 private:
  void DrawStandalone(XUIMessageRender* render);
  void DrawBatched();
};

// The six font rows that both text classes have, from T's fields of the
// same names, written to rows[0..5].
template <class T>
void XuiFontPropRows(XUIElementPropDef* rows);

// The font of a text element: Font + ".ttf" ("ZOVirevuDode.ttf" when Font is
// empty) at the size, italic and bold from the style bits, antialiased, and
// made the default font only when asked. Null when it cannot be loaded (or the name is too long).
XFont* XuiLoadTextFont(char const* font, std::uint32_t size, std::int32_t lineSpacing, std::uint32_t style,
                       bool makeDefault = false);
// The fonts that the text elements of scene data (those of the classes
// XuiText and XuiTextPresenter) load, as XuiLoadTextFont asks for them,
// appended to `fonts`: what a scene about to open can have loaded ahead.
void XuiCollectSceneFonts(XUIObjectData const* data, std::vector<XFontManager::AheadFont>& fonts);
// The text bounds of text laid out in (0, 0, width, height) with style.
void XuiTextAABB(XFont const* font, char const* text, float width, float height, std::uint32_t style, float out[4]);
// How far text laid out in (0, 0, width, height) with style reaches past
// the sides of that box, in pixels, both sides added up: a label wider than
// its box overprints its neighbours and is cut at the screen's edges.
// The title check measures a title's texts against their boxes by it, as
// the presenter lays them out.
int XuiTextCut(XFont const* font, char const* text, float width, float height, std::uint32_t style);

template <class T>
void XuiFontPropRows(XUIElementPropDef* rows) {
  rows[0] = XuiPropRow<T>("TextColor", kXUIPropValTypeColor, XuiPropOffset(&T::TextColor), XuiDefault_ColorWhite(), 0,
                          "colorpicker color");
  rows[1] = XuiPropRow<T>("DropShadowColor", kXUIPropValTypeColor, XuiPropOffset(&T::DropShadowColor),
                          XuiDefault_ColorWhite(), 0, "colorpicker color");
  rows[2] = XuiPropRow<T>("PointSize", kXUIPropValTypeFloat, XuiPropOffset(&T::PointSize), XuiDefault_FloatZero(), 0,
                          "lineedit float");
  rows[3] = XuiPropRow<T>("Font", kXUIPropValTypeString, XuiPropOffset(&T::Font), XuiDefault_EmptyString(), 0,
                          "combobox string font");
  rows[4] = XuiPropRow<T>("TextStyle", kXUIPropValTypeUint, XuiPropOffset(&T::TextStyle), XuiDefault_UnsignedZero(), 0,
                          "dialog unsigned textstyle");
  rows[5] = XuiPropRow<T>("LineSpacingAdjust", kXUIPropValTypeInt, XuiPropOffset(&T::LineSpacingAdjust),
                          XuiDefault_IntegerZero(), 0, "lineedit int");
}

}  // namespace Xui
