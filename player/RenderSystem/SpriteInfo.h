#pragma once
#include <cstdint>
#include <vector>

namespace anim2d {

// Sprite images are drawn as 16 x 16 pixel cells.
const unsigned kSpriteCellSize = 16;

// Cell word, from the least significant bit: page (6 bits), column and row on
// the page (6 bits each), column and row in the image's grid (7 bits each).
struct SpriteCell {
  static constexpr unsigned kPageBits = 6, kPageShift = 0;
  static constexpr unsigned kPageColumnBits = 6, kPageColumnShift = 6;
  static constexpr unsigned kPageRowBits = 6, kPageRowShift = 12;
  static constexpr unsigned kColumnBits = 7, kColumnShift = 18;
  static constexpr unsigned kRowBits = 7, kRowShift = 25;

  static uint32_t pack(unsigned page, unsigned pageColumn, unsigned pageRow, unsigned column, unsigned row) {
    return field(page, kPageBits) << kPageShift | field(pageColumn, kPageColumnBits) << kPageColumnShift |
           field(pageRow, kPageRowBits) << kPageRowShift | field(column, kColumnBits) << kColumnShift |
           field(row, kRowBits) << kRowShift;
  }
  static unsigned page(uint32_t cell) { return (cell >> kPageShift) & mask(kPageBits); }
  static unsigned pageColumn(uint32_t cell) { return (cell >> kPageColumnShift) & mask(kPageColumnBits); }
  static unsigned pageRow(uint32_t cell) { return (cell >> kPageRowShift) & mask(kPageRowBits); }
  static unsigned column(uint32_t cell) { return (cell >> kColumnShift) & mask(kColumnBits); }
  static unsigned row(uint32_t cell) { return (cell >> kRowShift) & mask(kRowBits); }

 private:
  static uint32_t mask(unsigned bits) { return (1u << bits) - 1; }
  static uint32_t field(unsigned value, unsigned bits) { return value & mask(bits); }
};

// One image of a sprite layer.
struct SpriteInfo {
  // What computeCellRect leaves for an image without cells.
  static constexpr uint8_t kEmptyRectMin = 32;

  std::vector<uint32_t> mCells;
  uint16_t mWidth = 0;
  uint16_t mHeight = 0;
  uint16_t mRecordWidth = 0;  // a version-2 record's width and height; kept, not used
  uint16_t mRecordHeight = 0;
  uint16_t mCellCount = 0;
  uint8_t mMinColumn = kEmptyRectMin;
  uint8_t mMinRow = kEmptyRectMin;
  uint8_t mMaxColumn = 0;
  uint8_t mMaxRow = 0;

  void computeCellRect();
};

}  // namespace anim2d
