/*
 * Draws one tile layer of a map and marks the screen cells its opaque tiles cover. bindMapData
 * attaches the layer to its file data, and updateFrustum then moves its view with the camera. Both
 * passes walk the tiles around that view in blocks: renderZPass writes the layer's depth into the
 * shared TDepthBuf, and render skips tiles that nearer cells there hide. A cell can hide only what
 * is drawn after it was marked, so the depth pass has to come first.
 */
#include "GE2D/Map/XMapData.h"

#include <GLES/gl.h>

#include <algorithm>

#include "Base/Math/fixed/FixedPoint.h"
#include "Base/Math/float/ttyper.h"
#include "Base/Singleton.h"
#include "GE2D/Map/XMap.h"
#include "RenderSystem/Render2D.h"
#include "RenderSystem/TDepthGrid.h"

namespace {

// These are the two streams renderMapTile fills, with vertex2 and tex2.
const unsigned kPositionsAndTexCoords = Render2D::kStreamPositions | Render2D::kStreamTexCoords;

// Shift right by 4 rounding down, negative values included.
int cellOf(int v) { return v >> TDepthGrid::kCellShift; }

// A screen cell counts as hiding when it lies inside the grid (less its last
// column and row) and holds a nearer depth.
bool cellHides(int i, int j, float depth) {
  const TDepthGrid& grid = TDepthBuf;
  if (!grid.rows || i < 0 || j < 0 || i > grid.width - 2 || j > grid.height - 2) return false;
  // The grid is stored one column and one row further on, so screen cell (0, 0) is rows[1][1]. The
  // comparison is strict: a layer's own mark, at equal depth, does not hide its tiles.
  return grid.rows[j + 1][i + 1] < depth;
}

}  // namespace

bool XMapData::viewDrawable() const {
  const float limit = 1.0e8f;
  for (float v : {mView.min.x, mView.min.y, mView.max.x, mView.max.y})
    if (!(v > -limit && v < limit)) return false;
  return true;
}

XRenderParams XMapData::getRenderParams() {
  XRenderParams params;
  params.mVisible = 1;
  params.mDepth = depth();
  params.mBox = tMath::tAABB<float, 2>(ttyper<float>::LimitMin, ttyper<float>::LimitMin, ttyper<float>::LimitMax,
                                       ttyper<float>::LimitMax);
  return params;
}

// Goes through the virtual boundDesc, so a layer bound to another kind of data can supply its own
// descriptor. An unbound layer has depth 0.
float XMapData::depth() const {
  const CompressedMap::XLayerDesc* desc = boundDesc();
  return desc ? static_cast<float>(desc->depth) : 0.0f;
}

// A file value of 50 becomes a factor of 0.5. With 100 on both axes the layer simply takes the
// camera's view and needs no matrix shift when drawn.
void XMapData::takeScrollFactors(const CompressedMap::XLayerDesc& desc) {
  mScrollFactor = tMath::tVector<float, 2>(desc.scrollPercentX / 100.0f, desc.scrollPercentY / 100.0f);
  mParallax = desc.scrollPercentX == 100 && desc.scrollPercentY == 100 ? 0 : 1;
}

int XMapData::bindMapData(MapLayer layer) {
  // Cleared first, so a layer that fails to bind stays unbound and its passes return at once.
  mData = nullptr;
  auto* data = mMap ? dynamic_cast<CompressedMap::XStandardArrangeCompressData*>(
                          mMap->mCompressedMap.getLayerData(static_cast<unsigned>(layer)))
                    : nullptr;
  if (!data) return 0;
  mData = data;
  takeScrollFactors(data->mDesc);
  return 1;
}

// Both corners move by the same amount, which keeps the view's size: with a factor of 0.5, a
// camera step of 10 moves the layer's view by 5.
void XMapData::updateFrustum(const tMath::tVector<float, 2>& move) {
  const float dx = move.x * mScrollFactor.x;
  const float dy = move.y * mScrollFactor.y;
  mView.min.x += dx, mView.max.x += dx;
  mView.min.y += dy, mView.max.y += dy;
}

// A view starting at y = 40 begins with row 2; one that starts above the map begins with row 0.
int XMapData::firstRow() const { return std::max(static_cast<int>(mView.min.y) / kTileSize, 0); }

// The end is exclusive: a view reaching y = 200 gives 13, so row 12, which is only partly in view,
// is still drawn.
int XMapData::endRow(int height) const { return std::min(static_cast<int>(mView.max.y) / kTileSize + 1, height); }

void XMapData::beginDraw() {
  if (mParallax) {
    // Tiles are placed in layer pixels; the shift puts the layer's view where
    // the world's projection of the camera's view shows it.
    glMatrixMode(GL_MODELVIEW);
    // endDraw pops this matrix under the same mParallax test, so the flag must not change between
    // the two calls.
    glPushMatrix();
    // With the camera at 100 and the layer's view at 50 the shift is 50, which puts layer pixel 50
    // at the camera's left edge.
    glTranslatex(tMath::FloatToGLFixed(mMap->mCurView.min.x - mView.min.x),
                 tMath::FloatToGLFixed(mMap->mCurView.min.y - mView.min.y), 0);
  }
  Singleton<Render2D, Tag_Singleton_Manual>::instance().begin(kPositionsAndTexCoords);
}

void XMapData::endDraw() {
  Singleton<Render2D, Tag_Singleton_Manual>::instance().end();
  if (mParallax) {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
  }
}

void XMapData::drawTile(const MapTile& tile, int x, int y) {
  const unsigned t = tile.texture;
  if (t == 0 || t >= mMap->mTextures.size() || t > XMap::kMaxTextureNumber || !mMap->mTextures[t].mTexture) return;
  const float layerDepth = depth();
  // Adding 8 takes the tile's centre: x = 160 in a view starting at 100 gives 68, which is cell 4.
  const int cx = cellOf(x + 8 - static_cast<int>(mView.min.x));
  const int cy = cellOf(y + 8 - static_cast<int>(mView.min.y));
  // A tile rarely lines up with the cells and can reach into the neighbours, so the centre cell
  // and the four beside it must all be nearer. Cells off the grid do not hide, so tiles at the
  // screen's edge are drawn.
  if (cellHides(cx, cy - 1, layerDepth) && cellHides(cx - 1, cy, layerDepth) && cellHides(cx, cy, layerDepth) &&
      cellHides(cx + 1, cy, layerDepth) && cellHides(cx, cy + 1, layerDepth))
    return;
  mMap->renderMapTile(static_cast<float>(x), static_cast<float>(y), t, tile.tile, tile.flags & MapTile::kMirrorH,
                      tile.flags & MapTile::kMirrorV);
}

void XMapData::render() {
  if (!mData || !mMap || !viewDrawable()) return;
  const int width = mData->mDesc.width;
  // Rounds down to the start of a block, since tiles are fetched by whole blocks; kTileSize also
  // serves as the block length of 16. A view at x = 500 starts in column 31, so the walk begins at
  // column 16 and ends before column 64.
  const int block = static_cast<int>(mView.min.x / kTileSize) / kTileSize * kTileSize;
  const int firstColumn = std::max(block, 0);
  const int endColumn = std::min(width, block + kMaxColumns);
  const int rowEnd = endRow(mData->mDesc.height);
  const int rightEdge = static_cast<int>(mView.max.x) + kTileSize;
  beginDraw();
  for (int row = firstRow(); row < rowEnd; ++row) {
    for (int column = firstColumn; column < endColumn; column += CompressedMap::kBlockTiles) {
      const MapTile* tiles = mData->getDataBlock(row * width + column);
      if (!tiles) continue;
      for (int i = 0; i < static_cast<int>(CompressedMap::kBlockTiles); ++i) {
        const int x = kTileSize * (column + i);
        if (x > rightEdge) continue;
        drawTile(tiles[i], x, kTileSize * row);
      }
    }
  }
  endDraw();
}

void XMapData::renderZPass() {
  if (!mData || !mMap || !TDepthBuf.rows || !viewDrawable()) return;
  const int width = mData->mDesc.width;
  const int block = static_cast<int>(mView.min.x / kTileSize) / kTileSize * kTileSize;
  const int firstColumn = std::max(block, 0);
  const int endColumn = std::min(width, block + kMaxColumns);
  const int rowEnd = endRow(mData->mDesc.height);
  const int left = static_cast<int>(mView.min.x);
  const int rightEdge = static_cast<int>(mView.max.x) + kTileSize;
  const float layerDepth = depth();
  for (int row = firstRow(); row < rowEnd; ++row) {
    for (int column = firstColumn; column < endColumn; column += CompressedMap::kBlockTiles) {
      const MapTile* tiles = mData->getDataBlock(row * width + column);
      if (!tiles) continue;
      for (int i = 0; i < static_cast<int>(CompressedMap::kBlockTiles); ++i) {
        const MapTile& tile = tiles[i];
        const int x = kTileSize * (column + i);
        const int y = kTileSize * row;
        // Unlike render, this pass leaves out tiles that begin left of the view, even when part of
        // them shows.
        if (x < left || x > rightEdge || !(tile.flags & MapTile::kOpaque) || tile.texture == 0) continue;
        // The added 1 matches the offset cellHides reads with: cell 4 is stored in column 5.
        const int gridColumn = cellOf(x + 8 - left) + 1;
        const int gridRow = cellOf(y + 8 - static_cast<int>(mView.min.y)) + 1;
        if (gridColumn < 0 || gridRow < 0 || gridColumn >= TDepthBuf.width || gridRow >= TDepthBuf.height) continue;
        float& cell = TDepthBuf.rows[gridRow][gridColumn];
        // Keeping the smaller value leaves the nearest depth, whatever order the layers are passed
        // in.
        if (layerDepth < cell) cell = layerDepth;
      }
    }
  }
}
