/*
 * Runs the texture manager on real image files in a temporary folder and draws the results to
 * compare texels. A load looks for its key, decodes the file, makes room in the budget and
 * uploads; an evicted texture keeps its object and comes back at its next GetID, from the image
 * cache or the file. Loads can also be queued and worked off one by one, or prepared ahead over
 * several frames. Time and frame number are set by hand, and tests that change global settings put
 * them back.
 */
#include "RenderSystem/GLTextureManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "RenderSystem/ImageDecoders.h"
#include "RenderSystem/UDImage.h"
#include "ScopedTempFolder.h"
#include "TitleFile.h"

using namespace imagetest;

namespace {

// The budget counts width x height x bytes per texel, so the 32-bit pictures below have sizes in
// whole KiB.
const unsigned kKiB = 1024;

// Six texels, 3 x 2: red, green, blue / white, yellow with alpha 0, cyan.
const unsigned char kColours[6][4] = {{255, 0, 0, 255},     {0, 255, 0, 255}, {0, 0, 255, 255},
                                      {255, 255, 255, 255}, {255, 255, 0, 0}, {0, 255, 255, 255}};

// What the texel shows over black: its colour after the format's rounding, times its alpha.
Rgba Shown(unsigned format, unsigned bits, const unsigned char colour[4]) {
  // Packing and unpacking gives the expected colour the same loss of bits as the texel in the
  // file. The division by 255 then stands for blending over black.
  unsigned char packed[4], back[4];
  UDImage::PackTexel(format, bits, colour, packed);
  UDImage::UnpackTexel(format, bits, packed, back);
  return {back[0] * back[3] / 255, back[1] * back[3] / 255, back[2] * back[3] / 255, 255};
}

// A w x h opaque grey RGBA record (format 1), to fill the budget with files.
void WriteSolidUdi(const std::string& path, unsigned width, unsigned height, unsigned char grey) {
  // The record takes width x height x 4 bytes, 64 KiB for 128 x 128. The grey value tells the
  // files apart when they are drawn.
  BMPData image;
  StartRecord(image, width, height, 1, 32, 0);
  for (std::size_t i = 0; i < std::size_t(width) * height * 4; ++i) image.pixels[i] = i % 4 == 3 ? 255 : grey;
  ASSERT_EQ(UDImage::SaveUDIFile(path.c_str(), image, true), 0);
}

// Works on the manager that the whole program shares and adds helpers to fill its budget exactly.
// Files go to a folder of each test's own.
class TextureManager : public TextureTest {
 protected:
  ScopedTempFolder dir;
  GLTextureManager& tm() { return gxGetTextureManager(); }

  // A texture made from pixels: never evicted, so it pins that much budget.
  void PinBudget(unsigned bytes) {
    std::vector<unsigned char> pixels(bytes, 0x40);
    // A row of 1024 texels at 32 bits takes 4 KiB, so only whole multiples of that can be pinned:
    // 200 KiB becomes 1024 x 50.
    ASSERT_EQ(bytes % (4 * kKiB), 0u);
    ASSERT_NE(tm().LoadTexture(pixels.data(), kKiB, bytes / (4 * kKiB), 32, "pinned", nullptr, false), nullptr);
  }
  // The difference is unsigned, so it is meaningful only while the total stays within the budget.
  unsigned FreeBytes() const { return GLTextureManager::s_MaxVRamSize - GLTextureManager::s_uiTotalTextualSizeInMem; }
};

TEST_F(TextureManager, EveryPixelFormatAndPaletteModeDrawsFromAUdiFile) {
  // palette 0 stores colours directly, 1 means 16 entries with 4-bit indices, 2 means 256 entries
  // with 8-bit indices. bits is the size of a colour, in the palette too.
  struct Case {
    unsigned format, bits, palette;
  } cases[] = {{0, 32, 0}, {0, 24, 0}, {1, 32, 0}, {2, 16, 0}, {3, 16, 0}, {4, 16, 0}, {5, 16, 0},
               {6, 24, 0}, {7, 8, 0},  {3, 16, 1}, {2, 16, 1}, {1, 32, 2}, {4, 16, 2}, {5, 16, 2}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string what = "format " + std::to_string(c.format) + " palette " + std::to_string(c.palette);
    BMPData image;
    StartRecord(image, 3, 2, c.format, c.bits, c.palette);
    const unsigned entry = c.bits / 8;
    if (c.palette == 0) {
      for (int i = 0; i < 6; ++i) UDImage::PackTexel(c.format, c.bits, kColours[i], image.pixels + i * entry);
    } else {
      // Entries in reverse order, so that index and texel number differ.
      const unsigned entries = c.palette == 1 ? 16 : 256;
      // The colour of texel i goes to entry 9 - i, so texel 0 uses entry 9 and texel 5 entry 4. A
      // decoder that took the texel number for the index would show wrong colours.
      for (int i = 0; i < 6; ++i) UDImage::PackTexel(c.format, c.bits, kColours[i], image.pixels + (9 - i) * entry);
      // The indices follow directly after the whole palette, used entries or not.
      unsigned char* indices = image.pixels + entries * entry;
      for (int i = 0; i < 6; ++i) {
        if (c.palette == 2)
          indices[i] = static_cast<unsigned char>(9 - i);
        else
          indices[i / 2] |= static_cast<unsigned char>((9 - i) << (i % 2 ? 0 : 4));
      }
    }
    const std::string path = dir / ("f" + std::to_string(n++) + ".udi");
    // n has been raised by now, so the last argument alternates between false and true from one
    // case to the next and both ways of saving are read back.
    ASSERT_EQ(UDImage::SaveUDIFile(path.c_str(), image, n % 2 == 0), 0) << what;
    GLTexture* texture = tm().LoadTexture(path.c_str(), nullptr, nullptr, false);
    ASSERT_NE(texture, nullptr) << what;
    EXPECT_EQ(texture->Width(), 3u);
    EXPECT_FLOAT_EQ(texture->InvHeight(), 0.5f);
    TexelProbe probe(texture->GetID(), 3, 2);
    // Row by row from the top: texel i lies at column i % 3 and row i / 3.
    for (int i = 0; i < 6; ++i) {
      const Rgba want = Shown(c.format, c.bits, kColours[i]);
      ExpectColour(probe.At(i % 3, i / 3), want[0], want[1], want[2], 3, what + " texel " + std::to_string(i));
    }
  }
}

TEST_F(TextureManager, DecodedFilesDrawUprightInTheirOwnColours) {
  // 16 x 16 in quadrants: red, green / blue, white.
  std::string rgb;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Halves the picture both ways: (12, 3) gives 0 x 2 + 1 = 1, green. The first four entries
      // of kColours are the four quadrants.
      const int q = (y / 8) * 2 + x / 8;
      rgb += std::string(reinterpret_cast<const char*>(kColours[q]), 3);
    }
  std::string rgba;
  // Puts an opaque alpha byte after every three colour bytes.
  for (int i = 0; i < 256; ++i) rgba += rgb.substr(i * 3, 3) + '\xFF';
  // 2 x 2 file rows, B, G, R(, A), bottom row first.
  const std::string bgrBottomUp(
      "\xFF\x00\x00"
      "\xFF\xFF\xFF"
      "\x00\x00\xFF"
      "\x00\xFF\x00",
      12);
  // A BMP row is padded to a multiple of 4 bytes, hence two zero bytes after each 6-byte row of
  // bmp24. Both BMPs then have 16 bytes of texels after 54 of headers, 70 in all.
  struct Case {
    std::string name, bytes;
    unsigned size;
    bool lossy;
  } cases[] = {
      {"q.png", EncodePng(16, 16, PNG_COLOR_TYPE_RGB, 8, rgb), 16, false},
      {"q4.png", EncodePng(16, 16, PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba), 16, false},
      {"q.jpg", EncodeJpeg(16, 16, 3, rgb), 16, true},
      {"raw.tga", TgaHeader(2, 2, 2, 24, 0) + bgrBottomUp, 2, false},
      {"bmp24.bmp",
       BmpHeaders(2, 2, 24, 54, 70) + bgrBottomUp.substr(0, 6) + std::string(2, '\0') + bgrBottomUp.substr(6, 6) +
           std::string(2, '\0'),
       2, false},
      {"bmp32.bmp",
       BmpHeaders(2, 2, 32, 54, 70) + std::string("\xFF\x00\x00\xFF"
                                                  "\xFF\xFF\xFF\xFF"
                                                  "\x00\x00\xFF\xFF"
                                                  "\x00\xFF\x00\xFF",
                                                  16),
       2, false},
  };
  // Run-length, top-left origin: a run of one red, then three raw texels.
  std::string tgaRle = TgaHeader(10, 2, 2, 24, 0x20);
  // A packet byte with the high bit set starts a run, one without it raw texels; the low seven
  // bits hold the count less one. So 0x80 is a run of 1 and 0x02 announces 3 raw texels.
  tgaRle += '\x80' + std::string("\x00\x00\xFF", 3);  // red once (a run of 1)
  tgaRle += '\x02' + std::string(
                         "\x00\xFF\x00"
                         "\xFF\x00\x00"
                         "\xFF\xFF\xFF",
                         9);  // green, blue, white
  for (Case c : cases) {
    const std::string path = dir.write(c.name, c.bytes);
    GLTexture* texture = tm().LoadTexture(path.c_str(), nullptr, nullptr, false);
    ASSERT_NE(texture, nullptr) << c.name;
    TexelProbe probe(texture->GetID(), c.size, c.size);
    const unsigned far = c.size - 1;
    // JPEG does not keep exact values, so it gets a wider margin. The corners are probed because
    // they lie farthest from the borders between the quadrants.
    const int tolerance = c.lossy ? 16 : 1;
    ExpectColour(probe.At(0, 0), 255, 0, 0, tolerance, c.name + " top left");
    ExpectColour(probe.At(far, 0), 0, 255, 0, tolerance, c.name + " top right");
    ExpectColour(probe.At(0, far), 0, 0, 255, tolerance, c.name + " bottom left");
    ExpectColour(probe.At(far, far), 255, 255, 255, tolerance, c.name + " bottom right");
  }
  const std::string path = dir.write("rle.tga", tgaRle);
  // Loaded apart from the table because its rows begin at the top; the colours must come out in
  // the same corners all the same.
  GLTexture* texture = tm().LoadTexture(path.c_str(), nullptr, nullptr, false);
  ASSERT_NE(texture, nullptr);
  TexelProbe probe(texture->GetID(), 2, 2);
  ExpectColour(probe.At(0, 0), 255, 0, 0, 1, "rle top left");
  ExpectColour(probe.At(1, 0), 0, 255, 0, 1, "rle top right");
  ExpectColour(probe.At(0, 1), 0, 0, 255, 1, "rle bottom left");
  ExpectColour(probe.At(1, 1), 255, 255, 255, 1, "rle bottom right");
}

TEST_F(TextureManager, TexturesAreSharedByKeyAndCounted) {
  const std::string path = dir / "a.udi";
  WriteSolidUdi(path, 4, 4, 0x80);
  // A value that no load here hands out, so it shows whether the id was written.
  TextureID id = 777;
  GLTexture* first = tm().LoadTexture(path.c_str(), nullptr, &id, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(id, first->ID());
  // Without a name the path is the key, so the second load returns the same object and only adds a
  // holder.
  EXPECT_EQ(tm().LoadTexture(path.c_str(), nullptr, nullptr, false), first);
  EXPECT_EQ(first->RefCount(), 2);
  EXPECT_EQ(tm().FindTextureByName(path), first);
  tm().ReleaseTexture(first);
  EXPECT_EQ(tm().FindTextureByID(id), first);
  // The second release takes the last holder away: the texture leaves the manager and its bytes
  // leave the budget.
  tm().ReleaseTexture(first);
  EXPECT_EQ(tm().FindTextureByID(id), nullptr);
  EXPECT_EQ(GLTextureManager::s_uiTotalTextualSizeInMem, 0u);

  const TextureID firstId = id;
  GLTexture* again = tm().LoadTexture(path.c_str(), "named", &id, false);
  ASSERT_NE(again, nullptr);
  EXPECT_GT(again->ID(), firstId) << "ids are never reused";
  EXPECT_EQ(again->m_sName, "named");
  EXPECT_EQ(again->FilePath(), path);
  // The name given at the load replaces the path as key, so this texture is found and released
  // under "named".
  tm().ReleaseTextureByName("named");
  EXPECT_EQ(tm().FindTextureByName("named"), nullptr);

  // A texture loaded from a file is shared without the file's checks: a
  // file gone since is the reload's to find. A name loaded from another
  // file does not stand in for a missing one.
  GLTexture* held = tm().LoadTexture(path.c_str(), nullptr, nullptr, false);
  GLTexture* alias = tm().LoadTexture(path.c_str(), "alias", nullptr, false);
  std::filesystem::remove(path);
  EXPECT_EQ(tm().LoadTexture(path.c_str(), nullptr, nullptr, false), held);
  EXPECT_EQ(tm().LoadTexture((dir / "gone.udi").c_str(), "alias", nullptr, false), nullptr);
  // held appears twice because two loads returned it; each load needs a release of its own.
  for (GLTexture* t : {held, held, alias}) tm().ReleaseTexture(t);

  // The two failures differ. A missing file returns before the id is touched, while a file that is
  // there but cannot be decoded sets it to 0.
  id = 777;
  EXPECT_EQ(tm().LoadTexture((dir / "missing.udi").c_str(), nullptr, &id, false), nullptr);
  EXPECT_EQ(id, 777u) << "a missing file leaves the id alone";
  const std::string bad = dir.write("bad.udi", "UDI");
  EXPECT_EQ(tm().LoadTexture(bad.c_str(), nullptr, &id, false), nullptr);
  EXPECT_EQ(id, 0u);
}

TEST_F(TextureManager, NoExpandTriesTheExtensionsInOrder) {
  // One 24-bit texel and a padding byte make 4 bytes, and 54 + 4 = 58. X has no .udi or .tga file,
  // so the search goes past both before it finds this one.
  const std::string bmp = dir.write("Data/X.bmp", BmpHeaders(1, 1, 24, 54, 58) + std::string("\x01\x02\x03\x00", 4));
  WriteSolidUdi(dir / "Data/X.png", 2, 2, 2);      // no PNG inside: the PNG decoder refuses it
  WriteSolidUdi(dir / "Data/X.png.udi", 2, 2, 3);  // would load if a path with an extension were extended
  GLTexture* found = tm().LoadTextureNoExpand((dir / "Data/X").c_str(), nullptr, nullptr, false);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->FilePath(), bmp) << "udi and tga are tried before bmp, bmp before png";
  EXPECT_EQ(tm().LoadTextureNoExpand((dir / "Data/X.png").c_str(), nullptr, nullptr, false), nullptr)
      << "a path with an extension loads that file only";

  // ".png" alone and ".PNG" count as having no extension and are extended.
  ScopedTempFolder here(true);
  // The loads below use relative names, so this folder has to be the current directory.
  WriteSolidUdi(here / ".png.udi", 2, 2, 4);
  WriteSolidUdi(here / "Y.PNG.udi", 2, 2, 5);
  GLTexture* dotOnly = tm().LoadTextureNoExpand(".png", nullptr, nullptr, false);
  ASSERT_NE(dotOnly, nullptr);
  EXPECT_EQ(dotOnly->FilePath(), ".png.udi");
  GLTexture* upper = tm().LoadTextureNoExpand("Y.PNG", nullptr, nullptr, false);
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(upper->FilePath(), "Y.PNG.udi");
}

TEST_F(TextureManager, MemoryAndPixelDataTexturesUpload) {
  UdiFields f;
  f.width = 2;
  f.height = 1;
  f.format = 5;
  f.bits = 16;
  // Two bytes a texel, grey and then alpha: the second texel is 0x40 and opaque, so it shows as
  // 0x40 in all three colours.
  f.texels = std::string("\xFF\xFF\x40\xFF", 4);
  const std::string udi = UdiBytes(f);
  GLTexture* fromUdi = tm().LoadTextureFromMemory(udi.data(), udi.size(), "font", false);
  ASSERT_NE(fromUdi, nullptr);
  TexelProbe probe(fromUdi->GetID(), 2, 1);
  ExpectColour(probe.At(1, 0), 0x40, 0x40, 0x40, 1);
  // One red texel in B, G, R order. Memory has no file name, so the format must be recognised from
  // the bytes.
  const std::string tga = TgaHeader(2, 1, 1, 24, 0) + std::string("\x00\x00\xFF", 3);
  GLTexture* fromTga = tm().LoadTextureFromMemory(tga.data(), tga.size(), "tga", false);
  ASSERT_NE(fromTga, nullptr);
  EXPECT_EQ(fromTga->FilePath(), "");
  EXPECT_EQ(tm().LoadTextureFromMemory("junk", 4, "junk", false), nullptr);

  // Grey and alpha pairs again: texel (1, 0) is 128 at full alpha and shows 128, while (1, 1) is
  // 255 with alpha 0 and shows black.
  unsigned char glyphs[2 * 2 * 2] = {255, 255, 128, 255, 0, 255, 255, 0};
  GLTexture* page = tm().LoadTextureFromTextureData(glyphs, 2, 2, 16, "page", 5, 0, false);
  ASSERT_NE(page, nullptr);
  TexelProbe glyph(page->GetID(), 2, 2);
  ExpectColour(glyph.At(1, 0), 128, 128, 128, 1);
  ExpectColour(glyph.At(1, 1), 0, 0, 0, 1);
  unsigned char gray[4] = {1, 2, 3, 4};
  EXPECT_EQ(tm().LoadTextureFromTextureData(gray, 2, 2, 8, "direct8", 0, 0, false), nullptr);
  EXPECT_EQ(tm().LoadTextureFromTextureData(gray, 2, 2, 32, "badDepth", 3, 0, false), nullptr)
      << "a depth that does not fit the format";
  // Raw pixels have no path to serve as key, so without a name the load is refused and the id
  // becomes 0.
  TextureID id = 5;
  EXPECT_EQ(tm().LoadTexture(gray, 2, 2, 32, nullptr, &id, false), nullptr);
  EXPECT_EQ(id, 0u);
}

TEST_F(TextureManager, LoadingPastTheBudgetEvictsTheBestFitFirst) {
  const std::string big = dir / "big.udi", fit = dir / "fit.udi", small = dir / "small.udi", next = dir / "next.udi";
  WriteSolidUdi(big, 512, 512, 1);    // 1 MiB
  WriteSolidUdi(fit, 320, 256, 2);    // 320 KiB
  WriteSolidUdi(small, 128, 128, 3);  // 64 KiB
  WriteSolidUdi(next, 300, 256, 4);   // 300 KiB
  // The loads are spread over time because the idle time, counted from the last use, decides part
  // of the eviction below.
  clock.ms = 100000;
  GLTexture* smallT = tm().LoadTexture(small.c_str(), nullptr, nullptr, false);
  clock.ms = 112000;
  GLTexture* bigT = tm().LoadTexture(big.c_str(), nullptr, nullptr, false);
  clock.ms = 115000;
  GLTexture* fitT = tm().LoadTexture(fit.c_str(), nullptr, nullptr, false);
  ASSERT_TRUE(smallT && bigT && fitT);
  // Leave 200 KiB free.
  PinBudget(GLTextureManager::s_MaxVRamSize - GLTextureManager::s_uiTotalTextualSizeInMem - 200 * kKiB);
  EXPECT_EQ(FreeBytes(), 200 * kKiB);

  clock.ms = 120000;  // idle: small 20 s, big 8 s, fit 5 s
  // 300 KiB are needed and 200 are free, so 100 are missing. The small texture has only 64; of the
  // two that are enough, 320 is closer than 1024.
  GLTexture* nextT = tm().LoadTexture(next.c_str(), nullptr, nullptr, false);
  ASSERT_NE(nextT, nullptr);
  EXPECT_TRUE(nextT->IsResident());
  EXPECT_FALSE(fitT->IsResident()) << "the closest fit above the need goes first";
  EXPECT_TRUE(bigT->IsResident()) << "one eviction was enough";
  EXPECT_FALSE(smallT->IsResident()) << "above 80 % of the budget, textures idle over 10 s go too";
  EXPECT_EQ(fitT->RefCount(), 1) << "an evicted texture keeps its holders";

  // Evicted textures come back at their next use, from the image cache: the file is gone.
  std::remove(fit.c_str());
  clock.ms = 121000;
  // GetID itself brings the texture back. After the evictions 200 + 320 + 64 - 300 = 284 KiB are
  // free, less than its 320, so room has to be made once more.
  EXPECT_NE(fitT->GetID(), 0u);
  EXPECT_TRUE(fitT->IsResident());
  TexelProbe probe(fitT->GetID(), 2, 2);
  ExpectColour(probe.At(0, 0), 2, 2, 2, 1);
}

TEST_F(TextureManager, ATextureUsedThisMillisecondGoesOnlyInTheForcedPass) {
  const std::string fresh = dir / "fresh.udi", idle = dir / "idle.udi", next = dir / "next.udi";
  WriteSolidUdi(fresh, 320, 256, 1);  // 320 KiB: the better fit
  WriteSolidUdi(idle, 128, 128, 2);   // 64 KiB
  WriteSolidUdi(next, 300, 256, 3);   // 300 KiB
  clock.ms = 100000;
  GLTexture* idleT = tm().LoadTexture(idle.c_str(), nullptr, nullptr, false);
  clock.ms = 105000;
  GLTexture* freshT = tm().LoadTexture(fresh.c_str(), nullptr, nullptr, false);
  ASSERT_TRUE(idleT && freshT);
  // Leaves 200 KiB free, so the next load of 300 KiB lacks 100.
  PinBudget(FreeBytes() - 200 * kKiB);
  freshT->GetID();  // used in the millisecond of the next load
  // Freeing the idle texture gives 200 + 64 = 264 KiB, still short of 300. Only then may a texture
  // go that was used in this very millisecond.
  ASSERT_NE(tm().LoadTexture(next.c_str(), nullptr, nullptr, false), nullptr);
  EXPECT_FALSE(idleT->IsResident()) << "the first pass spares the fresh texture and frees the idle one";
  EXPECT_FALSE(freshT->IsResident()) << "not enough: the forced pass takes it";
}

TEST_F(TextureManager, TheFourthLoadWithoutRoomWithinASecondEvictsBeyondItsNeed) {
  std::vector<std::string> paths;
  for (int i = 0; i < 12; ++i) {
    paths.push_back(dir / ("t" + std::to_string(i) + ".udi"));
    WriteSolidUdi(paths.back(), 128, 128, static_cast<unsigned char>(i));  // 64 KiB each
  }
  // A call without room and without candidates, so that the run below starts more than a second later.
  clock.ms = 100000;
  // One byte more than the whole budget can never fit, so the request fails with 0, and it still
  // counts as a call without room.
  EXPECT_EQ(tm().Require(GLTextureManager::s_MaxVRamSize + 1), 0);
  clock.ms = 102000;
  for (int i = 0; i < 8; ++i) {
    clock.ms += 100;
    ASSERT_NE(tm().LoadTexture(paths[i].c_str(), nullptr, nullptr, false), nullptr);
  }
  // Fills what the eight textures left. From here each load of 64 KiB has to evict, and the pinned
  // texture is no candidate.
  PinBudget(FreeBytes());
  ASSERT_EQ(FreeBytes(), 0u);
  std::vector<unsigned> freeAfter;
  for (int i = 8; i < 12; ++i) {
    // The first of these loads comes at 103100, over three seconds after the failed request, and
    // starts a new run. The next three follow 300 ms apart, and the last of them evicts two
    // textures instead of one.
    clock.ms += 300;
    ASSERT_NE(tm().LoadTexture(paths[i].c_str(), nullptr, nullptr, false), nullptr);
    freeAfter.push_back(FreeBytes());
  }
  EXPECT_EQ(freeAfter[0], 0u) << "each load evicts exactly one texture of its size";
  EXPECT_EQ(freeAfter[1], 0u);
  EXPECT_EQ(freeAfter[2], 0u);
  EXPECT_EQ(freeAfter[3], 64 * kKiB) << "the third call of a run each within a second of the one before";
}

TEST_F(TextureManager, ALoadThatCannotFitReportsNoRoom) {
  const std::string path = dir / "big.udi";
  WriteSolidUdi(path, 512, 512, 1);
  // Leaves 512 KiB for a picture of 1 MiB, with nothing that could be evicted.
  PinBudget(GLTextureManager::s_MaxVRamSize - 512 * kKiB);
  const unsigned total = GLTextureManager::s_uiTotalTextualSizeInMem;
  GLTexture texture(false);
  // A texture of its own shows the error code, which the manager's load turns into a null pointer.
  // The failed attempt must not leave anything charged to the budget.
  EXPECT_EQ(texture.Load(path.c_str()), static_cast<int>(0x8007000eu));
  EXPECT_FALSE(texture.IsResident());
  EXPECT_EQ(GLTextureManager::s_uiTotalTextualSizeInMem, total);
  EXPECT_EQ(tm().LoadTexture(path.c_str(), nullptr, nullptr, false), nullptr);
}

// The sink is a plain function and cannot carry a list with it, so the lines are gathered in a
// global that the test clears first.
std::vector<std::string> gReported;
void Reported(const char* line) { gReported.push_back(line); }

TEST_F(TextureManager, APictureTheDeviceCannotHoldIsReportedOnceAndNeverDecodedAgain) {
  // With a budget of 1 MiB, a 1024 x 512 picture (2 MiB of texels) cannot
  // be held whatever is evicted. Each file is then made small enough to
  // load: one decoded again would now load.
  const unsigned savedBudget = GLTextureManager::s_MaxVRamSize;
  // A small budget keeps the picture that is too large for it cheap to make: 1024 x 512 x 4 is 2
  // MiB.
  GLTextureManager::s_MaxVRamSize = 1024 * kKiB;
  TitleFile::SetReportSink(Reported);
  gReported.clear();
  const std::string big = EncodePng(1024, 512, PNG_COLOR_TYPE_RGB_ALPHA, 8, std::string(1024 * 512 * 4, '\x30'));
  const std::string small = EncodePng(4, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8, std::string(4 * 4 * 4, '\x30'));
  const std::string now = dir.write("now.png", big), queued = dir.write("queued.png", big);

  EXPECT_EQ(tm().LoadTexture(now.c_str(), nullptr, nullptr, false), nullptr);
  // A queued load returns an object before anything is decoded, so its failure shows only at the
  // first GetID. The direct load above already answered null.
  tm().SetLoadingMode(GLTextureManager::kLoadQueued);
  GLTexture* drawn = tm().LoadTexture(queued.c_str(), nullptr, nullptr, false);
  tm().SetLoadingMode(GLTextureManager::kLoadNow);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->GetID(), 0u);
  dir.write("now.png", small);
  dir.write("queued.png", small);
  // By now the file holds a 4 x 4 picture that would fit, so any new attempt to decode it would
  // return a name other than 0. The same holds for the direct load below.
  for (int frame = 0; frame < 420; ++frame) EXPECT_EQ(drawn->GetID(), 0u) << "frame " << frame;
  EXPECT_EQ(tm().LoadTexture(now.c_str(), nullptr, nullptr, false), nullptr);

  TitleFile::SetReportSink(nullptr);
  GLTextureManager::s_MaxVRamSize = savedBudget;
  const std::string why =
      ": 1024 x 512 pixels take 2 MiB as a texture, more than the 1 MiB the device holds for all "
      "its pictures";
  // Two lines in all, one for each file in the order of their failures; the repeated tries added
  // none.
  EXPECT_EQ(gReported, (std::vector<std::string>{now + why, queued + why}));
}

TEST_F(TextureManager, QueuedLoadingTakesNeededTexturesFirstThenDeferredWhileThereIsRoom) {
  std::vector<std::string> paths;
  for (int i = 0; i < 5; ++i) {
    paths.push_back(dir / ("q" + std::to_string(i) + ".udi"));
    WriteSolidUdi(paths.back(), 64, 64, static_cast<unsigned char>(i));  // 16 KiB each
  }
  const std::string tooLarge = dir / "wide.udi";
  // 600 texels wide, more than the 512 that a queued load accepts on a side, though a load on
  // first use takes it.
  WriteSolidUdi(tooLarge, 600, 300, 9);
  int count = -1;
  // With an empty queue the count is set to 0 and a step returns null.
  tm().PreAsynLoading(&count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(tm().LoadOneAsynTexture(), nullptr);

  const int savedMode = tm().GetLoadingMode();
  tm().SetLoadingMode(GLTextureManager::kLoadQueued);
  struct Entry {
    int deferred;
    // Deferred entries are expected in rising order, not in the order they were added: texture 2
    // with 100, then 4 with 200, then 0 with 300.
    unsigned order;
  } entries[] = {{1, 300}, {0, 0}, {1, 100}, {0, 0}, {1, 200}};
  std::vector<GLTexture*> textures;
  for (int i = 0; i < 5; ++i) {
    // Both settings stay in force for later loads, so they are set before each one and put back to
    // 0 after the loop.
    tm().SetDeferred(entries[i].deferred);
    tm().SetLoadOrder(entries[i].order);
    textures.push_back(tm().LoadTexture(paths[i].c_str(), nullptr, nullptr, false));
    ASSERT_NE(textures.back(), nullptr);
    // GLName only looks, whereas GetID would load the texture on the spot and spoil the test of
    // the queue.
    EXPECT_EQ(textures.back()->GLName(), 0u);
    EXPECT_EQ(textures.back()->RefCount(), 1);
  }
  tm().SetDeferred(0);
  tm().SetLoadOrder(0);
  GLTexture* wide = tm().LoadTexture(tooLarge.c_str(), nullptr, nullptr, false);
  tm().SetLoadingMode(savedMode);

  // The count covers the entries that are not deferred; the total of 6 below has the three
  // deferred ones as well.
  tm().PreAsynLoading(&count);
  EXPECT_EQ(count, 3) << "two needed textures and the wide one";
  int loaded = -1, total = -1;
  tm().GetLoadingStatus(&loaded, &total);
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(total, 6);

  // Needed ones in any order, each in its own frame.
  std::vector<GLTexture*> order;
  // The wide texture uses up a step and counts as loaded in the status although it is refused;
  // otherwise the loading scene would never reach its end.
  for (int i = 0; i < 3; ++i) order.push_back(tm().LoadOneAsynTexture());
  EXPECT_TRUE(textures[1]->IsResident() && textures[3]->IsResident());
  EXPECT_FALSE(wide->IsResident()) << "queued loads refuse sides over 512";
  EXPECT_FALSE(textures[2]->IsResident());
  tm().GetLoadingStatus(&loaded, &total);
  EXPECT_EQ(loaded, 3);
  EXPECT_EQ(total, 6);

  // The loading scene goes on with deferred ones only while more than 0x40000 bytes are free.
  // Room for one more 16 KiB texture above the line.
  PinBudget((FreeBytes() - 0x40000 - 8 * kKiB) & ~(4 * kKiB - 1));
  // Rounding down to 4 KiB leaves at least 8 and less than 12 KiB above the line, so one texture
  // of 16 KiB takes the free space below it.
  int frames = 0;
  // All three needed entries are done, so loaded has reached count and only the free space keeps
  // the loop going.
  while (loaded < total && (loaded < count || FreeBytes() > 0x40000)) {
    tm().LoadOneAsynTexture();
    tm().GetLoadingStatus(&loaded, &total);
    ++frames;
  }
  EXPECT_EQ(frames, 1);
  EXPECT_TRUE(textures[2]->IsResident()) << "the deferred entry of the lowest load order";
  EXPECT_FALSE(textures[4]->IsResident());
  EXPECT_FALSE(textures[0]->IsResident());
  // Empties the queue and both counters but keeps the textures, which their holders can still use.
  tm().ClearAsynLoadingCache();
  tm().GetLoadingStatus(&loaded, &total);
  EXPECT_EQ(loaded + total, 0);

  // What was left loads on first use, the wide one too.
  tm().ReleaseTextureByName("pinned");
  // The pinned texture had to go first: the wide one takes 600 x 300 x 4 = 720000 bytes, and only
  // about 256 KiB were left beside it.
  EXPECT_NE(textures[0]->GetID(), 0u);
  EXPECT_NE(wide->GetID(), 0u);
  EXPECT_EQ(wide->Width(), 600u);
}

TEST_F(TextureManager, ReleasingAQueuedTextureDropsItFromTheQueue) {
  const std::string path = dir / "q.udi";
  WriteSolidUdi(path, 4, 4, 1);
  tm().SetLoadingMode(GLTextureManager::kLoadQueued);
  GLTexture* queued = tm().LoadTexture(path.c_str(), nullptr, nullptr, false);
  tm().SetLoadingMode(GLTextureManager::kLoadNow);
  // The caller was the only holder, so this ends the texture. If the queue kept its entry, the
  // next step would work on an object that is gone.
  tm().ReleaseTexture(queued);
  EXPECT_EQ(tm().FindTextureByName(path), nullptr);
  EXPECT_EQ(tm().LoadOneAsynTexture(), nullptr);
}

TEST_F(TextureManager, AlphaMaskBitsAreRowMajorMostSignificantFirst) {
  // 10 x 3 texels: 30 bits in 4 bytes. Set: (0,0), (9,0), (3,1), (0,2), (9,2).
  std::vector<unsigned char> mask(4, 0);
  // The bit number is y x 10 + x, and rows do not start on a byte: (3, 1) is bit 13, which is byte
  // 1 and 0x80 >> 5 = 0x04.
  for (unsigned bit : {0u, 9u, 13u, 20u, 29u}) mask[bit / 8] |= static_cast<unsigned char>(0x80 >> (bit % 8));
  BMPData image;
  StartRecord(image, 10, 3, 7, 8, 0);
  image.alphaMask = new unsigned char[4];
  std::memcpy(image.alphaMask, mask.data(), 4);
  image.maskSize = 4;
  const std::string path = dir / "mask.udi";
  ASSERT_EQ(UDImage::SaveUDIFile(path.c_str(), image, false), 0);

  // The last argument asks for the mask. Without it the same file answers 0 everywhere, as the
  // load under another name shows further down.
  GLTexture* texture = tm().LoadTexture(path.c_str(), "withMask", nullptr, true);
  ASSERT_NE(texture, nullptr);
  std::string bits;
  for (unsigned y = 0; y < 3; ++y)
    for (unsigned x = 0; x < 10; ++x) bits += texture->GetAlphaMaskValue(x, y) ? '1' : '0';
  EXPECT_EQ(bits,
            "1000000001"
            "0001000000"
            "1000000001");
  EXPECT_EQ(texture->GetAlphaMaskValue(10, 0), 0u) << "outside is never a hit";
  EXPECT_EQ(texture->GetAlphaMaskValue(0, 3), 0u);
  // With coordinates this large y x width + x would wrap round, so each one has to be compared
  // with the size before a bit is looked up.
  EXPECT_EQ(texture->GetAlphaMaskValue(0xFFFFFFFFu, 0xFFFFFFFFu), 0u);

  // Evicts the texture while a holder remains. Hit tests go on without the picture, since the mask
  // is no part of the GL texture.
  texture->FreeIfUnused(true);
  EXPECT_FALSE(texture->IsResident());
  EXPECT_EQ(texture->GetAlphaMaskValue(9, 2), 1u) << "the mask survives eviction";

  // A name of its own, because the key "withMask" would return the texture that already has its
  // mask.
  GLTexture* plain = tm().LoadTexture(path.c_str(), "noMask", nullptr, false);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetAlphaMaskValue(0, 0), 0u);
}

TEST_F(TextureManager, WithTheCacheOffAnEvictedTextureDecodesItsFileAgain) {
  Imgc_SetEnable(0);
  const std::string path = dir / "c.udi";
  WriteSolidUdi(path, 8, 8, 7);
  GLTexture* texture = tm().LoadTexture(path.c_str(), nullptr, nullptr, false);
  ASSERT_NE(texture, nullptr);
  texture->FreeIfUnused(true);
  // With neither cache nor file there is no source left, so GetID gives 0. In the budget test
  // above the cache covers the same case.
  std::remove(path.c_str());
  EXPECT_EQ(texture->GetID(), 0u);
  // The switch is global, so it goes back on for the tests that follow.
  Imgc_SetEnable(1);
}

TEST_F(TextureManager, PicturesDecodedAheadLoadFromTheCacheAsTheirFilesWould) {
  // An RGBA PNG and a 16-bit record with a mask: the two ways texels are
  // made. Each file is spoilt after decoding, so that only the cache can draw
  // it. A paletted record is left to its load.
  std::string rgba;
  for (int i = 0; i < 6; ++i) rgba += std::string(reinterpret_cast<const char*>(kColours[i]), 4);
  const std::string png = dir.write("p.png", EncodePng(3, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba));
  const std::string raw = dir / "raw.udi", paletted = dir / "pal.udi";
  // The first pass writes the record with direct colours, the second the one with a palette of 16
  // entries; apart from that they are alike.
  for (unsigned palette = 0; palette < 2; ++palette) {
    BMPData image;
    StartRecord(image, 3, 2, 2, 16, palette);
    for (int i = 0; i < 6; ++i) UDImage::PackTexel(2, 16, kColours[i], image.pixels + i * 2);
    // Texel (2, 1) of a picture 3 wide is bit 1 x 3 + 2 = 5, and 0x80 >> 5 is 0x04.
    image.alphaMask = new unsigned char[1]{0x04};  // only (2, 1)
    image.maskSize = 1;
    ASSERT_EQ(UDImage::SaveUDIFile((palette ? paletted : raw).c_str(), image, false), 0);
  }
  sys::GFrameCount = 10;
  // The list holds a missing file, a record that is not kept and a repeated name, so it also shows
  // how entries are skipped.
  tm().DecodeAhead({png, dir / "none.png", paletted, png, raw});
  tm().DecodeAheadStep();
  EXPECT_EQ(Imgc_Count(), 0u) << "nothing in the frame that asked";
  // The step compares frame numbers, so the number has to move on before it does any work.
  ++sys::GFrameCount;
  tm().DecodeAheadStep();
  EXPECT_EQ(Imgc_Count(), 1u) << "one picture a frame";
  ++sys::GFrameCount;
  tm().DecodeAheadStep();  // the missing file costs no frame; the paletted one is not kept
  ++sys::GFrameCount;
  tm().DecodeAheadStep();
  EXPECT_EQ(Imgc_Count(), 2u);
  EXPECT_EQ(tm().DecodeAheadPending(), 0u) << "the PNG asked for twice is decoded once";
  struct Case {
    std::string path;
    unsigned format, bits;
  } const cases[] = {{png, 1, 32}, {raw, 2, 16}};
  // Overwrites both files with bytes that no decoder takes; a load that went back to the disk
  // would fail.
  for (const Case& c : cases) dir.write(std::filesystem::path(c.path).filename().string(), "spoilt");
  for (const Case& c : cases) {
    // Only the raw record is asked for its mask, to see that the mask was cached along with the
    // texels.
    GLTexture* texture = tm().LoadTexture(c.path.c_str(), nullptr, nullptr, c.path == raw);
    ASSERT_NE(texture, nullptr) << c.path;
    TexelProbe probe(texture->GetID(), 3, 2);
    for (int i = 0; i < 6; ++i) {
      const Rgba want = Shown(c.format, c.bits, kColours[i]);
      ExpectColour(probe.At(i % 3, i / 3), want[0], want[1], want[2], 3, c.path + " texel " + std::to_string(i));
    }
  }
  GLTexture* masked = tm().FindTextureByName(raw);
  EXPECT_EQ(masked->GetAlphaMaskValue(2, 1), 1u) << "the mask comes along";
  EXPECT_EQ(masked->GetAlphaMaskValue(1, 1), 0u);

  // Decoding ahead never evicts: a picture that does not fit what is left
  // of the budget is not kept.
  Imgc_Clear();
  const std::string big =
      dir.write("big.png", EncodePng(64, 64, PNG_COLOR_TYPE_RGB_ALPHA, 8, std::string(64 * 64 * 4, '\x7f')));
  // The texels take 64 x 64 x 4 = 16384 bytes and the limit is one less.
  GImgMaxMemory = 64 * 64 * 4 - 1;
  tm().DecodeAhead({big});
  ++sys::GFrameCount;
  tm().DecodeAheadStep();
  GImgMaxMemory = 0x800000;
  EXPECT_EQ(Imgc_Count(), 0u) << "its texels would pass the budget by a byte";
  // The picture that was turned away must not stay charged to the cache either.
  EXPECT_EQ(GImgMemoryUsed, 0);
}

TEST_F(TextureManager, APictureUploadedAheadIsTakenByItsLoadWithTheLoadsSettings) {
  std::string rgba;
  for (int i = 0; i < 6; ++i) rgba += std::string(reinterpret_cast<const char*>(kColours[i]), 4);
  const std::string taken = dir.write("taken.png", EncodePng(3, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba));
  const std::string released = dir.write("released.png", EncodePng(3, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba));
  sys::GFrameCount = 10;
  tm().DecodeAhead({taken, released});
  // Two frames for two pictures, since a step handles one a frame.
  for (int frame = 0; frame < 2; ++frame) {
    ++sys::GFrameCount;
    tm().DecodeAheadStep();
  }
  // The pictures are not only decoded by now but already uploaded to GL, waiting for a load to
  // take them.
  EXPECT_EQ(tm().UploadedAheadCount(), 2u);
  // Neither file is read again: one is gone, the other spoilt.
  std::filesystem::remove(taken);
  dir.write("released.png", "spoilt");

  // The load's filter, not GL's default, which would leave the texture
  // without mipmaps unsampled.
  const GLTexture::TextureParam before = tm().GetDefaultParam();
  tm().SetDefaultParam({GL_NEAREST, GL_CLAMP_TO_EDGE});
  GLTexture* texture = tm().LoadTexture(taken.c_str(), nullptr, nullptr, false);
  tm().SetDefaultParam(before);
  ASSERT_NE(texture, nullptr);
  // The load took over the waiting texture, so only the other one is left.
  EXPECT_EQ(tm().UploadedAheadCount(), 1u);
  glBindTexture(GL_TEXTURE_2D, texture->GetID());
  GLint filter = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
  EXPECT_EQ(filter, GL_NEAREST);
  // 3 x 2 texels of 4 bytes are 24. The picture still waiting is not in the total, so preparing
  // ahead takes nothing from the budget.
  EXPECT_EQ(GLTextureManager::s_uiTotalTextualSizeInMem, 3u * 2 * 4) << "charged to the budget once taken";

  // One let go uploads from the cache when it is loaded after all.
  tm().ReleaseUploadedAhead();
  EXPECT_EQ(tm().UploadedAheadCount(), 0u);
  // The waiting GL texture is gone and the file is spoilt, so this load can succeed only from the
  // decoded copy in the image cache.
  GLTexture* late = tm().LoadTexture(released.c_str(), nullptr, nullptr, false);
  ASSERT_NE(late, nullptr);
  // Both ways, the texture taken over and the one uploaded late, must show the same six colours.
  for (GLTexture* t : {texture, late}) {
    TexelProbe probe(t->GetID(), 3, 2);
    for (int i = 0; i < 6; ++i) {
      const Rgba want = Shown(1, 32, kColours[i]);
      ExpectColour(probe.At(i % 3, i / 3), want[0], want[1], want[2], 3, t->FilePath() + " texel " + std::to_string(i));
    }
  }
}

}  // namespace
