/*
 * Draws a time bar from three pictures: a track, a fill and a cursor. Initialize loads the
 * pictures, SetPosition places them, and the owner writes mProgress directly; Update then turns
 * that fraction into the fill's width and the cursor's place. RenderToLayer and the hit tests use
 * the geometry of the last SetPosition or Update, so a new mProgress shows only after one of them.
 * Destroy frees the pictures and must come before another Initialize, which overwrites the
 * pointers.
 */
#include "MicrophoneStateTree/MicroPhoneOperateScene/RawImageProgressBar.h"

#include <algorithm>
#include <new>

#include "Base/WbAssert.h"
#include "Canvas/CanvasLayer.h"
#include "YGUI/YGUIRawImage.h"

namespace {
const char* const kPictureFolder = "res/UI/UITexture/";
// The fill keeps 5 pixels at each end of the track; the cursor sits 5 pixels
// inside the end of the fill and 6 above the bar.
const int kFillInset = 5;
// Applied in SetPosition only, because the later syncs recompute the cursor's x but not its y.
const int kCursorRise = 6;

bool Inside(const ProgressComponent& part, int x, int y) {
  return x >= part.mX && x <= part.mX + part.mWidth && y >= part.mY && y <= part.mY + part.mHeight;
}

void Draw(CanvasLayer& layer, const ProgressComponent& part, EOrientationStatus orientation) {
  const YGUIRawImage* image = part.mImage;
  if (!image || !image->GetPixels()) return;
  layer.Draw_Image_RGBA8888(part.mX, part.mY, part.mWidth, part.mHeight, image->GetPixels(), image->GetWidth(),
                            image->GetHeight(), 1.0f, orientation);
}
}  // namespace

void RawImageProgressBar::Initialize() {
  YGUIRawImage* NewBaseImage = new (std::nothrow) YGUIRawImage;
  WB_ASSERT(NewBaseImage);
  NewBaseImage->LoadImage("mic_time_blue", kPictureFolder);
  mBase.mImage = NewBaseImage;
  YGUIRawImage* NewMaskImage = new (std::nothrow) YGUIRawImage;
  WB_ASSERT(NewMaskImage);
  NewMaskImage->LoadImage("mic_time_yellow", kPictureFolder);
  mMask.mImage = NewMaskImage;
  YGUIRawImage* NewCursorImage = new (std::nothrow) YGUIRawImage;
  WB_ASSERT(NewCursorImage);
  NewCursorImage->LoadImage("mic_time_glide_button", kPictureFolder);
  mCursor.mImage = NewCursorImage;
}

void RawImageProgressBar::Destroy() {
  for (ProgressComponent* part : {&mBase, &mMask, &mCursor}) {
    if (part->mImage) part->mImage->Release();
    delete part->mImage;
    // Null makes a repeated Destroy find nothing to free, and Draw skip the part.
    part->mImage = nullptr;
  }
}

void RawImageProgressBar::SetPosition(int x, int y) {
  mBase.mX = mMask.mX = x;
  mBase.mY = mMask.mY = y;
  mCursor.mX = x;
  mCursor.mY = y - kCursorRise;
  SyncComponentPosition();
}

void RawImageProgressBar::GetPosition(int& x, int& y) const {
  x = mBase.mX;
  y = mBase.mY;
}

// The longer side counts as the length; it is 0 until a sync has read the track picture's size.
int RawImageProgressBar::GetLength() const { return std::max(mBase.mWidth, mBase.mHeight); }

void RawImageProgressBar::Update(float) { SyncComponentPosition(); }

bool RawImageProgressBar::IsOnProgressBar(int x, int y) const { return Inside(mBase, x, y); }

bool RawImageProgressBar::IsOnCursor(int x, int y) const { return Inside(mCursor, x, y); }

void RawImageProgressBar::SyncComponentPosition() {
  mBase.mWidth = mBase.mImage ? mBase.mImage->GetWidth() : 0;
  mBase.mHeight = mBase.mImage ? mBase.mImage->GetHeight() : 0;
  // With a track 210 wide and a progress of 0.5 the fill is 200 * 0.5 + 5 = 105 wide and the
  // cursor starts 100 from the left. At 0 the fill is 5 wide and the cursor stands at the track's
  // left end.
  mMask.mWidth = static_cast<int>((mBase.mWidth - 2 * kFillInset) * mProgress) + kFillInset;
  mMask.mHeight = mMask.mImage ? mMask.mImage->GetHeight() : 0;
  mCursor.mX = mMask.mX + mMask.mWidth - kFillInset;
  mCursor.mWidth = mCursor.mImage ? mCursor.mImage->GetWidth() : 0;
  mCursor.mHeight = mCursor.mImage ? mCursor.mImage->GetHeight() : 0;
}

void RawImageProgressBar::RenderToLayer(CanvasLayer& layer, EOrientationStatus orientation) {
  // Later parts cover earlier ones, so the order is track, fill, cursor.
  Draw(layer, mBase, orientation);
  Draw(layer, mMask, orientation);
  if (mShowCursor) Draw(layer, mCursor, orientation);
}
