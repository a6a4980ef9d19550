/*
 * Stateless helpers over shared sprite data: counted attach and detach through the manager, and
 * two ways to get a rectangle. LocalBox gives a box around the sprite's own origin, which Move
 * then shifts to a position; RenderRect starts from the frame's image in layer 0 and gives a
 * placed rectangle at once. Mirroring flips x about the sprite's origin in both.
 */
#include "RenderSystem/SpriteInstanceOps.h"

#include "RenderSystem/AnimatedSpriteDataManager.h"
#include "RenderSystem/AnimationController.h"
#include "RenderSystem/AnimationSet.h"
#include "RenderSystem/SpriteInfo.h"

namespace SpriteInstanceOps {

AnimatedSpriteData* AttachByID(AnimatedSpriteDataManager& manager, unsigned id) {
  AnimatedSpriteData* data = manager.getSpriteData(id);
  // release() gives a reference back, so attaching takes one.
  if (data != nullptr) ++data->mRefCount;
  return data;
}

void Detach(AnimatedSpriteData*& data) {
  if (data == nullptr) return;
  // The data is looked up by name in the global manager, so it must have been attached from that
  // one.
  AnimatedSpriteDataManager& manager = AnimatedSpriteDataManager::sInstance();
  const unsigned id = manager.getID(data->mName);
  if (id != 0) manager.del(id);
  data = nullptr;
}

Math3D::Aabb2D LocalBox(const AnimationSet* set, uint16_t boxIndex, int ox, int oy, bool mirrored) {
  SpriteBox source;
  if (set != nullptr && set->mBoxes != nullptr && boxIndex < set->mBoxCount) source = set->mBoxes[boxIndex];
  const float x0 = static_cast<float>(source.left + ox);
  const float x1 = static_cast<float>(source.right + ox);
  const float y0 = static_cast<float>(source.top + oy);
  const float y1 = static_cast<float>(source.bottom + oy);
  Math3D::Aabb2D box;
  box.minY = y0;
  box.maxY = y1;
  box.offsetY = -y0;
  // With x0 = 10 and x1 = 30 the mirrored box runs from -30 to -10 with offsetX 30, the plain one
  // from 10 to 30 with offsetX -10: offsetX stays -minX.
  if (mirrored) {
    box.minX = -x1;
    box.maxX = -x0;
    box.offsetX = x1;
  } else {
    box.minX = x0;
    box.maxX = x1;
    box.offsetX = -x0;
  }
  return box;
}

void Move(Math3D::Aabb2D& box, const Math3D::vec3& position) {
  box.minX += position.x;
  box.maxX += position.x;
  box.minY += position.y;
  box.maxY += position.y;
}

bool ImageHasCells(const AnimatedSpriteData* data, eImageLayerDefine layer, uint16_t image) {
  const SpriteInfo* info = data != nullptr ? data->GetSpriteInfo(layer, image) : nullptr;
  return info != nullptr && info->mCellCount > 0;
}

int RenderRect(const AnimatedSpriteData* data, const SpriteFrameOutput& frame, const Math3D::vec3& position,
               bool mirrored, Math3D::Aabb2D& box) {
  const SpriteInfo* info = data != nullptr ? data->GetSpriteInfo(0, frame.mImageIndex) : nullptr;
  if (info == nullptr) return 0;
  if (info->mCells == nullptr || info->mCellCount == 0) {
    box.minX = box.minY = box.maxX = box.maxY = 0;
    return 1;
  }
  // Cells are 16 units wide and high, and the last column and row are inclusive, hence the + 1
  // below.
  const int minColumn = info->mCellRect[0], minRow = info->mCellRect[1];
  const int maxColumn = info->mCellRect[2], maxRow = info->mCellRect[3];
  const int halfW = info->mWidth / 2, halfH = info->mHeight / 2;
  const float top = position.y + frame.mOffsetY + minRow * 16 - halfH;
  // With halfW 32, columns 0 to 2 and no offset or position, x runs from -32 to 16, mirrored from
  // -16 to 32.
  const float left = mirrored ? position.x - frame.mOffsetX + halfW - 16 - maxColumn * 16
                              : position.x + frame.mOffsetX + minColumn * 16 - halfW;
  box.minX = left;
  box.minY = top;
  box.maxX = left + (maxColumn + 1 - minColumn) * 16;
  box.maxY = top + (maxRow + 1 - minRow) * 16;
  return 1;
}

}  // namespace SpriteInstanceOps
