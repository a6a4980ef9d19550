// The contents' grid of page buttons: as many as the screen has room for
// below the group's top, all inside it and none over another, each drawn
// inside its place; with the page arrows, every button on a page of its own
// between them.
#include <gtest/gtest.h>

#include "HUD/ContentsGrid.h"

namespace {

bool Inside(const ContentsGrid::Cell& a, float width, float top) {
  return a.x >= 0 && a.x + a.width <= width && a.y >= 0 && top + a.y + a.height <= 272;
}

// The button's look, drawn at its own size scaled, inside the button's cell.
bool DrawnWithin(const ContentsGrid::Cell& a) {
  const ContentsGrid::Drawn d = ContentsGrid::DrawnIn(a);
  return d.scale > 0 && d.x >= a.x && d.x + ContentsGrid::kWidth * d.scale <= a.x + a.width && d.y >= a.y &&
         d.y + ContentsGrid::kHeight * d.scale <= a.y + a.height;
}

bool Apart(const ContentsGrid::Cell& a, const ContentsGrid::Cell& b) {
  return a.x + a.width < b.x || b.x + b.width < a.x || a.y + a.height < b.y || b.y + b.height < a.y;
}

TEST(ContentsGrid, LaysOutEveryButtonInsideTheScreenAndNoneOverAnother) {
  const struct {
    const char* what;
    int count;
    float width, top;
    bool arrows;
    int laidOut, columns, pages;
  } cases[] = {
      {"three in a row of five", 3, 400, 200, true, 3, 5, 1},
      {"seven in one row where a second would leave the screen", 7, 400, 200, true, 7, 7, 1},
      {"eight in two rows of five where two fit", 8, 400, 150, false, 8, 5, 1},
      {"nine in one row, still without pages", 9, 400, 200, true, 9, 9, 1},
      {"thirty where one row of nine fits, without arrows", 30, 400, 200, false, 9, 9, 1},
      {"fourteen in two pages of seven between the arrows", 14, 400, 200, true, 14, 9, 2},
      {"thirty in pages of two rows of nine", 30, 400, 150, true, 30, 9, 2},
      {"a group too narrow for the arrows and a button", 4, 80, 200, true, 1, 1, 1},
      {"none below the screen", 3, 400, 240, true, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ContentsGrid::Grid grid = ContentsGrid::Layout(c.count, c.width, c.top, 272, c.arrows);
    ASSERT_EQ(static_cast<int>(grid.cells.size()), c.laidOut);
    ASSERT_EQ(grid.pages, c.pages);
    std::vector<ContentsGrid::Cell> arrows;
    if (grid.pages > 1) arrows = {grid.back, grid.forward};
    // Each page's buttons follow in rows, all inside the screen and clear
    // of each other and of the arrows.
    for (std::size_t i = 0; i < grid.cells.size(); ++i) {
      const ContentsGrid::Cell& a = grid.cells[i];
      const int page = static_cast<int>(i) / grid.perPage;
      const int place = static_cast<int>(i) % grid.perPage + (grid.pages > 1 ? 1 : 0);
      EXPECT_TRUE(Inside(a, c.width, c.top)) << i;
      EXPECT_TRUE(DrawnWithin(a)) << i;
      EXPECT_GE(a.width, ContentsGrid::kMinWidth) << i;
      EXPECT_EQ(a.y, (place / c.columns) * ContentsGrid::kRowStep) << i;
      for (std::size_t k = page * grid.perPage; k < i; ++k) EXPECT_TRUE(Apart(grid.cells[k], a)) << k << " " << i;
      for (const ContentsGrid::Cell& arrow : arrows) EXPECT_TRUE(Apart(arrow, a)) << i;
    }
    for (const ContentsGrid::Cell& arrow : arrows) EXPECT_TRUE(Inside(arrow, c.width, c.top));
  }
  // Five or fewer keep the grid's own places: 75 apart, 70 wide, centred.
  const ContentsGrid::Grid three = ContentsGrid::Layout(3, 400, 200, 272, true);
  EXPECT_EQ(three.cells[0].x, 15);
  EXPECT_EQ(three.cells[2].x, 165);
  EXPECT_EQ(three.cells[2].width, 70);
  EXPECT_EQ(ContentsGrid::DrawnIn(three.cells[2]).scale, 1);
  // A page's arrows stand at the row's two ends, its buttons in the same
  // places on every page.
  const ContentsGrid::Grid fourteen = ContentsGrid::Layout(14, 400, 200, 272, true);
  EXPECT_EQ(fourteen.perPage, 7);
  EXPECT_EQ(fourteen.back.x, 0);
  EXPECT_EQ(fourteen.forward.x + fourteen.forward.width, 400);
  EXPECT_EQ(fourteen.cells[0].x, fourteen.cells[7].x);
  EXPECT_EQ(fourteen.cells[6].x, fourteen.cells[13].x);
}

}  // namespace
