/*
 * Draws a stand-alone text element in up to two passes, an optional drop shadow and then the text.
 * Messages come in through DispatchMessage: the font is loaded with the resources, and OnRender
 * sets the matrix, opacity and colour before each DrawPass, which takes its quads from the layout
 * kept by GlyphQuads. The font pointer ties these together: OnRender returns early while it is
 * null, and the two drawing helpers dereference it on the strength of that check.
 */
#include "Xui/Class/XuiText.h"

#include <cmath>

#include "Base/tStringID.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/RHI.h"
#include "RenderSystem/XFontManager.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiPropDefaults.h"
#include "Xui/Class/XuiTextPresenter.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiQuadBatch.h"

namespace Xui {

namespace {
constexpr float kOpacityEpsilon = 1e-6f;
}  // namespace

XuiText::XuiText() : Font(tStringID<char, 1, 512>::s_EmptyString) {}

// The table is filled and sorted once, on the first call, and shared by later ones. Its seven rows
// are Text plus the six font rows, so the array size, the sort count and the reported count must
// change together.
XUIElementPropDef const* XuiText::_GetPropDef(unsigned long* count) {
  typedef XuiText T;
  static XUIElementPropDef rows[7];
  static bool const prepared = [] {
    rows[0] = XuiPropRow<T>("Text", kXUIPropValTypeString, XuiPropOffset(&T::Text), XuiDefault_EmptyString(),
                            kXUIPropDefFlagLibraryString, "textedit string");
    XuiFontPropRows<XuiText>(rows + 1);
    XuiSortPropDefTable(rows, 7);
    return true;
  }();
  (void)prepared;
  if (count) *count = 7;
  return rows;
}

std::int32_t XuiText::OnCreate() {
  XuiRenderDelegate delegate = XuiRenderDelegate::Bind<XuiText, &XuiText::OnRender>(this).QuadsOnly().Tracked();
  XuiSetRenderDelegate(m_hObj, &delegate);
  unsigned long count = 0;
  XUIElementPropDef const* rows = _GetPropDef(&count);
  XuiApplyPropDefaults(this, rows, count);
  // These must follow XuiApplyPropDefaults, since the rows default both fields to zero and would
  // overwrite them.
  PointSize = static_cast<float>(XuiTextPresenter::kDefaultPointSize);
  TextStyle = XuiTextPresenter::kDefaultTextStyle;
  return XUI_S_OK;
}

void XuiText::OnInitResources() {
  // An unsigned conversion: a negative size loads nothing.
  std::uint32_t const size = PointSize > 0 ? static_cast<std::uint32_t>(PointSize) : 0u;
  // The fraction of the size is dropped, so 12.9 asks for 12. A font already held is kept, so a
  // repeated message does not load a second one.
  if (!m_pFont) m_pFont = XuiLoadTextFont(Font, size, LineSpacingAdjust, TextStyle);
  if (!m_pFont) return;
  float width = 0, height = 0;
  if (XuiElementGetBounds(m_hObj, &width, &height) < 0) width = height = 0;
  XuiTextAABB(m_pFont, Text.c_str(), width, height, TextStyle, m_aabb);
}

void XuiText::OnDestroy() {
  if (m_pFont) XFontManager::instance().unloadFont(m_pFont);
  m_pFont = nullptr;
  // The layout goes with the font because its key holds the font's address, which a later font
  // could reuse.
  m_layout = Layout();
}

// The result points into m_layout, so it holds only until the next relayout or OnDestroy. Colour
// is not part of the key, which lets the shadow and text passes share one layout.
std::vector<FixedQuad> const* XuiText::GlyphQuads(int width, int height) {
  XFontManager& fonts = XFontManager::instance();
  XFontManager::FontInfo const* info = fonts.getFontInfo(m_pFont->mSlot);
  if (!info) return nullptr;
  Layout& l = m_layout;
  if (l.valid && l.font == m_pFont && l.width == width && l.height == height && l.style == TextStyle &&
      l.xSpace == info->xSpace && l.ySpace == info->ySpace && l.text == Text)
    return &l.quads;
  // A failed layout leaves valid false, so the next call tries again even with an unchanged key.
  l.valid = fonts.glyphQuads(m_pFont->mSlot, Text.c_str(), 0, 0, width, height, TextStyle, l.quads);
  l.text = Text;
  l.font = m_pFont;
  l.width = width;
  l.height = height;
  l.style = TextStyle;
  l.xSpace = info->xSpace;
  l.ySpace = info->ySpace;
  return l.valid ? &l.quads : nullptr;
}

void XuiText::DrawPass(int width, int height) {
  XFontManager& fonts = XFontManager::instance();
  XuiQuadBatch& batch = XuiQuadBatch::Instance();
  // Per-character colours are drawn by the font service alone.
  if (!fonts.colorBuffer()) {
    std::vector<FixedQuad> const* quads = GlyphQuads(width, height);
    GLTexture* atlas = fonts.getFontTexture(m_pFont->mSlot);
    unsigned const name = atlas ? atlas->Prefetch() : 0;
    if (quads && name != 0) {
      // An empty layout counts as drawn. A refused Add falls through to the direct draw below.
      if (quads->empty() || batch.Add(name, quads->data(), static_cast<unsigned>(quads->size()))) return;
    }
  }
  // Quads already waiting must go out first, or this direct draw would land beneath things queued
  // before it.
  batch.Flush();
  fonts.draw(m_pFont->mSlot, Text.c_str(), 0, 0, width, height, TextStyle, nullptr);
}

std::int32_t XuiText::OnRender(XUIMessageRender* render, int& handled) {
  handled = 1;
  XuiElement* e = XuiElementFromHandle(m_hObj);
  if (!e || !e->Show || !e->m_bShowState || std::fabs(e->Opacity) < kOpacityEpsilon || !m_pFont) return XUI_S_OK;
  // The transform is refreshed before the visibility test and before m_matFullXForm is read for
  // the world matrix.
  e->UpdateXForm();
  if (!XuiIsElementVisible(render, m_hObj, e)) return XUI_S_OK;
  RHI::SetMatrix(RHI::eWorld, e->m_matFullXForm.data());
  GLPort::tglPushMulAlpha(e->Opacity);
  int const width = static_cast<int>(e->Width), height = static_cast<int>(e->Height);
  // The shadow pass shares the text pass's rectangle: no offset.
  if (TextStyle & kTextDropShadow) {
    GLPort::tglPushColor4MA(DropShadowColor);
    DrawPass(width, height);
    GLPort::tglPopColor4();
  }
  GLPort::tglPushColor4MA(TextColor);
  DrawPass(width, height);
  GLPort::tglPopColor4();
  GLPort::tglPopAlpha();
  return XUI_S_OK;
}

std::int32_t XuiText::DispatchMessage(XuiText* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_RENDER:
      return self->OnRender(static_cast<XUIMessageRender*>(message->pvData), message->bHandled);
    case XM_INIT:
      message->bHandled = 1;
      return XUI_S_OK;
    case XM_INIT_RESOURCES:
      self->OnInitResources();
      message->bHandled = 1;
      return XUI_S_OK;
    case XM_DESTROY:
      self->OnDestroy();
      return XUI_S_OK;
    default:
      return XUI_S_OK;
  }
}

}  // namespace Xui
