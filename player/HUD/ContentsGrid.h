#pragma once
#include <vector>

// The contents tab's page buttons laid out in the menu's preview group: rows
// of buttons 70 x 40, 75 apart, 45 between rows, centred across the group,
// in as many rows as stay on the screen below the group's top. A row takes
// more than five buttons, narrower and closer, before a button is left out:
// every button laid out is inside the screen and none covers another, its
// look drawn scaled down to its place (DrawnIn). With
// more buttons than that, a menu that has the two page arrows shows them in
// pages: the back arrow in the first place of a page, the forward arrow in
// its last, the buttons between. The player lays its grid out with it and
// the title check measures a menu with it, so the two never disagree on
// what a child can press.
class ContentsGrid {
 public:
  struct Cell {
    float x, y;  // in the group
    float width, height;
  };
  struct Grid {
    // Each button's place on its page, for the buttons laid out: the first
    // `cells.size()` of them.
    std::vector<Cell> cells;
    // The buttons a page holds; button i is on page i / perPage.
    int perPage = 0;
    int pages = 0;
    // The page arrows' places, when there is more than one page.
    Cell back{}, forward{};
  };
  static constexpr int kColumns = 5;
  static constexpr float kColumnStep = 75.0f;
  static constexpr float kRowStep = 45.0f;
  static constexpr float kWidth = 70.0f;
  static constexpr float kHeight = 40.0f;
  // A button narrower than this is too small for a child's finger.
  static constexpr float kMinWidth = 40.0f;
  static constexpr float kGap = kColumnStep - kWidth;

  // The grid of `count` buttons for a group of that width whose top stands
  // `groupTop` below the screen's top; `arrows` when the menu has both page
  // arrows. Without pages those that do not fit are left out.
  static Grid Layout(int count, float groupWidth, float groupTop, float screenHeight, bool arrows);

  // Where a page button is drawn in its cell. Its look is drawn at the look's
  // own size (kWidth x kHeight) whatever the button's bounds, so a narrower
  // cell draws the whole look scaled down to the cell's width, in the middle
  // of the cell's height: the picture keeps its shape and stays in its cell.
  struct Drawn {
    float x, y;   // in the group
    float scale;  // of the look, in both directions
  };
  static Drawn DrawnIn(const Cell& cell);
};
