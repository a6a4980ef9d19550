/*
 * Exercises the texture manager from file bytes to drawn pixels, along with its bookkeeping and
 * its package reader. Small builders assemble TGA, BMP and package files in memory, which the
 * tests write to a temporary folder and load. Textures are found by name or GL id and live until
 * their last reference is released or the manager is cleared. Colour tests draw an upload and read
 * the frame back, so they cover byte order as well as acceptance.
 */
#include "RenderSystem/GLTextureManager.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderSystem/GLTexture.h"
#include "TempFolder.h"
#include "WidgetTestGL.h"

namespace {

// The braces build the string from two characters, so zero bytes are kept. The low byte comes
// first: 0x0102 gives 02 01.
std::string LE16(unsigned v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string LE32(unsigned v) { return LE16(v & 0xFFFF) + LE16(v >> 16); }

// An uncompressed 24-bit TGA, top row first, every pixel R, G, B.
std::string Tga24(unsigned w, unsigned h, unsigned char r, unsigned char g, unsigned char b) {
  // The explicit length is needed because the literal begins with a zero byte, which would
  // otherwise end it at once.
  std::string file("\0\0\2\0\0\0\0\0\0\0\0\0", 12);
  file += LE16(w) + LE16(h) + std::string{24, 0x20};
  // TGA stores each pixel as blue, green, red, so the arguments go out in reverse.
  for (unsigned i = 0; i < w * h; ++i)
    file += std::string{static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
  return file;
}

// A 16-bit BMP of 2 x 2 pixels.
std::string Bmp16() {
  // The pixel data starts at 54, after a 14-byte file header and a 40-byte info header. Two rows
  // of two 16-bit pixels take 8 bytes and need no row padding.
  std::string file = "BM" + LE32(54 + 8) + LE32(0) + LE32(54);
  file += LE32(40) + LE32(2) + LE32(2) + LE16(1) + LE16(16) + LE32(0) + LE32(8) + LE32(0) + LE32(0) + LE32(0) + LE32(0);
  file += std::string(8, '\x7f');
  return file;
}

class GLTextureManagerTest : public ::testing::Test {
 protected:
  // A new manager for each test means that byte totals and names start empty, which the exact
  // totals below depend on.
  void SetUp() override {
    BeginWidgetTestFrame();
    GLTextureManager::sCreate();
  }
  void TearDown() override { GLTextureManager::sDestroy(); }

  GLTextureManager& manager() { return *gxGetTextureManager(); }

  TempFolder mDir;
};

TEST_F(GLTextureManagerTest, OneBaseNameLoadedTwiceIsOneTextureReleasedTwice) {
  WriteAll(mDir / "pic.tga", Tga24(2, 2, 10, 20, 30));
  const std::string base = mDir / "pic";
  unsigned first = 0, second = 0;
  GLTexture* a = manager().LoadTextureNoExpand(base.c_str(), &first);
  GLTexture* b = manager().LoadTextureNoExpand(base.c_str(), &second);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(first, second);
  EXPECT_EQ(a->GetRefCount(), 2u);
  // ".udi" is missing, so the texture is known by its ".tga" name.
  EXPECT_EQ(a->GetName(), base + ".tga");
  EXPECT_EQ(manager().FindTextureByName(base + ".tga"), a);
  // The 24-bit picture is held with four bytes per pixel, 2 x 2 x 4 = 16, and the second load adds
  // nothing to the total.
  EXPECT_EQ(manager().GetTotalBytes(), 16u);

  manager().ReleaseTexture(a);
  EXPECT_TRUE(glIsTexture(first));
  EXPECT_EQ(manager().FindTextureByID(first), a);
  manager().ReleaseTexture(a);
  EXPECT_FALSE(glIsTexture(first));
  EXPECT_EQ(manager().FindTextureByID(first), nullptr);
  EXPECT_EQ(manager().FindTextureByName(base + ".tga"), nullptr);
  EXPECT_EQ(manager().GetTotalBytes(), 0u);
  // A third release finds nothing (the pointer is gone; its id is looked up).
  manager().ReleaseTextureByID(first);
  manager().ReleaseTextureByName(base + ".tga");
  manager().ReleaseTexture(nullptr);
}

TEST_F(GLTextureManagerTest, TheFileLoadedPicturesDrawTheirPixels) {
  WriteAll(mDir / "red.tga", Tga24(4, 4, 250, 10, 20));
  unsigned id = 0;
  ASSERT_NE(manager().LoadTexture(mDir / "red.tga", &id), nullptr);
  DrawWidgetTestTexture(id, 10, 10, 20, 20);
  WidgetFrame frame;
  EXPECT_WIDGET_RGB(frame, 20, 20, 250, 10, 20);
  EXPECT_WIDGET_RGB(frame, 40, 20, 0, 0, 0);
}

TEST_F(GLTextureManagerTest, MissingAndUnusableFilesGiveNullAndIdZero) {
  WriteAll(mDir / "deep.bmp", Bmp16());
  // The id starts at 7 so that a 0 afterwards proves the failed call wrote it.
  unsigned id = 7;
  EXPECT_EQ(manager().LoadTextureNoExpand((mDir / "deep").c_str(), &id), nullptr);
  EXPECT_EQ(id, 0u);
  id = 7;
  EXPECT_EQ(manager().LoadTextureNoExpand((mDir / "absent").c_str(), &id), nullptr);
  EXPECT_EQ(id, 0u);
  // A base name too long for the 256-byte name buffer with its extension.
  const std::string longName(252, 'a');
  EXPECT_EQ(manager().LoadTextureNoExpand(longName.c_str(), &id), nullptr);
  EXPECT_EQ(manager().LoadTextureNoExpand(nullptr, nullptr), nullptr);
}

TEST_F(GLTextureManagerTest, PixelsUnderATakenNameMakeASecondTexture) {
  const unsigned char rgb[3 * 4] = {};
  unsigned firstId = 0, secondId = 0;
  GLTexture* first = manager().LoadTexture((void*)rgb, 2, 2, 24, "shared", &firstId);
  // Unlike a load from a file, an upload of pixels does not share by name. The name stays with the
  // first texture, and the second can be reached only by its id.
  GLTexture* second = manager().LoadTexture((void*)rgb, 2, 2, 24, "shared", &secondId);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(manager().FindTextureByName("shared"), first);
  EXPECT_EQ(manager().FindTextureByID(secondId), second);
  // Giving the second back leaves the name with the first.
  manager().ReleaseTextureByID(secondId);
  EXPECT_EQ(manager().FindTextureByName("shared"), first);
  EXPECT_EQ(manager().FindTextureByID(secondId), nullptr);
  manager().ReleaseTextureByName("shared");
  EXPECT_EQ(manager().FindTextureByName("shared"), nullptr);
}

TEST_F(GLTextureManagerTest, ClearDeletesHeldTextures) {
  const unsigned char argb[4 * 4] = {};
  unsigned id = 0;
  manager().LoadTexture((void*)argb, 2, 2, 32, "a", &id);
  manager().LoadTexture((void*)argb, 2, 2, 32, "b", nullptr);
  EXPECT_EQ(manager().GetTotalBytes(), 32u);
  // Clear takes no account of references still held: both textures go, and the GL name is deleted
  // with them.
  manager().Clear();
  EXPECT_EQ(manager().GetTotalBytes(), 0u);
  EXPECT_EQ(manager().FindTextureByName("a"), nullptr);
  EXPECT_FALSE(glIsTexture(id));
}

TEST_F(GLTextureManagerTest, RefusedPixelUploadsCreateNothing) {
  const unsigned char pixels[64] = {};
  unsigned id = 9;
  EXPECT_EQ(manager().LoadTexture((void*)pixels, 0, 2, 32, "zero", &id), nullptr);
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(manager().LoadTexture((void*)pixels, 2, 2, 16, "depth", &id), nullptr);
  GLTexture texture;
  // Load's result tells the refusals apart: -3 for an empty size or, without a palette, a format
  // outside 1 to 5; -1 for a palette format or kind it does not take. Format 5 is therefore fine
  // as raw pixels but refused with palette kind 1.
  EXPECT_EQ(texture.Load((void*)pixels, 2, 0, 32, "zero"), -3);
  EXPECT_EQ(texture.Load((void*)pixels, 2, 2, 8, "raw", 0, 0), -3);
  EXPECT_EQ(texture.Load((void*)pixels, 2, 2, 8, "raw", 6, 0), -3);
  EXPECT_EQ(texture.Load((void*)pixels, 2, 2, 8, "pal", 5, 1), -1);
  EXPECT_EQ(texture.Load((void*)pixels, 2, 2, 8, "pal", 1, 3), -1);
  EXPECT_EQ(texture.Load((void*)pixels, 0, 2, 8, "pal", 1, 1), -3);
}

// Each upload drawn over a 20 x 10 rectangle: the colour it must show.
struct UploadCase {
  const char* what;
  unsigned format;
  unsigned paletteKind;
  std::vector<unsigned char> data;
  // Bytes GetSize must report; for palette uploads this includes the palette itself.
  unsigned size;
  int r, g, b;
};

TEST_F(GLTextureManagerTest, EveryPixelFormatDrawsItsColour) {
  // Sixteen entries of four bytes come first, then the indices at two pixels per byte: 64 + 1 = 65
  // bytes.
  std::vector<unsigned char> palette4(16 * 4, 0);
  palette4[1 * 4 + 1] = 200;  // entry 1 green
  palette4[1 * 4 + 3] = 255;
  palette4.push_back(0x11);  // 2 x 1 indices, both entry 1
  // Here 256 entries of two bytes are followed by one index byte per pixel, so the upload has 512
  // + 2 = 514 bytes.
  std::vector<unsigned char> palette8(256 * 2, 0);
  palette8[7 * 2] = 0x1F;  // entry 7 R5G6B5 blue (0x001F), little-endian
  palette8.push_back(7);
  palette8.push_back(7);
  const UploadCase cases[] = {
      {"R8G8B8A8", 1, 0, {255, 0, 0, 255, 255, 0, 0, 255}, 8, 255, 0, 0},
      {"R5G5B5A1", 2, 0, {0xC1, 0x07, 0xC1, 0x07}, 4, 0, 255, 0},  // 0x07C1: green, alpha 1
      {"R5G6B5", 3, 0, {0x1F, 0x00, 0x1F, 0x00}, 4, 0, 0, 255},
      {"R4G4B4A4", 4, 0, {0x0F, 0xF0, 0x0F, 0xF0}, 4, 255, 0, 0},  // 0xF00F: red, alpha 15
      {"L8A8", 5, 0, {128, 255, 128, 255}, 4, 128, 128, 128},
      {"PALETTE4_RGBA8", 1, 1, palette4, 65, 0, 200, 0},
      {"PALETTE8_R5_G6_B5", 3, 2, palette8, 514, 0, 0, 255},
  };
  for (const UploadCase& c : cases) {
    SCOPED_TRACE(c.what);
    BeginWidgetTestFrame();
    GLTexture texture;
    // The depth argument is 16 in every case, yet the sizes differ: the format and palette kind
    // decide how the data is read.
    ASSERT_EQ(texture.Load((void*)c.data.data(), 2, 1, 16, c.what, c.format, c.paletteKind), 0);
    EXPECT_EQ(texture.GetSize(), c.size);
    EXPECT_EQ(texture.GetName(), c.what);
    DrawWidgetTestTexture(texture.GetTexID(), 100, 100, 20, 10);
    WidgetFrame frame;
    // Each of the two texels covers 10 of the 20 pixels. Sampling at 104 and 116 hits one each and
    // stays clear of the border at 110.
    EXPECT_WIDGET_RGB(frame, 104, 104, c.r, c.g, c.b);
    EXPECT_WIDGET_RGB(frame, 116, 104, c.r, c.g, c.b);
  }
}

TEST_F(GLTextureManagerTest, ColourPixelsBecomeRgbaInOrder) {
  // 2 x 1: 24-bit R,G,B then 32-bit A,R,G,B.
  const unsigned char rgb[6] = {255, 0, 0, 0, 0, 255};
  const unsigned char argb[8] = {255, 0, 255, 0, 128, 255, 255, 255};
  unsigned rgbId = 0, argbId = 0;
  GLTexture* a = manager().LoadTexture((void*)rgb, 2, 1, 24, "rgb", &rgbId);
  GLTexture* b = manager().LoadTexture((void*)argb, 2, 1, 32, "argb", &argbId);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->GetSize(), 8u);
  EXPECT_EQ(a->GetWidth(), 2u);
  DrawWidgetTestTexture(rgbId, 0, 0, 20, 10);
  // Blending is on for the second picture alone, to make its alpha visible: white at alpha 128
  // over black reads as 128. It is turned off again because GL state outlasts the test.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  DrawWidgetTestTexture(argbId, 0, 20, 20, 10);
  glDisable(GL_BLEND);
  WidgetFrame frame;
  EXPECT_WIDGET_RGB(frame, 4, 4, 255, 0, 0);
  EXPECT_WIDGET_RGB(frame, 14, 4, 0, 0, 255);
  EXPECT_WIDGET_RGB(frame, 4, 24, 0, 255, 0);
  // Alpha 128 over black.
  EXPECT_WIDGET_RGB(frame, 14, 24, 128, 128, 128);
}

std::string PkgEntry(const std::string& name, unsigned a, unsigned b) {
  return LE32(static_cast<unsigned>(name.size())) + name + LE32(a) + LE32(b);
}

std::string Pkg(unsigned count, const std::string& entries, const std::string& data, int tableSizeDelta = 0) {
  // The table size counts its own 8-byte header. One entry named "a" takes 4 + 1 + 8 = 13 bytes,
  // so the field says 21. tableSizeDelta makes the field disagree with the real entries.
  const unsigned tableSize = 8 + static_cast<unsigned>(entries.size()) + tableSizeDelta;
  return LE32(tableSize) + LE32(count) + entries + data;
}

TEST_F(GLTextureManagerTest, PackageTableAndDataLoad) {
  const std::string path = mDir / "UITexture.pkg";
  WriteAll(path, Pkg(3, PkgEntry("a.udi", 1, 2) + PkgEntry("b.udi", 3, 4) + PkgEntry("a.udi", 5, 6), "DATA"));
  testing::internal::CaptureStdout();
  manager().LoadPkgFile(path, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[GLTextureManager][LoadPkgFile] Load UITexture.pkg Success!\n");
  ASSERT_TRUE(manager().HasPkg());
  const GLTextureManager::PkgTable& table = manager().GetPkgTable();
  ASSERT_EQ(table.size(), 2u);
  // A later entry of the same name replaces the earlier numbers.
  EXPECT_EQ(table.at("a.udi"), std::make_pair(5u, 6u));
  EXPECT_EQ(table.at("b.udi"), std::make_pair(3u, 4u));
  EXPECT_EQ(std::string(manager().GetPkgData().begin(), manager().GetPkgData().end()), "DATA");

  testing::internal::CaptureStdout();
  manager().ReleasePkgFile();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[GLTextureManager][ReleasePkgFile] Release UITexture.pkg Success!\n");
  EXPECT_FALSE(manager().HasPkg());
  EXPECT_TRUE(manager().GetPkgTable().empty());
}

TEST_F(GLTextureManagerTest, BadPackagesAreRefused) {
  const std::string path = mDir / "UITexture.pkg";
  const std::string good = Pkg(1, PkgEntry("a", 1, 2), "DATA");
  // Each case breaks one bound of the reader. With a delta of -12, two 13-byte entries leave a
  // stated table of 8 + 26 - 12 = 22 bytes: the first entry ends at 21, and the second has one
  // byte left. A delta of 100 claims 121 bytes in a file of 25.
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"name of 128 bytes", Pkg(1, PkgEntry(std::string(128, 'n'), 1, 2), "")},
      {"table beyond the file", Pkg(1, PkgEntry("a", 1, 2), "DATA", 100)},
      {"more entries than the table holds", Pkg(1000, PkgEntry("a", 1, 2), "DATA")},
      {"entry past the table end", Pkg(2, PkgEntry("a", 1, 2) + PkgEntry("b", 1, 2), "DATA", -12)},
      {"table shorter than its header", LE32(4) + LE32(0)},
      {"truncated header", std::string("\x08\0\0", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStdout();
    // A good package is loaded before each bad one, so the empty state afterwards shows that a
    // failed load also drops what was there.
    WriteAll(path, good);
    manager().LoadPkgFile(path, 0);
    ASSERT_TRUE(manager().HasPkg());
    WriteAll(path, c.file);
    manager().LoadPkgFile(path, 0);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(manager().HasPkg());
    EXPECT_TRUE(manager().GetPkgTable().empty());
    EXPECT_TRUE(manager().GetPkgData().empty());
  }
  // A 127-byte name is the longest accepted; a missing file leaves no package.
  WriteAll(path, Pkg(1, PkgEntry(std::string(127, 'n'), 1, 2), ""));
  testing::internal::CaptureStdout();
  manager().LoadPkgFile(path, 0);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(manager().HasPkg());
  manager().LoadPkgFile(mDir / "none.pkg", 0);
  EXPECT_FALSE(manager().HasPkg());
}

TEST_F(GLTextureManagerTest, PackageFolderTest) {
  // The folder names res, UI and UITexture must follow each other directly, though the run may
  // start anywhere in the path. Slashes of both kinds are skipped in any number, even none, which
  // is why "resUIUITexture" counts; another folder in between or a different order does not.
  const struct {
    const char* path;
    bool in;
  } cases[] = {
      {"res/UI/UITexture/a.udi", true},
      {"/title/res\\UI\\UITexture\\a.udi", true},
      {"res//UI/\\UITexture", true},
      {"resUIUITexture", true},
      {"res/x/UI/UITexture/a.udi", false},
      {"res/UI/x/UITexture/a.udi", false},
      {"res/UITexture/a.udi", false},
      {"UI/UITexture/res", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(manager().IsInPkgFile(c.path), c.in) << c.path;
}

}  // namespace
