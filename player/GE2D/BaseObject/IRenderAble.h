#pragma once
#include "Base/Math/float/tAABB.h"
#include "Base/XSimpleArray.h"

// What a renderable reports: visible 0 keeps it from being drawn; a smaller
// depth is nearer to the viewer and is drawn later.
struct XRenderParams {
  int mVisible;
  float mDepth;
  tMath::tAABB<float, 2> mBox;
};

// Something the world draws each frame.
class IRenderAble {
 public:
  virtual void render() = 0;
  virtual void renderZPass();
  // Visible at depth 0 over the whole float range.
  virtual XRenderParams getRenderParams();
  // Adds the parts to draw; a plain renderable adds nothing.
  virtual void getRenderAble(XSimpleArray<IRenderAble*, 200>& list);

 protected:
  ~IRenderAble() = default;
};
