/*
 * Builds the depth grid as an array of separately allocated rows, and frees it again.
 */
#include "RenderSystem/TDepthGrid.h"

#include <cstring>
#include <new>

TDepthGrid TDepthBuf;

namespace {
// 1280 pixels give 80 + 3 = 83 cells; a negative size counts as 0.
int cellsFor(int pixels) {
  const int cells = (pixels > 0 ? pixels : 0) / (1 << TDepthGrid::kCellShift) + TDepthGrid::kMargin;
  return cells > 0 ? cells : 1;
}
}  // namespace

bool TDepthGrid::create(int screenWidth, int screenHeight) {
  destroy();
  const int w = cellsFor(screenWidth);
  const int h = cellsFor(screenHeight);
  rows = new (std::nothrow) float*[h]();
  if (!rows) return false;
  // Set before the rows are filled, so that destroy can clean up a partial grid: rows not yet
  // allocated are null, which delete[] accepts.
  height = h;
  width = w;
  for (int y = 0; y < h; ++y) {
    rows[y] = new (std::nothrow) float[w];
    if (!rows[y]) {
      destroy();
      return false;
    }
    std::memset(rows[y], 0, sizeof(float) * w);
  }
  return true;
}

void TDepthGrid::destroy() {
  if (rows) {
    for (int y = 0; y < height; ++y) delete[] rows[y];
    delete[] rows;
  }
  rows = nullptr;
  width = 0;
  height = 0;
}
