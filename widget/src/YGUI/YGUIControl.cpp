/*
 * Keeps a control's screen rectangle in step with its page and animation, and turns touch and key
 * messages into focus changes. Update copies the animation's current frame into mAnimated, then
 * SetRenderRect combines that with the page's position and scale; the setters run the same
 * calculation at once. DealMessage works with two focus states: the grid's focused control, which
 * stays after the pen lifts, and mFocusMark, which a release or a drag off the control clears.
 */
#include "YGUI/YGUIControl.h"

#include <cstdint>

#include "Base/Math3D.h"
#include "YGUI/YGUIAnimation.h"
#include "YGUI/YGUIFixedPoint.h"
#include "YGUI/YGUIGrid.h"
#include "YGUI/YGUIMessage.h"

using YGUIFixedPoint::Clamp;

// The page's scale is not applied yet; SetRenderRect brings it in.
YGUIControl::YGUIControl(YGUIGrid& grid)
    : mGrid(&grid),
      mRenderWidth(mWidth),
      mRenderHeight(mHeight),
      mRenderTop(Clamp(int64_t(grid.GetY()) + mY)),
      mRenderLeft(Clamp(int64_t(grid.GetX()) + mX)) {}

// Both marks, 0 included, are ignored while the control is not focusable.
void YGUIControl::MarkFocus(int mark) {
  if (mFocusable) mFocusMark = mark;
}

void YGUIControl::Disable() {
  mFocusable = 0;
  mDisabled = 1;
}

void YGUIControl::Enable() {
  mFocusable = 1;
  mDisabled = 0;
  mRenderChanged = 1;
}

void YGUIControl::SetPosition(int x, int y) {
  if (x == mX && y == mY) return;
  mX = x;
  mY = y;
  SetRenderRect();
}

void YGUIControl::SetSize(int w, int h) {
  if (w == mWidth && h == mHeight) return;
  mWidth = w;
  mHeight = h;
  mRenderChanged = SetRenderRect();
}

void YGUIControl::SetOffset(int dx, int dy) {
  if (dx == mAnimated.mX && dy == mAnimated.mY) return;
  mAnimated.mX = dx;
  mAnimated.mY = dy;
  mRenderChanged = SetRenderRect();
}

void YGUIControl::ResetOffset() {
  if (mAnimated.mX == 0 && mAnimated.mY == 0) return;
  mAnimated.mX = 0;
  mAnimated.mY = 0;
  mRenderChanged = SetRenderRect();
}

// The control grows and shrinks about the point a quarter of its size in from
// its top-left corner; stored pages are laid out for that.
int YGUIControl::SetRenderRect() {
  int64_t baseX = int64_t(mGrid->GetX()) + mX;
  int64_t baseY = int64_t(mGrid->GetY()) + mY;
  int64_t baseWidth = mWidth;
  int64_t baseHeight = mHeight;
  // 4096 is a scale of one. Skipping the branch for an unscaled page keeps the coordinates out of
  // float, which holds every whole number exactly only up to 2^24.
  if (mGrid->GetScaleX() != 4096 || mGrid->GetScaleY() != 4096) {
    baseWidth = YGUIFixedPoint::Mul(mGrid->GetScaleX(), mWidth);
    baseHeight = YGUIFixedPoint::Mul(mGrid->GetScaleY(), mHeight);
    const Math3D::vec2 scaled = mGrid->GetAfterScalePoint(Math3D::vec2(float(baseX), float(baseY)));
    baseX = Clamp(int64_t(double(scaled.x)));
    baseY = Clamp(int64_t(double(scaled.y)));
  }
  const int width = Clamp(YGUIFixedPoint::Mul(mAnimated.mScaleX, baseWidth));
  const int height = Clamp(YGUIFixedPoint::Mul(mAnimated.mScaleY, baseHeight));
  // With baseX 40, baseWidth 100 and an animated scale of 2048, width is 50 and left is 40 + 25 -
  // 12 = 53, so the fixed point stays at 65.
  const int left = Clamp(int64_t(mAnimated.mX) - (width >> 2) + baseX + (baseWidth >> 2));
  const int top = Clamp(int64_t(mAnimated.mY) - (height >> 2) + baseY + (baseHeight >> 2));
  mOpacity = mAnimated.mOpacity;
  // Opacity is left out: it reaches the drawing through Alpha, so a fade alone does not count as a
  // change.
  const int changed = width != mRenderWidth || height != mRenderHeight || top != mRenderTop || left != mRenderLeft;
  mRenderWidth = width;
  mRenderHeight = height;
  mRenderTop = top;
  mRenderLeft = left;
  return changed;
}

int YGUIControl::Update(float dt) {
  if (mAnimeable && mAnimation) {
    mAnimation->Update(dt);
    if (const YGUIAnimeFrame* frame = mAnimation->GetCurrentFrame()) {
      mAnimated.mScaleX = frame->mScaleX;
      mAnimated.mScaleY = frame->mScaleY;
      mAnimated.mX = frame->mX;
      mAnimated.mY = frame->mY;
      mAnimated.mOpacity = frame->mOpacity;
    }
  }
  const int changed = SetRenderRect();
  mRenderChanged = changed || mGrid->mRefresh ? 1 : 0;
  return changed;
}

// Both edges count, so left 10 and width 5 cover x from 10 to 15. The 64-bit sums keep a far-off
// rectangle from overflowing.
int YGUIControl::ContainPoint(int x, int y) const {
  if (!mVisible || mAnimated.mOpacity == 0) return 0;
  return int64_t(mRenderLeft) <= x && x <= int64_t(mRenderLeft) + mRenderWidth && int64_t(mRenderTop) <= y &&
         y <= int64_t(mRenderTop) + mRenderHeight;
}

bool YGUIControl::ContainPagePoint(int x, int y) const {
  return int64_t(mX) <= x && x <= int64_t(mX) + mWidth && int64_t(mY) <= y && y <= int64_t(mY) + mHeight;
}

bool YGUIControl::HasInvisibleAnimationFrame() const {
  const YGUIAnimeFrame* frame = mAnimation ? mAnimation->GetCurrentFrame() : nullptr;
  return frame && frame->mOpacity == 0;
}

int YGUIControl::DealMessage(const YGUIMessage& message) {
  if (!mVisible || HasInvisibleAnimationFrame() || message.mCategory != 0) return 0;
  const int x = message.mX, y = message.mY;
  switch (message.mKind) {
    case YGUIMessage::eKindTouchDown: {
      const bool inside = int64_t(mRenderLeft) <= x && x <= int64_t(mRenderLeft) + mRenderWidth &&
                          int64_t(mRenderTop) <= y && y <= int64_t(mRenderTop) + mRenderHeight;
      if (!inside || !mFocusable) return 0;
      mGrid->RequestFocus(this);
      // RequestFocus returns early when this control already has the focus, and the last touch up
      // cleared the mark, so it is set again here.
      MarkFocus(1);
      mGrid->NotifyMsgIsHandled(*this);
      return 1;
    }
    case YGUIMessage::eKindTouchUp: {
      // A click completes only while the pen has stayed on the control since its touch down.
      if (!ContainPagePoint(x, y)) return 0;
      // A focusable control consumes the release even without a mark, but the grid is told of it
      // only when the mark survived.
      int handled = 0;
      if (mFocusMark) {
        mGrid->NotifyMsgIsHandled(*this);
        handled = 1;
      }
      if (mFocusable) {
        mFocusMark = 0;
        handled = 1;
      }
      return handled;
    }
    case YGUIMessage::eKindTouchHeld:
      if (!ContainPagePoint(x, y) && mFocusMark) mFocusMark = 0;
      return 0;
    case YGUIMessage::eKindKey:
      return DealKey(message.mKey);
    default:
      return 0;
  }
}

int YGUIControl::DealKey(int key) {
  int link = -1;
  switch (key) {
    case 4:
      if (!mFocusMark) return 0;
      mGrid->NotifyMsgIsHandled(*this);
      return 1;
    case 0:
      link = mNavigation.mUp;
      break;
    case 1:
      link = mNavigation.mDown;
      break;
    case 3:
      link = mNavigation.mLeft;
      break;
    case 2:
      link = mNavigation.mRight;
      break;
    default:
      return 0;
  }
  if (mGrid->GetFocusedControl() != this || link == -1) return 0;
  // The control being left is the one recorded as handled, and the key is consumed even if no
  // focusable control has the linked id.
  mGrid->FocusOnControlById(link);
  mGrid->NotifyMsgIsHandled(*this);
  return 1;
}
