/*
 * Draws a fully arranged map layer tile by tile and advances the frame and scroll animations of
 * the map's texture list. bindMapData picks the layer render walks, and render draws nothing until
 * that succeeds. update needs only the map, not a bound layer.
 */
#include "GE2D/Map/XBackgroundMapData.h"

#include <algorithm>
#include <cmath>

#include "GE2D/Map/XMap.h"

int XBackgroundMapData::bindMapData(MapLayer layer) {
  mBgData = nullptr;
  auto* data = mMap ? dynamic_cast<CompressedMap::XOrigArrangeMapData*>(
                          mMap->mCompressedMap.getLayerData(static_cast<unsigned>(layer)))
                    : nullptr;
  if (!data) return 0;
  mBgData = data;
  takeScrollFactors(data->mDesc);
  return 1;
}

void XBackgroundMapData::render() {
  if (!mBgData || !mMap || !viewDrawable()) return;
  const int width = mBgData->mDesc.width;
  const int firstColumn = std::max(static_cast<int>(mView.min.x) / kTileSize, 0);
  const int endColumn = std::min(static_cast<int>(mView.max.x) / kTileSize + 1, width);
  const int rowEnd = endRow(mBgData->mDesc.height);
  beginDraw();
  for (int row = firstRow(); row < rowEnd; ++row)
    for (int column = firstColumn; column < endColumn; ++column)
      drawTile(mBgData->mTiles[row * width + column], kTileSize * column, kTileSize * row);
  endDraw();
}

void XBackgroundMapData::update(float dt) {
  if (!mMap) return;
  std::vector<GLTextureEx>& list = mMap->mTextures;
  for (size_t own = 0; own < list.size(); ++own) {
    GLTextureEx& entry = list[own];
    // A frame cycle needs a positive frame time and every frame shown must be
    // in the list; otherwise the entry keeps showing itself.
    const size_t frames = std::min<size_t>(entry.mFrameCount, list.size() - own);
    if ((entry.mAnimFlags & GLTextureEx::kAnimFrames) && entry.mFrameTime > 0 && frames > 0) {
      // With own at 5, four frames of 0.25 s give a period of 1 s; a timer at 0.6 selects frame 2,
      // so entry 5 shows entry 7.
      const float period = entry.mFrameTime * static_cast<float>(frames);
      entry.mFrameTimer = std::fmod(entry.mFrameTimer + dt, period);
      // The negated test also catches a NaN, which would otherwise stay in the timer for good.
      if (!(entry.mFrameTimer >= 0)) entry.mFrameTimer = 0;
      const size_t frame = std::min(static_cast<size_t>(entry.mFrameTimer / entry.mFrameTime), frames - 1);
      entry.mCurFrame = static_cast<int32_t>(own + frame);
    }
    if (entry.mAnimFlags & (GLTextureEx::kAnimScrollU | GLTextureEx::kAnimScrollV)) {
      const float speed = std::fabs(entry.mScrollSpeed);
      entry.mScrollTimer += dt;
      // The offset covers one whole unit in 1 / speed seconds, so the timer wraps there: at speed
      // 0.5 a timer of 2.5 becomes 0.5 and the offset 0.25.
      if (speed > 0 && std::isfinite(speed)) entry.mScrollTimer = std::fmod(entry.mScrollTimer, 1.0f / speed);
      if (!(entry.mScrollTimer >= 0)) entry.mScrollTimer = 0;
      entry.mScrollOffset = speed > 0 ? entry.mScrollSpeed * entry.mScrollTimer : 0.0f;
    }
  }
}
