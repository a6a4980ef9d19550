#pragma once
#include "../../RenderSystem/RenderTestSupport.h"
#include "GE2D/BaseObject/XRenderAbleController.h"
#include "GE2D/Map/XMap.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/TDepthGrid.h"

// The map's part of a world frame under the projection already set: the
// depth grid cleared, the layers placed for the camera's `view` and those
// the collector finds in `visible` drawn.
inline void drawMapLayers(XMap& map, const tMath::tAABB<float, 2>& view, const tMath::tAABB<float, 2>& visible) {
  for (int y = 0; y < TDepthBuf.height; ++y)
    for (int x = 0; x < TDepthBuf.width; ++x) TDepthBuf.rows[y][x] = 1000;
  map.updateViewFrustum(view);
  XRenderAbleController collector;
  collector.mVisibleRect = visible;
  map.getRenderAble(collector);
  collector.render();
}

// One world frame of a map: the layers drawn under the projection of the
// camera's view.
inline void drawMapFrame(XMap& map, const tMath::tAABB<float, 2>& view) {
  beginTestFrame();
  RH_Set2DMode(int(view.min.x), int(view.min.y), int(view.max.x), int(view.max.y));
  drawMapLayers(map, view, view);
}
