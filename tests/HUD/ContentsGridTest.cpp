// The contents' grid of page buttons: as many as the screen has room for
// below the group's top, all inside it and none over another.
#include <gtest/gtest.h>

#include "HUD/ContentsGrid.h"

namespace {

TEST(ContentsGrid, LaysOutEveryButtonInsideTheScreenAndNoneOverAnother) {
  const struct {
    const char* what;
    int count;
    float width, top;
    int laidOut, columns;
  } cases[] = {
      {"three in a row of five", 3, 400, 200, 3, 5},
      {"seven in one row where a second would leave the screen", 7, 400, 200, 7, 7},
      {"eight in two rows of five where two fit", 8, 400, 150, 8, 5},
      {"thirty where one row of nine fits", 30, 400, 200, 9, 9},
      {"none below the screen", 3, 400, 240, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ContentsGrid::Cell> cells = ContentsGrid::Layout(c.count, c.width, c.top, 272);
    ASSERT_EQ(static_cast<int>(cells.size()), c.laidOut);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const ContentsGrid::Cell& a = cells[i];
      EXPECT_GE(a.x, 0);
      EXPECT_LE(a.x + a.width, c.width);
      EXPECT_LE(c.top + a.y + a.height, 272);
      EXPECT_GE(a.width, ContentsGrid::kMinWidth);
      EXPECT_EQ(a.y, (static_cast<int>(i) / c.columns) * ContentsGrid::kRowStep) << i;
      if (i > 0 && cells[i - 1].y == a.y) EXPECT_GT(a.x, cells[i - 1].x + cells[i - 1].width) << i;
    }
  }
  // Five or fewer keep the grid's own places: 75 apart, 70 wide, centred.
  const std::vector<ContentsGrid::Cell> three = ContentsGrid::Layout(3, 400, 200, 272);
  EXPECT_EQ(three[0].x, 15);
  EXPECT_EQ(three[2].x, 165);
  EXPECT_EQ(three[2].width, 70);
}

}  // namespace
