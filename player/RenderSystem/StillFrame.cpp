#include "RenderSystem/StillFrame.h"

void StillFrame::Shown(uint64_t signature) {
  mUnchanged = Matches(signature) ? mUnchanged + 1 : 0;
  mShown = signature;
}

void StillFrame::Forget() {
  mShown = 0;
  mUnchanged = 0;
}
