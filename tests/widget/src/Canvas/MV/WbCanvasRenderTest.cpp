/*
 * Checks how a canvas render presents a layer on the display. The fixture makes an RGBA layer and
 * a render from the same factory; each test paints the layer's own buffer, fills the display
 * memory with a marker byte, draws, and compares. Two views matter: the display layer's memory,
 * which a draw writes, and the shown copy, which changes with a swap.
 */
#include "Canvas/MV/WbCanvasRender.h"

#include <gtest/gtest.h>

#include <vector>

#include "Canvas/CanvasLayer.h"
#include "Canvas/ColorBlendTable.h"
#include "Canvas/MV/WbCanvasFactory.h"
#include "Canvas/MV/WbCanvasLayer.h"
#include "ZuliHost/DisplayCompositor.h"

namespace {

const int kW = 480, kH = 272;
using Morvanta::Zuli::CDisplayKio;

struct WbCanvasRenderPresent : ::testing::Test {
  WbCanvasFactory factory;
  WbCanvasLayer* layer = nullptr;
  CanvasRender* render = nullptr;
  CDisplayKio display;
  void SetUp() override {
    InitColorBlendTable();
    testing::internal::CaptureStdout();
    layer = static_cast<WbCanvasLayer*>(factory.CreateRGBALayer(0, 0, kW, kH));
    testing::internal::GetCapturedStdout();
    render = factory.CreateRender();
  }
  // The test owns both objects the factory returned; the layer is destroyed before it is deleted.
  void TearDown() override {
    layer->Destroy();
    delete layer;
    delete render;
  }
  // The display layer's memory and what it shows since the last swap.
  const unsigned char* Memory() const { return display.GetBuffer(layer->GetLayerHandle()); }
  const unsigned char* Shown() const { return layer->GetLayerHandle()->shown.data(); }
  void FillMemory(unsigned char value) {
    std::fill(display.GetBuffer(layer->GetLayerHandle()), display.GetBuffer(layer->GetLayerHandle()) + kW * kH * 4,
              value);
  }
  // B, G, R, A = 50, 100, 200, 255 everywhere, and one distinct pixel.
  void Paint() {
    unsigned char* b = layer->GetBuffer();
    for (int i = 0; i < kW * kH * 4; i += 4) {
      b[i] = 50;
      b[i + 1] = 100;
      b[i + 2] = 200;
      b[i + 3] = 255;
    }
    // Byte 4 is the blue byte of the second pixel, so it tells this picture from a uniform fill.
    b[4] = 1;
  }
};

TEST_F(WbCanvasRenderPresent, CopiesAtOneZeroesAtZeroAndScalesBetween) {
  // 1.0000001f rounds to the next float above 1, so an alpha just over one must copy unscaled too.
  for (float alpha : {1.0f, 1.0000001f}) {
    Paint();
    // No painted byte is 9, so bytes that the draw failed to write would show up in the
    // comparison.
    FillMemory(9);
    render->PreDraw();
    render->DrawLayer(layer, alpha);
    render->PostDraw();
    EXPECT_TRUE(std::equal(layer->GetBuffer(), layer->GetBuffer() + kW * kH * 4, Memory())) << alpha;
    EXPECT_EQ(Shown()[4], 1) << "presented with the swap";
  }
  // No PreDraw or PostDraw surrounds this draw, yet the shown bytes must change, so DrawLayer
  // itself has to swap.
  render->DrawLayer(layer, 0.0f);
  EXPECT_EQ(std::count(Memory(), Memory() + kW * kH * 4, 0), kW * kH * 4);
  EXPECT_EQ(Shown()[0], 0);

  render->DrawLayer(layer, 0.5f);
  // Bytes 8 to 11 are the third pixel, clear of the distinct one. The values fit an alpha of 127
  // out of 255 with the fraction dropped: 50 * 127 / 255 = 24.9 gives 24, and 200 * 127 / 255 =
  // 99.6 gives 99.
  EXPECT_EQ((std::vector<int>{Memory()[8], Memory()[9], Memory()[10], Memory()[11]}),
            (std::vector<int>{24, 49, 99, 127}));
}

TEST_F(WbCanvasRenderPresent, PresentsOnlyRgbaDisplayLayers) {
  Paint();
  FillMemory(9);
  CanvasLayer plain;
  plain.Initialize(0, 0, kW, kH);
  testing::internal::CaptureStdout();
  render->DrawLayer(&plain, 1.0f);
  // A layer of the base class is reported on stdout and the program goes on, so the draw must
  // return after the message.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Assertion failed: WbLayer\n");
  plain.Destroy();

  testing::internal::CaptureStdout();
  CanvasLayer* yuv = factory.CreateYUVLayer(0, 0, kW, kH);
  CanvasLayer* ogl = factory.CreateOglLayer(0, 0, kW, kH);
  testing::internal::GetCapturedStdout();
  render->DrawLayer(yuv, 1.0f);
  render->DrawLayer(ogl, 1.0f);
  // The memory looked at is the fixture's RGBA layer; a copy of its painted buffer would have put
  // 50 here.
  EXPECT_EQ(Memory()[0], 9) << "nothing presented";
  for (CanvasLayer* other : {yuv, ogl}) {
    other->Destroy();
    delete other;
  }
}

}  // namespace
