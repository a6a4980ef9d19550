#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Base/Singleton.h"
#include "Base/Trace.h"
#include "Base/sys.h"
#include "RenderSystem/BMPData.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/Render2D.h"
#include "RenderSystem/TilingMapFile.h"
#include "RenderSystem/Tix.h"
#include "RenderSystem/UDImage.h"
#include "RenderTestSupport.h"
#include "ScopedTempFolder.h"
#include "TixTestSupport.h"

namespace {

using TilingTexture::TiTilingTextureBank;

// The sanitizers' allocator reports every allocation to an installed hook;
// without the sanitizers the symbol is absent and sizes are not watched.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));
std::size_t gLargestAllocation = 0;
bool gWatchAllocations = false;
void NoteAllocation(const volatile void*, std::size_t size) {
  if (gWatchAllocations && size > gLargestAllocation) gLargestAllocation = size;
}
void NoteFree(const volatile void*) {}
// The largest allocation made while `work` runs, or 0 when it cannot be watched.
template <typename Work>
std::size_t LargestAllocationOf(Work work) {
  static const bool hooked =
      __sanitizer_install_malloc_and_free_hooks && __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree);
  gLargestAllocation = 0;
  gWatchAllocations = hooked;
  work();
  gWatchAllocations = false;
  return gLargestAllocation;
}

const int kFailed = static_cast<int>(0x80004005u);
const unsigned kPageWidth = 128;
const unsigned kPageHeight = 64;

// ---- fixtures written byte by byte ----

using namespace tixtest;

// The picture of the 100 x 40 test image: 4 x 4 blocks of distinct colour.
Rgba ImageColour(int x, int y) { return Rgba{9 * (x / 4), 20 * (y / 4), 100, 255}; }
const Rgba kOutsideImage = {255, 255, 0, 255};  // grid texels past the image's size
const Rgba kBorder = {255, 0, 255, 255};

// 100 x 40 in a 7 x 3 grid (112 x 48), cell (5, 1) missing. Columns 0-3 lie
// on page 0, columns 4-6 on page 1, listed in the file with the pages mixed.
ImageRecord SkyImage() {
  ImageRecord image{112, 48, 100, 40, {}};
  for (unsigned c = 7; c-- > 0;) {
    for (unsigned r = 0; r < 3; ++r) {
      if (c == 5 && r == 1) continue;
      const unsigned page = c < 4 ? 0 : 1;
      image.cells.push_back(CellRecord{page, c - 4 * page, r, c, r});
    }
  }
  return image;
}

// A page as the bank's cells lay it out: each cell's pixels inside a border,
// opaque in the mask where the image is, except a 4 x 4 notch at its corner.
void WritePage(const std::string& file, const ImageRecord& image, unsigned page) {
  BMPData record;
  record.width = kPageWidth;
  record.height = kPageHeight;
  record.pixelFormat = 1;
  record.bitsPerPixel = 32;
  const std::size_t size = UDImage::TexelDataSize(kPageWidth, kPageHeight, 1, 32, 0);
  record.pixels = new unsigned char[size];
  record.maskSize = static_cast<unsigned>(UDImage::AlphaMaskSize(kPageWidth, kPageHeight));
  record.alphaMask = new unsigned char[record.maskSize]();
  auto put = [&](unsigned tx, unsigned ty, const Rgba& c, bool opaque) {
    const unsigned char rgba[4] = {static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g),
                                   static_cast<unsigned char>(c.b), static_cast<unsigned char>(c.a)};
    UDImage::PackTexel(1, 32, rgba, record.pixels + (ty * kPageWidth + tx) * 4);
    const unsigned bit = tx + kPageWidth * ty;
    if (opaque) record.alphaMask[bit / 8] |= static_cast<unsigned char>(0x80 >> (bit % 8));
  };
  for (unsigned ty = 0; ty < kPageHeight; ++ty)
    for (unsigned tx = 0; tx < kPageWidth; ++tx) put(tx, ty, kBorder, false);
  for (const CellRecord& cell : image.cells) {
    if (cell.page != page) continue;
    for (unsigned j = 0; j < 16; ++j) {
      for (unsigned i = 0; i < 16; ++i) {
        const int x = static_cast<int>(16 * cell.column + i), y = static_cast<int>(16 * cell.row + j);
        const bool inside = x < static_cast<int>(image.width) && y < static_cast<int>(image.height);
        put(18 * cell.pageColumn + 1 + i, 18 * cell.pageRow + 1 + j, inside ? ImageColour(x, y) : kOutsideImage,
            inside && !(x < 4 && y < 4));
      }
    }
  }
  ASSERT_EQ(UDImage::SaveUDIFile(file.c_str(), record, false), 0) << file;
}

// A title folder with the database "Tiles.db" (base "Data/Book") and the
// bank Art/Bank.tal holding the sky as image 0.
class TixTest : public ::testing::Test {
 protected:
  ScopedTempFolder folder;
  std::string dir;

  void SetUp() override {
    testGL().MakeCurrent();
    delete GLTextureManager::instance_;
    GLTextureManager::instance_ = nullptr;
    gxGetTextureManager().SetDefaultParam({GL_NEAREST, GL_CLAMP_TO_EDGE});
    Tix_UnloadDataBase();
    Tix_SystemReset();
    dir = folder.path() + "/";
  }
  void TearDown() override {
    Tix_UnloadDataBase();
    Tix_SystemReset();
    delete GLTextureManager::instance_;
    GLTextureManager::instance_ = nullptr;
  }

  void WriteSkyTitle(const std::string& artFolder = "Art") {
    const ImageRecord sky = SkyImage();
    folder.write(artFolder + "/Bank.tal", BankBytes({sky}));
    WritePage(dir + artFolder + "/Bank_page0.udi", sky, 0);
    WritePage(dir + artFolder + "/Bank_page1.udi", sky, 1);
    folder.write("Tiles.db", DatabaseBytes("Data/Book", {{"Bank.tal", artFolder + "/Sky", 0}}));
    ASSERT_EQ(Tix_LoadDataBase(dir.c_str(), "Tiles.db"), 0);
  }

  _TiTexture* LoadSky(int alphaMask = 1) {
    _TiTexture* tex = nullptr;
    EXPECT_EQ(Tix_Load("Data/Book/Art/Sky", &tex, alphaMask), 0);
    return tex;
  }
};

// ---- the database ----

TEST_F(TixTest, DatabaseMapsNamesUnderTheBasePathToBankImages) {
  WriteSkyTitle();
  EXPECT_EQ(Tix_IsFileExist("Data/Book/Art/Sky"), 1);
  // "../" is collapsed with the folder before it.
  EXPECT_EQ(Tix_IsFileExist("Data/Book/Pages/../Art/Sky"), 1);
  EXPECT_EQ(Tix_IsFileExist("Data/Book/Art/Sea"), 0);
  // A name of the same length under another folder is not an alias of the key.
  EXPECT_EQ(Tix_IsFileExist("Data/Game/Art/Sky"), 0);
  EXPECT_EQ(Tix_IsFileExist("Data/Book/"), 0);
  EXPECT_EQ(Tix_IsFileExist("Data/Book"), 0);
}

TEST_F(TixTest, SecondOpenIsRefusedAndKeepsTheFirstDatabase) {
  WriteSkyTitle();
  folder.write("Other.db", DatabaseBytes("Data/Book", {}));
  EXPECT_EQ(Tix_LoadDataBase(dir.c_str(), "Other.db"), kFailed);
  EXPECT_EQ(Tix_IsFileExist("Data/Book/Art/Sky"), 1);
  Tix_UnloadDataBase();
  EXPECT_EQ(Tix_IsFileExist("Data/Book/Art/Sky"), 0);
  // A file that cannot be read leaves the database closed, and is still 0.
  EXPECT_EQ(Tix_LoadDataBase(dir.c_str(), "Missing.db"), 0);
  EXPECT_FALSE(TilingTexture::g_TilingMapFile.IsOpen());
}

TEST_F(TixTest, MalformedDatabasesLeaveItClosed) {
  std::string negativeLength, longString, truncatedEntry, truncatedBase;
  PutU16(negativeLength, 1);
  negativeLength += DbText("Data", 0xFFFE);  // -2
  PutU16(longString, 1);
  longString += DbText(std::string(260, 'a'));
  truncatedEntry = DatabaseBytes("Data/Book", {{"Bank.tal", "Art/Sky", 0}});
  truncatedEntry.resize(truncatedEntry.size() - 1);
  truncatedBase = DatabaseBytes("Data/Book", {});
  truncatedBase.resize(5);
  for (const std::string* bytes : {&negativeLength, &longString, &truncatedEntry, &truncatedBase}) {
    folder.write("Bad.db", *bytes);
    EXPECT_EQ(Tix_LoadDataBase(dir.c_str(), "Bad.db"), 0);
    EXPECT_FALSE(TilingTexture::g_TilingMapFile.IsOpen()) << bytes->size() << " bytes";
    Tix_UnloadDataBase();
  }
}

TEST_F(TixTest, DatabaseEdgesWithinTheFormat) {
  // Strings of 259 bytes are allowed; a repeated name keeps its first entry.
  const std::string longBase(259, 'b');
  folder.write("Long.db", DatabaseBytes(longBase, {{"First.tal", "Art/Sky", 0}, {"Second.tal", "Art/Sky", 3}}));
  ASSERT_EQ(Tix_LoadDataBase(dir.c_str(), "Long.db"), 0);
  ASSERT_TRUE(TilingTexture::g_TilingMapFile.IsOpen());
  EXPECT_EQ(TilingTexture::g_TilingMapFile.EntryCount(), 1u);
  EXPECT_EQ(TilingTexture::g_TilingMapFile.BasePath(), longBase);
  Tix_UnloadDataBase();
  // A negative entry count means no entries.
  std::string none;
  PutU16(none, 0x8000);
  none += DbText("Data/Book");
  folder.write("None.db", none);
  ASSERT_EQ(Tix_LoadDataBase(dir.c_str(), "None.db"), 0);
  EXPECT_TRUE(TilingTexture::g_TilingMapFile.IsOpen());
  EXPECT_EQ(TilingTexture::g_TilingMapFile.EntryCount(), 0u);
}

TEST_F(TixTest, BanksOutsideTheDatabaseFolderAreRefused) {
  WriteSkyTitle();
  Tix_UnloadDataBase();
  folder.write("Bank.tal", BankBytes({SkyImage()}));
  // "../" from a key without folder reaches the folder above, a folder read
  // as a file of 4 GiB; the others climb out by other ways.
  folder.write("Tiles.db", DatabaseBytes("Data/Book", {{"../", "Sky", 0},
                                                       {"../../Art/Bank.tal", "Art/Sky", 0},
                                                       {"/Bank.tal", "Sun", 0},
                                                       {"..\\Bank.tal", "Moon", 0},
                                                       {"../Bank.tal", "Art/Star", 0}}));
  ASSERT_EQ(Tix_LoadDataBase(dir.c_str(), "Tiles.db"), 0);
  const unsigned level = getTraceLevel();
  setTraceLevel(kTraceLevelStdout);
  for (const char* name : {"Data/Book/Sky", "Data/Book/Art/Sky", "Data/Book/Sun", "Data/Book/Moon"}) {
    testing::internal::CaptureStdout();
    TilingTexture::TilingMapFile::TALInfo* info = nullptr;
    const std::size_t largest = LargestAllocationOf([&] { info = TilingTexture::g_TilingMapFile.Find(name); });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(info, nullptr) << name;
    EXPECT_LE(largest, 1u << 20) << name;
    EXPECT_NE(out.find("lies outside the folder " + dir), std::string::npos) << name << ": " << out;
  }
  setTraceLevel(level);
  EXPECT_EQ(TilingTexture::g_TilingMapFile.BankCount(), 0u);
  // Climbing within the folder is allowed: Art/../Bank.tal is the bank at the top.
  EXPECT_EQ(Tix_IsFileExist("Data/Book/Art/Star"), 1);
}

// ---- the ".tal" bank ----

TEST(TixBankTest, CellsAreGroupedIntoPageRunsWithTheirRectangle) {
  const std::string bytes = BankBytes({SkyImage(), ImageRecord{16, 16, 16, 16, {}}});
  auto bank = TiTilingTextureBank::Parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "t");
  ASSERT_TRUE(bank);
  EXPECT_EQ(bank->cellSize, 16u);  // a stored 0
  EXPECT_EQ(bank->pageCount, 2u);
  const auto& sky = *bank->images[0];
  ASSERT_EQ(sky.pageRunCount, 2u);
  EXPECT_EQ(sky.pageRuns[0].page, 0);
  EXPECT_EQ(sky.pageRuns[0].firstCell, 0);
  EXPECT_EQ(sky.pageRuns[0].cellCount, 12);
  EXPECT_EQ(sky.pageRuns[1].page, 1);
  EXPECT_EQ(sky.pageRuns[1].firstCell, 12);
  EXPECT_EQ(sky.pageRuns[1].cellCount, 8);
  EXPECT_EQ(sky.cellsPerPage[1], 8);
  for (unsigned i = 0; i < 12; ++i) EXPECT_EQ(TilingTexture::TilePage(sky.cells[i]), 0u);
  const uint8_t rect[4] = {0, 0, 6, 2};
  EXPECT_EQ(std::memcmp(sky.cellRect, rect, 4), 0);
  EXPECT_EQ(bank->images[1]->pageRunCount, 0u);
}

TEST(TixBankTest, BanksTheReaderDoesNotTakeAreRefused) {
  const std::string good = BankBytes({SkyImage()});
  std::string hugeImageCount = good;
  hugeImageCount[4] = hugeImageCount[5] = hugeImageCount[6] = hugeImageCount[7] = '\xFF';
  std::string cellsCut = good;
  cellsCut.resize(good.size() - 2);
  const std::string cases[] = {
      BankBytes({SkyImage()}, 0x5354414D),                      // another tag
      BankBytes({SkyImage()}, TiTilingTextureBank::kMagic, 1),  // another version
      good.substr(0, 14),                                       // header cut
      hugeImageCount,
      cellsCut,
  };
  for (const std::string& bytes : cases) {
    EXPECT_FALSE(TiTilingTextureBank::Parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "t"))
        << bytes.size() << " bytes";
  }
}

TEST_F(TixTest, BadBankIsNotFoundAndTriedAgainLater) {
  WriteSkyTitle();
  folder.write("Art/Bank.tal", BankBytes({SkyImage()}, TiTilingTextureBank::kMagic, 1));
  _TiTexture* tex = nullptr;
  EXPECT_EQ(Tix_Load("Data/Book/Art/Sky", &tex, 0), kFailed);
  EXPECT_EQ(tex, nullptr);
  folder.write("Art/Bank.tal", BankBytes({SkyImage()}));
  EXPECT_EQ(Tix_IsFileExist("Data/Book/Art/Sky"), 1);
}

TEST_F(TixTest, IndexBeyondTheBankIsNotFound) {
  WriteSkyTitle();
  Tix_UnloadDataBase();
  folder.write("Tiles.db", DatabaseBytes("Data/Book", {{"Bank.tal", "Art/Sky", 1}, {"Bank.tal", "Art/Sea", -1}}));
  ASSERT_EQ(Tix_LoadDataBase(dir.c_str(), "Tiles.db"), 0);
  _TiTexture* tex = nullptr;
  EXPECT_EQ(Tix_IsFileExist("Data/Book/Art/Sky"), 0);
  EXPECT_EQ(Tix_IsFileExist("Data/Book/Art/Sea"), 0);
  EXPECT_EQ(Tix_Load("Data/Book/Art/Sky", &tex, 0), kFailed);
}

// ---- page textures ----

TEST_F(TixTest, FailedPageGivesBackThePagesLoadedBeforeIt) {
  WriteSkyTitle();
  std::remove((dir + "Art/Bank_page1.udi").c_str());
  _TiTexture* tex = nullptr;
  EXPECT_EQ(Tix_Load("Data/Book/Art/Sky", &tex, 1), kFailed);
  EXPECT_EQ(gxGetTextureManager().TextureCount(), 0u);
}

TEST_F(TixTest, PagePathsThatDoNotFitTheirBufferAreNotLoaded) {
  // The page path is the bank path without ".tal", plus "_page0": 259
  // characters fit the 260-byte buffer, 260 do not.
  for (const std::size_t pagePathLength : {std::size_t(259), std::size_t(260)}) {
    const std::size_t fixed = dir.size() + std::strlen("/Art/Bank") + std::strlen("_page0");
    ASSERT_LT(fixed, pagePathLength);
    const std::string pad(pagePathLength - fixed, 'p');
    Tix_UnloadDataBase();
    WriteSkyTitle(pad + "/Art");
    _TiTexture* tex = nullptr;
    EXPECT_EQ(Tix_Load(("Data/Book/" + pad + "/Art/Sky").c_str(), &tex, 0), pagePathLength == 259 ? 0 : kFailed)
        << pagePathLength;
    Tix_Release(tex);
  }
}

TEST_F(TixTest, MaskIsLoadedLaterForPagesFirstLoadedWithoutIt) {
  WriteSkyTitle();
  _TiTexture* plain = LoadSky(0);
  ASSERT_TRUE(plain);
  EXPECT_EQ(Tix_IsOpaque(plain, 1, 1, 1), 1);  // no mask kept: every cell pixel counts
  _TiTexture* masked = LoadSky(1);
  ASSERT_TRUE(masked);
  EXPECT_EQ(gxGetTextureManager().TextureCount(), 2u);  // the reload under its own key is gone again
  for (_TiTexture* tex : {plain, masked}) {
    EXPECT_EQ(Tix_IsOpaque(tex, 1, 1, 1), 0);
    EXPECT_EQ(Tix_IsOpaque(tex, 10, 10, 1), 1);
  }
  // The page's texture object now draws the upload that came with the mask.
  beginTestFrame();
  Tix_Draw(masked, Fixed(64.0f), Fixed(64.0f), kTixModeCrop);
  Frame frame;
  const Rgba c = ImageColour(20, 20);
  EXPECT_RGB(frame, 20, 20, c.r, c.g, c.b);
  Tix_Release(plain);
  Tix_Release(masked);
  EXPECT_EQ(gxGetTextureManager().TextureCount(), 0u);
}

// ---- hit tests ----

TEST_F(TixTest, HitTestsThroughTheTileMasks) {
  WriteSkyTitle();
  _TiTexture* tex = LoadSky(1);
  ASSERT_TRUE(tex);
  unsigned w = 0, h = 0;
  Tix_GetSize(tex, &w, &h);
  EXPECT_EQ(w, 100u);
  EXPECT_EQ(h, 40u);
  struct Case {
    unsigned x, y;
    int useMask, opaque;
  };
  const Case cases[] = {
      {100, 40, 0, 1}, {101, 0, 0, 0}, {0, 41, 0, 0},  {85, 20, 0, 1},  // without the mask: the box
      {10, 10, 1, 1},  {99, 39, 1, 1}, {50, 33, 1, 1},                  // opaque texels of cells
      {1, 1, 1, 0},                                                     // the notch in the mask
      {85, 20, 1, 0},                                                   // no cell at column 5, row 1
      {100, 10, 1, 0}, {20, 40, 1, 0},                                  // grid texels past the image
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Tix_IsOpaque(tex, c.x, c.y, c.useMask), c.opaque) << c.x << ", " << c.y << " mask " << c.useMask;
  }
  EXPECT_EQ(Tix_IsOpaque(nullptr, 1, 1, 0), 0);
  Tix_Release(tex);
}

// ---- drawing ----

const int kBoxX = 40;
const int kBoxY = 20;

struct Probe {
  int x, y;    // in the box
  int ix, iy;  // the image pixel expected there; -1: nothing drawn
};
struct DrawCase {
  unsigned mode;
  float width, height;
  std::vector<Probe> probes;
};

void ExpectProbes(const Frame& frame, const DrawCase& c) {
  for (const Probe& p : c.probes) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " at " + std::to_string(p.x) + ", " + std::to_string(p.y));
    const Rgba want = p.ix < 0 ? Rgba{0, 0, 0, 255} : ImageColour(p.ix, p.iy);
    EXPECT_RGB(frame, kBoxX + p.x, kBoxY + p.y, want.r, want.g, want.b);
  }
}

void DrawAtBox(_TiTexture* tex, const DrawCase& c, int* status) {
  beginTestFrame();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatex(kBoxX << 16, kBoxY << 16, 0);
  *status = Tix_Draw(tex, Fixed(c.width), Fixed(c.height), c.mode);
  glLoadIdentity();
}

const std::vector<DrawCase>& SizeModeCases() {
  static const std::vector<DrawCase> cases = {
      // Cropped at 64 x 40: column 3 ends at 64, row 2 is cut after 8 texels.
      {kTixModeCrop, 64, 64, {{5, 5, 5, 5}, {63, 39, 63, 39}, {64, 10, -1, -1}, {10, 39, 10, 39}, {10, 40, -1, -1}}},
      {kTixModeCropToo, 64, 64, {{63, 39, 63, 39}, {10, 40, -1, -1}}},
      // Centred at (-18, 12): column 0 falls left of the box, column 1 is cut
      // by 2 texels, column 5 ends at the box's right edge. Only the box cuts
      // cells here, so row 2 runs on to 12 + 48.
      {kTixModeCentre,
       64,
       64,
       {{0, 12, 18, 0},
        {2, 20, 20, 8},
        {63, 51, 81, 39},
        {63, 20, 81, 8},
        {-1, 20, -1, -1},
        {64, 20, -1, -1},
        {10, 11, -1, -1},
        {10, 60, -1, -1}}},
      // Stretched to 200 x 80: every cell doubled, the last column ends at 200
      // with its coordinates cut by 112 - 100 texels; the missing cell stays empty.
      {kTixModeStretch,
       200,
       80,
       {{1, 1, 0, 0}, {150, 50, 75, 25}, {198, 10, 99, 5}, {199, 79, 99, 39}, {200, 10, -1, -1}, {170, 40, -1, -1}}},
      // Fitted by width at 0.5 into 50 x 50: 50 x 20 at the top, 30 empty below.
      {kTixModeFit,
       50,
       50,
       {{0, 0, 0, 0}, {20, 10, 40, 20}, {48, 18, 96, 36}, {10, 19, 20, 38}, {10, 25, -1, -1}, {44, 12, -1, -1}}},
      // The same, centred: 15 pixels down.
      {kTixModeFitCentred,
       50,
       50,
       {{0, 15, 0, 0}, {20, 25, 40, 20}, {48, 34, 96, 38}, {10, 14, -1, -1}, {10, 35, -1, -1}}},
  };
  return cases;
}

TEST_F(TixTest, SizeModesPlaceAndCutTheCells) {
  WriteSkyTitle();
  _TiTexture* tex = LoadSky(0);
  ASSERT_TRUE(tex);
  for (const DrawCase& c : SizeModeCases()) {
    int status = -1;
    DrawAtBox(tex, c, &status);
    EXPECT_EQ(status, 0);
    ExpectProbes(Frame(), c);
  }
  Tix_Release(tex);
}

TEST_F(TixTest, CachedBatchesDrawTheSameAndAreKeptPerHandle) {
  WriteSkyTitle();
  _TiTexture* first = LoadSky(0);
  _TiTexture* second = LoadSky(0);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->instanceId, second->instanceId);
  TixCache& cache = TixGcCacheManager::instance().cache;
  for (const DrawCase& c : {SizeModeCases()[2], SizeModeCases()[4]}) {
    const std::size_t before = cache.size();
    int status = -1;
    DrawAtBox(first, c, &status);
    DrawAtBox(first, c, &status);  // from the cache
    ExpectProbes(Frame(), c);
    DrawAtBox(second, c, &status);
    ExpectProbes(Frame(), c);
    EXPECT_EQ(cache.size(), before + 2);
  }
  EXPECT_GT(TixBatchInfo::memUsed, 0u);
  Tix_SystemReset();
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(TixBatchInfo::memUsed, 0u);
  Tix_Release(first);
  Tix_Release(second);
}

TEST_F(TixTest, IdleBatchesAreSweptOnALaterMiss) {
  WriteSkyTitle();
  _TiTexture* tex = LoadSky(0);
  ASSERT_TRUE(tex);
  TixCache& cache = TixGcCacheManager::instance().cache;
  const int savedFrame = sys::GFrameCount;
  for (int step = 1; step <= 3; ++step) {
    sys::GFrameCount += 1000;
    Tix_Draw(tex, Fixed(10.0f * step), Fixed(10.0f), kTixModeCrop);
  }
  // Each miss came long after the last sweep: only the newest batch is left.
  EXPECT_EQ(cache.size(), 1u);
  sys::GFrameCount = savedFrame;
  Tix_Release(tex);
}

TEST_F(TixTest, OtherModesAndBrokenHandles) {
  WriteSkyTitle();
  _TiTexture* tex = LoadSky(0);
  ASSERT_TRUE(tex);
  Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
  for (unsigned mode : {3u, 5u, 32u}) {
    const unsigned long draws = batcher.getDrawCallCount();
    EXPECT_EQ(Tix_Draw(tex, Fixed(64.0f), Fixed(64.0f), mode), 0);
    EXPECT_EQ(batcher.getDrawCallCount(), draws) << mode;
  }
  _TiTexture broken;
  EXPECT_EQ(Tix_Draw(&broken, Fixed(64.0f), Fixed(64.0f), kTixModeCrop), kFailed);
  EXPECT_EQ(Tix_Draw(nullptr, Fixed(64.0f), Fixed(64.0f), kTixModeCrop), kFailed);
  unsigned w = 7, h = 7;
  Tix_GetSize(&broken, &w, &h);
  EXPECT_EQ(w, 7u);
  Tix_GetSize(nullptr, &w, &h);
  EXPECT_EQ(w, 0u);
  EXPECT_EQ(h, 0u);
  Tix_Release(tex);
}

// ---- lifetimes ----

TEST_F(TixTest, BanksLiveWhileTheDatabaseOrAHandleHoldsThem) {
  WriteSkyTitle();
  _TiTexture* tex = LoadSky(0);
  ASSERT_TRUE(tex);
  _TixBank* bank = tex->bank;
  EXPECT_EQ(bank->refCount, 3u);  // banks map, entry, handle
  Tix_Release(tex);
  EXPECT_EQ(bank->refCount, 2u);
  EXPECT_EQ(gxGetTextureManager().TextureCount(), 0u);

  // A handle outlives the database and still draws.
  tex = LoadSky(0);
  ASSERT_TRUE(tex);
  Tix_UnloadDataBase();
  EXPECT_EQ(tex->bank->refCount, 1u);
  int status = -1;
  DrawAtBox(tex, SizeModeCases()[0], &status);
  ExpectProbes(Frame(), SizeModeCases()[0]);
  Tix_Release(tex);
  EXPECT_EQ(gxGetTextureManager().TextureCount(), 0u);
}

}  // namespace
