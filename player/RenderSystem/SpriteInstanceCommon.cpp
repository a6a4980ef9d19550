/*
 * Takes and gives back counted references on shared sprite data, turns key frames into boxes, and
 * sends an image's cells to the 2D batcher as textured quads. The box and rectangle functions only
 * do arithmetic on their arguments. The acquire functions and releaseSprite go through the sprite
 * data manager, and each reference obtained needs one release. spriteRenderRect and spriteDisplay
 * centre and mirror the image by the same formulas, so a change to one must be made in the other.
 */
#include "RenderSystem/SpriteInstanceCommon.h"

#include <algorithm>
#include <cmath>

#include "Base/Math/fixed/FixedPoint.h"
#include "Base/Singleton.h"
#include "RenderSystem/AnimatedSpriteDataManager.h"
#include "RenderSystem/AnimationController.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/Render2D.h"

namespace anim2d {

namespace {
const unsigned kRender2DPositionsAndTexCoords = Render2D::kStreamPositions | Render2D::kStreamTexCoords;
const int kCell = static_cast<int>(kSpriteCellSize);
const unsigned kGLFixedShift = 16;

// Whole pixels as 16.16; far-off positions wrap instead of overflowing.
// Farther than any drawn pixel, with room for an image's extent within int.
const float kFarthest = 1073741824.0f;

// The shift is done on an unsigned value because a signed shift could overflow: 3 becomes 196608
// and -1 becomes -65536.
int32_t pixelsToGLFixed(int pixels) { return static_cast<int32_t>(static_cast<uint32_t>(pixels) << kGLFixedShift); }
}  // namespace

AnimatedSpriteData* acquireSprite(char const* name) {
  if (!name) return nullptr;
  AnimatedSpriteDataManager& manager = AnimatedSpriteDataManager::instance();
  // An id of 0 counts as a failed add, so no lookup follows it.
  const int id = manager.add(name);
  return id ? manager.findSprite(id) : nullptr;
}

AnimatedSpriteData* acquireSpriteByID(int id) {
  AnimatedSpriteDataManager& manager = AnimatedSpriteDataManager::instance();
  // The manager adds by key, so the id is first turned into its data; an id it does not hold ends
  // here with null and no add.
  AnimatedSpriteData* data = manager.findSprite(id);
  // `add` of a held name only takes one more reference.
  return data && manager.add(data->getKey()) == id ? data : nullptr;
}

// Both pointers are the caller's own variables, so clearing them makes a second call harmless: it
// finds no data, and deleting a null controller does nothing.
void releaseSprite(AnimatedSpriteData*& data, AnimationController*& controller) {
  // After shut-down has deleted the manager, the data went with it.
  if (data && AnimatedSpriteDataManager::instance_) {
    AnimatedSpriteDataManager& manager = *AnimatedSpriteDataManager::instance_;
    manager.del(manager.findID(data->getKey()));
  }
  data = nullptr;
  delete controller;
  controller = nullptr;
}

// The corners may be stored in either order, since min and max sort them. The anchor is the
// distance from the box's minimum edge to the sprite's origin, so minimum plus anchor is 0 on both
// axes. With offset 10 and stored x from -4 to 6, the box spans 6 to 16 with anchor -6; flipped,
// it spans -16 to -6 with anchor 16.
AnimBox spriteLocalBox(const AnimationSet* set, const KeyFrame& key, eKeyFrameBoxIndex slot, bool flip) {
  static const BoxData kZero;
  const unsigned index = static_cast<unsigned>(static_cast<int>(key.mBoxes[slot]));
  const BoxData& b = set ? *set->GetBoxData(index) : kZero;
  const int x0 = key.mOffsetX + std::min(b.mMinX, b.mMaxX);
  const int x1 = key.mOffsetX + std::max(b.mMinX, b.mMaxX);
  const int y0 = key.mOffsetY + std::min(b.mMinY, b.mMaxY);
  const int y1 = key.mOffsetY + std::max(b.mMinY, b.mMaxY);
  AnimBox box;
  box.mMinY = static_cast<float>(y0);
  box.mMaxY = static_cast<float>(y1);
  box.mAnchorY = static_cast<float>(-y0);
  if (!flip) {
    box.mMinX = static_cast<float>(x0);
    box.mMaxX = static_cast<float>(x1);
    box.mAnchorX = static_cast<float>(-x0);
  } else {
    box.mMinX = static_cast<float>(-x1);
    box.mMaxX = static_cast<float>(-x0);
    box.mAnchorX = static_cast<float>(x1);
  }
  return box;
}

// The anchors stay as they are, because they are measured from the box's own minimum edge and not
// from the screen.
void addPosition(AnimBox& box, tMath::tVector<float, 3> const& position) {
  box.mMinX += position.x;
  box.mMaxX += position.x;
  box.mMinY += position.y;
  box.mMaxY += position.y;
}

// Only x and y move; z is returned unchanged. With z 10 and ratio (0.5, -1), x grows by 5 and y
// shrinks by 10.
tMath::tVector<float, 3> depthShifted(tMath::tVector<float, 3> const& position, bool zOffsetOn,
                                      tMath::tVector<float, 2> const& ratio) {
  tMath::tVector<float, 3> p = position;
  if (zOffsetOn) {
    p.x += position.z * ratio.x;
    p.y += position.z * ratio.y;
  }
  return p;
}

// Returns 0 and leaves `box` untouched when there is no image. As an example with 16-pixel cells,
// a width of 64, no offset and columns 0 to 1 occupied, x runs from p.x - 32 to p.x, and flipped
// from p.x to p.x + 32.
int spriteRenderRect(const AnimatedSpriteData* data, const KeyFrame& key, bool flip, tMath::tVector<float, 3> const& p,
                     AnimBox& box) {
  const SpriteInfo* info = data ? data->GetSpriteInfo(eImageLayer0, static_cast<int16_t>(key.mImage)) : nullptr;
  if (!info) return 0;
  const int halfWidth = info->mWidth / 2;
  const int halfHeight = info->mHeight / 2;
  // Mirroring makes the highest column the leftmost one. The extra cell is subtracted because a
  // cell's left edge, once mirrored, is its former right edge.
  box.mMinX = flip ? p.x - key.mOffsetX + halfWidth - kCell - info->mMaxColumn * kCell
                   : p.x + key.mOffsetX + info->mMinColumn * kCell - halfWidth;
  // Both column bounds are inclusive, hence the + 1; the rows below work the same way.
  box.mMaxX = box.mMinX + (info->mMaxColumn + 1 - info->mMinColumn) * kCell;
  box.mMinY = p.y + key.mOffsetY + info->mMinRow * kCell - halfHeight;
  box.mMaxY = box.mMinY + (info->mMaxRow + 1 - info->mMinRow) * kCell;
  return 1;
}

// Returns 1 on every path, even when nothing was drawn, so the result does not tell whether the
// image appeared.
int spriteDisplay(const AnimatedSpriteData* data, int image, bool flip, tMath::tVector<float, 3> const& position,
                  eImageLayerDefine layer) {
  const SpriteInfo* info = data ? data->GetSpriteInfo(layer, image) : nullptr;
  if (!info) return 1;
  // A position a title's settings ran away with (or NaN) is on no screen,
  // and its pixels would not fit the int arithmetic below: nothing is drawn.
  if (!(std::fabs(position.x) < kFarthest) || !(std::fabs(position.y) < kFarthest)) return 1;
  const bool bordered = data->GetAtlasHeader(layer, 2) == kAtlasVersion2;
  const int pitch = bordered ? kCellPitchV2 : kCellPitchV01;
  const int offset = bordered ? kCellOffsetV2 : 0;
  // The position is cut to whole pixels once, before the cells are placed, so neighbouring cells
  // share exact edges and leave no seams.
  const int ix = static_cast<int>(position.x);
  const int iy = static_cast<int>(position.y);
  const int halfWidth = info->mWidth / 2;
  const int halfHeight = info->mHeight / 2;

  Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
  batcher.begin(kRender2DPositionsAndTexCoords);
  for (uint32_t cell : info->mCells) {
    GLTexture* texture = data->GetLayerTexture(layer, static_cast<int>(SpriteCell::page(cell)));
    // A cell whose page has no texture is left out, while the others are still drawn.
    if (!texture) continue;
    const unsigned name = texture->GetID();  // made resident first
    if (!name) continue;
    batcher.swapTexture(name, 1, 0.0f);
    // A large image can hold more cells than a batch; the batcher draws and
    // reopens when it must.
    if (!batcher.reserveQuads(1)) break;
    const float invWidth = texture->InvWidth();
    const float invHeight = texture->InvHeight();
    const int left = offset + static_cast<int>(SpriteCell::pageColumn(cell)) * pitch;
    const int top = offset + static_cast<int>(SpriteCell::pageRow(cell)) * pitch;
    const int32_t s0 = tMath::FloatToGLFixed(left * invWidth);
    const int32_t s1 = tMath::FloatToGLFixed((left + kCell) * invWidth);
    const int32_t t0 = tMath::FloatToGLFixed(top * invHeight);
    const int32_t t1 = tMath::FloatToGLFixed((top + kCell) * invHeight);
    const int column = static_cast<int>(SpriteCell::column(cell));
    const int px = flip ? ix + halfWidth - kCell - column * kCell : ix + column * kCell - halfWidth;
    const int py = iy + static_cast<int>(SpriteCell::row(cell)) * kCell - halfHeight;
    // Moving cells to mirrored columns is not enough: the pixels inside each cell are turned too,
    // by exchanging its left and right texture coordinates.
    const int32_t sl = flip ? s1 : s0;
    const int32_t sr = flip ? s0 : s1;

    const int32_t x0 = pixelsToGLFixed(px), x1 = pixelsToGLFixed(px + kCell);
    const int32_t y0 = pixelsToGLFixed(py), y1 = pixelsToGLFixed(py + kCell);
    // Both arrays list the four corners in the same order, so each position meets its own texture
    // coordinate; eight values are four x, y pairs.
    const int32_t positions[8] = {x0, y0, x0, y1, x1, y1, x1, y0};
    const int32_t coords[8] = {sl, t0, sl, t1, sr, t1, sr, t0};
    // Fetched after the reservation for each cell, since reserving may have drawn the batch and
    // reopened it.
    Render2D::BatchBuffer& slot = batcher.getCurrentBuffer();
    std::copy(positions, positions + 8, slot.mPositionCursor);
    std::copy(coords, coords + 8, slot.mTexCoordCursor);
    slot.mPositionCursor += 8;
    slot.mTexCoordCursor += 8;
  }
  // Also reached when a failed reservation breaks the loop, so begin is matched by end.
  batcher.end();
  return 1;
}

}  // namespace anim2d
