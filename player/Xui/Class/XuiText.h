#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "RenderSystem/QuadIndices.h"

#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiObjectImplBase.h"

class XFont;
struct XUIMessageRender;

namespace Xui {

// A stand-alone text element: its own "Text", laid out inside its own size
// at every draw.
class XuiText : public XuiObjectImplBase<XuiText> {
 public:
  std::string Text;
  float TextColor[4] = {};
  float DropShadowColor[4] = {};
  float PointSize = 0;
  char const* Font;
  std::int32_t LineSpacingAdjust = 0;
  std::uint32_t TextStyle = 0;
  XFont* m_pFont = nullptr;
  float m_aabb[4] = {};

  XuiText();
  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(XuiText* self, XUIMessage* message);
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);

  std::int32_t OnRender(XUIMessageRender* render, int& handled);
  void OnInitResources();
  void OnDestroy();

 private:
  // The glyph quads of the text laid out in its box, kept while the text,
  // the box, the style and the font's spacing stay those they came from.
  struct Layout {
    std::vector<FixedQuad> quads;
    std::string text;
    XFont* font = nullptr;
    int width = -1, height = -1;
    std::uint32_t style = 0;
    int xSpace = 0, ySpace = 0;
    bool valid = false;
  };
  std::vector<FixedQuad> const* GlyphQuads(int width, int height);
  // One pass in the colour on the stack: waits in the quad batch, or is
  // drawn now.
  void DrawPass(int width, int height);
  Layout m_layout;
};

}  // namespace Xui
