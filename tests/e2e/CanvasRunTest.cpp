/*
 * Builds a title around a generated TGA, runs the host on it under a virtual clock, and checks
 * pixels of one captured frame for how partial alpha blends over white.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "HostRun.h"

namespace {

using namespace HostRun;

// A 20 x 10 TGA: the left half opaque red, the right half (200, 100, 50) at alpha 128.
std::string HalfTransparentTga() {
  std::string s(2, '\0');
  s += '\2';
  s += std::string(9, '\0');
  // Width 20, height 10, low byte first, 32 bits a pixel, top row first; the explicit length keeps
  // the zero bytes.
  s += std::string("\x14\0\x0a\0\x20\x28", 6);
  // Pixels are stored blue, green, red, alpha.
  for (int row = 0; row < 10; ++row)
    for (int column = 0; column < 20; ++column)
      s += column < 10 ? std::string("\0\0\xff\xff", 4) : std::string("\x32\x64\xc8\x80", 4);
  return s;
}

TEST(CanvasRun, AHalfTransparentPictureIsComposedPremultiplied) {
  TempFolder dir;
  const std::string title = MakeTitle(dir, "Title", "{}");
  // Parents come first, since mkdir makes one level only.
  for (const char* sub : {"/res", "/res/UI", "/res/UI/UITexture"}) mkdir((title + sub).c_str(), 0755);
  WriteAll(title + "/res/UI/UITexture/half.tga", HalfTransparentTga());
  RunResult run = RunHost(dir, "--virtual-clock --frames 3 --capture " + Quote(dir / "cap") + " --capture-at 2 " +
                                   Quote(CANVAS_FIXTURE_APP) + " " + Quote(title));
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string frame = dir / "cap/2.png";
  EXPECT_EQ(PixelOf(frame, 50, 30), (Rgb{255, 255, 255})) << "the white picture beneath";
  EXPECT_EQ(PixelOf(frame, 105, 55), (Rgb{255, 0, 0}));
  // 200, 100, 50 at 128 stored as 100, 50, 25, composed as src + dst x 127 / 255.
  EXPECT_EQ(PixelOf(frame, 115, 55), (Rgb{227, 177, 152}));
  // The last blended pixel; one step further both ways is white again, as fits a 20 x 10 picture
  // at (100, 50).
  EXPECT_EQ(PixelOf(frame, 119, 59), (Rgb{227, 177, 152}));
  EXPECT_EQ(PixelOf(frame, 120, 60), (Rgb{255, 255, 255}));
}

}  // namespace
