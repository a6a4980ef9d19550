#include "RenderSystem/SpriteInfo.h"

#include <algorithm>

namespace anim2d {

void SpriteInfo::computeCellRect() {
  mMinColumn = kEmptyRectMin;
  mMinRow = kEmptyRectMin;
  mMaxColumn = 0;
  mMaxRow = 0;
  if (mCells.empty()) return;
  // Columns and rows reach 127, so the minimum starts from the first cell
  // rather than from 32, which would stick for cells right of or below it.
  mMinColumn = mMaxColumn = static_cast<uint8_t>(SpriteCell::column(mCells[0]));
  mMinRow = mMaxRow = static_cast<uint8_t>(SpriteCell::row(mCells[0]));
  for (uint32_t cell : mCells) {
    const uint8_t column = static_cast<uint8_t>(SpriteCell::column(cell));
    const uint8_t row = static_cast<uint8_t>(SpriteCell::row(cell));
    mMinColumn = std::min(mMinColumn, column);
    mMaxColumn = std::max(mMaxColumn, column);
    mMinRow = std::min(mMinRow, row);
    mMaxRow = std::max(mMaxRow, row);
  }
}

}  // namespace anim2d
