// Image elements and image presenters: sizing from the texture, the texture
// cache, discarding, alpha-mask hits, and a control's images.
#include "Xui/Class/XuiImage.h"

#include <array>
#include <string>

#include "RenderSystem/BMPData.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/Tix.h"
#include "RenderSystem/UDImage.h"
#include "ScopedTempFolder.h"
#include "Xui/Class/XuiImageCaching.h"
#include "Xui/Class/XuiImagePresenter.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "XuiClassTestSupport.h"

namespace {

using Xui::XuiImage;

std::array<unsigned char, 4> Grey(unsigned, unsigned) { return {200, 200, 200, 255}; }

// A parent that answers the base path of the test's folder.
struct BaseHolder : XuiObjectImplBase<BaseHolder> {
  // Static because the dispatcher is static and reports the path by pointer. The answer points
  // into this string's own buffer, so the string must not change while a receiver still uses it.
  // SetUp assigns it before a test makes its first image.
  static std::string sBase;
  static std::int32_t DispatchMessage(BaseHolder*, XUIMessage* m) {
    if (m->dwMessage != XM_GET_BASE_PATH) return 0;
    static_cast<XUIMessageGetBasePath*>(m->pvData)->szPath = sBase.c_str();
    m->bHandled = 1;
    return 0;
  }
};
std::string BaseHolder::sBase;

// A 64 x 32 picture file whose 1-bit mask is set on the left half only.
bool WriteMaskedFile(std::string const& path) {
  unsigned const w = 64, h = 32;
  BMPData record;
  record.width = w;
  record.height = h;
  record.pixelFormat = 1;
  record.bitsPerPixel = 32;
  // The trailing parentheses zero the texels. The tests look at the size and the mask, not at the
  // colours.
  record.pixels = new unsigned char[UDImage::TexelDataSize(w, h, 1, 32, 0)]();
  record.maskSize = static_cast<unsigned>(UDImage::AlphaMaskSize(w, h));
  // Zeroed because the loop below only sets bits. The clear right half comes from here.
  record.alphaMask = new unsigned char[record.maskSize]();
  for (unsigned y = 0; y < h; ++y) {
    for (unsigned x = 0; x < w / 2; ++x) {
      // Bits run row by row without padding, the highest bit of a byte first. For x = 10, y = 1
      // the bit is 74, which is byte 9 and mask 0x80 >> 2 = 0x20.
      std::size_t const bit = x + static_cast<std::size_t>(w) * y;
      record.alphaMask[bit / 8] |= static_cast<unsigned char>(0x80u >> (bit % 8));
    }
  }
  return UDImage::SaveUDIFile(path.c_str(), record, false) == 0;
}

class ImageTest : public ElementTest {
 protected:
  void SetUp() override {
    ElementTest::SetUp();
    // The parent class must be registered already, so this follows the base set-up. The inheriting
    // tree is rebuilt afterwards to take in the new class.
    Register(BaseHolder::ClassRecord("BaseHolder", "XuiElement"), &BaseHolder::s_hClass);
    XuiBuildInheritingTree();
    xuiTestGL().MakeCurrent();
    // A manager left from an earlier test could still share its textures, which would upset the
    // reference counts checked below. The pointer is nulled so that nothing reaches the deleted
    // object.
    delete GLTextureManager::instance_;
    GLTextureManager::instance_ = nullptr;
    Tix_UnloadDataBase();
    // The slash is part of the base path, since files are named by plain appending, here and in
    // the failure trace.
    mBase = mTemp.path() + "/";
    ASSERT_TRUE(WriteMaskedFile(mBase + "a.udi"));
    // The texture manager shares a file's texture: a masked load needs a file
    // of its own.
    ASSERT_TRUE(WriteMaskedFile(mBase + "m.udi"));
    ASSERT_TRUE(WriteTextureFile(mBase + "b.udi", 16, 16, Grey));
    BaseHolder::sBase = mBase;
  }
  void TearDown() override {
    ElementTest::TearDown();
    XuiUnregisterClass("BaseHolder");
    BaseHolder::s_hClass = nullptr;
    // These switches are global. An assertion that ends a test early also skips that test's own
    // reset, so they are put back here.
    Xui::XuiTextureAlphaMaskEnable(0);
    Xui::XuiCachingImageEnable(0);
    delete GLTextureManager::instance_;
    GLTextureManager::instance_ = nullptr;
  }
  // Takes the record by value to have an object whose address can be passed. A failed assertion
  // leaves this helper only, and the calling test runs on.
  static void Register(XUIClass record, _XUICLASS** handle) { ASSERT_EQ(XuiRegisterClass(&record, handle), 0); }
  // The tests set the first path before sending this. Once it has been sent, a new path takes
  // effect within SetPath, without another message.
  static void InitResources(_XUIOBJ* h) {
    XUIMessage m;
    XuiMessage(&m, XM_INIT_RESOURCES);
    XuiSendMessage(XuiGetOuter(h), &m);
  }
  // An image under a base-path holder.
  _XUIOBJ* Image(float w, float h, std::uint32_t mode = 0) {
    // The holder is the root and the image its child, so a relative path is resolved against the
    // holder's answer. Destroying the holder takes the image with it.
    _XUIOBJ* holder = Make("BaseHolder");
    _XUIOBJ* image = Make("XuiImage", holder);
    XuiElementSetBounds(image, w, h);
    I(image)->SizeMode = mode;
    return image;
  }
  // Casts to the XuiImage level first, so it also works for a handle of a derived class such as
  // NoTextures, whose own instance is a different object.
  static XuiImage* I(_XUIOBJ* h) {
    void* instance = nullptr;
    XuiObjectFromHandle(XuiDynamicCast(h, XuiImage::s_hClass), &instance);
    return static_cast<XuiImage*>(instance);
  }
  static void SetPath(_XUIOBJ* h, char const* path) {
    XUIElementPropVal v;
    XUIElementPropVal_Construct(&v);
    XUIElementPropVal_SetString(&v, path);
    // The property belongs to XuiImage, so the id is looked up and the value set at that class's
    // level of the object.
    _XUIOBJ* level = XuiDynamicCast(h, XuiImage::s_hClass);
    std::uint32_t id = 0;
    ASSERT_EQ(XuiObjectGetPropertyId(level, "ImagePath", &id), 0);
    ASSERT_EQ(XuiObjectSetProperty(level, id, 0, &v), 0);
    XUIElementPropVal_Destruct(&v);
  }
  static bool Hit(_XUIOBJ* h, float x, float y) {
    // No frame runs in these tests, so the transform is brought up to date by hand before the
    // point is tested against it.
    Xui::XuiElementFromHandle(h)->UpdateXForm();
    XUIMessage m;
    XUIMessageHittest hit;
    XuiMessageHittest(&m, &hit, x, y);
    XuiSendMessage(XuiGetOuter(h), &m);
    return hit.bHit != 0;
  }
  static std::uint32_t DiscardFlags(_XUIOBJ* h) {
    XUIMessage m;
    XUIMessageDiscardResources flags;
    XuiMessageDiscardResources(&m, &flags, XM_GET_DISCARD_FLAGS, 0);
    XuiSendMessage(XuiGetOuter(h), &m);
    return flags.dwFlags;
  }
  ScopedTempFolder mTemp;
  std::string mBase;
};

TEST_F(ImageTest, SizesItselfFromTheTexture) {
  // Bounds given, size mode, bounds expected, for a 64 x 32 texture. In mode 0 an empty box takes
  // the texture's size, and a single zero side takes the other side, so 100 x 0 becomes 100 x 100.
  // Mode 2 does the same with 0 x 50. Mode 1 replaces even a full 10 x 10 box.
  struct Case {
    float w, h;
    std::uint32_t mode;
    float ew, eh;
  } const cases[] = {{0, 0, 0, 64, 32}, {100, 0, 0, 100, 100}, {0, 50, 2, 50, 50}, {10, 10, 1, 64, 32}};
  for (Case const& c : cases) {
    _XUIOBJ* image = Image(c.w, c.h, c.mode);
    SetPath(image, "a.udi");
    InitResources(image);
    Xui::XuiElement* e = Xui::XuiElementFromHandle(image);
    EXPECT_FLOAT_EQ(e->Width, c.ew) << c.w << " x " << c.h << " mode " << c.mode;
    EXPECT_FLOAT_EQ(e->Height, c.eh) << c.w << " x " << c.h << " mode " << c.mode;
  }
}

TEST_F(ImageTest, TheSamePathOrACachedFileDoesNotLoadAgain) {
  _XUIOBJ* image = Image(0, 0);
  SetPath(image, "a.udi");
  InitResources(image);
  Xui::XuiTexture* first = I(image)->m_pTexture;
  ASSERT_NE(first, nullptr);
  GLTexture* gl = first->Texture();
  ASSERT_NE(gl, nullptr);
  // The image holds the one reference. The same count after the round trip through b.udi shows
  // that the cache returned the texture instead of loading it again.
  EXPECT_EQ(gl->RefCount(), 1);
  SetPath(image, "a.udi");
  EXPECT_EQ(I(image)->m_pTexture, first);
  SetPath(image, "b.udi");
  SetPath(image, "a.udi");  // from the cache: no second reference
  EXPECT_EQ(I(image)->m_pTexture, first);
  EXPECT_EQ(gl->RefCount(), 1);
  // One entry each for a.udi and b.udi. Setting a.udi repeatedly added none.
  EXPECT_EQ(I(image)->m_cache.m_items.size(), 2u);
  // A failed file leaves no texture and one trace.
  testing::internal::CaptureStdout();
  // The capture spans just this call, so the trace found in it comes from the failed load.
  SetPath(image, "none.udi");
  std::string const out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(I(image)->m_pTexture, nullptr);
  EXPECT_NE(out.find("XuiImage::SetImage failed file = " + mBase + "none.udi"), std::string::npos);
}

TEST_F(ImageTest, TheAlphaMaskDecidesHitsWithEffectsOn) {
  _XUIOBJ* plain = Image(64, 32, 4);
  SetPath(plain, "a.udi");
  InitResources(plain);
  // x = 50 lies in the right half, where the file's mask is clear, so a hit proves that the mask
  // was not consulted.
  EXPECT_TRUE(Hit(plain, 50, 10));  // no mask: the whole box

  // Twice the texture's width, so a box x is halved to find its texel: 62 gives 31, the last set
  // column, and 66 gives 33. 127.9 gives 63.95, which rounds to 64, while the columns end at 63.
  _XUIOBJ* masked = Image(128, 32, 4);
  // Set before the path and the resources, so that the load already knows a mask is wanted.
  Xui::XuiElementFromHandle(masked)->EnableEffects = 1;
  SetPath(masked, "m.udi");
  InitResources(masked);
  ASSERT_TRUE(I(masked)->m_pTexture->m_bAlphaMask);
  EXPECT_TRUE(Hit(masked, 20, 10));       // texel 10: set
  EXPECT_TRUE(Hit(masked, 62, 10));       // texel 31: set
  EXPECT_FALSE(Hit(masked, 66, 10));      // texel 33: clear
  EXPECT_FALSE(Hit(masked, 127.9f, 10));  // texel 64 is past the texture
  EXPECT_FALSE(Hit(masked, 200, 10));     // outside the box
}

TEST_F(ImageTest, ScenePathsAndDiscarding) {
  _XUIOBJ* scene = Image(10, 10);
  // A path to a .xui file marks the image as a scene: no texture is loaded, and the discard flags
  // come back with each bit set.
  SetPath(scene, "Popup.xui");
  InitResources(scene);
  EXPECT_EQ(I(scene)->m_dwDiscardMode, XuiImage::kDiscardScene);
  EXPECT_EQ(I(scene)->m_pTexture, nullptr);
  EXPECT_EQ(DiscardFlags(scene), 0xFFFFFFFFu);

  _XUIOBJ* image = Image(0, 0);
  SetPath(image, "a.udi");
  InitResources(image);
  EXPECT_EQ(DiscardFlags(image), 1u);
  // A flags answer without bit 1 keeps the textures.
  struct NoTextures : XuiObjectImplBase<NoTextures> {
    static std::int32_t DispatchMessage(NoTextures*, XUIMessage* m) {
      if (m->dwMessage != XM_GET_DISCARD_FLAGS) return 0;
      static_cast<XUIMessageDiscardResources*>(m->pvData)->dwFlags = 0x10;
      m->bHandled = 1;
      return 0;
    }
  };
  // Derived from XuiImage, so the keeper loads like the other images and differs only in its
  // answer about the flags.
  Register(NoTextures::ClassRecord("NoTextures", "XuiImage"), &NoTextures::s_hClass);
  XuiBuildInheritingTree();
  _XUIOBJ* holder = Make("BaseHolder");
  _XUIOBJ* keeper = Make("NoTextures", holder);
  SetPath(keeper, "a.udi");
  InitResources(keeper);
  XUIMessage m;
  XUIMessageDiscardResources flags;
  XuiMessageDiscardResources(&m, &flags, XM_DISCARD_RESOURCES, 1);
  XuiSendMessage(XuiGetOuter(keeper), &m);
  EXPECT_NE(I(keeper)->m_pTexture, nullptr);
  // The message is built afresh because the block and the handled mark may carry results of the
  // first send.
  XuiMessageDiscardResources(&m, &flags, XM_DISCARD_RESOURCES, 1);
  XuiSendMessage(XuiGetOuter(image), &m);
  EXPECT_EQ(I(image)->m_pTexture, nullptr);
  EXPECT_TRUE(I(image)->m_cache.Empty());
  // Discarding dropped the texture and the cache but not the path, so a new init message loads the
  // file again.
  InitResources(image);
  EXPECT_NE(I(image)->m_pTexture, nullptr);
  // The class can go only after its objects. Destroying merely queues them, hence the drain before
  // unregistering, and mRoots is emptied so that the tear-down does not destroy them a second
  // time.
  for (_XUIOBJ* h : mRoots) XuiDestroyObject(h);
  mRoots.clear();
  Xui::XuiDestroyObjectInQueue();
  XuiUnregisterClass("NoTextures");
  NoTextures::s_hClass = nullptr;
}

TEST_F(ImageTest, QueuedLoadsWaitForTheirSizeUntilTheImageDies) {
  // In this mode the file's size is not known when SetPath returns, so the image is noted in
  // m_NeedResize to be sized later.
  gxGetTextureManager().SetLoadingMode(GLTextureManager::kLoadQueued);
  _XUIOBJ* image = Image(0, 0);
  SetPath(image, "a.udi");
  InitResources(image);
  EXPECT_EQ(XuiImage::m_NeedResize.count(image), 1u);
  XuiDestroyObject(mRoots.back());
  mRoots.pop_back();
  Xui::XuiDestroyObjectInQueue();
  // The handle serves only as a key here; the object behind it is gone. An entry left behind would
  // have a later resize reach a dead image.
  EXPECT_EQ(XuiImage::m_NeedResize.count(image), 0u);
  gxGetTextureManager().SetLoadingMode(GLTextureManager::kLoadNow);
}

TEST_F(ImageTest, APresenterSizesByTheRuleAndHitsItsMaskOnlyWhenAsked) {
  // On for this one load, so the texture gets its mask, then off again.
  Xui::XuiTextureAlphaMaskEnable(1);
  Xui::XuiTexture* masked = nullptr;
  ASSERT_EQ(Xui::XuiLoadTexture(mBase.c_str(), "a.udi", &masked, 0), 0);
  Xui::XuiTextureAlphaMaskEnable(0);
  _XUIOBJ* p = Make("XuiImagePresenter");
  XuiElementSetBounds(p, 0, 16);
  void* instance = nullptr;
  XuiObjectFromHandle(XuiGetOuter(p), &instance);
  Xui::XuiImagePresenter* presenter = static_cast<Xui::XuiImagePresenter*>(instance);
  presenter->SetImage(masked);
  EXPECT_FLOAT_EQ(Xui::XuiElementFromHandle(p)->Width, 16);  // a zero side takes the other
  // Mode 1 takes the texture's 64 x 32, so box and texel coordinates agree: x = 10 falls in the
  // set half and x = 40 in the clear one.
  presenter->SizeMode = 1;
  presenter->SetImage(masked);
  EXPECT_FLOAT_EQ(Xui::XuiElementFromHandle(p)->Width, 64);
  EXPECT_TRUE(Hit(p, 10, 10));
  EXPECT_FALSE(Hit(p, 40, 10));
  masked->m_bAlphaMask = 0;  // a built mask is read only when one was asked for
  EXPECT_TRUE(Hit(p, 40, 10));
  // The test made the load, so it gives that reference back, after the last hit that reads the
  // texture.
  Xui::XuiReleaseTexture(masked);
}

}  // namespace
