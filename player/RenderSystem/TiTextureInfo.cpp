/*
 * Groups an image's cells by page, so that the cells of one page can be taken as a single run, and
 * looks cells up by image position. computeCellRect resets its results first, so it can run again
 * after the cells change.
 */
#include "RenderSystem/TiTextureInfo.h"

#include <algorithm>

namespace TilingTexture {

void TiTextureInfo::computeCellRect() {
  pageRuns.clear();
  pageRunCount = 0;
  std::fill(std::begin(cellsPerPage), std::end(cellsPerPage), 0);
  // The bounds start inverted so that the first cell replaces them all; an image without cells
  // keeps them so.
  cellRect[0] = cellRect[1] = 255;
  cellRect[2] = cellRect[3] = 0;
  if (cells.empty()) return;

  // Stable, so that the first cell of a position stays the same between runs.
  std::stable_sort(cells.begin(), cells.end(),
                   [](TiTextureTileInfo a, TiTextureTileInfo b) { return TilePage(a) < TilePage(b); });
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const TiTextureTileInfo cell = cells[i];
    const unsigned page = TilePage(cell);
    // Sorted cells on pages 0, 0, 2 give two runs: page 0 from cell 0 with 2 cells, and page 2
    // from cell 2 with 1.
    if (pageRuns.empty() || pageRuns.back().page != page)
      pageRuns.push_back(PageRun{static_cast<uint16_t>(page), static_cast<uint16_t>(i), 0});
    ++pageRuns.back().cellCount;
    ++cellsPerPage[page];
    cellRect[0] = static_cast<uint8_t>(std::min<unsigned>(cellRect[0], TileColumn(cell)));
    cellRect[1] = static_cast<uint8_t>(std::min<unsigned>(cellRect[1], TileRow(cell)));
    cellRect[2] = static_cast<uint8_t>(std::max<unsigned>(cellRect[2], TileColumn(cell)));
    cellRect[3] = static_cast<uint8_t>(std::max<unsigned>(cellRect[3], TileRow(cell)));
  }
  pageRunCount = static_cast<uint32_t>(pageRuns.size());
}

// Scans in order, since the cells are sorted by page and not by position.
const TiTextureTileInfo* TiTextureInfo::FindCell(unsigned column, unsigned row) const {
  for (const TiTextureTileInfo& cell : cells) {
    if (TileColumn(cell) == column && TileRow(cell) == row) return &cell;
  }
  return nullptr;
}

}  // namespace TilingTexture
