#include "RenderSystem/ImageCache.h"

#include <gtest/gtest.h>

#include "Base/sys.h"
#include "RenderSystem/ImgcGcCacheManager.h"

namespace {

// Fills the current item with `bytes` of texels, as an upload does.
void FillCurrent(unsigned bytes) {
  ImgCacheGuard caching;
  int isNew = 0;
  ImgCacheItem* item = Imgc_GetCurrent(&isNew);
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(isNew, 1);
  item->Fill(0x1908, 1, 1, 0x1908, 0x1401, new unsigned char[bytes], bytes, nullptr, 0);
}

bool IsCached(const std::string& file) {
  ImgCacheGuard caching;
  Imgc_Cache(file);
  int isNew = 0;
  return Imgc_GetCurrent(&isNew) != nullptr && isNew == 0;
}

class ImageCache : public ::testing::Test {
 protected:
  void SetUp() override {
    Imgc_SetEnable(1);
    Imgc_Clear();
    sys::GFrameCount = 1;
  }
  void TearDown() override {
    Imgc_Clear();
    Imgc_SetMaxMemory(0x800000);
    Imgc_SetEnable(1);
  }
};

TEST_F(ImageCache, AnItemIsNewUntilFilledAndOnlyInsideAGuardedLoad) {
  EXPECT_EQ(Imgc_Cache("a.udi"), 1);
  int isNew = 7;
  EXPECT_EQ(Imgc_GetCurrent(&isNew), nullptr) << "no guarded load";
  EXPECT_EQ(isNew, 0);
  Imgc_Cache("a.udi");
  FillCurrent(100);
  EXPECT_EQ(GImgMemoryUsed, 100);
  EXPECT_TRUE(IsCached("a.udi"));
  EXPECT_FALSE(IsCached("A.udi")) << "keys compare exactly";

  Imgc_SetMaxMemory(1234);
  EXPECT_EQ(GImgMaxMemory, 0x800000u) << "the budget is fixed once memory is counted";
  Imgc_Clear();
  EXPECT_EQ(GImgMemoryUsed, 0);
  EXPECT_EQ(Imgc_Count(), 0u);

  Imgc_SetEnable(0);
  EXPECT_EQ(Imgc_Cache("a.udi"), 0);
  ImgCacheGuard caching;
  EXPECT_EQ(Imgc_GetCurrent(&isNew), nullptr);
}

TEST_F(ImageCache, GenerationsGrowWithUseAndBoundIdleness) {
  sys::GFrameCount = 100;
  Imgc_Cache("long.udi");
  FillCurrent(10);
  Imgc_Cache("short.udi");
  FillCurrent(10);
  sys::GFrameCount = 140;
  ASSERT_TRUE(IsCached("long.udi"));  // age 40 > 30: generation 2, 60 idle frames allowed
  sys::GFrameCount = 200;
  Imgc_SetMaxMemory(0);  // ignored: memory is counted
  // An explicit sweep below three quarters of the budget does nothing; force one through a full cache.
  GImgMaxMemory = 20;
  Imgc_Cache("third.udi");  // budget used up: forced sweep, nothing cached
  GImgMaxMemory = 0x800000;
  EXPECT_TRUE(IsCached("long.udi")) << "60 idle frames at generation 2";
  EXPECT_FALSE(IsCached("short.udi")) << "idle 100 frames at generation 1";
  EXPECT_FALSE(IsCached("third.udi"));
}

TEST_F(ImageCache, GenerationStopsAt32) {
  ImgcCache::Block block{"k", nullptr, 1, 0, 0};
  for (int frame = 31; frame < 31 * 100; frame += 31) GcImgcGenerationStrategy::touch(block, frame);
  EXPECT_EQ(block.generation, 32);
  EXPECT_FALSE(GcImgcGenerationStrategy::expired(block, block.lastUse + 960));
  EXPECT_TRUE(GcImgcGenerationStrategy::expired(block, block.lastUse + 961));
}

TEST_F(ImageCache, TimedSweepsRunFromThreeQuartersOfTheBudgetEvery1000Frames) {
  Imgc_SetMaxMemory(1000);
  Imgc_Cache("old.udi");
  FillCurrent(740);  // below three quarters (750)
  sys::GFrameCount = 2000;
  Imgc_Cache("b.udi");  // a miss: the rule is checked, nothing to do below 750
  EXPECT_EQ(Imgc_Count(), 2u);
  FillCurrent(20);  // 760: three quarters reached
  sys::GFrameCount = 2100;
  Imgc_Cache("c.udi");  // first time at three quarters: only notes the frame
  EXPECT_EQ(Imgc_Count(), 3u);
  sys::GFrameCount = 3100;
  Imgc_Cache("d.udi");  // 1000 frames later: not more than 1000
  EXPECT_EQ(Imgc_Count(), 4u);
  sys::GFrameCount = 3101;
  Imgc_Cache("e.udi");  // now a sweep: everything idle beyond 30 frames goes
  EXPECT_EQ(Imgc_Count(), 2u) << "d and e stay";
  EXPECT_EQ(GImgMemoryUsed, 0);
}

TEST_F(ImageCache, EqualHashesOfDifferentKeysAreTwoEntries) {
  ImgcCache cache;
  cache.insert(42, "one", new ImgCacheItem, 0);
  cache.insert(42, "two", new ImgCacheItem, 0);
  ASSERT_NE(cache.find(42, "one"), nullptr);
  EXPECT_NE(cache.find(42, "one"), cache.find(42, "two"));
  EXPECT_EQ(cache.find(43, "one"), nullptr);
  EXPECT_EQ(Imgc_Hash("a"), 399283u * 193951u * 'a');
}

}  // namespace
