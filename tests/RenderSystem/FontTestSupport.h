/*
 * Shared ground for font tests: a made-up block font built in memory, a fixture that gives each
 * test new texture and font managers, and a pixel counter for the result. SetUp builds the block
 * font's metrics and texture bytes once per test, and loadBlockFont hands them to the font
 * manager. loadDejaVu instead points the manager's global search path at a system folder, which
 * TearDown puts back.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/ImageBytes.h"
#include "RenderSystem/UDImage.h"
#include "RenderSystem/XFontManager.h"
#include "RenderTestSupport.h"
#include "ScopedTempFolder.h"

namespace fonttest {

const char kDejaVuFolder[] = "/usr/share/fonts/truetype/dejavu";
const char kDejaVuSans[] = "DejaVuSans.ttf";

// A prebuilt font whose glyphs are solid blocks, so widths and places are
// easy to reckon: letters, digits, '|' and '-' advance 7 and draw a 7 x 10
// block 5 pixels below the pen; the space advances 5; other bytes are absent.
struct BlockFont {
  static const unsigned kSize = 10;
  static const unsigned kLineHeight = 20;
  static const unsigned kAdvance = 7;
  static const unsigned kSpaceAdvance = 5;
  static const unsigned kBlockHeight = 10;
  static const unsigned kTop = 5;
  static const unsigned kAtlasSide = 64;

  static bool drawn(unsigned c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '|' || c == '-';
  }

  // Builds the table the font manager reads: a short header, then one record per byte value. The
  // string starts as zeros, so a glyph that isn't filled in counts as absent. Passing withN as
  // false drops just the letter n, and another space advance gives a variant to compare with.
  static std::string metrics(unsigned spaceAdvance = kSpaceAdvance, bool withN = true) {
    std::string block(XFontManager::kMetricsSize, '\0');
    block[0] = static_cast<char>(kSize);
    block[1] = 0;
    block[2] = static_cast<char>(kLineHeight);
    // The two atlas sides sit at odd offsets, 3 and 5, so they are written through a helper on
    // bytes rather than through a 16-bit pointer, which would be misaligned.
    ImageBytes::PutU16(reinterpret_cast<unsigned char*>(&block[3]), kAtlasSide);
    ImageBytes::PutU16(reinterpret_cast<unsigned char*>(&block[5]), kAtlasSide);
    for (unsigned c = 0; c < XFontManager::kGlyphCount; ++c) {
      unsigned char* r = reinterpret_cast<unsigned char*>(
          &block[XFontManager::kMetricsHeaderSize + c * XFontManager::kMetricsRecordSize]);
      if (c == ' ') {
        // The space gets an advance but no width or height, so it moves the pen and draws nothing.
        r[8] = static_cast<unsigned char>(spaceAdvance);
      } else if (drawn(c) && (withN || c != 'n')) {
        r[4] = kAdvance;
        r[5] = kBlockHeight;
        r[7] = kTop;
        r[8] = kAdvance;
      }
    }
    return block;
  }

  // A white, opaque 64 x 64 UDI image.
  static std::string texture(const ScopedTempFolder& dir) {
    BMPData image;
    imagetest::StartRecord(image, kAtlasSide, kAtlasSide, 1, 32, 0);
    // Four bytes per pixel, 64 x 64 x 4 = 16384 in all, each 255. With the whole atlas white, a
    // glyph looks the same wherever its block is cut from.
    std::memset(image.pixels, 255, kAtlasSide * kAtlasSide * 4);
    const std::string path = dir / "block.udi";
    EXPECT_EQ(UDImage::SaveUDIFile(path.c_str(), image, false), 0);
    std::string bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    char buffer[4096];
    // The image goes through a file because the saver writes to a path while the font loader takes
    // bytes. If the file can't be opened, the loop never runs and the result is empty.
    for (size_t n; f && (n = std::fread(buffer, 1, sizeof(buffer), f)) > 0;) bytes.append(buffer, n);
    if (f) std::fclose(f);
    return bytes;
  }
};

// The shared test context current, fresh texture and font managers (the
// fonts go before their textures), nearest sampling for exact texels.
class FontTest : public ::testing::Test {
 protected:
  ScopedTempFolder dir;
  std::string savedPath;
  std::string blockMetrics;
  std::string blockTexture;

  void SetUp() override {
    // The context has to be current before the old managers are deleted, since GL calls act on the
    // current context.
    testGL().MakeCurrent();
    delete XFontManager::instance_;
    XFontManager::instance_ = nullptr;
    delete GLTextureManager::instance_;
    GLTextureManager::instance_ = nullptr;
    gxGetTextureManager().SetDefaultParam({GL_NEAREST, GL_CLAMP_TO_EDGE});
    // A copy of the text, because loadDejaVu overwrites the global buffer in place.
    savedPath = XFontManager::sPath;
    blockMetrics = BlockFont::metrics();
    blockTexture = BlockFont::texture(dir);
  }
  void TearDown() override {
    delete XFontManager::instance_;
    XFontManager::instance_ = nullptr;
    std::strcpy(XFontManager::sPath, savedPath.c_str());
    delete GLTextureManager::instance_;
    GLTextureManager::instance_ = nullptr;
  }
  XFontManager& fm() { return XFontManager::instance(); }

  // Passes on addresses and sizes of the strings, so a caller's own metrics must live at least
  // through the call. Null means the fixture's standard metrics.
  XFont* loadBlockFont(const char* name = "block", const std::string* metrics = nullptr) {
    const std::string& m = metrics ? *metrics : blockMetrics;
    return fm().loadFont(FontInitParam{name, nullptr, nullptr, m.data(), static_cast<unsigned>(m.size()),
                                       blockTexture.data(), static_cast<unsigned>(blockTexture.size())},
                         false);
  }
  XFont* loadDejaVu(unsigned size, bool italic = false, bool bold = false, bool antialias = true, int ySpacing = 0) {
    std::strcpy(XFontManager::sPath, kDejaVuFolder);
    return fm().loadFont(kDejaVuSans, size, 0, ySpacing, italic, bold, antialias, false);
  }
};

// Pixels of the frame brighter than `level` in red, inside a rectangle.
inline int inkIn(const Frame& frame, int x0, int y0, int x1, int y1, int level = 64) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += frame.at(x, y).r > level ? 1 : 0;
  return n;
}

}  // namespace fonttest
