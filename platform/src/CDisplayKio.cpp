/*
 * Creates, places and shows display layers kept by the DisplayCompositor. A handle is the layer
 * pointer itself, so calls that read or change a layer first have Live check that the compositor
 * still owns it. A stale handle then gives an error, 0 or null instead of being dereferenced.
 * Callers draw into the layer's buffer, and SwapBuffers copies the result to shown.
 */
#include "Morvanta/Zuli/CDisplayKio.h"

#include <cstring>

#include "ZuliHost/DisplayCompositor.h"

namespace Morvanta {
namespace Zuli {

using ZuliHost::DisplayCompositor;

namespace {
// A handle the compositor does not know (destroyed, or never made) is refused.
tDisplayLayer* Live(tDisplayHandle handle) { return DisplayCompositor::Get().Owns(handle) ? handle : nullptr; }
}  // namespace

CDisplayKio::CDisplayKio() = default;
CDisplayKio::~CDisplayKio() = default;

tDisplayHandle CDisplayKio::CreateHandle(uint16_t height, uint16_t width, tPixelFormat format, uint8_t* buffer) {
  // The order changes here: height comes first in this interface and width first in the
  // compositor, so (240, 320) is passed on as (320, 240).
  return DisplayCompositor::Get().Create(width, height, format, buffer);
}

tErrorCode CDisplayKio::DestroyHandle(tDisplayHandle handle, bool destroyBuffer) {
  return DisplayCompositor::Get().Destroy(handle, destroyBuffer) ? kNoErr : kErrInvalidArgument;
}

tErrorCode CDisplayKio::Register(tDisplayHandle handle, int16_t x, int16_t y, int zOrder, uint32_t) {
  tDisplayLayer* l = Live(handle);
  if (!l) return kErrInvalidArgument;
  DisplayCompositor::Get().Register(l, x, y, zOrder);
  return kNoErr;
}

tErrorCode CDisplayKio::UnRegister(tDisplayHandle handle, uint32_t) {
  tDisplayLayer* l = Live(handle);
  // An unknown handle and a known but unregistered layer give the same code. Otherwise only the
  // flag is cleared, and the handle stays valid until DestroyHandle.
  if (!l || !l->registered) return kErrNotRegistered;
  l->registered = false;
  return kNoErr;
}

tErrorCode CDisplayKio::SetAlpha(tDisplayHandle handle, uint8_t level, bool enable) {
  tDisplayLayer* l = Live(handle);
  if (!l) return kErrInvalidArgument;
  // Levels end at 100, so 255 is stored as 100.
  l->alphaLevel = level > 100 ? 100 : level;
  l->alphaEnabled = enable;
  return kNoErr;
}

// Moves the layer and shows or hides it; the two size arguments are ignored.
tErrorCode CDisplayKio::SetWindowPosition(tDisplayHandle handle, int16_t x, int16_t y, uint16_t, uint16_t,
                                          bool visible) {
  tDisplayLayer* l = Live(handle);
  if (!l) return kErrInvalidArgument;
  l->x = x;
  l->y = y;
  l->visible = visible;
  return kNoErr;
}

uint16_t CDisplayKio::GetWidth(tDisplayHandle handle) const { return Live(handle) ? handle->width : 0; }
uint16_t CDisplayKio::GetHeight(tDisplayHandle handle) const { return Live(handle) ? handle->height : 0; }
uint16_t CDisplayKio::GetPitch(tDisplayHandle handle) const { return Live(handle) ? handle->pitch : 0; }
tPixelFormat CDisplayKio::GetPixelFormat(tDisplayHandle handle) const {
  return Live(handle) ? handle->format : kPixelFormatError;
}
uint8_t* CDisplayKio::GetBuffer(tDisplayHandle handle) const { return Live(handle) ? handle->buffer : nullptr; }

tErrorCode CDisplayKio::SwapBuffers(tDisplayHandle handle, bool) {
  tDisplayLayer* l = Live(handle);
  if (!l) return kErrInvalidArgument;
  // The size of shown sets the length, so buffer must hold at least that many bytes. Later drawing
  // leaves shown untouched until the next swap.
  std::memcpy(l->shown.data(), l->buffer, l->shown.size());
  return kNoErr;
}

}  // namespace Zuli
}  // namespace Morvanta
