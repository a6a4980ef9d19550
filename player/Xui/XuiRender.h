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
class XuiTexture;

// Size modes of XuiDrawTexture (an element's "SizeMode").
constexpr std::uint32_t kXuiSizeNatural = 0;  // natural size, clipped to the box
constexpr std::uint32_t kXuiSizeNaturalUnclipped = 1;
constexpr std::uint32_t kXuiSizeCentre = 2;
constexpr std::uint32_t kXuiSizeStretch = 4;
constexpr std::uint32_t kXuiSizeFit = 8;  // aspect kept, top-left
constexpr std::uint32_t kXuiSizeFitCentred = 16;

std::int32_t XuiRenderCreateDC(_XUIDC** dc);
std::int32_t XuiRenderDestroyDC(_XUIDC* dc);
std::int32_t XuiSelectBrushEx(_XUIDC* dc, _XUIBRUSH* brush, XUI_BRUSHFLAG flags);
XUICullInfo* XuiGetCullInfo(_XUIDC* dc);
std::int32_t XuiSetBlendMode(_XUIDC* dc, XUI_BLEND_MODE mode);

// Draws tex into (0, 0)-(width, height) of the current world matrix in the
// size mode, in the colour and alpha of the GL state shadow; the caller has
// set the matrix and the blend mode. Brush flags are not read.
void XuiDrawTexture(float width, float height, XuiTexture const* tex, std::uint32_t mode, XUI_BRUSHFLAG flags);
// An untextured rectangle (0, 0)-(width, height); colour packed with red in
// the lowest byte, then green, blue and alpha.
void XuiDrawQuad(float width, float height, std::uint32_t colour);
}  // namespace Xui
