#pragma once
#include "Base/Math/float/tVector.h"
#include "GE2D/XRenderController.h"

// The entity effects: 1 blink, 2 additive flash, 3 additive highlight,
// 4 darkening pulse, 5 and 6 fade in, 7 and 8 fade out, 9 one additive frame.
// Each mode's track loops for as long as the mode lasts.
class XGeneralRenderController : public XRenderController {
 public:
  enum {
    kNone = 0,
    kBlink = 1,
    kFlash = 2,
    kHighlight = 3,
    kDarken = 4,
    kFadeIn = 5,
    kFadeInEx = 6,
    kFadeOut = 7,
    kFadeOutEx = 8,
    kAddOnce = 9,
  };

  XGeneralRenderController() = default;

  int beginRender() override;
  int endRender() override;
  int update(float dt) override;
  int setRenderMode(int mode, int restart, float seconds) override;

  int getRenderMode() const { return mRenderMode; }
  float getTime() const { return mTime; }
  float getRemainTime() const { return mRemainTime; }

  int mRenderMode = kNone;
  tMath::tVector<float, 4> mColor = tMath::tVector<float, 4>(1, 1, 1, 1);
  float mTime = 0;
  float mRemainTime = 0;

 private:
  // What beginRender set up, so that endRender undoes exactly that.
  int mBegunMode = -1;
};
