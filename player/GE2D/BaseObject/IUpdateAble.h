#pragma once
#include "Base/Math/float/tAABB.h"
#include "Base/Math/float/ttyper.h"
#include "Base/XSimpleArray.h"

// The box of the default parameters: the whole float range.
inline tMath::tAABB<float, 2> XWholePlane() {
  return tMath::tAABB<float, 2>(ttyper<float>::LimitMin, ttyper<float>::LimitMin, ttyper<float>::LimitMax,
                                ttyper<float>::LimitMax);
}

// What an updatable reports: active 0 keeps it from being updated.
struct XUpdaterParams {
  int mActive;
  tMath::tAABB<float, 2> mBox;
};

// Something the world updates each frame.
class IUpdateAble {
 public:
  virtual void update(float dt);
  // Active over the whole float range, so that a plain updatable is always updated.
  virtual XUpdaterParams getUpdaterParams();
  // Adds the parts to update; a plain updatable adds nothing.
  virtual void getUpdateAble(XSimpleArray<IUpdateAble*, 200>& list);

 protected:
  ~IUpdateAble() = default;
};
