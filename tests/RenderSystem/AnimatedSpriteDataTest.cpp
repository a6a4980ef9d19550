/*
 * Checks how animation sets, sprite atlases and sprite lists are read, and how the manager shares
 * what it loads. The first tests build file images in memory and hand them to the loaders,
 * comparing the stored fields and then damaging the bytes to see the load refused. The later ones
 * write files to a folder and go through the manager, which numbers the listed names, counts
 * references for each loaded sprite and frees its textures with the last one. The manager is a
 * single instance used by several tests, so ids are compared relative to each other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderSystem/AnimatedSpriteData.h"
#include "RenderSystem/AnimatedSpriteDataManager.h"
#include "RenderSystem/AnimationSet.h"
#include "RenderSystem/KeyFrame.h"
#include "RenderSystem/SpriteAtlas.h"
#include "RenderTestSupport.h"
#include "SpriteTestSupport.h"

using namespace anim2d;
using namespace spritetest;

namespace {

// The size is passed along with the bytes, which is what lets a shortened file be recognised. Any
// result other than 1 counts as a failure.
bool loadBytes(AnimationSet& set, const std::string& bytes) {
  return set.LoadFromMemory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "test.anim") == 1;
}

AnimFile oneAction(std::vector<Key> keys, unsigned mode = 0) {
  AnimFile file;
  file.actions.push_back({"walk", mode, 1.0f, std::move(keys)});
  return file;
}

TEST(AnimationSetLoad, ActionCountUpToOneHundred) {
  AnimFile file;
  for (int i = 0; i < 100; ++i) file.actions.push_back({"a" + std::to_string(i), 1, 2.0f, {Key{}}});
  AnimationSet set;
  ASSERT_TRUE(loadBytes(set, file.bytes()));
  EXPECT_EQ(set.mActionCount, 100u);
  EXPECT_EQ(set.GetAnimIndexByName("a99"), 99u);
  EXPECT_EQ(set.GetAnimIndexByName("run"), 255u);

  file.actions.push_back({"a100", 1, 2.0f, {Key{}}});
  ErrorTraceCapture errors;
  EXPECT_FALSE(loadBytes(set, file.bytes()));
  EXPECT_EQ(errors.count("101 actions"), 1);
  // A refused load does not leave the previous content behind: the set held 100 actions a moment
  // ago and is now empty.
  EXPECT_EQ(set.mActionCount, 0u);
  EXPECT_EQ(set.GetAction(0), nullptr);
}

TEST(AnimationSetLoad, FieldsAsStored) {
  Key key;
  key.time = 0.5f;
  key.image = 3;
  key.x = -7;
  key.y = 0x10005;  // the low 16 bits are kept
  key.event = 200;
  key.param = 9;
  key.boxes[0] = 1;
  AnimFile file = oneAction({Key{}, key});
  file.actions[0].length = 0.0f;
  // The empty name keeps its place, so "hat" is still found at index 2.
  file.layers = {"body", "", "hat"};
  // The second box is stored with its corners swapped. Loading orders each pair, so {10, 20, 2, 5}
  // reads back as 2 .. 10 across and 5 .. 20 down.
  file.boxes = {{0, 0, 4, 4}, {10, 20, 2, 5}};
  AnimationSet set;
  ASSERT_TRUE(loadBytes(set, file.bytes()));
  const AnimationData& action = *set.GetAction(0);
  EXPECT_FLOAT_EQ(action.mLength, 1.0f);  // a stored 0 is 1
  const KeyFrame& k = action.mKeys[1];
  EXPECT_FLOAT_EQ(k.mTime, 0.5f);
  EXPECT_EQ(k.mImage, 3);
  EXPECT_EQ(k.mOffsetX, -7);
  EXPECT_EQ(k.mOffsetY, 5);
  EXPECT_EQ(k.mEvent, 200);
  EXPECT_EQ(k.mEventParam, 9);
  EXPECT_STREQ(set.mLayerNames[0], "body");
  EXPECT_STREQ(set.mLayerNames[2], "hat");
  const BoxData* box = set.GetBoxData(1);
  EXPECT_EQ(box->mMinX, 2);
  EXPECT_EQ(box->mMinY, 5);
  EXPECT_EQ(box->mMaxX, 10);
  EXPECT_EQ(box->mMaxY, 20);
  // An index outside the list yields a box of zeros rather than null, so the result can be read
  // without a check. The -1 becomes the largest unsigned value and takes the same way.
  EXPECT_EQ(set.GetBoxData(static_cast<unsigned>(-1))->mMaxX, 0);
  EXPECT_EQ(set.GetBoxData(2)->mMaxX, 0);
}

TEST(AnimationSetLoad, SoundNumbersResolveThroughTheNameTable) {
  auto soundKey = [](int n) {
    Key key;
    key.sound = n;
    return key;
  };
  // Numbers count the names in the table from 1: 3 is "b", 2 is "[Stop]" and 1 is "a". 4 lies
  // beyond a table of three names, and 0 means no sound.
  AnimFile file = oneAction({soundKey(3), soundKey(2), soundKey(1), soundKey(4), soundKey(0)});
  AnimationSet set;

  // Without a table the numbers are sound-list indices already.
  ASSERT_TRUE(loadBytes(set, file.bytes()));
  EXPECT_EQ(set.GetAction(0)->mKeys[0].mSound, 3);

  file.soundTable = "a;[Stop];b;";
  ErrorTraceCapture errors;
  ASSERT_TRUE(loadBytes(set, file.bytes()));
  const std::vector<KeyFrame>& keys = set.GetAction(0)->mKeys;
  EXPECT_EQ(keys[0].mSound, -1);  // "b": no sound list is loaded
  EXPECT_EQ(keys[1].mSound, SFX_STOP);
  EXPECT_EQ(keys[2].mSound, -1);
  EXPECT_EQ(keys[3].mSound, 0);  // beyond the table: no sound, traced
  EXPECT_EQ(keys[4].mSound, 0);
  // Only the 4 is reported; a key with sound 0 passes without a trace.
  EXPECT_EQ(errors.count("not in its table"), 1);
  EXPECT_EQ(set.mSoundNames, (std::vector<std::string>{"a", "[Stop]", "b"}));

  // A name not ended by ';' is not in the table.
  file.soundTable = "a;[Stop];b";
  ASSERT_TRUE(loadBytes(set, file.bytes()));
  // With "b" gone the table holds two names, so number 3 now lies beyond it and becomes 0 instead
  // of -1.
  EXPECT_EQ(set.GetAction(0)->mKeys[0].mSound, 0);
  EXPECT_EQ(set.GetAction(0)->mKeys[1].mSound, SFX_STOP);
}

TEST(AnimationSetLoad, KeySearchNeverSelectsTheLastKey) {
  auto at = [](float t) {
    Key key;
    key.time = t;
    return key;
  };
  AnimFile file = oneAction({at(0), at(10), at(20), at(30)});
  file.actions.push_back({"two", 0, 1.0f, {at(0), at(10)}});
  AnimationSet set;
  ASSERT_TRUE(loadBytes(set, file.bytes()));
  // A key is chosen only once the time has passed it, so 10 still gives key 0 while 20.5 gives key
  // 2. At 35 all four keys have been passed, yet the answer stays at 2 because the last one is
  // left out.
  const struct {
    float time;
    unsigned key;
  } cases[] = {{25, 2}, {35, 2}, {10, 0}, {5, 0}, {20.5f, 2}, {0, 0}};
  for (const auto& c : cases) {
    // The odd starting value makes sure that the search writes the index, even when the answer is
    // 0.
    unsigned index = 99;
    EXPECT_EQ(set.GetAction(0)->FindKeyFrame(c.time, &index), &set.GetAction(0)->mKeys[c.key]) << c.time;
    EXPECT_EQ(index, c.key) << c.time;
  }
  EXPECT_EQ(set.GetKeyframe(1, 15.0f), &set.GetAction(1)->mKeys[0]);
  EXPECT_EQ(set.GetKeyframe(2, 15.0f), nullptr);

  AnimationData empty;
  unsigned index = 0;
  EXPECT_EQ(empty.FindKeyFrame(1.0f, &index), nullptr);
  // An action without keys reports this value as its index along with the null pointer, so the
  // index must not be used before the result is checked.
  EXPECT_EQ(index, 0xFFFFFFFFu);
}

TEST(AnimationSetLoad, BrokenFilesAreRefused) {
  Key gotoKey;
  gotoKey.event = kKeyEventGotoKey;
  gotoKey.param = 1;
  AnimFile file = oneAction({Key{}, Key{}, gotoKey});
  file.boxes = {{1, 2, 3, 4}};
  const std::string whole = file.bytes();
  AnimationSet set;
  ASSERT_TRUE(loadBytes(set, whole));

  // Every shorter prefix misses a field: none loads.
  int refused = 0;
  // Cutting the file at every possible length proves that each field is checked against the end of
  // the data, including the last one.
  for (std::size_t size = 0; size < whole.size(); ++size) refused += loadBytes(set, whole.substr(0, size)) ? 0 : 1;
  EXPECT_EQ(refused, static_cast<int>(whole.size()));

  ErrorTraceCapture errors;
  // Keys are numbered from 0, so 2 is the last valid target among three keys and 3 is the first
  // that must be refused.
  file.actions[0].keys[2].param = 3;  // only three keys
  EXPECT_FALSE(loadBytes(set, file.bytes()));
  EXPECT_EQ(errors.count("goes to key 3 of 3"), 1);

  std::string tooManyKeys = whole;
  // Integers are stored with the low byte first, so this makes the count at least 0x7F000000, far
  // more keys than the file has bytes for.
  tooManyKeys[44] = 0x7F;  // the high byte of the first action's key count
  EXPECT_FALSE(loadBytes(set, tooManyKeys));
  std::string badMagic = whole;
  badMagic[0] = 'X';
  EXPECT_FALSE(loadBytes(set, badMagic));
}

bool parseAtlas(SpriteAtlas& atlas, const std::string& bytes) {
  return atlas.Parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "test.tal");
}

// Writes a version 0 atlas with one image: after the magic come the image count, the version and
// the cell size of 16. Its cells carry no column or row of their own, so the parser has to derive
// these from the image width.
std::string atlasV0(unsigned width, unsigned height, unsigned cells) {
  std::string out = "LATS";
  put32(out, 1);
  put32(out, 0);
  put32(out, 16);
  put32(out, width);
  put32(out, height);
  put32(out, 0);
  put32(out, cells);
  for (unsigned c = 0; c < cells; ++c) {
    put32(out, 0);
    put32(out, c);
    put32(out, 0);
  }
  return out;
}

TEST(SpriteAtlasParse, VersionZeroCellsRunRowByRow) {
  SpriteAtlas atlas;
  ASSERT_TRUE(parseAtlas(atlas, atlasV0(64, 32, 8)));
  const SpriteInfo& image = *atlas.mImages[0];
  // A width of 64 holds 64 / 16 = 4 cells per row, so cell 5 falls in column 1 of row 1.
  const unsigned columns[] = {0, 1, 2, 3, 0, 1, 2, 3};
  const unsigned rows[] = {0, 0, 0, 0, 1, 1, 1, 1};
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(SpriteCell::column(image.mCells[c]), columns[c]);
    EXPECT_EQ(SpriteCell::row(image.mCells[c]), rows[c]);
    EXPECT_EQ(SpriteCell::pageColumn(image.mCells[c]), static_cast<unsigned>(c));
  }
  EXPECT_EQ(image.mMaxColumn, 3);
  EXPECT_EQ(image.mMaxRow, 1);

  // Narrower than one cell: there are no columns to lay the cells over.
  ErrorTraceCapture errors;
  // 8 / 16 gives 0 columns, and laying out cells would mean dividing by that. The same width is
  // accepted further down when the image has no cells to place.
  EXPECT_FALSE(parseAtlas(atlas, atlasV0(8, 32, 2)));
  EXPECT_EQ(errors.count("narrower than a cell"), 1);
  EXPECT_TRUE(atlas.mImages.empty());
  EXPECT_TRUE(parseAtlas(atlas, atlasV0(8, 32, 0)));
}

TEST(SpriteAtlasParse, PagesCountUpToTheLargestAndBrokenAtlasesAreRefused) {
  const std::string bytes =
      atlasV2({{32, 16, {{0, 0, 0, 0, 0}, {3, 1, 2, 1, 0}}}, {16, 16, {}}, {16, 16, {{0, 0, 0, 40, 50}}}});
  SpriteAtlas atlas;
  ASSERT_TRUE(parseAtlas(atlas, bytes));
  // The count is the largest page number plus one: page 3 gives 4, although no cell uses pages 1
  // and 2.
  EXPECT_EQ(atlas.mPageCount, 4u);
  EXPECT_EQ(atlas.Version(), 2u);
  EXPECT_EQ(atlas.mImages[0]->mMinColumn, 0);
  EXPECT_EQ(atlas.mImages[0]->mMaxColumn, 1);
  EXPECT_EQ(atlas.mImages[1]->mMinColumn, 32);  // no cells
  // An image without cells has 32 as its minimum, but that is no upper limit: a cell in column 40
  // moves the minimum up to 40.
  EXPECT_EQ(atlas.mImages[2]->mMinColumn, 40);
  EXPECT_EQ(atlas.mImages[2]->mMinRow, 50);

  for (std::size_t size = 0; size < bytes.size(); ++size)
    EXPECT_FALSE(parseAtlas(atlas, bytes.substr(0, size))) << size;
  std::string version3 = bytes;
  // Bytes 4 to 7 hold the image count and byte 8 starts the version. The first change asks for an
  // unsupported version, the second, in byte 7, for at least 0x7F000000 images.
  version3[8] = 3;
  EXPECT_FALSE(parseAtlas(atlas, version3));
  std::string hugeCount = bytes;
  hugeCount[7] = 0x7F;
  EXPECT_FALSE(parseAtlas(atlas, hugeCount));
}

class SpriteList : public ::testing::Test {
 protected:
  SpriteFolder sprites;
};

TEST_F(SpriteList, ShortLinesTakeNoNumberAndLineEndsAreCut) {
  // The numbers run ab 0, cd 1, ab 2, longname 3. "x" and the empty line are too short and use up
  // no number, while the carriage return and the tab are cut from the names. "ef" has no line end
  // and is not listed.
  sprites.folder.write("sprites/AnimatedSpritesList.txt", "ab\nx\ncd\r\nab\n\nlongname\t\nef");
  AnimatedSpriteDataManager& manager = AnimatedSpriteDataManager::instance();
  EXPECT_EQ(manager.getSpriteIDByName("ab"), 0);
  EXPECT_EQ(manager.getSpriteIDByName("cd"), 1);
  EXPECT_EQ(manager.getSpriteIDByName("x"), -1);
  EXPECT_EQ(manager.getSpriteIDByName("ef"), -1);
  EXPECT_STREQ(manager.getSpriteNameByID(2), "ab");  // the first occurrence keeps its number
  EXPECT_STREQ(manager.getSpriteNameByID(3), "longname");
  EXPECT_EQ(manager.getSpriteNameByID(4), nullptr);

  // A folder given from outside cannot leave the title.
  EXPECT_FALSE(AnimatedSpriteDataManager::setPath("/etc"));
  EXPECT_FALSE(AnimatedSpriteDataManager::setPath("sprites/../../x"));
  EXPECT_FALSE(AnimatedSpriteDataManager::setPath(std::string(300, 'a').c_str()));
  // A refused folder leaves the path as it was, so a failed call does not disturb later loads.
  EXPECT_STREQ(AnimatedSpriteDataManager::sPath, "sprites");
  EXPECT_TRUE(AnimatedSpriteDataManager::setPath("Data\\Other"));
  EXPECT_STREQ(AnimatedSpriteDataManager::sPath, "Data/Other");
  // The new folder has no list file. Reloading reports 0 and also drops the names read before, so
  // "ab" is no longer found.
  EXPECT_EQ(manager.reLoadSpriteName2ID(), 0);
  EXPECT_EQ(manager.getSpriteIDByName("ab"), -1);
}

class SpriteDataShare : public ::testing::Test {
 protected:
  SpriteFolder sprites;

  void SetUp() override {
    // Loading a sprite creates its textures, and that needs a current GL context.
    testGL().MakeCurrent();
    AnimFile file = oneAction({Key{}});
    // The empty names push "extra" to slot 9, so a layer beyond the reach of the getters can be
    // tested.
    file.layers = {"body", "", "", "", "", "", "", "", "", "extra"};
    sprites.write("fox", ".anim", file.bytes());
    // The cells use pages 0 and 2, and only those two get an image file below. The gap at page 1
    // must not prevent the load or shift page 2.
    sprites.write("fox", "_body.tal", atlasV2({{16, 16, {{0, 0, 0, 0, 0}, {2, 0, 0, 0, 0}}}}));
    sprites.write("fox", "_extra.tal", atlasV2({{16, 16, {{0, 0, 0, 0, 0}}}}));
    writePage(sprites.path("fox", "_body_page0.udi"), 1, 1, {0xFF0000});
    writePage(sprites.path("fox", "_body_page2.udi"), 1, 1, {0x00FF00});
    writePage(sprites.path("fox", "_extra_page0.udi"), 1, 1, {0x0000FF});
  }
};

TEST_F(SpriteDataShare, TheSameSpriteIsSharedAndFreedAfterItsLastRelease) {
  AnimatedSpriteDataManager& manager = AnimatedSpriteDataManager::instance();
  const int id = manager.add("fox");
  // 0 is the manager's answer for a sprite that failed to load, so it cannot be a valid id.
  ASSERT_NE(id, 0);
  EXPECT_EQ(manager.add("fox"), id);
  AnimatedSpriteData* data = manager.findSprite(id);
  EXPECT_EQ(data->getRefCount(), 2);
  EXPECT_EQ(data->GetPageCount(0), 3u);
  EXPECT_NE(data->GetLayerTexture(eImageLayer0, 0), nullptr);
  EXPECT_EQ(data->GetLayerTexture(eImageLayer0, 1), nullptr);  // page 1 has no image
  EXPECT_NE(data->GetLayerTexture(eImageLayer0, 2), nullptr);
  EXPECT_EQ(data->GetLayerTexture(eImageLayer0, 3), nullptr);
  EXPECT_EQ(data->GetLayerTexture(eImageLayer0, -1), nullptr);
  EXPECT_NE(data->GetSpriteInfo(eImageLayer0, 0), nullptr);
  EXPECT_EQ(data->GetSpriteInfo(eImageLayer0, 1), nullptr);
  // Slot 9 is loaded but no getter reaches it.
  EXPECT_EQ(data->GetAtlasHeader(9, 1), 1u);
  EXPECT_EQ(data->GetSpriteInfo(eImageLayerDefine(9), 0), nullptr);
  EXPECT_EQ(data->GetLayerTexture(eImageLayerDefine(9), 0), nullptr);
  // Two pages of the body and one of the extra layer: textures of the unreachable slot count as
  // well and have to be freed with the others.
  EXPECT_EQ(gxGetTextureManager().TextureCount(), 3u);

  // Each del gives back one of the two references taken by add. The data must survive the first
  // and be gone, textures included, after the second.
  manager.del(id);
  EXPECT_EQ(manager.findSprite(id), data);
  manager.del(id);
  EXPECT_EQ(manager.findSprite(id), nullptr);
  EXPECT_EQ(gxGetTextureManager().TextureCount(), 0u);
  EXPECT_EQ(manager.add("fox"), id + 1);  // ids are never reused
}

TEST_F(SpriteDataShare, NamesThatLeaveTheSpriteFolderAndMissingFilesLoadNothing) {
  AnimatedSpriteDataManager& manager = AnimatedSpriteDataManager::instance();
  ErrorTraceCapture errors;
  EXPECT_EQ(manager.add("../sprites/fox"), 0);
  EXPECT_EQ(manager.add(".."), 0);
  // Both names are refused before a file is opened, whereas "wolf" is a proper name and fails only
  // at opening.
  EXPECT_EQ(errors.count("refused sprite name"), 2);
  EXPECT_EQ(manager.add("wolf"), 0);
  EXPECT_EQ(errors.count("cannot open"), 1);

  AnimFile file = oneAction({Key{}});
  file.layers = {"../../body"};
  sprites.write("owl", ".anim", file.bytes());
  const int id = manager.add("owl");
  ASSERT_NE(id, 0);  // the sprite loads, without that layer
  EXPECT_EQ(errors.count("refused layer name"), 1);
  // The slot of the refused layer stays empty, so callers have to expect null for a layer even on
  // a sprite that loaded.
  EXPECT_EQ(manager.findSprite(id)->GetSpriteInfo(eImageLayer0, 0), nullptr);
}

}  // namespace
