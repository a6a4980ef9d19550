/*
 * Checks the display-backed canvas layers: clipping, orientation, blending, text and the layers'
 * registration with the display compositor. Images come in as RGBA or RGB in logical coordinates
 * that depend on the orientation, while the 480 by 272 buffer holds premultiplied blue, green,
 * red, alpha. Expected pixels are therefore listed with blue first. A factory creates the layers,
 * and every test must call Destroy before deleting one, because the compositor is shared by the
 * whole process.
 */
#include "Canvas/MV/WbCanvasRGBALayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "Canvas/ColorBlendTable.h"
#include "Canvas/MV/WbCanvasFactory.h"
#include "TempFolder.h"
#include "ZuliHost/DeviceStorage.h"
#include "ZuliHost/DisplayCompositor.h"

namespace {

const int kW = 480, kH = 272;

std::vector<int> PixelAt(const CanvasLayer& layer, int column, int row) {
  const unsigned char* p = layer.GetBuffer() + (row * layer.GetWidth() + column) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// A 10 x 10 RGBA image whose red byte is the source column and green the row.
std::vector<unsigned char> Gradient() {
  std::vector<unsigned char> image(10 * 10 * 4);
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 10; ++c) {
      unsigned char* p = &image[(r * 10 + c) * 4];
      // Counting from 1 keeps column 0 and row 0 apart from untouched pixels, which are 0.
      p[0] = static_cast<unsigned char>(c + 1);
      p[1] = static_cast<unsigned char>(r + 1);
      p[2] = 0;
      p[3] = 255;
    }
  return image;
}

struct WbCanvasLayerDrawing : ::testing::Test {
  WbCanvasFactory factory;
  CanvasLayer* layer = nullptr;
  void SetUp() override {
    // The table is filled before any drawing so that blending does not depend on which tests ran
    // earlier.
    InitColorBlendTable();
    layer = factory.CreateRGBALayer(0, 0, kW, kH);
  }
  void TearDown() override {
    layer->Destroy();
    delete layer;
  }
  // Looks at the top row only and counts pixels with a nonzero alpha, so it suits images that
  // touch row 0.
  int DrawnColumns() {
    int count = 0;
    for (int c = 0; c < kW; ++c) count += layer->GetBuffer()[c * 4 + 3] != 0;
    return count;
  }
};

TEST_F(WbCanvasLayerDrawing, ClipsAgainstTheLogicalFrame) {
  const std::vector<unsigned char> image = Gradient();
  layer->Draw_Image_RGBA8888(-3, 0, 10, 10, image.data(), 10, 10, 1.0f, eOrientationLandscape);
  // Source columns 0 to 2 fall off the left edge, so layer column 0 shows source column 3 with
  // value 4. Index 2 is the red byte in display order.
  for (int c = 0; c <= 6; ++c) EXPECT_EQ(PixelAt(*layer, c, 0)[2], c + 3 + 1) << "layer column " << c;
  EXPECT_EQ(PixelAt(*layer, 7, 0)[3], 0);
  EXPECT_EQ(DrawnColumns(), 7);

  struct Case {
    int x;
    int columns;
  } cases[] = {{475, 5}, {480, 0}, {-10, 0}, {470, 10}};
  // At x 475 only columns 475 to 479 fit, which gives 5; 480 and -10 lie just wholly outside, and
  // 470 just fits.
  for (const Case& c : cases) {
    layer->Clear();
    layer->Draw_Image_RGBA8888(c.x, 0, 10, 10, image.data(), 10, 10, 1.0f, eOrientationLandscape);
    EXPECT_EQ(DrawnColumns(), c.columns) << "x " << c.x;
  }
  // Negative y skips source rows; w and h bound what is drawn.
  layer->Clear();
  layer->Draw_Image_RGBA8888(0, -4, 3, 10, image.data(), 10, 10, 1.0f, eOrientationLandscape);
  // With y at -4 the top row shows source row 4, whose green byte is 5. The width of 3 cuts the
  // ten image columns down to 3.
  EXPECT_EQ(PixelAt(*layer, 0, 0)[1], 5);
  EXPECT_EQ(DrawnColumns(), 3);
  EXPECT_EQ(PixelAt(*layer, 0, 6)[3], 0) << "6 rows remain";
  EXPECT_EQ(PixelAt(*layer, 0, 5)[3], 255);
}

TEST_F(WbCanvasLayerDrawing, MapsOrientations) {
  const unsigned char pixel[4] = {255, 0, 0, 255};
  struct Case {
    EOrientationStatus orientation;
    int column, row;
  } cases[] = {{eOrientationLandscape, 0, 0},
               {eOrientationPortrait, 479, 0},
               {eOrientationLandscape180, 479, 271},
               {eOrientationPortrait180, 0, 271},
               {static_cast<EOrientationStatus>(7), 479, 0}};
  // The logical origin lands in a different corner for each orientation. In portrait, logical x
  // runs down the rows and y runs from column 479 towards 0. The unlisted value 7 behaves like
  // portrait.
  for (const Case& c : cases) {
    layer->Clear();
    layer->Draw_Image_RGBA8888(0, 0, 1, 1, pixel, 1, 1, 1.0f, c.orientation);
    EXPECT_EQ(PixelAt(*layer, c.column, c.row), (std::vector<int>{0, 0, 255, 255})) << c.orientation;
  }
  // Portrait: the logical frame is 272 wide, so x 271 still draws and 272 does not.
  layer->Clear();
  layer->Draw_Image_RGBA8888(271, 479, 1, 1, pixel, 1, 1, 1.0f, eOrientationPortrait);
  // Logical (271, 479) is the last portrait pixel: column 479 - 479 = 0, row 271.
  EXPECT_EQ(PixelAt(*layer, 0, 271)[3], 255);
  layer->Clear();
  layer->Draw_Image_RGBA8888(272, 0, 1, 1, pixel, 1, 1, 1.0f, eOrientationPortrait);
  layer->Draw_Image_RGBA8888(0, 480, 1, 1, pixel, 1, 1, 1.0f, eOrientationPortrait);
  // ASSERT_EQ stops at the first bad byte; EXPECT_EQ could report up to 522240 failures.
  for (int i = 0; i < kW * kH * 4; ++i) ASSERT_EQ(layer->GetBuffer()[i], 0);
}

TEST_F(WbCanvasLayerDrawing, DisplayBlendStoresPremultipliedBGRA) {
  struct Case {
    const char* what;
    unsigned char source[4];
    // Written to all four bytes of the target pixel, so 0 means transparent black and 255 opaque
    // white.
    unsigned char under;
    bool subRectangle;
    std::vector<int> result;
  } cases[] = {
      {"opaque", {255, 0, 0, 255}, 0, false, {0, 0, 255, 255}},
      {"half over zero", {200, 100, 50, 128}, 0, false, {25, 50, 100, 128}},
      {"half over white", {200, 100, 50, 128}, 255, false, {152, 177, 227, 255}},
      {"sub-rectangle opaque over zero", {255, 0, 0, 255}, 0, true, {0, 0, 254, 254}},
      {"sub-rectangle opaque over white", {255, 0, 0, 255}, 255, true, {1, 1, 255, 255}},
  };
  // The sub-rectangle overload weighs an opaque pixel as 254, not 255. Over zero that leaves red
  // and alpha at 254; over white, 1 part of the old pixel remains, so blue and green read 1 and
  // red 254 + 1 = 255. The half-opaque rows give the same sums as the plain layer, in reversed
  // colour order.
  for (const Case& c : cases) {
    std::fill(layer->GetBuffer(), layer->GetBuffer() + 4, c.under);
    if (c.subRectangle)
      layer->Draw_Image_RGBA8888(0, 0, 0, 0, 1, 1, c.source, 1, 1, 1.0f, eOrientationLandscape);
    else
      layer->Draw_Image_RGBA8888(0, 0, 1, 1, c.source, 1, 1, 1.0f, eOrientationLandscape);
    EXPECT_EQ(PixelAt(*layer, 0, 0), c.result) << c.what;
  }
  // Global opacity: alpha 0.0 changes nothing; 0.5 halves the source alpha.
  std::fill(layer->GetBuffer(), layer->GetBuffer() + 4, 0);
  const unsigned char red[4] = {255, 0, 0, 255};
  layer->Draw_Image_RGBA8888(0, 0, 1, 1, red, 1, 1, 0.0f, eOrientationLandscape);
  EXPECT_EQ(PixelAt(*layer, 0, 0), (std::vector<int>{0, 0, 0, 0}));
  layer->Draw_Image_RGBA8888(0, 0, 1, 1, red, 1, 1, 0.5f, eOrientationLandscape);
  // 255 * 0.5 is cut down to 127, and red is premultiplied by it, so both bytes read 127.
  EXPECT_EQ(PixelAt(*layer, 0, 0), (std::vector<int>{0, 0, 127, 127}));
  layer->Draw_Image_RGBA8888(1, 0, 1, 1, red, 1, 1, 7.0f, eOrientationLandscape);
  EXPECT_EQ(PixelAt(*layer, 1, 0), (std::vector<int>{0, 0, 255, 255})) << "opacity above 1 is held at 1";

  const unsigned char rgb[6] = {10, 20, 30, 40, 50, 60};
  layer->Draw_Image_RGB888(0, 1, rgb, 1, 1, eOrientationLandscape);
  EXPECT_EQ(PixelAt(*layer, 0, 1), (std::vector<int>{30, 20, 10, 255}));
  // Starts at source column 1 of a two-pixel image, so only one of the 5 by 5 requested pixels
  // exists and it lands at the target's left edge.
  layer->Draw_Image_RGB888(0, 2, 1, 0, 5, 5, rgb, 2, 1, eOrientationLandscape);
  EXPECT_EQ(PixelAt(*layer, 0, 2), (std::vector<int>{60, 50, 40, 255}));
  EXPECT_EQ(PixelAt(*layer, 1, 2)[3], 0) << "the sub-rectangle ends at the image's edge";

  testing::internal::CaptureStdout();
  layer->Draw_Image_RGB565(0, 3, rgb, 1, 1, eOrientationLandscape);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Assertion failed: FALSE\n");
  EXPECT_EQ(PixelAt(*layer, 0, 3)[3], 0);
}

TEST(WbCanvasLayer, FactoryLayersOnTheDisplay) {
  WbCanvasFactory factory;
  // Only the difference is checked, since the compositor may already hold layers from elsewhere in
  // the process.
  const size_t before = ZuliHost::DisplayCompositor::Get().LayerCount();
  testing::internal::CaptureStdout();
  CanvasLayer* rgba = factory.CreateRGBALayer(0, 0, kW, kH);
  CanvasLayer* yuv = factory.CreateYUVLayer(0, 0, kW, kH);
  CanvasLayer* ogl = factory.CreateOglLayer(0, 0, kW, kH);
  EXPECT_EQ(
      testing::internal::GetCapturedStdout(),
      "[WbCanvasLayer][Initialize] Register RGBA layer layer.\n[WbCanvasLayer][Initialize] Register YUV layer.\n");
  // The Ogl layer registers nothing: it prints no line, adds no display layer and keeps the
  // invalid handle.
  EXPECT_EQ(ZuliHost::DisplayCompositor::Get().LayerCount(), before + 2);

  auto* wbRgba = static_cast<WbCanvasLayer*>(rgba);
  auto* wbYuv = static_cast<WbCanvasLayer*>(yuv);
  auto* wbOgl = static_cast<WbCanvasLayer*>(ogl);
  EXPECT_EQ(wbRgba->GetLayerType(), eWbCanvasLayerRGBA);
  EXPECT_EQ(wbYuv->GetLayerType(), eWbCanvasLayerYUV);
  EXPECT_EQ(wbOgl->GetLayerType(), eWbCanvasLayerOgl);
  EXPECT_EQ(wbRgba->GetLayerHandle()->zOrder, 1);
  EXPECT_EQ(wbYuv->GetLayerHandle()->zOrder, 2);
  EXPECT_EQ(wbOgl->GetLayerHandle(), Morvanta::Zuli::kInvalidDisplayHandle);

  // The YUV display memory is black: luma 0, the rest of each row 128.
  Morvanta::Zuli::CDisplayKio display;
  const int pitch = display.GetPitch(wbYuv->GetLayerHandle());
  ASSERT_EQ(pitch, 1024);
  const unsigned char* yuvBytes = display.GetBuffer(wbYuv->GetLayerHandle());
  for (int r : {0, 271}) {
    // The pitch of 1024 exceeds the width, so each row has 480 luma bytes followed by 544 others.
    // The first and last rows stand for the whole picture.
    EXPECT_EQ(std::count(yuvBytes + r * pitch, yuvBytes + r * pitch + kW, 0), kW);
    EXPECT_EQ(std::count(yuvBytes + r * pitch + kW, yuvBytes + (r + 1) * pitch, 128), 1024 - kW);
  }
  yuv->Clear();
  ogl->Clear();
  EXPECT_EQ(yuvBytes[kW], 128) << "clearing a YUV layer changes nothing";

  // A nonzero fill first, so that the following Clear has something to remove.
  std::fill(rgba->GetBuffer(), rgba->GetBuffer() + kW * kH * 4, 7);
  rgba->Clear();
  EXPECT_EQ(std::count(rgba->GetBuffer(), rgba->GetBuffer() + kW * kH * 4, 0), kW * kH * 4);
  rgba->SetVisible(0);
  EXPECT_FALSE(wbRgba->GetLayerHandle()->visible);

  // Text only after InitFont (which needs the device font); before it nothing.
  rgba->DrawString(10, 10, "abc", eOrientationLandscape);
  EXPECT_EQ(std::count(rgba->GetBuffer(), rgba->GetBuffer() + kW * kH * 4, 0), kW * kH * 4);

  // The Ogl layer goes through the same Destroy even though it never had a display handle. The
  // count must then return to its starting value.
  for (CanvasLayer* layer : {rgba, yuv, ogl}) {
    layer->Destroy();
    delete layer;
  }
  EXPECT_EQ(ZuliHost::DisplayCompositor::Get().LayerCount(), before);
}

TEST(WbCanvasLayer, DrawsWhiteTextWithTheDeviceFontAfterInitFont) {
  TempFolder folder;
  // Storage has to be configured first, because the font folder is derived from its root.
  ASSERT_TRUE(ZuliHost::DeviceStorage::Get().Configure(folder / "device", 1));
  const std::string fonts = ZuliHost::DeviceStorage::Get().Root() + "Fonts/";
  std::system(("mkdir -p '" + fonts + "'").c_str());
  // A system font stands in under the device font's name, so this test needs DejaVu Sans installed
  // at that path.
  WriteAll(fonts + "MVCurry.ttf", ReadAll("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  WbCanvasFactory factory;
  testing::internal::CaptureStdout();
  CanvasLayer* layer = factory.CreateRGBALayer(0, 0, kW, kH);
  testing::internal::GetCapturedStdout();
  layer->InitFont();
  layer->DrawString(10, 10, "Record", eOrientationPortrait);
  int lit = 0;
  // Alpha and red above 200 mean nearly opaque, bright pixels, so faint glyph edges are not
  // counted. The limit of 30 is loose, to leave room for differences in rasterising.
  for (int i = 0; i < kW * kH * 4; i += 4) lit += layer->GetBuffer()[i + 3] > 200 && layer->GetBuffer()[i + 2] > 200;
  EXPECT_GT(lit, 30);
  // In portrait, logical (10, 10) is layer column 469, row 10, so this pixel lies far from the
  // text.
  EXPECT_EQ(PixelAt(*layer, 300, 200)[3], 0) << "only near the text";
  layer->Destroy();
  delete layer;
}

}  // namespace
