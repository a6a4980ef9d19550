/*
 * Checks the bar's geometry and then its pixels. The fixture writes a 200x10 blue track, a 200x10
 * yellow fill and a 12x20 grey cursor into a temporary title folder and makes it current before
 * Initialize, since the pictures are found by relative path. A test sets mProgress and calls
 * Update, which turns it into the fill's width and the cursor's place; RenderToLayer then draws
 * the result.
 */
#include "MicrophoneStateTree/MicroPhoneOperateScene/RawImageProgressBar.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "Canvas/CanvasLayer.h"
#include "src/RenderSystem/PictureFiles.h"
#include "TempFolder.h"

using namespace PictureFiles;

namespace {

std::string SolidTga(unsigned w, unsigned h, int r, int g, int b) {
  std::string data;
  // A 32-bit TGA stores a pixel as blue, green, red, alpha, hence the reversed order.
  for (unsigned i = 0; i < w * h; ++i) data += Bytes({b, g, r, 255});
  return Tga(2, w, h, 32, 0x20, data);
}

// The bar's pictures in "res/UI/UITexture/" of a title folder made current.
struct RawImageProgressBarTest : ::testing::Test {
  TempFolder title;
  std::string previous;
  RawImageProgressBar bar;
  void SetUp() override {
    char cwd[4096];
    previous = getcwd(cwd, sizeof cwd);
    std::system(("mkdir -p '" + title.Path() + "/res/UI/UITexture'").c_str());
    const std::string folder = title.Path() + "/res/UI/UITexture/";
    WriteAll(folder + "mic_time_blue.tga", SolidTga(200, 10, 0, 0, 200));
    WriteAll(folder + "mic_time_yellow.tga", SolidTga(200, 10, 250, 250, 0));
    WriteAll(folder + "mic_time_glide_button.tga", SolidTga(12, 20, 9, 9, 9));
    ASSERT_EQ(chdir(title.Path().c_str()), 0);
    bar.Initialize();
  }
  void TearDown() override {
    bar.Destroy();
    // The working folder belongs to the whole process, so later tests need the old one back.
    ASSERT_EQ(chdir(previous.c_str()), 0);
  }
};

TEST_F(RawImageProgressBarTest, FillAndCursorFollowTheProgress) {
  int x = -1, y = -1;
  bar.Update(0.016f);
  bar.GetPosition(x, y);
  EXPECT_EQ(x, 0) << "never positioned: at (0, 0)";
  EXPECT_EQ(y, 0);

  bar.SetPosition(40, 100);
  EXPECT_EQ(bar.GetLength(), 200);
  EXPECT_EQ(bar.GetMask().mWidth, 5) << "progress 0: a 5-pixel fill";
  EXPECT_EQ(bar.GetCursor().mX, 40);
  EXPECT_EQ(bar.GetCursor().mY, 94);

  bar.mProgress = 1.0f;
  bar.Update(0.016f);
  // At full progress the fill is 190 + 5 = 195 wide, 5 short of the track, and the cursor starts
  // at 40 + 190 = 230.
  EXPECT_EQ(bar.GetMask().mWidth, 195);
  EXPECT_EQ(bar.GetCursor().mX, 40 + 190);
  bar.mProgress = 0.333f;
  bar.Update(0.016f);
  EXPECT_EQ(bar.GetMask().mWidth, 68) << "trunc(190 x 0.333) + 5";

  struct Case {
    // Both borders count as hits: x from 40 to 240 and y from 100 to 110.
    int x, y;
    bool on;
  } hits[] = {{40, 100, true}, {240, 110, true}, {241, 110, false}, {240, 111, false}, {39, 105, false}};
  for (const Case& c : hits) EXPECT_EQ(bar.IsOnProgressBar(c.x, c.y), c.on) << c.x << "," << c.y;
  EXPECT_TRUE(bar.IsOnCursor(bar.GetCursor().mX + 12, 94 + 20));
  EXPECT_FALSE(bar.IsOnCursor(bar.GetCursor().mX + 13, 94));
}

TEST_F(RawImageProgressBarTest, RendersTrackCutFillAndCursor) {
  CanvasLayer layer;
  layer.Initialize(0, 0, 480, 272);
  layer.Clear();
  bar.SetPosition(40, 100);
  // Half progress gives trunc(95) + 5 = 100 columns of fill, 40 to 139, and puts the cursor at
  // column 40 + 95 = 135.
  bar.mProgress = 0.5f;
  bar.Update(0);
  auto at = [&](int column, int row) {
    // Four bytes a pixel in rows of 480: (139, 105) starts at byte (105 * 480 + 139) * 4 = 202156.
    const unsigned char* p = layer.GetBuffer() + (row * 480 + column) * 4;
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  bar.mShowCursor = 0;
  bar.RenderToLayer(layer, eOrientationLandscape);
  EXPECT_EQ(at(40, 105), (std::vector<int>{250, 250, 0, 255})) << "fill";
  EXPECT_EQ(at(139, 105), (std::vector<int>{250, 250, 0, 255})) << "fill ends after 100 columns";
  EXPECT_EQ(at(140, 100), (std::vector<int>{0, 0, 200, 255})) << "track beyond the cut fill";
  EXPECT_EQ(at(239, 109), (std::vector<int>{0, 0, 200, 255}));
  EXPECT_EQ(at(240, 105)[3], 0);
  EXPECT_EQ(at(135, 94)[3], 0) << "cursor hidden";

  // Without this, pixels of the first drawing would stay wherever the second does not draw.
  layer.Clear();
  bar.mShowCursor = 1;
  bar.RenderToLayer(layer, eOrientationLandscape);
  EXPECT_EQ(at(135, 94), (std::vector<int>{9, 9, 9, 255})) << "cursor 5 pixels inside the fill's end, 6 above";
  EXPECT_EQ(at(146, 113), (std::vector<int>{9, 9, 9, 255}));
  EXPECT_EQ(at(134, 105), (std::vector<int>{250, 250, 0, 255}));
  layer.Destroy();
}

}  // namespace
