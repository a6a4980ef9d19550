#pragma once
#include <cstdint>

// The drawing context handed down with every render message.
struct _XUIBRUSH;
typedef std::uint32_t XUI_BRUSHFLAG;
typedef std::uint32_t XUI_BLEND_MODE;

constexpr XUI_BLEND_MODE kXuiBlendMultiply = 2;  // destination x source colour
constexpr XUI_BLEND_MODE kXuiBlendAdd = 5;

// Filled by page scenes; elements outside the rectangle are culled.
struct XUICullInfo {
  std::uint32_t mEnable;
  float mMinX, mMinY, mMaxX, mMaxY;
  float mMatrix[16];  // world to rectangle space, row-major
};

struct _XUIDC {
  _XUIBRUSH* mBrush;
  XUI_BRUSHFLAG mBrushFlags;
  XUI_BLEND_MODE mBlendMode;
  XUICullInfo mCull;
};

namespace Xui {
std::int32_t XuiRenderCreateDC(_XUIDC** dc);
std::int32_t XuiRenderDestroyDC(_XUIDC* dc);
std::int32_t XuiSelectBrushEx(_XUIDC* dc, _XUIBRUSH* brush, XUI_BRUSHFLAG flags);
XUICullInfo* XuiGetCullInfo(_XUIDC* dc);
std::int32_t XuiSetBlendMode(_XUIDC* dc, XUI_BLEND_MODE mode);
}  // namespace Xui
