#pragma once
#include <cstdint>

// One 16 x 16 cell of an atlas image: the page it lies on, its place in the
// page and its place in the image, all in 16-pixel units.
struct SpriteCell {
  uint8_t page = 0;
  uint8_t pageColumn = 0;
  uint8_t pageRow = 0;
  uint8_t column = 0;
  uint8_t row = 0;
};

// One atlas image: its cells, size in pixels and the bounding rectangle of
// its cells in the image.
class SpriteInfo {
 public:
  SpriteInfo() = default;
  ~SpriteInfo();
  SpriteInfo(const SpriteInfo&) = delete;
  SpriteInfo& operator=(const SpriteInfo&) = delete;

  // Minimum column and row, maximum column and row of the cells; all 0
  // without cells.
  void computeCellRect();

  SpriteCell* mCells = nullptr;
  uint16_t mWidth = 0;
  uint16_t mHeight = 0;
  uint16_t mCellCount = 0;
  uint8_t mCellRect[4] = {0, 0, 0, 0};
};
