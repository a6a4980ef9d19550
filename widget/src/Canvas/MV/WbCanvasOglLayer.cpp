#include "Canvas/MV/WbCanvasOglLayer.h"

#include <new>

#include "Base/WbAssert.h"

using namespace Morvanta::Zuli;

// The platform's OpenGL configuration draws beneath the display layers and
// has no display layer of its own to lend, so the handle stays invalid; the
// layer keeps neither position nor size.
void WbCanvasOglLayer::Initialize(int, int, int, int) {
  mDisplayKio = new (std::nothrow) CDisplayKio;
  WB_ASSERT(mDisplayKio);
  mDisplayHandle = kInvalidDisplayHandle;
}

void WbCanvasOglLayer::Destroy() {
  delete mDisplayKio;
  mDisplayKio = nullptr;
  mDisplayHandle = kInvalidDisplayHandle;
}

void WbCanvasOglLayer::Clear() {}
