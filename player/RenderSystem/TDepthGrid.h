#pragma once

// A screen-sized grid of 16 x 16 pixel cells holding one float depth each. Its
// users index it as (pixel >> 4) + 1, so there is one cell of margin left of
// and above the screen and two right of and below it.
struct TDepthGrid {
  static constexpr int kCellShift = 4;  // 16 pixels per cell
  static constexpr int kMargin = 3;

  int width = 0;   // cells per row
  int height = 0;  // rows
  float** rows = nullptr;

  // Replaces any earlier grid with one for a screen of that size, every
  // cell zero. False, with the grid left empty, when there is no memory.
  bool create(int screenWidth, int screenHeight);
  void destroy();
  ~TDepthGrid() { destroy(); }
};

// The render system's depth grid, empty before start-up and after shut-down.
extern TDepthGrid TDepthBuf;
