#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "PageBookRun.h"

// Looking at a captured look: pixels of a text or icon colour in named
// areas of the frame, where words or icons must stand and where none may.
namespace LooksRun {

using namespace PageBookRun;

struct Area {
  const char* what;
  int x0, y0, x1, y1;
};

// Pixels of `ink` in the area of the frame.
inline int InkIn(const Frame& f, const Area& a, const Rgb& ink) {
  int n = 0;
  for (int y = a.y0; y < a.y1; ++y)
    for (int x = a.x0; x < a.x1; ++x) n += Near(f(x, y), ink, 30);
  return n;
}

inline void ExpectWords(const Frame& f, const Rgb& ink, const std::vector<Area>& words,
                        const std::vector<Area>& empty) {
  for (const Area& a : words) EXPECT_GT(InkIn(f, a, ink), 20) << a.what;
  for (const Area& a : empty) EXPECT_EQ(InkIn(f, a, ink), 0) << a.what;
}

}  // namespace LooksRun
