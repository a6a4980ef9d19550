#include "HUD/ContentsGrid.h"

#include <algorithm>
#include <cmath>

std::vector<ContentsGrid::Cell> ContentsGrid::Layout(int count, float groupWidth, float groupTop, float screenHeight) {
  std::vector<Cell> cells;
  if (count <= 0 || groupTop + kHeight > screenHeight) return cells;
  int const rows = 1 + static_cast<int>(std::floor((screenHeight - groupTop - kHeight) / kRowStep));
  // The widest row a group holds at the smallest button.
  int const widest = std::max(1, static_cast<int>(std::floor((groupWidth + kGap) / (kMinWidth + kGap))));
  int const columns = std::min(widest, std::max(kColumns, (count + rows - 1) / rows));
  float const step = std::min(kColumnStep, (groupWidth + kGap) / static_cast<float>(columns));
  float const width = std::min(kWidth, step - kGap);
  // Whole pixels, as the grid has always been placed.
  float const left = std::trunc((groupWidth - ((columns - 1) * step + width)) / 2.0f);
  int const fit = std::min(count, rows * columns);
  for (int j = 0; j < fit; ++j)
    cells.push_back({std::trunc((j % columns) * step) + left, (j / columns) * kRowStep, std::trunc(width), kHeight});
  return cells;
}
