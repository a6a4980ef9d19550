#include "YGUI/YGUILabel.h"

#include <cstdint>

#include "Canvas/CanvasLayer.h"
#include "YGUI/YGUIFixedPoint.h"
#include "YGUI/YGUIGrid.h"

void YGUILabel::Initialize() {
  mFocusable = 0;
  mAnimeable = 1;
  mVisible = 1;
}

// The text's baseline sits 10 pixels right of and 15 below the label's place.
void YGUILabel::Render(CanvasLayer& layer, EOrientationStatus orientation) {
  int64_t x = int64_t(mGrid->GetX()) + mX + 10;
  int64_t y = int64_t(mGrid->GetY()) + mY + 15;
  if (mAnimeable && mAnimation) {
    x += mAnimated.mX;
    y += mAnimated.mY;
  }
  layer.DrawString(YGUIFixedPoint::Clamp(x), YGUIFixedPoint::Clamp(y), mContent, orientation);
}
