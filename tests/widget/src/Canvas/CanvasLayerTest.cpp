/*
 * Checks the plain canvas layer, which blends images into a memory buffer of four bytes per pixel,
 * and the table of colour products. Here pixels stay in the red, green, blue, alpha order of the
 * source. Each drawing test gets a cleared layer of 8 by 4 pixels and reads single pixels back as
 * four integers.
 */
#include "Canvas/CanvasLayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "Canvas/ColorBlendTable.h"

namespace {

std::vector<int> PixelAt(const CanvasLayer& layer, int column, int row) {
  // Rows follow each other without padding, so the offset is (row * width + column) * 4. No bounds
  // are checked.
  const unsigned char* p = layer.GetBuffer() + (row * layer.GetWidth() + column) * 4;
  return {p[0], p[1], p[2], p[3]};
}

void FillLayer(CanvasLayer& layer, unsigned char value) {
  std::fill(layer.GetBuffer(), layer.GetBuffer() + layer.GetWidth() * layer.GetHeight() * 4, value);
}

TEST(WidgetColorBlendTable, HoldsTruncatedProducts) {
  InitColorBlendTable();
  EXPECT_EQ(gColorBlendTable[255][255], 255);
  EXPECT_EQ(gColorBlendTable[255][128], 128);
  EXPECT_EQ(gColorBlendTable[128][128], 64);
  // Entries are a * b / 255 rounded down: 128 * 128 / 255 gives 64, and 254 / 255 gives 0.
  EXPECT_EQ(gColorBlendTable[1][254], 0);
  EXPECT_EQ(gColorBlendTable[0][200], 0);
}

struct CanvasLayerBase : ::testing::Test {
  CanvasLayer layer;
  void SetUp() override {
    layer.Initialize(0, 0, 8, 4);
    layer.Clear();
  }
  void TearDown() override { layer.Destroy(); }
};

TEST_F(CanvasLayerBase, BlendsInSourceOrderWithIntegerDivision) {
  const unsigned char pixel[4] = {200, 100, 50, 128};
  layer.Draw_Image_RGBA8888(0, 0, 1, 1, pixel, 1, 1, 1.0f, eOrientationLandscape);
  // Over zero each colour becomes colour * 128 / 255, so 200 gives 100, 100 gives 50 and 50 gives
  // 25.
  EXPECT_EQ(PixelAt(layer, 0, 0), (std::vector<int>{100, 50, 25, 128}));
  FillLayer(layer, 255);
  layer.Draw_Image_RGBA8888(0, 0, 1, 1, pixel, 1, 1, 1.0f, eOrientationLandscape);
  // The old 255 adds 255 * (255 - 128) / 255 = 127 to each byte, so 100 becomes 227 and alpha 128
  // + 127 = 255.
  EXPECT_EQ(PixelAt(layer, 0, 0), (std::vector<int>{227, 177, 152, 255}));

  layer.Draw_Image_RGBA8888(1, 0, 1, 1, pixel, 1, 1, 0.0f, eOrientationLandscape);
  EXPECT_EQ(PixelAt(layer, 1, 0), (std::vector<int>{255, 255, 255, 255})) << "alpha 0 changes nothing";

  const unsigned char rgb[3] = {10, 20, 30};
  layer.Draw_Image_RGB888(2, 0, rgb, 1, 1, eOrientationLandscape);
  EXPECT_EQ(PixelAt(layer, 2, 0), (std::vector<int>{10, 20, 30, 255}));
}

TEST_F(CanvasLayerBase, UnsupportedAndInertOperations) {
  const unsigned char data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  testing::internal::CaptureStdout();
  layer.Draw_Image_RGB565(0, 0, data, 2, 2, eOrientationLandscape);
  // The failed assertion only prints and execution goes on, so the test can then check that no
  // pixel changed.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Assertion failed: FALSE\n");
  EXPECT_EQ(PixelAt(layer, 0, 0), (std::vector<int>{0, 0, 0, 0}));
  layer.DrawString(0, 0, "text", eOrientationLandscape);
  EXPECT_EQ(PixelAt(layer, 0, 0), (std::vector<int>{0, 0, 0, 0}));

  // The colour operation weighs each colour by the pixel's own alpha.
  FillLayer(layer, 0);
  unsigned char* p = layer.GetBuffer() + (1 * 8 + 2) * 4;
  p[0] = 200;
  p[3] = 128;
  layer.Draw_Image_WithColor(2, 1, 1, 1, 9, 9, 9, 1.0f, eOrientationPortrait);
  // 200 * 128 / 255 gives 100, and the alpha itself stays at 128.
  EXPECT_EQ(PixelAt(layer, 2, 1), (std::vector<int>{100, 0, 0, 128}));
  layer.Draw_Image_WithColor(-5, -5, 100, 100, 9, 9, 9, 1.0f, eOrientationLandscape);  // never outside
}

}  // namespace
