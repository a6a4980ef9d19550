/*
 * Covers the way sprite files on disk turn into animation sets, cell images and page textures, and
 * how a registry shares the loaded sprites. The AnimationSet tests parse byte strings in memory;
 * the others write files through the folder fixture and load them by name. A sprite needs its
 * animation set to load at all, while a bad atlas only costs it the images. The registry counts
 * references per name and hands out ids.
 */
#include "RenderSystem/AnimatedSpriteData.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderSystem/AnimatedSpriteDataManager.h"
#include "RenderSystem/AnimationSet.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/SpriteInfo.h"
#include "SpriteFileWriter.h"
#include "SpriteFolderFixture.h"
#include "TempFolder.h"
#include "WidgetTestGL.h"

namespace sfw = SpriteFileWriter;

namespace {

TEST(AnimationSetTest, ActionsKeyframesAndBoxesAreRead) {
  // Several values are wider than the fields they land in and must be narrowed: image 0x10003
  // reads as 3, y 0x1FFFF as signed -1, event code 0x105 as 5, and the box bottom 0x10000 as 0.
  sfw::Key key;
  key.image = 0x10003;
  key.x = -5;
  key.y = 0x1FFFF;
  key.start = 0.25f;
  key.boxes[0] = 2;
  key.eventCode = 0x105;
  key.eventValue = 7;
  const std::string file =
      sfw::Anim({{"walk", 1, 0.0f, {key, {}}}, {"jump", 2, 2.0f, {}}}, "body", {{-10, -20, 4, 0x10000}});
  AnimationSet set;
  ASSERT_EQ(set.Import0FromMemory(reinterpret_cast<const unsigned char*>(file.data()), file.size()), 1u);
  ASSERT_EQ(set.mActionCount, 2u);
  EXPECT_EQ(set.mActions[0].mLength, 1.0f);  // 0.0 is stored as 1.0
  EXPECT_EQ(set.mActions[1].mLength, 2.0f);
  EXPECT_EQ(set.mActions[1].mPlayMode, 2u);
  EXPECT_EQ(set.GetAnimIndexByName("jump"), 1);
  EXPECT_EQ(set.GetAnimIndexByName("run"), -1);
  EXPECT_EQ(set.FindAnimationDataByName("walk"), &set.mActions[0]);
  const SpriteKeyFrame& k = set.mActions[0].mKeyFrames[0];
  EXPECT_EQ(k.mImageIndex, 3);
  EXPECT_EQ(k.mOffsetX, -5);
  EXPECT_EQ(k.mOffsetY, -1);
  EXPECT_EQ(k.mStartTime, 0.25f);
  EXPECT_EQ(k.mBoxIndex[0], 2);
  EXPECT_EQ(k.mBoxIndex[1], 0xFFFF);
  EXPECT_EQ(k.mEventCode, 5);
  EXPECT_EQ(k.mEventValue, 7u);
  EXPECT_EQ(set.GetLayerName(0), "body");
  ASSERT_EQ(set.mBoxCount, 1u);
  EXPECT_EQ(set.mBoxes[0].left, -10);
  EXPECT_EQ(set.mBoxes[0].bottom, 0);
  // Action 1 exists but holds no keyframes, and action 2 is past the end; both give null.
  EXPECT_EQ(set.GetKeyframe(1, 0.5f), nullptr);
  EXPECT_EQ(set.GetKeyframe(2, 0.5f), nullptr);
}

TEST(AnimationSetTest, ActionCountTruncationAndMagicAreChecked) {
  auto load = [](const std::string& file) {
    AnimationSet set;
    return set.Import0FromMemory(reinterpret_cast<const unsigned char*>(file.data()), file.size());
  };
  EXPECT_EQ(load(sfw::Anim(std::vector<sfw::Action>(100, sfw::Action{"a", 1, 1.0f, {sfw::Key()}}))), 1u);
  EXPECT_EQ(load(sfw::Anim(std::vector<sfw::Action>(101, sfw::Action{"a", 1, 1.0f, {}}))), 0u);
  const std::string whole = sfw::Anim({{"a", 1, 1.0f, {sfw::Key(), sfw::Key()}}}, "body", {{1, 2, 3, 4}});
  // The cuts run from one missing byte down to a 20-byte stub, and each must fail the whole load.
  for (size_t cut : {whole.size() - 1, whole.size() - 16, size_t(41 + 40), size_t(20)})
    EXPECT_EQ(load(whole.substr(0, cut)), 0u) << cut;
  std::string wrong = whole;
  wrong[0] = 'X';
  EXPECT_EQ(load(wrong), 0u);
  // A keyframe count far beyond the file is refused before anything is allocated.
  std::string huge = whole;
  huge[41] = huge[42] = huge[43] = '\xff';
  EXPECT_EQ(load(huge), 0u);
}

TEST(AnimationSetTest, KeyframeBisection) {
  SpriteKeyFrame keys[4];
  for (int i = 0; i < 4; ++i) keys[i].mStartTime = 0.1f * i;
  keys[3].mStartTime = 0.3f;
  // Keys start at 0, 0.1, 0.2 and 0.3. A time equal to a start still belongs to the key before it,
  // so 0.1 gives 0. The last key just closes the final interval: even 5.0 gives 2.
  const struct {
    float time;
    int index;
  } cases[] = {{0.05f, 0}, {0.1f, 0}, {0.15f, 1}, {0.35f, 2}, {5.0f, 2}};
  for (const auto& c : cases) EXPECT_EQ(AnimationData::SearchKeyFrame(keys, 4, c.time), c.index) << c.time;
  EXPECT_EQ(AnimationData::SearchKeyFrame(keys, 1, 5.0f), 0);
  EXPECT_EQ(AnimationData::SearchKeyFrame(keys, 2, 5.0f), 0);
  EXPECT_EQ(AnimationData::SearchKeyFrame(keys, 0, 5.0f), -1);
}

class AnimatedSpriteDataTest : public SpriteFolderFixture {};

TEST_F(AnimatedSpriteDataTest, FormatZeroCellsArePlacedByWidthAndHeightUnits) {
  // Format 0 ignores the stored column and row, here 9 and 9, and derives them from the cell's
  // index i. The expected tables equal i % 4 and i / 2, which fits 64 x 32 pixels in units of 16:
  // cell 5 lands at column 1, row 2.
  std::vector<sfw::Cell> cells(8, sfw::Cell{0, 1, 2, 9, 9});
  writeSprite("hero", sfw::Tal({{64, 32, cells}, {32, 32, {}}}, 0));
  AnimatedSpriteData data("hero");
  ASSERT_EQ(data.Load("hero"), 1);
  ASSERT_EQ(data.GetImageCount(0), 2u);
  const SpriteInfo* image = data.GetSpriteInfo(0, 0);
  ASSERT_EQ(image->mCellCount, 8);
  const int columns[8] = {0, 1, 2, 3, 0, 1, 2, 3};
  const int rows[8] = {0, 0, 1, 1, 2, 2, 3, 3};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(image->mCells[i].column, columns[i]) << i;
    EXPECT_EQ(image->mCells[i].row, rows[i]) << i;
    EXPECT_EQ(image->mCells[i].pageColumn, 1);
    EXPECT_EQ(image->mCells[i].pageRow, 2);
  }
  const SpriteInfo* empty = data.GetSpriteInfo(0, 1);
  EXPECT_EQ(empty->mCells, nullptr);
  EXPECT_EQ(std::vector<int>(empty->mCellRect, empty->mCellRect + 4), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(data.GetSpriteInfo(0, 2), nullptr);
  EXPECT_EQ(data.GetSpriteInfo(9, 0), nullptr);
}

TEST_F(AnimatedSpriteDataTest, CellRectangleAndPagesOfPackedRecords) {
  // Format 1 keeps the stored positions. Columns 2, 5, 4 and rows 3, 1, 2 give the rectangle {2,
  // 1, 5, 3}, whose right and bottom edges are inclusive.
  writeSprite("hero", sfw::Tal({{96, 64, {{0, 0, 0, 2, 3}, {3, 0, 0, 5, 1}, {0, 1, 1, 4, 2}}}}, 1));
  GLTexture* pages[4];
  for (int k = 0; k < 4; ++k) pages[k] = page("hero", k);
  {
    // The sprite has its own block so that its destructor has run before the last loop: each page
    // counts 2 references while it is loaded and 1 afterwards.
    AnimatedSpriteData data("hero");
    ASSERT_EQ(data.Load("hero"), 1);
    const SpriteInfo* image = data.GetSpriteInfo(0, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(std::vector<int>(image->mCellRect, image->mCellRect + 4), (std::vector<int>{2, 1, 5, 3}));
    // Cells on pages 0 and 3: pages 0 to 3 load.
    ASSERT_EQ(data.GetPageCount(0), 4u);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(data.GetLayerTexture(0, k), pages[k]);
      EXPECT_EQ(pages[k]->GetRefCount(), 2u);
    }
  }
  for (int k = 0; k < 4; ++k) EXPECT_EQ(pages[k]->GetRefCount(), 1u);
}

TEST_F(AnimatedSpriteDataTest, DamagedAtlasesLoadNoImages) {
  const std::string whole = sfw::Tal({{64, 32, {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}}}}, 0);
  const struct {
    const char* what;
    std::string tal;
  } cases[] = {
      {"truncated", whole.substr(0, whole.size() - 1)},
      {"narrower than a cell", sfw::Tal({{15, 32, {{0, 0, 0, 0, 0}}}}, 0)},
      {"lower than a cell", sfw::Tal({{64, 8, {}}}, 0)},
      {"image count beyond the file",
       sfw::Tal({}, 0).substr(0, 4) + std::string("\xff\xff\xff\x0f", 4) + std::string(8, '\0')},
      {"wrong magic", "STAL" + whole.substr(4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeSprite("hero", c.tal);
    AnimatedSpriteData data("hero");
    EXPECT_EQ(data.Load("hero"), 1);
    EXPECT_EQ(data.GetImageCount(0), 0u);
    EXPECT_EQ(data.GetPageCount(0), 0u);
  }
  // A missing animation set fails the whole sprite.
  AnimatedSpriteData none("ghost");
  EXPECT_EQ(none.Load("ghost"), 0);
}

TEST_F(AnimatedSpriteDataTest, RegistrySharesByNameAndNeverReusesIds) {
  writeSprite("hero");
  writeSprite("imp");
  AnimatedSpriteDataManager& manager = *AnimatedSpriteDataManager::sCreate();
  const unsigned id = manager.add("hero");
  EXPECT_EQ(id, 1u);
  EXPECT_EQ(manager.add("hero"), id);
  ASSERT_NE(manager.getSpriteData(id), nullptr);
  // Both adds share one object, so the first del must leave it in place and the second removes it
  // together with its name.
  EXPECT_EQ(manager.getSpriteData(id)->mRefCount, 2u);
  manager.del(id);
  ASSERT_NE(manager.getSpriteData(id), nullptr);
  manager.del(id);
  EXPECT_EQ(manager.getSpriteData(id), nullptr);
  EXPECT_EQ(manager.getID("hero"), 0u);
  // A failed add returns 0 and uses up no id, so imp gets 2. hero then comes back as 3, because
  // its old id 1 stays retired.
  EXPECT_EQ(manager.add("ghost"), 0u);
  EXPECT_EQ(manager.add("imp"), 2u);
  EXPECT_EQ(manager.add("hero"), 3u);
  manager.delAllRef(2);
  EXPECT_EQ(manager.getSpriteData(2), nullptr);
  manager.del(99);
}

TEST_F(AnimatedSpriteDataTest, SpriteListIndices) {
  // Entries of at most two characters, line end included, get no index: "a\n", the blank line and
  // the unterminated "ab". The repeated abc still takes index 1, which puts xyz at 2, while a
  // lookup by name finds the first one.
  WriteAll("res/AnimatedSprites/AnimatedSpritesList.txt", "a\n\nabc\nabc\nxyz\t\r\nab");
  AnimatedSpriteDataManager& manager = *AnimatedSpriteDataManager::sCreate();
  EXPECT_EQ(manager.getSpriteIDByName("abc"), 0);
  EXPECT_STREQ(manager.getSpriteNameByID(1), "abc");
  EXPECT_EQ(manager.getSpriteIDByName("a"), -1);
  // Two line-end characters at most are removed.
  EXPECT_EQ(manager.getSpriteIDByName("xyz\t"), 2);
  EXPECT_EQ(manager.getSpriteIDByName("ab"), -1);
  EXPECT_EQ(manager.getSpriteNameByID(3), nullptr);
  WriteAll("list.txt", "ab\r\n");
  // A load replaces the list, so ab now has index 0. A load that fails returns 0 and leaves the
  // old names gone as well.
  EXPECT_EQ(manager.LoadSpriteName2ID("list.txt"), 1);
  EXPECT_EQ(manager.getSpriteIDByName("ab"), 0);
  EXPECT_EQ(manager.LoadSpriteName2ID("absent.txt"), 0);
  EXPECT_EQ(manager.getSpriteNameByID(0), nullptr);
}

}  // namespace
