/*
 * Adds a software buffer and text to the display layer. Initialize allocates the buffer, InitFont
 * points the font surface at it, and DrawString writes there, so text is presented together with
 * the images. InitFont must therefore run after Initialize, and again if Initialize is repeated.
 */
#include "Canvas/MV/WbCanvasRGBALayer.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "Base/WbAssert.h"
#include "CSystemData.h"

using namespace Morvanta::Zuli;

namespace {
const char* const kFontName = "MVCurry.ttf";
const int kFontSize = 18;
const uint32_t kOpaqueWhite = 0xFFFFFFFF;
}  // namespace

void WbCanvasRGBALayer::Initialize(int x, int y, int w, int h) {
  WbCanvasLayer::Initialize(x, y, w, h);
  mWidth = w;
  mHeight = h;
  delete[] mBuffer;
  // Four bytes per pixel, so 1280 x 720 takes 3,686,400 bytes. Zeroed, it starts fully
  // transparent.
  mBuffer = new (std::nothrow) unsigned char[std::size_t(w) * h * 4];
  WB_ASSERT(mBuffer);
  std::memset(mBuffer, 0, std::size_t(w) * h * 4);
}

void WbCanvasRGBALayer::InitFont() {
  mFontKio = new (std::nothrow) CFontKio;
  WB_ASSERT(mFontKio);
  const Glib::ustring font = CSystemData::Instance()->FindFont(kFontName);
  mFontHandle = mFontKio->LoadFont(font, kFontSize);
  if (mFontHandle == kInvalidFontHndl) {
    // The device's font is outside the widget: without it the layer draws no text.
    std::fprintf(stderr, "Larkspur: the font %s does not load; the recorder shows no text\n", font.c_str());
    // A null mFontKio is what makes DrawString do nothing from here on.
    delete mFontKio;
    mFontKio = nullptr;
    return;
  }
  mFontKio->SelectFont(mFontHandle);
  mFontKio->SetFontColor(kOpaqueWhite);
  WB_ASSERT(mDisplayHandle != kInvalidDisplayHandle);
  CDisplayKio display;
  mFontSurface.width = display.GetWidth(mDisplayHandle);
  mFontSurface.height = display.GetHeight(mDisplayHandle);
  mFontSurface.pitch = display.GetPitch(mDisplayHandle);
  // Shared, not owned: the layer frees the buffer itself.
  mFontSurface.buffer = mBuffer;
  mFontSurface.format = display.GetPixelFormat(mDisplayHandle);
}

void WbCanvasRGBALayer::Destroy() {
  WbCanvasLayer::Destroy();
  delete[] mBuffer;
  mBuffer = nullptr;
  if (mFontKio) {
    mFontHandle = kInvalidFontHndl;
    delete mFontKio;
    mFontKio = nullptr;
    // The surface still points at the buffer freed above, so it is reset.
    mFontSurface = tFontSurface();
  }
}

void WbCanvasRGBALayer::DrawString(int x, int y, const std::string& text, EOrientationStatus) {
  if (!mFontKio) return;
  mText = text;
  mFontKio->DrawString(mText, x, y, mFontSurface);
}
