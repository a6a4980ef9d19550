#pragma once
#include <bitset>
#include <cstdint>
#include <vector>

namespace TilingTexture {

// Cells are 16 x 16 pixels of the image; on a page each takes 18 x 18 texels,
// its pixels one texel in from a border that keeps filtering inside the cell.
const unsigned kCellPixels = 16;
const unsigned kCellStride = 18;
const unsigned kCellBorder = 1;
const unsigned kMaxPages = 256;

// The cell word, from the least significant bit: page (8 bits), page column
// (5), page row (5), image column (7), image row (7).
typedef uint32_t TiTextureTileInfo;

inline TiTextureTileInfo MakeTileInfo(unsigned page, unsigned pageColumn, unsigned pageRow, unsigned column,
                                      unsigned row) {
  return (page & 0xFFu) | (pageColumn & 0x1Fu) << 8 | (pageRow & 0x1Fu) << 13 | (column & 0x7Fu) << 18 |
         (row & 0x7Fu) << 25;
}
inline unsigned TilePage(TiTextureTileInfo cell) { return cell & 0xFFu; }
inline unsigned TilePageColumn(TiTextureTileInfo cell) { return (cell >> 8) & 0x1Fu; }
inline unsigned TilePageRow(TiTextureTileInfo cell) { return (cell >> 13) & 0x1Fu; }
inline unsigned TileColumn(TiTextureTileInfo cell) { return (cell >> 18) & 0x7Fu; }
inline unsigned TileRow(TiTextureTileInfo cell) { return (cell >> 25) & 0x7Fu; }

// One image of a bank: its size and the cells that exist, grouped by page.
class TiTextureInfo {
 public:
  // The cells of one page, consecutive in the sorted cell array.
  struct PageRun {
    uint16_t page;
    uint16_t firstCell;
    uint16_t cellCount;
  };

  uint16_t gridWidth = 0;
  uint16_t gridHeight = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint32_t cellCount = 0;
  std::bitset<kMaxPages> pageSet;
  std::vector<TiTextureTileInfo> cells;
  // Minimum column, minimum row, maximum column, maximum row.
  uint8_t cellRect[4] = {255, 255, 0, 0};
  uint16_t cellsPerPage[kMaxPages] = {};
  std::vector<PageRun> pageRuns;
  uint32_t pageRunCount = 0;

  // Sorts the cells by page and builds the page runs, the counts per page and
  // the cell rectangle.
  void computeCellRect();
  // The first cell, in sorted order, at image column and row; null for none.
  const TiTextureTileInfo* FindCell(unsigned column, unsigned row) const;
};

}  // namespace TilingTexture
