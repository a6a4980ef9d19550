// Texture references, their loading and release, and the texture cache.
#include "Xui/XuiTexture.h"

#include <GLES/gl.h>

#include <string>
#include <vector>

#include "RenderSystem/GLPort.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/Tix.h"
#include "ScopedTempFolder.h"
#include "Xui/Core/XuiStatus.h"
#include "XuiClassTestSupport.h"

namespace {

using Xui::XuiTexture;

// A flat opaque picture is enough, since the tests look at sizes, ids and flags and not at pixels.
std::array<unsigned char, 4> Grey(unsigned, unsigned) { return {128, 128, 128, 255}; }

// The callback gets just a name and no object to write to, so the names go into a global that
// TearDown empties.
std::vector<std::string> gUsedNames;
void RecordUse(std::string const& name) { gUsedNames.push_back(name); }

// A fresh texture manager and no tiled-image database, so loads go to files
// under a folder of the test's own.
class TextureTest : public ::testing::Test {
 protected:
  ScopedTempFolder folder;
  std::string base;

  // The context is current before the old manager is deleted, because its textures belong to GL.
  void SetUp() override {
    xuiTestGL().MakeCurrent();
    ResetManager();
    Tix_UnloadDataBase();
    base = folder.path() + "/";
  }
  // The mask switch and the callback are shared by the whole process, so both are put back for the
  // next test.
  void TearDown() override {
    Xui::XuiTextureAlphaMaskEnable(0);
    XuiTexture::m_pUseTextureCallBack = nullptr;
    gUsedNames.clear();
    ResetManager();
  }
  static void ResetManager() {
    delete GLTextureManager::instance_;
    // Clearing the pointer after the delete lets gxGetTextureManager start over with an empty
    // manager.
    GLTextureManager::instance_ = nullptr;
  }
  static GLTextureManager& tm() { return gxGetTextureManager(); }
  std::string Write(std::string const& name, unsigned w = 4, unsigned h = 2) {
    std::string const path = base + name;
    EXPECT_TRUE(WriteTextureFile(path, w, h, Grey)) << path;
    return path;
  }
  // The caller owns the reference and must release it, or the texture counts checked in the tests
  // will not reach zero.
  XuiTexture* Load(char const* file, std::int32_t wantMask = 0) {
    XuiTexture* tex = nullptr;
    EXPECT_EQ(Xui::XuiLoadTexture(base.c_str(), file, &tex, wantMask), 0) << file;
    return tex;
  }
};

TEST_F(TextureTest, LoadsUnderTheBaseWithSlashesAndReleasesItsReference) {
  // Width and height differ so that a mix-up of the two would show.
  Write("Art/Page/Pic.udi", 5, 3);
  XuiTexture::m_pUseTextureCallBack = RecordUse;
  XuiTexture* tex = Load("Art\\Page\\Pic.udi");
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->m_bTiled, 0);
  EXPECT_EQ(tex->m_bAlphaMask, 0);
  EXPECT_EQ(tex->GetWidth(), 5u);
  EXPECT_EQ(tex->GetHeight(), 3u);
  unsigned const id = tex->GetId();
  EXPECT_NE(id, 0u);
  EXPECT_EQ(tex->GetGPUData(), id);
  ASSERT_EQ(gUsedNames.size(), 1u);  // GetGPUData does not count as a use
  EXPECT_EQ(gUsedNames[0], base + "Art/Page/Pic.udi");

  // The binding is cleared in GL and in GLPort's record of it as well. The id read back afterwards
  // can then come only from UpLoadToGPU, and the two do not disagree about what is bound.
  glBindTexture(GL_TEXTURE_2D, 0);
  GLPort::tglTextureBound(0);
  EXPECT_EQ(tex->UpLoadToGPU(), 1);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<unsigned>(bound), id);

  EXPECT_EQ(Xui::XuiIsTextureExist(base.c_str(), "Art\\Page\\Pic.udi"), 1);
  EXPECT_EQ(Xui::XuiIsTextureExist(base.c_str(), "Art\\Page\\Other.udi"), 0);

  // A second load shares the manager's texture; each reference holds one count.
  XuiTexture* again = Load("Art/Page/Pic.udi");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Texture(), tex->Texture());
  // Releasing one reference leaves the texture in the manager for the other; the count falls to
  // zero with the second release.
  EXPECT_EQ(Xui::XuiReleaseTexture(tex), 0);
  EXPECT_EQ(tm().TextureCount(), 1u);
  EXPECT_EQ(Xui::XuiReleaseTexture(again), 0);
  EXPECT_EQ(tm().TextureCount(), 0u);
  EXPECT_EQ(Xui::XuiReleaseTexture(nullptr), 0);
}

TEST_F(TextureTest, RefusedNamesAndMissingFilesGiveNoReference) {
  // This marker is compared and never dereferenced. It tells an output left alone from one set to
  // null, which a null start value could not.
  XuiTexture* const sentinel = reinterpret_cast<XuiTexture*>(0x1);
  XuiTexture* tex = sentinel;
  EXPECT_EQ(Xui::XuiLoadTexture(base.c_str(), "", &tex, 0), XUI_E_FAIL);
  EXPECT_EQ(tex, sentinel);  // an empty name leaves the output alone
  EXPECT_EQ(Xui::XuiLoadTexture(base.c_str(), nullptr, &tex, 0), XUI_E_FAIL);
  EXPECT_EQ(tex, sentinel);
  EXPECT_EQ(Xui::XuiIsTextureExist(base.c_str(), ""), XUI_E_FAIL);

  // Once a name is accepted, a failed load does write the output, setting it to null.
  EXPECT_EQ(Xui::XuiLoadTexture(base.c_str(), "Missing.udi", &tex, 0), XUI_E_FAIL);
  EXPECT_EQ(tex, nullptr);
  // A file that is not a picture is refused by the texture manager too.
  folder.write("Broken.udi", "not a picture");
  tex = sentinel;
  EXPECT_EQ(Xui::XuiLoadTexture(base.c_str(), "Broken.udi", &tex, 0), XUI_E_FAIL);
  EXPECT_EQ(tex, nullptr);

  // The path buffer holds 259 characters: one more is refused, not cut.
  std::string const name = std::string(259 - base.size() - 4, 'a') + ".udi";
  Write(name);
  tex = nullptr;
  EXPECT_EQ(Xui::XuiLoadTexture(base.c_str(), name.c_str(), &tex, 0), 0);
  Xui::XuiReleaseTexture(tex);
  // One more letter makes 260. No such file is written, yet the existence check answers XUI_E_FAIL
  // instead of 0, so the refusal comes from the length and not from a search.
  std::string const longer = "b" + name;
  tex = sentinel;
  EXPECT_EQ(Xui::XuiLoadTexture(base.c_str(), longer.c_str(), &tex, 0), XUI_E_FAIL);
  EXPECT_EQ(tex, nullptr);
  EXPECT_EQ(Xui::XuiIsTextureExist(base.c_str(), longer.c_str()), XUI_E_FAIL);
  EXPECT_EQ(tm().TextureCount(), 0u);
}

TEST_F(TextureTest, TheAlphaMaskSwitchAddsToWhatTheCallerAsks) {
  struct Case {
    std::int32_t on, want, mask;
  } const cases[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}};
  int n = 0;
  for (Case const& c : cases) {
    std::string const file = "Mask" + std::to_string(n++) + ".udi";  // one each: the manager shares by path
    Write(file);
    Xui::XuiTextureAlphaMaskEnable(c.on);
    EXPECT_EQ(Xui::XuiTextureAlphaMaskIsEnabled(), c.on);
    XuiTexture* tex = Load(file.c_str(), c.want);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->m_bAlphaMask, c.mask) << c.on << c.want;
    // The manager's texture must carry the same choice as the reference, since its flag is what
    // keeps the mask.
    EXPECT_EQ((tex->Texture()->Flags() & GLTexture::kKeepAlphaMask) != 0, c.mask != 0) << c.on << c.want;
    Xui::XuiReleaseTexture(tex);
  }
  EXPECT_EQ(Xui::XuiTextureAlphaMaskIsEnabled(), 1);  // it keeps the last value
}

TEST_F(TextureTest, AQueuedTextureGetsItsPixelsWhenItsSizeOrIdIsAsked) {
  Write("Queued.udi", 6, 2);
  // The queued mode covers this one load and is set back at once, so the later steps run in the
  // normal mode.
  tm().SetLoadingMode(GLTextureManager::kLoadQueued);
  XuiTexture* tex = Load("Queued.udi");
  tm().SetLoadingMode(GLTextureManager::kLoadNow);
  ASSERT_NE(tex, nullptr);
  EXPECT_FALSE(tex->Texture()->IsResident());
  // Asking for the width is what brings the pixels in: the texture is not resident just before
  // this line and is just after it.
  EXPECT_EQ(tex->GetWidth(), 6u);
  EXPECT_TRUE(tex->Texture()->IsResident());
  EXPECT_NE(tex->GetId(), 0u);
  Xui::XuiReleaseTexture(tex);
}

TEST_F(TextureTest, TheCacheOwnsOneTexturePerNameUnderIdsSharedByAllCaches) {
  Write("A.udi");
  Write("B.udi");
  Write("C.udi");
  {
    // The caches live in an inner scope so that their destructors run before the last count is
    // taken.
    Xui::XuiTextureCache first, second;
    XuiTexture* a = Load("A.udi");
    XuiTexture* b = Load("B.udi");
    XuiTexture* c = Load("C.udi");
    unsigned const idA = first.Add("A.udi", a);
    unsigned const idB = second.Add("B.udi", b);
    unsigned const idC = first.Add("C.udi", c);
    EXPECT_NE(idA, 0u);
    // The ids come from one counter for all caches: if A gets 7 in the first, B gets 8 in the
    // second and C gets 9 in the first again. Zero is kept for a refused name.
    EXPECT_EQ(idB, idA + 1);
    EXPECT_EQ(idC, idB + 1);
    EXPECT_EQ(first.Find("A.udi"), a);
    EXPECT_EQ(first.Find("C.udi"), c);
    EXPECT_EQ(first.Find("B.udi"), nullptr);
    EXPECT_EQ(first.m_items.at(idA).refCount, 1);
    EXPECT_EQ(*first.m_items.at(idA).name, "A.udi");

    // A name already held: nothing stored, no id used, the offered texture stays the caller's.
    XuiTexture* offered = Load("A.udi");
    EXPECT_EQ(first.Add("A.udi", offered), 0u);
    EXPECT_EQ(first.Find("A.udi"), a);
    EXPECT_EQ(first.m_items.size(), 2u);
    Xui::XuiReleaseTexture(offered);
    // A null texture is stored under an id too. That it is the one right after C's shows that the
    // refused name used none.
    EXPECT_EQ(second.Add("D.udi", nullptr), idC + 1);

    second.Clear();
    EXPECT_TRUE(second.m_items.empty());
    EXPECT_TRUE(second.m_nameToId.empty());
    // Clearing the second cache released B, so only A and C are left, both held by the first.
    EXPECT_EQ(tm().TextureCount(), 2u);
  }
  EXPECT_EQ(tm().TextureCount(), 0u);  // the destructor released A and C
}

}  // namespace
