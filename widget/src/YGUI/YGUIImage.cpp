/*
 * Draws a picture control from a buffer that mImage prepares at the control's render size. A
 * change of picture, type or size drops or rebuilds mRenderBuffer, and Render rebuilds it when it
 * is missing or mRenderChanged is set. The buffer comes from mImage and is not freed here, so the
 * pointer must be dropped or renewed whenever mImage is released or changed.
 */
#include "YGUI/YGUIImage.h"

#include <cstring>

#include "Canvas/CanvasLayer.h"
#include "YGUI/YGUIFixedPoint.h"
#include "YGUI/YGUIGrid.h"
#include "YGUI/YGUIRenderLimits.h"

YGUIImage::~YGUIImage() { mImage.Release(); }

void YGUIImage::Initialize() {
  mFocusable = 0;
  mAnimeable = 1;
  mVisible = 1;
}

void YGUIImage::Destroy() {
  mImage.Release();
  mRenderBuffer = nullptr;
  YGUIControl::Destroy();
}

void YGUIImage::RebuildRenderBuffer(ESCALETYPE scale) {
  // A null result makes Render draw nothing and try again on its next call.
  mRenderBuffer = YGUIRenderLimits::Drawable(mRenderWidth, mRenderHeight)
                      ? mImage.GetRenderBuffer(mRenderWidth, mRenderHeight, scale)
                      : nullptr;
}

void YGUIImage::SetSize(int w, int h) {
  if (w == mWidth && h == mHeight) return;
  // The base call comes first because the rebuild reads the render size that it computes.
  YGUIControl::SetSize(w, h);
  RebuildRenderBuffer(mScaleType);
}

void YGUIImage::SetImage(const std::string& name) {
  mImage.LoadImage(name, "res/UI/UITexture/");
  mRenderBuffer = nullptr;
}

void YGUIImage::SetImage(unsigned char* pixels, int w, int h) {
  mImage.SetImage(pixels, w, h, EYIT_RGB888);
  mRenderBuffer = nullptr;
  YGUIControl::SetSize(w, h);
  RebuildRenderBuffer(mScaleType);
}

int YGUIImage::SetImageByPath(const char* path) {
  if (!path) return 0;
  std::string stem = path;
  const std::size_t dot = stem.rfind('.');
  if (dot != std::string::npos) stem.erase(dot);
  const std::size_t separator = stem.find_last_of("/\\");
  std::string folder = "res/UI/UITexture/";
  std::string name = stem;
  // "res/UI/pic.png" gives the folder "res/UI/" and the name "pic"; a bare "pic.png" keeps the
  // default folder.
  if (separator != std::string::npos) {
    folder = stem.substr(0, separator + 1);
    name = stem.substr(separator + 1);
  }
  mImage.LoadImage(name, folder);
  RebuildRenderBuffer(ESCALE_Stretch);
  return 1;
}

void YGUIImage::SetImageEmpty() {
  mImage.Release();
  mRenderBuffer = nullptr;
}

void YGUIImage::SetType(EYGUIIAMGETYPE type) {
  // Only the type changes: the pixels stay as they are.
  const int w = mImage.GetWidth(), h = mImage.GetHeight();
  if (!mImage.GetPixels()) return;
  const std::size_t bytes = std::size_t(w) * h * (type == EYIT_RGB888 ? 3 : 4);
  const std::size_t held = std::size_t(w) * h * (mImage.GetType() == EYIT_RGB888 ? 3 : 4);
  if (type == mImage.GetType()) return;
  // Going from 3 to 4 bytes a pixel, a 10 x 10 picture copies 300 bytes and the zeroed array
  // leaves the last 100 at 0; nothing is repacked.
  unsigned char* pixels = new unsigned char[bytes]();
  std::memcpy(pixels, mImage.GetPixels(), bytes < held ? bytes : held);
  mImage.SetImage(pixels, w, h, type);
  mRenderBuffer = nullptr;
}

void YGUIImage::SetPartRenderParm(bool partial, bool vertical, const int& fraction) {
  mPartial = partial;
  mVertical = vertical;
  mFraction = fraction;
}

void YGUIImage::Render(CanvasLayer& layer, EOrientationStatus orientation) {
  if (!mImage.GetPixels()) return;
  if (mRenderChanged || !mRenderBuffer) {
    RebuildRenderBuffer(mScaleType);
    mGrid->mRefresh = 0;
  }
  if (!mRenderBuffer) return;
  const int w = mRenderWidth, h = mRenderHeight;
  // RGB888 pictures are drawn without the opacity and the partial settings.
  if (mImage.GetType() == EYIT_RGB888) {
    layer.Draw_Image_RGB888(mRenderLeft, mRenderTop, mRenderBuffer, w, h, orientation);
  } else if (!mPartial) {
    layer.Draw_Image_RGBA8888(mRenderLeft, mRenderTop, w, h, mRenderBuffer, w, h, Alpha(), orientation);
  } else if (!mVertical) {
    const int partWidth = YGUIFixedPoint::Clamp(YGUIFixedPoint::Mul(w, mFraction));
    layer.Draw_Image_RGBA8888(mRenderLeft, mRenderTop, 0, 0, partWidth, h, mRenderBuffer, w, h, Alpha(), orientation);
  } else {
    // Keeps the bottom of the picture in place: with h 100 and mFraction 1024, drawing starts 75
    // rows down, both on the screen and in the buffer, and covers the last 25 rows.
    const int top =
        YGUIFixedPoint::Clamp(int64_t(mRenderTop) + int64_t(float(h) * (1.0f - float(mFraction) / 4096.0f)));
    const int sourceY = YGUIFixedPoint::Clamp(YGUIFixedPoint::Mul(4096 - int64_t(mFraction), h));
    const int partHeight = YGUIFixedPoint::Clamp(YGUIFixedPoint::Mul(mFraction, h));
    layer.Draw_Image_RGBA8888(mRenderLeft, top, 0, sourceY, w, partHeight, mRenderBuffer, w, h, Alpha(), orientation);
  }
}
