// Track resources: a page's recorded textures loaded before it shows, held
// while it is current and released after the next page's are in.
#include "IStage/Core/IStageApiTrackResource.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "EngineTestSupport.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/GLTextureManager.h"
#include "UserArchive/ArchiveResource.h"

namespace {

// A 2 x 2 raw 32-bit TGA.
void WriteTga(std::string const& path) {
  std::string data = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0x20};
  // Four pixels of four bytes each: 2 x 2 x 4 = 16.
  data.append(16, '\x7f');
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before anything reads it.
  std::ofstream(path, std::ios::binary) << data;
}

// The engine's page is told by the book name: "<book>_-1_-1" without a
// monitor, so each book name stands for a page.
class TrackResourceTest : public ::testing::Test {
 protected:
  BareEngine engine;
  std::string oldDir;

  void SetUp() override {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // Kept before the folder changes, because TearDown needs it to go back.
    oldDir = cwd;
    // Texture names are relative to the title folder, the working folder.
    ASSERT_EQ(chdir(engine.device().c_str()), 0);
    for (char const* name : {"a.tga", "b.tga", "c.tga"}) WriteTga(name);
    // Dropping any manager left by an earlier test lets the exact texture counts below start from
    // nothing.
    delete GLTextureManager::instance_;
    GLTextureManager::instance_ = nullptr;
    ArchiveResource::instance_ = new ArchiveResource;
  }
  void TearDown() override {
    // The held textures are let go first, while the store and the texture manager still exist. A
    // page left held would also carry over into the next test.
    ISCore_UseTrackResource(1);
    delete ArchiveResource::instance_;
    ArchiveResource::instance_ = nullptr;
    delete GLTextureManager::instance_;
    GLTextureManager::instance_ = nullptr;
    // The working folder belongs to the whole process, so later tests would otherwise start in
    // this test's title folder.
    ASSERT_EQ(chdir(oldDir.c_str()), 0);
  }
  // Shows a page the way the engine does: the book name picks the record key, "P1" giving
  // "P1_-1_-1", and the argument 0 loads that page's textures. The argument 1, used elsewhere,
  // releases them.
  void ShowPage(char const* book) {
    engine.context().m_sBookName = book;
    ISCore_UseTrackResource(0);
  }
  static GLTexture* Loaded(char const* name) {
    GLTexture* t = gxGetTextureManager().FindTextureByName(name);
    // A texture the manager knows by name but that is not resident counts as not loaded.
    return t && t->IsResident() ? t : nullptr;
  }
};

// The store made by SetUp is removed first, so the record can only come from the file that
// ISCore_InitialTrackResource reads.
TEST_F(TrackResourceTest, TheStoreIsReadFromTheTitlesSystemData) {
  delete ArchiveResource::instance_;
  ArchiveResource::instance_ = nullptr;
  ASSERT_EQ(mkdir("Data", 0755), 0);
  std::ofstream("Data/SystemData.dat") << "@Id\tP1_-1_-1\n\t\ta.tga\n@End\n";
  ISCore_InitialTrackResource();
  ShowPage("P1");
  EXPECT_EQ(ISCore_GetTrackResourceHeldCount(), 1);
  EXPECT_NE(Loaded("a.tga"), nullptr);
}

TEST_F(TrackResourceTest, TheSamePageTwiceLoadsNothingMore) {
  ArchiveResource::instance_->Set("P1_-1_-1", "a.tga");
  ArchiveResource::instance_->Set("P1_-1_-1", "b.tga");
  ShowPage("P1");
  ASSERT_EQ(ISCore_GetTrackResourceHeldCount(), 2);
  GLTexture* a = Loaded("a.tga");
  ASSERT_NE(a, nullptr);
  // Taken after the first showing, so a second load under the same or another name would raise it.
  const std::size_t textures = gxGetTextureManager().TextureCount();
  ShowPage("P1");
  EXPECT_EQ(ISCore_GetTrackResourceHeldCount(), 2);
  EXPECT_EQ(gxGetTextureManager().TextureCount(), textures);
  EXPECT_EQ(Loaded("a.tga"), a);
}

// P1 records a and b, P2 records b and c. Turning the page must release a, load c and leave b
// untouched, which works only if the new page's textures are held before the old page's are let
// go.
TEST_F(TrackResourceTest, ATextureOfBothPagesStaysWhileTheOthersTurnOver) {
  ArchiveResource& store = *ArchiveResource::instance_;
  store.Set("P1_-1_-1", "a.tga");
  store.Set("P1_-1_-1", "b.tga");
  store.Set("P2_-1_-1", "b.tga");
  store.Set("P2_-1_-1", "c.tga");
  ShowPage("P1");
  GLTexture* b = Loaded("b.tga");
  ASSERT_NE(b, nullptr);
  const unsigned bId = b->GetID();
  EXPECT_EQ(Loaded("c.tga"), nullptr);
  ShowPage("P2");
  EXPECT_EQ(Loaded("a.tga"), nullptr);
  EXPECT_EQ(Loaded("b.tga"), b);
  // An unchanged pointer alone would not rule out a reload into the same object; the unchanged GL
  // id shows that the texture itself stayed.
  EXPECT_EQ(b->GetID(), bId);
  EXPECT_NE(Loaded("c.tga"), nullptr);
  EXPECT_EQ(ISCore_GetTrackResourceHeldCount(), 2);

  // A page without records only lets the previous page's textures go.
  ShowPage("P3");
  EXPECT_EQ(ISCore_GetTrackResourceHeldCount(), 0);
  EXPECT_EQ(gxGetTextureManager().TextureCount(), 0u);
}

TEST_F(TrackResourceTest, NamesThatCannotLoadOrLeaveTheTitleAreNotHeld) {
  // The file really exists, so its absence cannot be the reason it is not held. The absolute path
  // further down likewise names the existing a.tga.
  WriteTga("../outside.tga");
  ArchiveResource& store = *ArchiveResource::instance_;
  store.Set("P1_-1_-1", "0_missing.tga");  // queued first: its failure ends the preload
  store.Set("P1_-1_-1", "b.tga");
  store.Set("P1_-1_-1", "../outside.tga");
  store.Set("P1_-1_-1", (engine.device() + "/a.tga").c_str());
  ShowPage("P1");
  // Of the four records only b.tga counts, and it is loaded although the missing name was queued
  // before it.
  EXPECT_EQ(ISCore_GetTrackResourceHeldCount(), 1);
  EXPECT_NE(Loaded("b.tga"), nullptr);
  EXPECT_EQ(gxGetTextureManager().TextureCount(), 1u);
}

TEST_F(TrackResourceTest, ReleaseLetsEveryHeldTextureGoAndTheSamePageHoldsAgain) {
  ArchiveResource::instance_->Set("P1_-1_-1", "a.tga");
  ISCore_UseTrackResource(1);  // nothing held: nothing happens
  ShowPage("P1");
  ISCore_UseTrackResource(1);
  EXPECT_EQ(ISCore_GetTrackResourceHeldCount(), 0);
  EXPECT_EQ(Loaded("a.tga"), nullptr);
  // Release has to forget the current page as well as its textures, or this call would be taken
  // for the same page again and load nothing.
  ShowPage("P1");
  EXPECT_EQ(ISCore_GetTrackResourceHeldCount(), 1);
}

// The callback files each name under the page current at that moment. The repeat on P1 adds
// nothing, while the same name on P2 makes an entry of its own.
TEST_F(TrackResourceTest, ARecordedNameIsNewOnlyOncePerPage) {
  engine.context().m_sBookName = "P1";
  ISCore_LoadTextureCallBack("a.tga");
  ISCore_LoadTextureCallBack("a.tga");
  engine.context().m_sBookName = "P2";
  ISCore_LoadTextureCallBack("a.tga");
  auto const& saved = ArchiveResource::instance_->GetStore();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved.at("P1_-1_-1").size(), 1u);
  EXPECT_EQ(saved.at("P2_-1_-1").size(), 1u);
}

}  // namespace
