/*
 * Draws a button as one of three pictures, chosen anew at each render from the disabled and focus
 * state. The setters load the pictures, and Render has the chosen one scaled into that picture's
 * own buffer before handing it to the layer.
 */
#include "YGUI/YGUIImageButton.h"

#include "Canvas/CanvasLayer.h"
#include "YGUI/YGUIRenderLimits.h"

YGUIImageButton::~YGUIImageButton() {
  mNormalImage.Release();
  mFocusImage.Release();
  mDisableImage.Release();
}

void YGUIImageButton::Initialize() {
  mFocusable = 1;
  mVisible = 1;
  mAnimeable = 1;
  Enable();
}

void YGUIImageButton::Destroy() {
  mNormalImage.Release();
  mFocusImage.Release();
  mDisableImage.Release();
  YGUIControl::Destroy();
}

void YGUIImageButton::Disable() {
  // Skips the base call when already disabled, so repeating it does nothing; Enable mirrors this.
  if (!mDisabled) YGUIControl::Disable();
}

void YGUIImageButton::Enable() {
  if (mDisabled) YGUIControl::Enable();
}

void YGUIImageButton::SetNormalImage(const std::string& name, const std::string& folder) {
  mNormalImage.LoadImage(name, folder);
}

void YGUIImageButton::SetFocusImage(const std::string& name, const std::string& folder) {
  mFocusImage.LoadImage(name, folder);
}

void YGUIImageButton::SetDisableImage(const std::string& name, const std::string& folder) {
  mDisableImage.LoadImage(name, folder);
}

void YGUIImageButton::Render(CanvasLayer& layer, EOrientationStatus orientation) {
  if (!mVisible) return;
  // Disabled wins over focus, and no look stands in for another: a chosen look without pixels
  // draws nothing.
  YGUIRawImage& look = mDisabled ? mDisableImage : mFocusMark ? mFocusImage : mNormalImage;
  if (!look.GetPixels() || !YGUIRenderLimits::Drawable(mRenderWidth, mRenderHeight)) return;
  const unsigned char* buffer = look.GetRenderBuffer(mRenderWidth, mRenderHeight, mScaleType);
  if (!buffer) return;
  layer.Draw_Image_RGBA8888(mRenderLeft, mRenderTop, mRenderWidth, mRenderHeight, buffer, mRenderWidth, mRenderHeight,
                            Alpha(), orientation);
}
