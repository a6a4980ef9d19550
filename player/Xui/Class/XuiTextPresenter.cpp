/*
 * Lays out text handed in by a caller and draws the prepared lines each frame; it also holds the
 * font helpers shared with the other text class. SetText stores the text and, once a font is
 * present, computes the bounds, lines and start positions that hit testing and drawing read later.
 * OnInitResources loads the font and runs SetText again, so text set before the font existed gets
 * its layout then. OnRender picks one of two drawing routes by the font manager's mImmediateDraw
 * flag. Changing the size or style fields alone does not refresh the layout.
 */
#include "Xui/Class/XuiTextPresenter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Base/Math/fixed/Fixed.h"
#include "Base/Math/float/tAABB.h"
#include "Base/Math/float/tMath.h"
#include "Base/tStringID.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/RHI.h"
#include "RenderSystem/XFontManager.h"
#include "TitleFile.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiImageCaching.h"
#include "Xui/Class/XuiPropDefaults.h"
#include "Xui/Core/XUIAllocatedArray.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XUIObjectData.h"
#include "Xui/Core/XUIPropertyData.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"

namespace Xui {

namespace {

constexpr char kDefaultFontFile[] = "ZOVirevuDode.ttf";
constexpr float kOpacityEpsilon = 1e-6f;
// Layout width slack of the start-position computation.
constexpr int kStartPosSlack = 5;

// Red lands in the lowest byte and alpha in the highest, each clamped to 0..255 after rounding.
// Only the alpha channel is scaled by the extra factor: {1, 0.5, 0, 1} with alpha 0.5 gives 255,
// 128, 0 and 128, which is 0x800080FF.
std::uint32_t PackColor(float const rgba[4], float alpha) {
  auto byte = [](float v) {
    long const rounded = std::lround(v * 255.0f);
    return static_cast<std::uint32_t>(rounded < 0 ? 0 : rounded > 255 ? 255 : rounded);
  };
  return byte(rgba[0]) | byte(rgba[1]) << 8 | byte(rgba[2]) << 16 | byte(rgba[3] * alpha) << 24;
}

bool IsMark(char c) { return c == ',' || c == '.' || c == '?'; }

}  // namespace

namespace {

// The font file a text element's Font names; false when too long.
bool TextFontFile(char const* font, char (&file)[260]) {
  if (!font || !*font) {
    std::snprintf(file, sizeof(file), "%s", kDefaultFontFile);
    return true;
  }
  // snprintf returns the length it wanted to write, so a cut name shows as n >= 260. With ".ttf"
  // and the terminator, the longest name that fits has 255 characters.
  int const n = std::snprintf(file, sizeof(file), "%s.ttf", font);
  return n >= 0 && n < static_cast<int>(sizeof(file));
}

// A true result also guarantees that mDefinition, its name and mValue are non-null, which the
// caller relies on when it dereferences them. Nested array properties do not match.
bool Named(XUIPropertyData const& property, char const* name) {
  return property.mDefinition && property.mDefinition->mName && std::strcmp(property.mDefinition->mName, name) == 0 &&
         !(property.mFlags & kXUIPropertyDataNestedArray) && property.mValue;
}

}  // namespace

// Walks the tree depth first, parent before children, and appends one entry per text element that
// qualifies. Duplicates are kept, so two elements with the same font give two entries.
void XuiCollectSceneFonts(XUIObjectData const* data, std::vector<XFontManager::AheadFont>& fonts) {
  if (!data) return;
  char const* cls = data->mClassName;
  if (cls && (std::strcmp(cls, "XuiText") == 0 || std::strcmp(cls, "XuiTextPresenter") == 0) && data->mProperties) {
    // Both classes start from these, whatever their rows' defaults say.
    float size = static_cast<float>(XuiTextPresenter::kDefaultPointSize);
    std::uint32_t style = XuiTextPresenter::kDefaultTextStyle;
    std::int32_t lineSpacing = 0;
    char const* font = nullptr;
    for (std::int32_t i = 0; i < data->mProperties->mCount; ++i) {
      auto const& property =
          *static_cast<XUIPropertyData const*>(data->mProperties->Element(static_cast<std::uint32_t>(i)));
      XUIElementPropVal const* value = Named(property, "PointSize") || Named(property, "Font") ||
                                               Named(property, "TextStyle") || Named(property, "LineSpacingAdjust")
                                           ? property.mValue
                                           : nullptr;
      if (!value) continue;
      char const* name = property.mDefinition->mName;
      // A value of an unexpected type is ignored and the starting value stays. If a name occurs
      // twice, the later entry wins.
      if (std::strcmp(name, "PointSize") == 0 && value->mType == kXUIPropValTypeFloat) size = value->mFloats[0];
      if (std::strcmp(name, "Font") == 0 && value->mType == kXUIPropValTypeString) font = value->mString;
      if (std::strcmp(name, "TextStyle") == 0 && value->mType == kXUIPropValTypeUint) style = value->mUint;
      if (std::strcmp(name, "LineSpacingAdjust") == 0 && value->mType == kXUIPropValTypeInt) lineSpacing = value->mInt;
    }
    char file[260];
    // Sizes below 1 would truncate to 0 and are left out, as are font names too long for the
    // buffer. The file name travels beside the FontParam, whose own name stays null.
    if (size >= 1 && TextFontFile(font, file))
      fonts.push_back({file, FontParam{nullptr, static_cast<unsigned>(size), 0, lineSpacing, (style & kTextItalic) != 0,
                                       (style & kTextBold) != 0, true}});
  }
  if (!data->mChildren) return;
  for (std::int32_t i = 0; i < data->mChildren->mCount; ++i)
    XuiCollectSceneFonts(static_cast<XUIObjectData const*>(data->mChildren->Element(static_cast<std::uint32_t>(i))),
                         fonts);
}

// The request points at the local buffer, so that name is valid only during the loadFont call. The
// size is passed on unchecked, zero included.
XFont* XuiLoadTextFont(char const* font, std::uint32_t size, std::int32_t lineSpacing, std::uint32_t style,
                       bool makeDefault) {
  char file[260];
  if (!TextFontFile(font, file)) return nullptr;
  FontParam request{file, size, 0, lineSpacing, (style & kTextItalic) != 0, (style & kTextBold) != 0, true};
  return XFontManager::instance().loadFont(request, makeDefault);
}

// The font must not be null; callers in this code test it first. The box size loses its fraction,
// so a width of 99.8 is measured as 99. The result is ordered min x, min y, max x, max y.
void XuiTextAABB(XFont const* font, char const* text, float width, float height, std::uint32_t style, float out[4]) {
  tMath::tAABB<float, 2> box;
  XFontManager::instance().getTextAABB(font->mSlot, text, box, 0, 0, static_cast<int>(width), static_cast<int>(height),
                                       style);
  out[0] = box.min.x;
  out[1] = box.min.y;
  out[2] = box.max.x;
  out[3] = box.max.y;
}

int XuiTextCut(XFont const* font, char const* text, float width, float height, std::uint32_t style) {
  if (!font || !text || !*text) return 0;
  float box[4] = {};
  XuiTextAABB(font, text, width, height, style, box);
  // Each side counts only when the text passes it. Bounds from -3 to 108 in a box 100 wide give 3
  // + 8 = 11, and any fraction is rounded up, so 0.2 already reports 1.
  float const cut = std::max(0.0f, -box[0]) + std::max(0.0f, box[2] - width);
  return static_cast<int>(std::ceil(cut));
}

XuiTextPresenter::XuiTextPresenter() : Font(tStringID<char, 1, 512>::s_EmptyString) {}

XUIElementPropDef const* XuiTextPresenter::_GetPropDef(unsigned long* count) {
  static XUIElementPropDef rows[6];
  static bool const prepared = [] {
    XuiFontPropRows<XuiTextPresenter>(rows);
    XuiSortPropDefTable(rows, 6);
    return true;
  }();
  (void)prepared;
  if (count) *count = 6;
  return rows;
}

std::int32_t XuiTextPresenter::OnCreate() {
  XuiRenderDelegate delegate = XuiRenderDelegate::Bind<XuiTextPresenter, &XuiTextPresenter::OnRender>(this).Tracked();
  XuiSetRenderDelegate(m_hObj, &delegate);
  unsigned long count = 0;
  XUIElementPropDef const* rows = _GetPropDef(&count);
  XuiApplyPropDefaults(this, rows, count);
  // Set after the table's defaults, which are zero for both fields; in the other order the text
  // would start with size 0 and no style.
  PointSize = static_cast<float>(kDefaultPointSize);
  TextStyle = kDefaultTextStyle;
  return XUI_S_OK;
}

// Without a font the old bounds stay as they are. If the element's size cannot be read, the text
// is measured in a 0 by 0 box and the failing status is still returned.
std::int32_t XuiTextPresenter::RefreshAABB(char const*) {
  float width = 0, height = 0;
  std::int32_t const status = XuiElementGetBounds(m_hObj, &width, &height);
  if (status < 0) width = height = 0;
  if (!m_pFont) return status;
  XuiTextAABB(m_pFont, m_text.c_str(), width, height, TextStyle, m_aabb);
  return status;
}

// A null text becomes an empty one. Without a font only the text is stored and the bounds status
// returned; the layout has to wait for the font.
std::int32_t XuiTextPresenter::SetText(char const* text) {
  m_text = text ? text : "";
  float width = 0, height = 0;
  if (XuiElementGetBounds(m_hObj, &width, &height) < 0) width = height = 0;
  if (m_pFont) XuiTextAABB(m_pFont, m_text.c_str(), width, height, TextStyle, m_aabb);
  std::int32_t const status = XuiElementGetBounds(m_hObj, &width, &height);
  if (status < 0) width = height = 0;
  if (!m_pFont) return status;
  XFontManager& fonts = XFontManager::instance();
  // Emptied first so that lines of the previous text cannot remain in the list handed to
  // CalculateStartPos.
  m_lines.clear();
  // The start position is computed with five extra units of width, while the bounds above use the
  // plain width: a box of 100 is measured at 100 but positioned at 105.
  tMath::tVector<Fixed, 2> const start =
      fonts.CalculateStartPos(m_pFont->mSlot, m_text.c_str(), m_lines, 0, 0, static_cast<int>(width) + kStartPosSlack,
                              static_cast<int>(height), TextStyle);
  m_startPos[0] = static_cast<float>(start.x.raw()) / Fixed::kOneRaw;
  m_startPos[1] = static_cast<float>(start.y.raw()) / Fixed::kOneRaw;
  // The shadow sits one unit right and one unit down from the text.
  m_shadowPos[0] = m_startPos[0] + 1;
  m_shadowPos[1] = m_startPos[1] + 1;
  float const textWidth = static_cast<float>(fonts.getStringWidth(m_pFont->mSlot, m_text.c_str()));
  float const lineHeight = static_cast<float>(fonts.getFontHeight(m_pFont->mSlot));
  XuiElement* e = XuiElementFromHandle(m_hObj);
  float const pivot[3] = {e->Position[0] + textWidth / 2, e->Position[1] + lineHeight / 2, e->Pivot[2]};
  return XuiElementSetPivot(m_hObj, pivot);
}

std::int32_t XuiTextPresenter::OnHitTest(XUIMessageHittest* hit) {
  if (!hit) return XUI_S_OK;
  XuiElement* e = XuiElementFromHandle(m_hObj);
  float const point[2] = {hit->x, hit->y};
  float local[2];
  XuiElement_GetLocalHotPoint(e, point, local);
  // The test uses the measured text bounds, edges included, not the element's own box, so empty
  // space beside a short text does not count as a hit.
  hit->bHit = (local[0] >= m_aabb[0] && local[0] <= m_aabb[2] && local[1] >= m_aabb[1] && local[1] <= m_aabb[3]);
  return XUI_S_OK;
}

void XuiTextPresenter::OnInitResources() {
  if (!m_pFont) {
    // Lives to the end of this block, so it is in place while the font loads.
    TitleFile::Referrer from(XuiElementSourceFile(m_hObj));
    m_pFont = XuiLoadTextFont(Font, static_cast<std::uint32_t>(std::max(0, static_cast<int>(PointSize))),
                              LineSpacingAdjust, TextStyle);
  }
  // The copy keeps the argument separate from m_text, which SetText assigns.
  std::string const text = m_text;
  SetText(text.c_str());
}

void XuiTextPresenter::OnDestroy() {
  if (m_pFont) XFontManager::instance().unloadFont(m_pFont);
  m_pFont = nullptr;
}

// The message is marked handled even when nothing is drawn. The font test here is what lets both
// drawing routes use m_pFont unchecked.
std::int32_t XuiTextPresenter::OnRender(XUIMessageRender* render, int& handled) {
  handled = 1;
  XuiElement* e = XuiElementFromHandle(m_hObj);
  if (!e || !e->Show || !e->m_bShowState || std::fabs(e->Opacity) < kOpacityEpsilon || !m_pFont) return XUI_S_OK;
  if (XFontManager::instance().mImmediateDraw) {
    DrawStandalone(render);
  } else if (!m_text.empty()) {
    DrawBatched();
  }
  return XUI_S_OK;
}

void XuiTextPresenter::DrawStandalone(XUIMessageRender* render) {
  XuiElement* e = XuiElementFromHandle(m_hObj);
  XuiElementGetBounds(m_hObj, nullptr, nullptr);
  e->UpdateXForm();
  // This return comes before any push, so the alpha and colour stacks stay balanced for a hidden
  // element.
  if (!XuiIsElementVisible(render, m_hObj, e)) return;
  RHI::SetMatrix(RHI::eWorld, e->m_matFullXForm.data());
  GLPort::tglPushMulAlpha(e->Opacity);
  // Drawn first so that the text covers its shadow.
  if (TextStyle & kTextDropShadow) {
    GLPort::tglPushColor4MA(DropShadowColor);
    m_pFont->draw(m_text.c_str(), m_lines, tMath::tVector<Fixed, 2>(Fixed(m_shadowPos[0]), Fixed(m_shadowPos[1])),
                  TextStyle, nullptr);
    GLPort::tglPopColor4();
  }
  GLPort::tglPushColor4MA(TextColor);
  m_pFont->draw(m_text.c_str(), m_lines, tMath::tVector<Fixed, 2>(Fixed(m_startPos[0]), Fixed(m_startPos[1])),
                TextStyle, nullptr);
  GLPort::tglPopColor4();
  GLPort::tglPopAlpha();
}

void XuiTextPresenter::DrawBatched() {
  XuiElement* e = XuiElementFromHandle(m_hObj);
  XuiElementGetBounds(m_hObj, nullptr, nullptr);
  e->UpdateXForm();
  GLPort::tglPushMulAlpha(e->Opacity);
  // Read after the push, so the packed colours already include this element's opacity.
  float const alpha = GLPort::tglGetAlpha();
  bool const shadow = (TextStyle & kTextDropShadow) != 0;
  std::uint32_t const text = PackColor(TextColor, alpha);
  // Slot 0 is the text colour for marks, slot 1 the shadow and slot 2 the text for other
  // characters. Without a shadow slot 1 is a filler, since the pass that refers to it is skipped.
  std::uint32_t const colors[3] = {text, shadow ? PackColor(DropShadowColor, alpha) : 0u, text};
  // Two index rows of the text's length; sized by the text, so long texts
  // never write past them. A word's fit on the stack.
  std::size_t const n = m_text.size();
  std::uint16_t local[64];
  // Up to 32 characters need at most 64 entries and use the stack array; 33 need 66 and go to the
  // heap.
  std::vector<std::uint16_t> heap(2 * n <= 64 ? 0 : 2 * n);
  std::uint16_t* const indices = heap.empty() ? local : heap.data();
  // The first row serves the shadow pass and the second the text pass. For "a.b" they are 1 0 1
  // and 2 0 2, so a mark points at the text colour in both.
  for (std::size_t i = 0; i < n; ++i) {
    bool const mark = IsMark(m_text[i]);
    indices[i] = mark ? 0 : 1;
    indices[n + i] = mark ? 0 : 2;
  }
  tMath::tMatrix<Fixed, 4, 4> world;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) world(r, c) = Fixed(e->m_matFullXForm(r, c));
  }
  XFontManager& fonts = XFontManager::instance();
  if (shadow) {
    FontColorBuffer const buffer{indices, colors, static_cast<unsigned>(n), 3};
    fonts.setColorBuffer(&buffer);
    fonts.draw(m_pFont->mSlot, m_text.c_str(), m_lines,
               tMath::tVector<Fixed, 2>(Fixed(m_shadowPos[0]), Fixed(m_shadowPos[1])), TextStyle, &world);
    // The buffer is a local of this block, so the font service must let go of it before the block
    // ends.
    fonts.setColorBuffer(nullptr);
  }
  FontColorBuffer const buffer{indices + n, colors, static_cast<unsigned>(n), 3};
  fonts.setColorBuffer(&buffer);
  fonts.draw(m_pFont->mSlot, m_text.c_str(), m_lines,
             tMath::tVector<Fixed, 2>(Fixed(m_startPos[0]), Fixed(m_startPos[1])), TextStyle, &world);
  // Clearing it also matters to other text: XuiText leaves its quad batch aside while a colour
  // buffer is set.
  fonts.setColorBuffer(nullptr);
  GLPort::tglPopAlpha();
}

std::int32_t XuiTextPresenter::DispatchMessage(XuiTextPresenter* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_RENDER:
      return self->OnRender(static_cast<XUIMessageRender*>(message->pvData), message->bHandled);
    case XM_HITTEST:
      message->bHandled = 1;
      return self->OnHitTest(static_cast<XUIMessageHittest*>(message->pvData));
    case XM_INIT:
      // No font is normally loaded yet at this point, in which case RefreshAABB changes nothing
      // and the bounds come later from SetText.
      self->RefreshAABB(nullptr);
      return XUI_S_OK;
    case XM_INIT_RESOURCES:
      self->OnInitResources();
      return XUI_S_OK;
    case XM_DESTROY:
      self->OnDestroy();
      return XUI_S_OK;
    default:
      return XUI_S_OK;
  }
}

}  // namespace Xui
