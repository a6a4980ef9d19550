#include "Xui/XuiRender.h"

#include <GLES/gl.h>

#include <cstring>

#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiStatus.h"

namespace Xui {

std::int32_t XuiRenderCreateDC(_XUIDC** dc) {
  if (!dc) return XUI_E_POINTER;
  if (*dc) return XUI_S_OK;
  void* block = XuiAllocTaggedFunc(sizeof(_XUIDC), __FILE__, __func__, __LINE__);
  if (!block) return XUI_E_OUTOFMEMORY;
  std::memset(block, 0, sizeof(_XUIDC));
  *dc = static_cast<_XUIDC*>(block);
  return XUI_S_OK;
}

std::int32_t XuiRenderDestroyDC(_XUIDC* dc) {
  if (dc) XuiFree(dc);
  return XUI_S_OK;
}

std::int32_t XuiSelectBrushEx(_XUIDC* dc, _XUIBRUSH* brush, XUI_BRUSHFLAG flags) {
  if (!dc) return XUI_E_INVALID_HANDLE;
  dc->mBrush = brush;
  dc->mBrushFlags = flags;
  return XUI_S_OK;
}

XUICullInfo* XuiGetCullInfo(_XUIDC* dc) { return dc ? &dc->mCull : nullptr; }

std::int32_t XuiSetBlendMode(_XUIDC* dc, XUI_BLEND_MODE mode) {
  if (!dc) return XUI_E_INVALID_HANDLE;
  if (dc->mBlendMode == mode) return XUI_S_OK;
  dc->mBlendMode = mode;
  if (mode == kXuiBlendMultiply) {
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);
  } else if (mode == kXuiBlendAdd) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  } else {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  glEnable(GL_BLEND);
  return XUI_S_OK;
}

}  // namespace Xui
