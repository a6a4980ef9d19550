/*
 * Frees the cell array an image owns and finds the rectangle its cells cover.
 */
#include "RenderSystem/SpriteInfo.h"

#include <algorithm>

SpriteInfo::~SpriteInfo() { delete[] mCells; }

void SpriteInfo::computeCellRect() {
  if (mCells == nullptr || mCellCount == 0) {
    std::fill(mCellRect, mCellRect + 4, 0);
    return;
  }
  uint8_t minColumn = 32, minRow = 32, maxColumn = 0, maxRow = 0;
  for (unsigned i = 0; i < mCellCount; ++i) {
    minColumn = std::min(minColumn, mCells[i].column);
    minRow = std::min(minRow, mCells[i].row);
    maxColumn = std::max(maxColumn, mCells[i].column);
    maxRow = std::max(maxRow, mCells[i].row);
  }
  // Both ends are inclusive: cells at (1, 2) and (3, 2) give 1, 2, 3, 2.
  mCellRect[0] = minColumn;
  mCellRect[1] = minRow;
  mCellRect[2] = maxColumn;
  mCellRect[3] = maxRow;
}
