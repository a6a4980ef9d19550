#pragma once
#include <cstdint>
#include <string>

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
};

}  // namespace Xui
