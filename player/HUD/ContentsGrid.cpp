#include "HUD/ContentsGrid.h"

#include <algorithm>
#include <cmath>

ContentsGrid::Grid ContentsGrid::Layout(int count, float groupWidth, float groupTop, float screenHeight, bool arrows) {
  Grid grid;
  if (count <= 0 || groupTop + kHeight > screenHeight) return grid;
  int const rows = 1 + static_cast<int>(std::floor((screenHeight - groupTop - kHeight) / kRowStep));
  // The widest row a group holds at the smallest button.
  int const widest = std::max(1, static_cast<int>(std::floor((groupWidth + kGap) / (kMinWidth + kGap))));
  int const places = rows * widest;
  // Pages take two places for their arrows and leave at least one button.
  bool const paged = arrows && count > places && places >= 3;
  int const columns = paged ? widest : std::min(widest, std::max(kColumns, (count + rows - 1) / rows));
  float const step = std::min(kColumnStep, (groupWidth + kGap) / static_cast<float>(columns));
  float const width = std::min(kWidth, step - kGap);
  // Whole pixels, as the grid has always been placed.
  float const left = std::trunc((groupWidth - ((columns - 1) * step + width)) / 2.0f);
  auto const place = [&](int k) {
    return Cell{std::trunc((k % columns) * step) + left, (k / columns) * kRowStep, std::trunc(width), kHeight};
  };
  if (!paged) {
    int const fit = std::min(count, rows * columns);
    for (int j = 0; j < fit; ++j) grid.cells.push_back(place(j));
    grid.perPage = fit;
    grid.pages = fit > 0 ? 1 : 0;
    return grid;
  }
  grid.perPage = places - 2;
  grid.pages = (count + grid.perPage - 1) / grid.perPage;
  for (int j = 0; j < count; ++j) grid.cells.push_back(place(1 + j % grid.perPage));
  grid.back = place(0);
  grid.forward = place(places - 1);
  return grid;
}

ContentsGrid::Drawn ContentsGrid::DrawnIn(const Cell& cell) {
  float const scale = std::min(1.0f, cell.width / kWidth);
  // Whole pixels, as the cells are.
  return Drawn{cell.x, cell.y + std::round((cell.height - kHeight * scale) / 2.0f), scale};
}
