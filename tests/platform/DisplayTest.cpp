/*
 * Composes display layers onto a software screen and checks single pixels, then draws text into a
 * plain memory surface. A layer goes through CreateHandle, Register, drawing into its buffer and
 * SwapBuffers before Compose shows it. The compositor is shared by the process, so the tests
 * destroy their handles to leave no layers behind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Morvanta/Zuli/CDisplayKio.h"
#include "Morvanta/Zuli/CFontKio.h"
#include "ZuliHost/DisplayCompositor.h"

using namespace Morvanta::Zuli;
using ZuliHost::DisplayCompositor;

namespace {

const int kW = 480, kH = 272;

// Screen pixels are stored as R, G, B, A, while the layers filled below hold B, G, R, A, so blue
// is index 2 here and index 0 there.
std::vector<uint8_t> Screen(uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = r;
    rgba[i + 1] = g;
    rgba[i + 2] = b;
    rgba[i + 3] = 255;
  }
  return rgba;
}

// Points into the vector, so it is valid only while that lives unchanged, and x and y must lie on
// the screen. For (5, 5) the offset is (5 * 480 + 5) * 4 = 9620.
const uint8_t* At(const std::vector<uint8_t>& rgba, int x, int y) {
  return &rgba[(static_cast<size_t>(y) * kW + x) * 4];
}

// Writes the whole pitch of each row in steps of four bytes, so it fits 32-bit layers only.
// Colours must already be multiplied by alpha.
void Fill(CDisplayKio& kio, tDisplayHandle h, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  uint8_t* p = kio.GetBuffer(h);
  for (size_t i = 0; i < static_cast<size_t>(kio.GetPitch(h)) * kio.GetHeight(h); i += 4) {
    p[i] = b;
    p[i + 1] = g;
    p[i + 2] = r;
    p[i + 3] = a;
  }
}

TEST(Display, LayersShowTheirLastSwapInZOrderWithAlpha) {
  CDisplayKio kio;
  // Height comes before width in CreateHandle.
  tDisplayHandle back = kio.CreateHandle(kH, kW, kPixelFormatARGB8888);
  tDisplayHandle front = kio.CreateHandle(100, 100, kPixelFormatARGB8888);
  ASSERT_NE(back, kInvalidDisplayHandle);
  EXPECT_EQ(kio.GetPitch(back), kW * 4);
  // The last argument is the depth: 2 lies behind 1.
  ASSERT_EQ(kio.Register(back, 0, 0, 2), kNoErr);
  ASSERT_EQ(kio.Register(front, 10, 20, 1), kNoErr);  // nearer the viewer
  Fill(kio, back, 0, 0, 255, 255);                    // opaque red
  Fill(kio, front, 255, 0, 0, 255);                   // opaque blue
  std::vector<uint8_t> screen = Screen(0, 255, 0);
  DisplayCompositor::Get().Compose(screen, kW, kH);
  EXPECT_EQ(At(screen, 5, 5)[1], 255) << "nothing shows before SwapBuffers";

  kio.SwapBuffers(back);
  kio.SwapBuffers(front);
  Fill(kio, back, 0, 0, 0, 0);  // drawn after the swap: not shown yet
  screen = Screen(0, 255, 0);
  DisplayCompositor::Get().Compose(screen, kW, kH);
  EXPECT_EQ(At(screen, 5, 5)[0], 255);
  EXPECT_EQ(At(screen, 10, 20)[2], 255) << "the front layer covers the back one";
  // The front layer spans x 10 to 109 and y 20 to 119, so this is its last pixel and (110, 120) is
  // the first one beyond its corner.
  EXPECT_EQ(At(screen, 109, 119)[2], 255);
  EXPECT_EQ(At(screen, 110, 120)[0], 255);

  // Levels run to 100. With the back layer hidden and the screen black, half of 255 is all that
  // remains.
  kio.SetAlpha(front, 50, true);
  kio.SetWindowPosition(back, 0, 0, kW, kH, false);
  screen = Screen(0, 0, 0);
  DisplayCompositor::Get().Compose(screen, kW, kH);
  EXPECT_EQ(At(screen, 5, 5)[0], 0) << "hidden layer";
  EXPECT_NEAR(At(screen, 50, 50)[2], 127, 1) << "half the blue at alpha level 50";

  EXPECT_EQ(kio.UnRegister(front), kNoErr);
  EXPECT_EQ(kio.DestroyHandle(front), kNoErr);
  // back was never unregistered, so destroying it must also take it off the screen for the layer
  // count to reach 0.
  EXPECT_EQ(kio.DestroyHandle(back), kNoErr);
  EXPECT_NE(kio.DestroyHandle(back), kNoErr) << "a destroyed handle is refused, not used";
  EXPECT_EQ(kio.GetBuffer(back), nullptr);
  EXPECT_EQ(DisplayCompositor::Get().LayerCount(), 0u);
}

TEST(Display, ArgbLayersComposePremultiplied) {
  CDisplayKio kio;
  tDisplayHandle h = kio.CreateHandle(4, 4, kPixelFormatARGB8888);
  kio.Register(h, 0, 0, 1);
  // 200 * 128 / 255 is about 100, and likewise 50 and 25. White behind it keeps 255 - 128 = 127
  // per channel, so the sums are 227, 177 and 152.
  Fill(kio, h, 25, 50, 100, 128);  // (200, 100, 50) at alpha 128, premultiplied
  kio.SwapBuffers(h);
  std::vector<uint8_t> screen = Screen(255, 255, 255);
  DisplayCompositor::Get().Compose(screen, kW, kH);
  EXPECT_EQ(At(screen, 1, 1)[0], 227);
  EXPECT_EQ(At(screen, 1, 1)[1], 177);
  EXPECT_EQ(At(screen, 1, 1)[2], 152);
  kio.DestroyHandle(h);
}

TEST(Display, YuvLayerClearedToBlackAndSizesChecked) {
  CDisplayKio kio;
  tDisplayHandle yuv = kio.CreateHandle(kH, kW, kPixelFormatYUV420);
  ASSERT_NE(yuv, kInvalidDisplayHandle);
  EXPECT_EQ(kio.GetPitch(yuv), 1024);
  uint8_t* p = kio.GetBuffer(yuv);
  // Each 1024-byte row starts with 480 bytes of luma, set to 0 for black; the other 544 get 128,
  // the neutral chroma value.
  for (int r = 0; r < kH; ++r) {
    std::memset(p + r * 1024, 0, kW);
    std::memset(p + r * 1024 + kW, 128, 1024 - kW);
  }
  kio.Register(yuv, 0, 0, 2);
  kio.SwapBuffers(yuv);
  std::vector<uint8_t> screen = Screen(200, 200, 200);
  DisplayCompositor::Get().Compose(screen, kW, kH);
  EXPECT_LT(At(screen, 240, 136)[0], 5);
  kio.DestroyHandle(yuv);

  EXPECT_EQ(kio.CreateHandle(0, 10, kPixelFormatARGB8888), kInvalidDisplayHandle);
  // 20000 pixels of four bytes make a pitch of 80000, more than 16 bits can hold.
  EXPECT_EQ(kio.CreateHandle(10, 20000, kPixelFormatARGB8888), kInvalidDisplayHandle) << "pitch would not fit";
  EXPECT_EQ(kio.CreateHandle(10, 10, kPixelFormatError), kInvalidDisplayHandle);
}

TEST(Font, DrawsUtf8TextIntoTheLayerMemoryClipped) {
  CFontKio font;
  EXPECT_EQ(font.LoadFont("/no/such/font.ttf", 18), kInvalidFontHndl);
  // Needs the DejaVu fonts installed at this path.
  const tFontHndl h = font.LoadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 18);
  ASSERT_NE(h, kInvalidFontHndl);
  ASSERT_EQ(font.SelectFont(h), kNoErr);
  font.SetFontColor(0xFFFFFFFF);
  std::vector<uint8_t> pixels(64 * 32 * 4, 0);
  tFontSurface surface;
  surface.width = 64;
  surface.height = 32;
  surface.pitch = 64 * 4;
  surface.buffer = pixels.data();
  surface.format = kPixelFormatARGB8888;
  ASSERT_EQ(font.DrawString("Hé", 2, 2, surface), kNoErr);
  int lit = 0;
  // Counts pixels that are both mostly opaque and bright, as white text should leave them.
  for (size_t i = 0; i < pixels.size(); i += 4)
    if (pixels[i + 3] > 128 && pixels[i] > 128) ++lit;
  EXPECT_GT(lit, 20);
  // The é takes two bytes in UTF-8 but has to count as one more glyph.
  EXPECT_GT(font.GetStringWidth("Hé"), font.GetStringWidth("H"));
  EXPECT_GT(font.GetFontHeight(), 15);
  // Off every edge: clipped, nothing written outside.
  EXPECT_EQ(font.DrawString("WWWWWWWWWW", -30, -10, surface), kNoErr);
  EXPECT_EQ(font.DrawString("WWWWWWWWWW", 50, 25, surface), kNoErr);
  surface.buffer = nullptr;
  EXPECT_NE(font.DrawString("x", 0, 0, surface), kNoErr);
}

}  // namespace
