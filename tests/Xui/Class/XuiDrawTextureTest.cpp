// The drawing back end's texture and rectangle draws, read back from the pbuffer.
#include <GLES/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Base/Singleton.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/RHI.h"
#include "RenderSystem/Render2D.h"
#include "RenderSystem/Tix.h"
#include "RenderSystem/XFontManager.h"
#include "ScopedTempFolder.h"
#include "TixTestSupport.h"
#include "Xui/XuiRender.h"
#include "Xui/XuiTexture.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiText.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectImplBase.h"
#include "Xui/XuiQuadBatch.h"
#include "XuiClassTestSupport.h"

namespace {

using Morvanta::Zuli::ZuliOpenGLConfig;
using Xui::XuiTexture;

const int kW = ZuliOpenGLConfig::kWidth;

// Texel (x, y) of the 100 x 50 picture: red and green tell where it came from.
std::array<unsigned char, 4> Coded(unsigned x, unsigned y) {
  return {static_cast<unsigned char>(10 + 2 * x), static_cast<unsigned char>(10 + 4 * y), 255, 255};
}
int TexelColumn(std::uint8_t const* rgba) { return (rgba[0] - 10) / 2; }
int TexelRow(std::uint8_t const* rgba) { return (rgba[1] - 10) / 4; }

struct Box {
  int x0, y0, x1, y1;  // x1, y1 exclusive; all 0 when nothing is drawn
};
bool operator==(Box const& a, Box const& b) { return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1; }
std::ostream& operator<<(std::ostream& os, Box const& b) {
  return os << "(" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
}

class Frame {
 public:
  Frame() {
    glFinish();
    xuiTestGL().ReadFrame(mRgba);
  }
  std::uint8_t const* At(int x, int y) const { return &mRgba[(static_cast<std::size_t>(y) * kW + x) * 4]; }
  // Bytes that differ from another frame's; the first such pixel in *where.
  long Differing(Frame const& other, std::string* where) const {
    long count = 0;
    for (std::size_t i = 0; i < mRgba.size(); ++i) {
      if (mRgba[i] == other.mRgba[i]) continue;
      if (count++ == 0) {
        std::size_t const p = i / 4;
        *where = "(" + std::to_string(p % kW) + ", " + std::to_string(p / kW) + ")";
      }
    }
    return count;
  }
  // Where anything but black was drawn.
  Box Drawn() const {
    Box b{kW, ZuliOpenGLConfig::kHeight, 0, 0};
    for (int y = 0; y < ZuliOpenGLConfig::kHeight; ++y) {
      for (int x = 0; x < kW; ++x) {
        std::uint8_t const* p = At(x, y);
        if (p[0] + p[1] + p[2] == 0) continue;
        b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
      }
    }
    return b.x1 ? b : Box{0, 0, 0, 0};
  }

 private:
  std::vector<std::uint8_t> mRgba;
};

// A 60 x 60 element at (100, 60) and a 100 x 50 texture of coded texels.
class DrawTextureTest : public ElementTest {
 protected:
  ScopedTempFolder folder;
  XuiTexture* tex = nullptr;
  _XUIOBJ* element = nullptr;

  void SetUp() override {
    ElementTest::SetUp();
    xuiTestGL().MakeCurrent();
    ResetManager();
    Tix_UnloadDataBase();
    Tix_SystemReset();
    gxGetTextureManager().SetDefaultParam({GL_NEAREST, GL_CLAMP_TO_EDGE});
    ASSERT_TRUE(WriteTextureFile(folder / "Coded.udi", 100, 50, Coded));
    ASSERT_EQ(Xui::XuiLoadTexture((folder.path() + "/").c_str(), "Coded.udi", &tex, 0), 0);
    element = Make();
    float const position[3] = {100, 60, 0};
    XuiElementSetPosition(element, position);
    XuiElementSetBounds(element, 60, 60);
    glViewport(0, 0, kW, ZuliOpenGLConfig::kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    RH_Set2DMode(0, 0, kW, ZuliOpenGLConfig::kHeight);
    RHI::SetMatrixIdentity(RHI::eView);
    glColor4f(1, 1, 1, 1);
  }
  void TearDown() override {
    Xui::XuiReleaseTexture(tex);
    RHI::SetMatrixIdentity(RHI::eWorld);
    Tix_UnloadDataBase();
    Tix_SystemReset();
    ResetManager();
    ElementTest::TearDown();
  }
  static void ResetManager() {
    delete GLTextureManager::instance_;
    GLTextureManager::instance_ = nullptr;
  }
  // Draws into the element's box as an image element does: its world matrix, then the texture.
  void DrawInElement(XuiTexture const* t, std::uint32_t mode) {
    Xui::XuiElement* e = E(element);
    e->UpdateXForm();
    RHI::SetMatrix(RHI::eWorld, e->m_matFullXForm.data());
    Xui::XuiDrawTexture(e->Width, e->Height, t, mode, 0);
  }
};

TEST_F(DrawTextureTest, SizeModesPlaceAndCutATextureLargerThanItsElementOneWay) {
  // 100 x 50 in 60 x 60: wider than the box, lower than it.
  struct Case {
    std::uint32_t mode;
    Box box;
    int firstColumn, lastColumn, firstRow, lastRow;  // texels at the box's edges
  } const cases[] = {
      {Xui::kXuiSizeNatural, {100, 60, 160, 110}, 0, 59, 0, 49},           // u 0..0.6, natural height
      {Xui::kXuiSizeNaturalUnclipped, {100, 60, 200, 110}, 0, 99, 0, 49},  // out of the box
      {Xui::kXuiSizeCentre, {100, 65, 160, 115}, 20, 79, 0, 49},           // u 0.2..0.8, y 5..55
      {Xui::kXuiSizeStretch, {100, 60, 160, 120}, 0, 99, 0, 49},
      {Xui::kXuiSizeFit, {100, 60, 160, 90}, 0, 99, 0, 49},          // 60 x 30 at the top
      {Xui::kXuiSizeFitCentred, {100, 75, 160, 105}, 0, 99, 0, 49},  // 60 x 30 from y 15
  };
  for (Case const& c : cases) {
    glClear(GL_COLOR_BUFFER_BIT);
    DrawInElement(tex, c.mode);
    Frame const frame;
    Box const b = frame.Drawn();
    EXPECT_EQ(b, c.box) << "mode " << c.mode;
    if (!(b == c.box)) continue;
    int const midX = (b.x0 + b.x1) / 2, midY = (b.y0 + b.y1) / 2;
    EXPECT_EQ(TexelColumn(frame.At(b.x0, midY)), c.firstColumn) << "mode " << c.mode;
    EXPECT_EQ(TexelColumn(frame.At(b.x1 - 1, midY)), c.lastColumn) << "mode " << c.mode;
    EXPECT_EQ(TexelRow(frame.At(midX, b.y0)), c.firstRow) << "mode " << c.mode;
    EXPECT_EQ(TexelRow(frame.At(midX, b.y1 - 1)), c.lastRow) << "mode " << c.mode;
  }
}

TEST_F(DrawTextureTest, AspectModesFitATallTextureByItsHeight) {
  XuiElementSetBounds(element, 100, 40);  // the 100 x 50 texture is narrower than 100 x 40
  struct Case {
    std::uint32_t mode;
    Box box;
  } const cases[] = {
      {Xui::kXuiSizeFit, {100, 60, 180, 100}},         // 80 x 40 at the left
      {Xui::kXuiSizeFitCentred, {110, 60, 190, 100}},  // 80 x 40 from x 10
      {Xui::kXuiSizeNatural, {100, 60, 200, 100}},     // cut to the box's height
      {Xui::kXuiSizeCentre, {100, 60, 200, 100}},      // v 0.1..0.9
  };
  for (Case const& c : cases) {
    glClear(GL_COLOR_BUFFER_BIT);
    DrawInElement(tex, c.mode);
    Frame const frame;
    EXPECT_EQ(frame.Drawn(), c.box) << "mode " << c.mode;
    if (c.mode == Xui::kXuiSizeCentre) {
      EXPECT_EQ(TexelRow(frame.At(150, 60)), 5);
      EXPECT_EQ(TexelRow(frame.At(150, 99)), 44);
    }
  }
}

TEST_F(DrawTextureTest, OtherModesAndTexturesWithoutGLIdDrawNothing) {
  Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
  DrawInElement(tex, 3);
  EXPECT_FALSE(batcher.isOpen());  // begun and ended all the same
  DrawInElement(nullptr, Xui::kXuiSizeStretch);
  XuiTexture empty(nullptr, 0, 0);
  DrawInElement(&empty, Xui::kXuiSizeStretch);
  // A texture whose file is gone cannot be made resident and has no id.
  GLTexture* gone = new GLTexture((folder / "Gone.udi").c_str());
  XuiTexture noId(gone, 0, 0);
  DrawInElement(&noId, Xui::kXuiSizeStretch);
  noId.m_pTexture = nullptr;  // not the manager's: deleted here
  delete gone;
  EXPECT_EQ(Frame().Drawn(), (Box{0, 0, 0, 0}));
}

TEST_F(DrawTextureTest, ColourAndAlphaComeFromTheGLStateShadow) {
  GLPort::tglPushMulAlpha(0.5f);
  DrawInElement(tex, Xui::kXuiSizeStretch);
  GLPort::tglPopAlpha();
  Frame const frame;
  EXPECT_NEAR(frame.At(130, 90)[2], 128, 2);  // blue 255 at half alpha over black
}

TEST_F(DrawTextureTest, ABatchLeftOpenIsDrawnOnceBeforeTheTexture) {
  ASSERT_TRUE(WriteTextureFile(folder / "Grey.udi", 2, 2, [](unsigned, unsigned) {
    return std::array<unsigned char, 4>{50, 50, 50, 255};
  }));
  XuiTexture* grey = nullptr;
  ASSERT_EQ(Xui::XuiLoadTexture((folder.path() + "/").c_str(), "Grey.udi", &grey, 0), 0);
  Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
  ASSERT_EQ(batcher.begin(Render2D::kStreamPositions | Render2D::kStreamTexCoords), 1);
  batcher.swapTexture(grey->Texture(), 1, 0.0f);
  // Drawn in the matrix current when the batch ends: the element's, so at (170, 60).
  float const xs[4] = {70, 90, 90, 70}, ys[4] = {0, 0, 20, 20};
  for (int i = 0; i < 4; ++i) {
    batcher.vertex2(xs[i], ys[i]);
    batcher.tex2(0, 0);
  }
  unsigned long const before = batcher.getDrawCallCount();
  DrawInElement(tex, Xui::kXuiSizeStretch);
  EXPECT_EQ(batcher.getDrawCallCount(), before + 2);  // theirs once, ours once
  EXPECT_FALSE(batcher.isOpen());
  Frame const frame;
  EXPECT_EQ(frame.At(180, 70)[0], 50);
  EXPECT_EQ(frame.At(130, 90)[2], 255);
  EXPECT_EQ(frame.Drawn(), (Box{100, 60, 190, 120}));
  Xui::XuiReleaseTexture(grey);
}

TEST_F(DrawTextureTest, TheRectangleIsUntexturedInItsColourAndTexturingComesBack) {
  ASSERT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  E(element)->UpdateXForm();
  RHI::SetMatrix(RHI::eWorld, E(element)->m_matFullXForm.data());
  Xui::XuiDrawQuad(30, 20, 0xFF20C040u);  // red 0x40, green 0xC0, blue 0x20
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  Frame const frame;
  EXPECT_EQ(frame.Drawn(), (Box{100, 60, 130, 80}));
  std::uint8_t const* p = frame.At(110, 70);
  EXPECT_EQ(p[0], 0x40);
  EXPECT_EQ(p[1], 0xC0);
  EXPECT_EQ(p[2], 0x20);
}

// A 20 x 10 tiled image of two cells on one green page.
TEST_F(DrawTextureTest, TiledImagesLoadFirstAndDrawThroughTheTiledImageService) {
  using namespace tixtest;
  std::string const dir = folder.path() + "/";
  ImageRecord const image{32, 16, 20, 10, {{0, 0, 0, 0, 0}, {0, 1, 0, 1, 0}}};
  folder.write("Art/Bank.tal", BankBytes({image}));
  ASSERT_TRUE(WriteTextureFile(dir + "Art/Bank_page0.udi", 128, 64, [](unsigned, unsigned) {
    return std::array<unsigned char, 4>{0, 200, 0, 255};
  }));
  folder.write("Tiles.db", DatabaseBytes("Data/Book", {{"Bank.tal", "Art/Sky", 0}}));
  ASSERT_EQ(Tix_LoadDataBase(dir.c_str(), "Tiles.db"), 0);

  EXPECT_EQ(Xui::XuiIsTextureExist("Data/Book/", "Art\\Sky"), 1);  // known without a file
  XuiTexture* sky = nullptr;
  ASSERT_EQ(Xui::XuiLoadTexture("Data/Book/", "Art\\Sky", &sky, 1), 0);
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(sky->m_bTiled, 1);
  EXPECT_EQ(sky->m_bAlphaMask, 1);
  EXPECT_EQ(sky->GetWidth(), 20u);
  EXPECT_EQ(sky->GetHeight(), 10u);
  EXPECT_EQ(sky->GetGPUData(), reinterpret_cast<std::uintptr_t>(sky->m_pTexture));
  EXPECT_EQ(sky->UpLoadToGPU(), 0);

  DrawInElement(sky, Xui::kXuiSizeFit);  // 20 x 10 fitted: 60 x 30
  Frame const frame;
  EXPECT_EQ(frame.Drawn(), (Box{100, 60, 160, 90}));
  EXPECT_EQ(frame.At(130, 75)[1], 200);
  Xui::XuiReleaseTexture(sky);
}

// A picture as an image element draws one: its texture in its box, in its
// world matrix, alpha and blend mode. Its quad may wait in the quad batch.
struct Picture : XuiObjectImplBase<Picture> {
  struct Look {
    XuiTexture* texture;
    std::uint32_t mode;
  };
  static inline std::map<_XUIOBJ*, Look> sLooks;
  static std::int32_t DispatchMessage(Picture*, XUIMessage*) { return 0; }
  std::int32_t OnCreate() {
    XuiRenderDelegate const d = XuiRenderDelegate::Bind<Picture, &Picture::Render>(this).QuadsOnly();
    return XuiSetRenderDelegate(m_hObj, &d);
  }
  std::int32_t Render(XUIMessageRender* render, int& handled) {
    handled = 1;
    Draw(m_hObj, render ? render->hDC : nullptr);
    return XUI_S_OK;
  }
  static void Draw(_XUIOBJ* h, _XUIDC* dc) {
    Xui::XuiElement* e = Xui::XuiElementFromHandle(h);
    e->UpdateXForm();
    RHI::SetMatrix(RHI::eWorld, e->m_matFullXForm.data());
    GLPort::tglPushMulAlpha(e->Opacity);
    Xui::XuiSetBlendMode(dc, e->BlendMode);
    Xui::XuiDrawTexture(e->Width, e->Height, sLooks[h].texture, sLooks[h].mode, 0);
    Xui::XuiSetBlendMode(dc, 0);
    GLPort::tglPopAlpha();
  }
};

// An element T draws with T::Draw from a callback that is not quads-only.
template <class T>
struct DrawnOtherwise : XuiObjectImplBase<T> {
  static std::int32_t DispatchMessage(T*, XUIMessage*) { return 0; }
  std::int32_t OnCreate() {
    XuiRenderDelegate const d = XuiRenderDelegate::Bind<DrawnOtherwise, &DrawnOtherwise::Render>(this);
    return XuiSetRenderDelegate(this->m_hObj, &d);
  }
  std::int32_t Render(XUIMessageRender*, int& handled) {
    handled = 1;
    T::Draw(this->m_hObj);
    return XUI_S_OK;
  }
};

// A white panel.
struct Panel : DrawnOtherwise<Panel> {
  static void Draw(_XUIOBJ* h) {
    Xui::XuiElement* e = Xui::XuiElementFromHandle(h);
    e->UpdateXForm();
    RHI::SetMatrix(RHI::eWorld, e->m_matFullXForm.data());
    Xui::XuiDrawQuad(e->Width, e->Height, 0xFFFFFFFFu);
  }
};

// A gradient that changes every texel and every channel, half transparent
// at one side: a coordinate off by a little moves a filtered colour.
std::array<unsigned char, 4> Gradient(unsigned x, unsigned y) {
  return {static_cast<unsigned char>(7 * x + 3 * y), static_cast<unsigned char>(5 * y + x),
          static_cast<unsigned char>(255 - 4 * x), static_cast<unsigned char>(90 + 2 * x + y)};
}

class QuadBatchTest : public DrawTextureTest {
 protected:
  XuiTexture* red = nullptr;
  XuiTexture* green = nullptr;
  _XUIDC* dc = nullptr;
  _XUIOBJ* root = nullptr;

  void SetUp() override {
    DrawTextureTest::SetUp();
    XUIClass const picture = Picture::ClassRecord("TestPicture", "XuiElement");
    XUIClass const panel = Panel::ClassRecord("TestPanel", "XuiElement");
    ASSERT_EQ(XuiRegisterClass(&picture, &Picture::s_hClass), 0);
    ASSERT_EQ(XuiRegisterClass(&panel, &Panel::s_hClass), 0);
    XuiBuildInheritingTree();
    // Filtered, as titles' pictures are.
    gxGetTextureManager().SetDefaultParam({GL_LINEAR, GL_CLAMP_TO_EDGE});
    Xui::XuiReleaseTexture(tex);
    tex = nullptr;
    ASSERT_TRUE(WriteTextureFile(folder / "Gradient.udi", 37, 23, Gradient));
    ASSERT_EQ(Xui::XuiLoadTexture((folder.path() + "/").c_str(), "Gradient.udi", &tex, 0), 0);
    red = Solid("Red.udi", 255, 0, 0);
    green = Solid("Green.udi", 0, 255, 0);
    ASSERT_TRUE(red && green);
    ASSERT_EQ(Xui::XuiRenderCreateDC(&dc), 0);
    root = Make();
  }
  void TearDown() override {
    XuiDestroyObject(root);
    mRoots.erase(std::remove(mRoots.begin(), mRoots.end(), root), mRoots.end());
    Xui::XuiDestroyObjectInQueue();
    Picture::sLooks.clear();
    UnregisterOwnClasses();
    XuiUnregisterClass("TestPicture");
    XuiUnregisterClass("TestPanel");
    Picture::s_hClass = nullptr;
    Panel::s_hClass = nullptr;
    Xui::XuiRenderDestroyDC(dc);
    Xui::XuiReleaseTexture(red);
    Xui::XuiReleaseTexture(green);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    RH_Set2DMode(0, 0, kW, ZuliOpenGLConfig::kHeight);
    DrawTextureTest::TearDown();
  }
  XuiTexture* Solid(char const* name, unsigned char r, unsigned char g, unsigned char b) {
    auto const texel = [=](unsigned, unsigned) { return std::array<unsigned char, 4>{r, g, b, 255}; };
    if (!WriteTextureFile(folder / name, 2, 2, texel)) return nullptr;
    XuiTexture* t = nullptr;
    Xui::XuiLoadTexture((folder.path() + "/").c_str(), name, &t, 0);
    return t;
  }
  _XUIOBJ* Child(_XUIOBJ* parent, char const* cls, XuiTexture* t, float x, float y, float w, float h,
                 std::uint32_t mode = Xui::kXuiSizeStretch) {
    _XUIOBJ* c = Make(cls, parent);
    float const at[3] = {x, y, 0};
    XuiElementSetPosition(c, at);
    XuiElementSetBounds(c, w, h);
    if (t) Picture::sLooks[c] = {t, mode};
    return c;
  }
  void Render(_XUIOBJ* object) {
    XUIMessage m;
    XUIMessageRender payload;
    XuiMessageRender(&m, &payload, dc, 0xFFFFFFFFu, 0);
    ASSERT_EQ(XuiInvokeRender(object, &m), 0);
  }
  // A child of a class of a test of its own drawn the unbatched way.
  virtual bool DrawAlone(_XUIOBJ*) { return false; }
  virtual void UnregisterOwnClasses() {}
  // Every picture under root drawn the unbatched way, one after the other.
  void DrawEachAlone(_XUIOBJ* parent) {
    for (Xui::XuiElement* c = E(parent)->m_pFirstChild; c; c = c->m_pNext) {
      _XUIOBJ* h = XuiGetOuter(c->m_hObj);
      if (DrawAlone(h)) continue;
      if (Picture::sLooks.count(h)) {
        Picture::Draw(h, dc);
      } else if (XuiDynamicCast(h, Panel::s_hClass)) {
        Panel::Draw(h);
      } else {
        DrawEachAlone(h);
      }
    }
  }
};

TEST_F(QuadBatchTest, PicturesDrawnTogetherShowEveryPixelAsEachDrawnAlone) {
  Child(root, "TestPicture", red, 10, 10, 40, 40);
  Child(root, "TestPicture", red, 30, 20, 40, 40);                     // over the one before, in its draw
  _XUIOBJ* added = Child(root, "TestPicture", green, 60, 10, 40, 40);  // another texture, added
  XuiElementSetBlendMode(added, kXuiBlendAdd);
  _XUIOBJ* faint = Child(root, "TestPicture", red, 110, 10, 40, 40);  // another alpha
  XuiElementSetOpacity(faint, 0.5f);
  Child(root, "TestPanel", nullptr, 130, 10, 40, 40);                         // drawn otherwise, over the faint red
  Child(root, "TestPicture", red, 160, 10, 20, 20);                           // over the panel
  _XUIOBJ* turned = Child(root, "TestPicture", tex, 250.25f, 60.5f, 60, 30);  // turned: drawn alone
  float const eighth[4] = {0, 0, 0.38268343f, 0.92387953f};
  XuiElementSetRotation(turned, eighth);
  Child(root, "TestPicture", tex, 460.5f, 30.25f, 40, 20);  // partly off the screen: drawn alone
  // Filtered pictures with edges between pixel centres, cut and centred,
  // scaled and moved on a scaled parent, side by side and over each other:
  // more than a draw holds.
  _XUIOBJ* row = Child(root, "XuiElement", nullptr, 3.5f, 110.25f, 470, 150);
  float const scale[3] = {1.37f, 0.81f, 1};
  XuiElementSetScale(row, scale);
  for (int i = 0; i < 40; ++i) {
    std::uint32_t const mode = i % 3 == 0 ? Xui::kXuiSizeCentre : Xui::kXuiSizeStretch;
    float const w = 27 + (i % 3) * 0.37f, h = 39 - (i % 5) * 3.125f;
    Child(row, "TestPicture", tex, (i % 10) * 26.3f + (i / 10) * 7.77f, (i / 10) * 33.6f + (i % 4) * 5.13f, w, h, mode);
  }

  struct Projection {
    char const* name;
    bool player;  // the title player's: its own matrix, loaded in fixed point
  } const projections[] = {{"2-D mode", false}, {"player", true}};
  for (Projection const& p : projections) {
    SCOPED_TRACE(p.name);
    RH_Set2DMode(0, 0, kW, ZuliOpenGLConfig::kHeight);
    if (p.player) {
      float const n = -1000, f = 1000, w = static_cast<float>(kW), h = static_cast<float>(ZuliOpenGLConfig::kHeight);
      float m[16] = {};
      m[0] = 2 / w;
      m[5] = 2 / (0 - h);
      m[10] = 2 / (f - n);
      m[12] = -(w + 0) / w;
      m[13] = -(0 + h) / (0 - h);
      m[14] = (n + f) / (n - f);
      m[15] = 1;
      RHI::SetMatrix(RHI::eProjection, m);
    }
    glClear(GL_COLOR_BUFFER_BIT);
    Xui::XuiQuadBatch& batch = Xui::XuiQuadBatch::Instance();
    Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
    unsigned long const lone = batcher.getDrawCallCount(), batched = batch.Draws();
    Render(root);
    EXPECT_EQ(batch.Pending(), 0u);
    EXPECT_EQ(batcher.getDrawCallCount() - lone, 2u);  // the turned picture, the one partly off
    // The reds, green, faint red, red over the panel; the row in three.
    EXPECT_EQ(batch.Draws() - batched, 7u);
    Frame const together;
    EXPECT_EQ(together.At(90, 15)[1], 255);   // green alone
    EXPECT_EQ(together.At(140, 20)[0], 255);  // the panel over the faint red
    EXPECT_EQ(together.At(165, 15)[1], 0);    // red over the panel

    glClear(GL_COLOR_BUFFER_BIT);
    DrawEachAlone(root);
    EXPECT_EQ(batch.Draws() - batched, 7u);  // nothing waited
    Frame const alone;
    std::string where;
    EXPECT_EQ(together.Differing(alone, &where), 0) << "first at " << where;
  }
}

// Marked letters as a story word shows them while it is read: per-character
// colours, drawn by the font service.
struct MarkedWord : DrawnOtherwise<MarkedWord> {
  static inline XFont* sFont = nullptr;
  static void Draw(_XUIOBJ* h) {
    Xui::XuiElement* e = Xui::XuiElementFromHandle(h);
    e->UpdateXForm();
    RHI::SetMatrix(RHI::eWorld, e->m_matFullXForm.data());
    std::uint16_t const indices[5] = {0, 1, 1, 0, 0};
    std::uint32_t const colours[2] = {0xFF00FFFFu, 0xFF00FF00u};  // yellow, green
    FontColorBuffer const buffer{indices, colours, 5, 2};
    XFontManager& fonts = XFontManager::instance();
    fonts.setColorBuffer(&buffer);
    fonts.draw(sFont->mSlot, "wolf", 0, 0, 80, 20, 0x120, nullptr);
    fonts.setColorBuffer(nullptr);
  }
};

// Texts as text elements draw them: their glyph quads wait in the quad
// batch with the pictures', by font and colour, and every pixel is the one
// each text drew alone, line by line.
class TextBatchTest : public QuadBatchTest {
 protected:
  std::string mSavedPath;
  void SetUp() override {
    QuadBatchTest::SetUp();
    delete XFontManager::instance_;
    XFontManager::instance_ = nullptr;
    mSavedPath = XFontManager::sPath;
    std::strcpy(XFontManager::sPath, DEMO_TITLE "/Data/Fonts");
    XUIClass const marked = MarkedWord::ClassRecord("TestMarkedWord", "XuiElement");
    ASSERT_EQ(XuiRegisterClass(&marked, &MarkedWord::s_hClass), 0);
    XuiBuildInheritingTree();
  }
  void UnregisterOwnClasses() override {
    XuiUnregisterClass("TestMarkedWord");
    MarkedWord::s_hClass = nullptr;
  }
  bool DrawAlone(_XUIOBJ* h) override {
    if (XuiDynamicCast(h, MarkedWord::s_hClass)) {
      MarkedWord::Draw(h);
      return true;
    }
    Xui::XuiText* text = Xui::XuiText::FromHandle(h);
    if (!text) return false;
    // Outside a render walk nothing waits: the text is drawn as it always
    // was, each line a draw of its own.
    XUIMessageRender payload{};
    payload.hDC = dc;
    int handled = 0;
    text->OnRender(&payload, handled);
    return true;
  }
  void TearDown() override {
    QuadBatchTest::TearDown();
    delete XFontManager::instance_;
    XFontManager::instance_ = nullptr;
    std::strcpy(XFontManager::sPath, mSavedPath.c_str());
  }
  Xui::XuiText* Text(_XUIOBJ* parent, char const* words, float x, float y, float w, float h, float r, float g, float b,
                     std::uint32_t style = 0x120) {
    _XUIOBJ* t = Child(parent, "XuiText", nullptr, x, y, w, h);
    Xui::XuiText* text = Xui::XuiText::FromHandle(t);
    text->Text = words;
    text->TextStyle = style;
    float const colour[4] = {r, g, b, 1};
    std::copy(colour, colour + 4, text->TextColor);
    float const shadow[4] = {0, 0, 1, 1};
    std::copy(shadow, shadow + 4, text->DropShadowColor);
    XUIMessage m;
    XuiMessage(&m, XM_INIT_RESOURCES);
    XuiSendMessage(t, &m);
    EXPECT_NE(text->m_pFont, nullptr);
    return text;
  }
};

TEST_F(TextBatchTest, TextsDrawnTogetherShowEveryPixelAsEachDrawnAlone) {
  // In lines of its own.
  Xui::XuiText* first = Text(root, "The fox lifts her lantern high over the hill.", 10, 5, 200, 60, 1, 0.5f, 0.25f, 0);
  MarkedWord::sFont = first->m_pFont;
  Text(root, "Owl", 30, 12, 100, 20, 1, 0.5f, 0.25f);  // over the first, in its draw
  Child(root, "TestPicture", red, 60, 20, 30, 30);     // a picture over both
  Text(root, "hoots", 62, 22, 100, 20, 1, 0.5f, 0.25f);
  Text(root, "read now", 120, 22, 100, 20, 0.2f, 1, 0.4f);               // another colour, as a read word
  Text(root, "Shadow", 220, 5, 120, 20, 1, 1, 1, 0x121);                 // its shadow, then itself
  Xui::XuiText* faint = Text(root, "faint", 220, 30, 100, 20, 1, 1, 1);  // another alpha
  XuiElementSetOpacity(faint->m_hObj, 0.5f);
  Child(root, "TestMarkedWord", nullptr, 300, 30, 80, 20);
  Child(root, "TestPanel", nullptr, 250, 40, 20, 20);                            // over the faint text
  Text(root, "over", 245, 42, 60, 20, 1, 0, 0);                                  // over the panel
  Xui::XuiText* turned = Text(root, "turned", 400.25f, 40.5f, 60, 30, 1, 1, 1);  // drawn alone
  float const eighth[4] = {0, 0, 0.38268343f, 0.92387953f};
  XuiElementSetRotation(turned->m_hObj, eighth);
  Text(root, "off the edge", kW - 30.5f, 70, 100, 20, 1, 1, 1);  // partly off the screen: drawn alone
  // On a scaled parent at fractional positions, more glyphs than a draw holds.
  _XUIOBJ* row = Child(root, "XuiElement", nullptr, 3.5f, 110.25f, 470, 150);
  float const scale[3] = {1.37f, 0.81f, 1};
  XuiElementSetScale(row, scale);
  for (int i = 0; i < 12; ++i)
    Text(row, i % 4 == 3 ? "a longer line of words" : "words", (i % 3) * 95.3f + (i / 3) * 3.77f,
         (i / 3) * 30.6f + (i % 2) * 5.13f, 120, 40, 0.8f, 0.9f, 1);

  XFontManager& fonts = XFontManager::instance();
  Xui::XuiQuadBatch& batch = Xui::XuiQuadBatch::Instance();
  Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
  glClear(GL_COLOR_BUFFER_BIT);
  unsigned long const lone = batcher.getDrawCallCount(), batched = batch.Draws();
  Render(root);
  EXPECT_EQ(batch.Pending(), 0u);
  unsigned long const loneDraws = batcher.getDrawCallCount() - lone, batchDraws = batch.Draws() - batched;
  // Alone: the marked word, the turned text and the two partly off the screen.
  EXPECT_EQ(loneDraws, 4u);
  // By texture and colour, 16 glyphs a draw: the first text's three lines
  // and the owl in 3, the picture, "hoots", the read word, the shadow and
  // its text, the faint text, "over", the row's 81 glyphs in 6.
  EXPECT_EQ(batchDraws, 16u);
  Frame const together;
  EXPECT_GT(together.At(255, 45)[0], 200);  // the panel over the faint text
  int yellow = 0, green = 0;                // the marked word's letters
  for (int y = 30; y < 50; ++y)
    for (int x = 300; x < 380; ++x) {
      std::uint8_t const* p = together.At(x, y);
      yellow += p[0] > 200 && p[1] > 200 && p[2] < 50;
      green += p[0] < 50 && p[1] > 200 && p[2] < 50;
    }
  EXPECT_GT(yellow, 10);
  EXPECT_GT(green, 10);
  glClear(GL_COLOR_BUFFER_BIT);
  fonts.setColorBuffer(nullptr);
  DrawEachAlone(root);
  EXPECT_EQ(batch.Draws() - batched, batchDraws);  // nothing waited
  Frame const alone;
  std::string where;
  EXPECT_EQ(together.Differing(alone, &where), 0) << "first at " << where;
}

}  // namespace
