#pragma once
#include <cstdint>

#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiObjectImplBase.h"
#include "Xui/XuiTexture.h"

struct XUIMessageRender;
struct XUIMessageHittest;

namespace Xui {

// Shows a texture that its control owns, in one of the six size modes.
class XuiImagePresenter : public XuiObjectImplBase<XuiImagePresenter> {
 public:
  std::uint32_t BrushFlags = 0;
  std::uint32_t SizeMode = 0;
  XuiTexture* m_pTexture = nullptr;  // not owned
  std::uint32_t m_reserved = 0;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(XuiImagePresenter* self, XUIMessage* message);
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);

  void SetImage(XuiTexture* texture);
  std::int32_t OnRender(XUIMessageRender* render, int& handled);
  std::int32_t OnHittest(XUIMessageHittest* hit);
};

}  // namespace Xui
