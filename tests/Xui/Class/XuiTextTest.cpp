// Text presenters and text elements laid out and drawn through the font
// service, read back from the pbuffer.
#include <GLES/gl.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/sys.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/Render2D.h"
#include "RenderSystem/XFontManager.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiText.h"
#include "Xui/Class/XuiTextPresenter.h"
#include "Xui/Core/XUIData.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XUIObjectData.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiSceneText.h"
#include "Xui/XuiObjectFromData.h"
#include "Xui/XuiRender.h"
#include "XuiClassTestSupport.h"

namespace {

using Morvanta::Zuli::ZuliOpenGLConfig;
using Xui::XuiTextPresenter;

// Counts pixels and keeps their bounding box. The minima start high and the maxima at -1, so the
// first pixel sets all four: (20, 30) alone gives 20, 30, 20, 30. With a count of zero the box
// means nothing, so tests check the count before they use the edges.
struct Ink {
  int count = 0;
  int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
  void Add(int x, int y) {
    ++count;
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
};

class TextTest : public ElementTest {
 protected:
  // Each test begins with no font manager, so fonts loaded by an earlier test cannot satisfy a
  // lookup or add to a font count. The context is made current before the old manager is deleted
  // and the frame cleared, and the font path is saved because it is shared by the whole process.
  void SetUp() override {
    ElementTest::SetUp();
    xuiTestGL().MakeCurrent();
    delete XFontManager::instance_;
    XFontManager::instance_ = nullptr;
    mSavedPath = XFontManager::sPath;
    std::strcpy(XFontManager::sPath, DEMO_TITLE "/Data/Fonts");
    glViewport(0, 0, ZuliOpenGLConfig::kWidth, ZuliOpenGLConfig::kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    RH_Set2DMode(0, 0, ZuliOpenGLConfig::kWidth, ZuliOpenGLConfig::kHeight);
  }
  // The elements are torn down before the font manager, since presenters hold pointers to its
  // fonts. The path is put back last, for tests outside this fixture.
  void TearDown() override {
    ElementTest::TearDown();
    XFontManager::instance().mImmediateDraw = 1;
    delete XFontManager::instance_;
    XFontManager::instance_ = nullptr;
    std::strcpy(XFontManager::sPath, mSavedPath.c_str());
  }
  _XUIOBJ* Presenter(float w, float h) {
    _XUIOBJ* p = Make("XuiTextPresenter");
    XuiElementSetBounds(p, w, h);
    return p;
  }
  // The cast is unchecked, so this is for presenter handles only; the tests cast XuiText instances
  // themselves.
  static XuiTextPresenter* P(_XUIOBJ* h) {
    void* instance = nullptr;
    XuiObjectFromHandle(XuiGetOuter(h), &instance);
    return static_cast<XuiTextPresenter*>(instance);
  }
  static void Send(_XUIOBJ* h, std::uint32_t id) {
    XUIMessage m;
    XuiMessage(&m, id);
    XuiSendMessage(XuiGetOuter(h), &m);
  }
  static void Render(_XUIOBJ* h) {
    XUIMessage m;
    // The render data lives on this stack frame and the message refers to it, so both must stay
    // alive until XuiInvokeRender returns.
    XUIMessageRender r;
    XuiMessageRender(&m, &r, nullptr, 0, 0);
    XuiInvokeRender(XuiGetOuter(h), &m);
  }
  static void SetProp(_XUIOBJ* h, char const* name, XUIElementPropVal const& v) {
    std::uint32_t id = 0;
    // Only the outermost level is asked, with no walk toward the base, so the name must be known
    // there.
    ASSERT_EQ(XuiObjectGetPropertyId(XuiGetOuter(h), name, &id), 0) << name;
    ASSERT_EQ(XuiObjectSetProperty(XuiGetOuter(h), id, 0, &v), 0) << name;
  }
  static void SetColor(_XUIOBJ* h, char const* name, float r, float g, float b) {
    XUIElementPropVal v;
    XUIElementPropVal_Construct(&v);
    v.mType = kXUIPropValTypeColor;
    v.mFloats[0] = r, v.mFloats[1] = g, v.mFloats[2] = b, v.mFloats[3] = 1;
    SetProp(h, name, v);
  }
  // Red and green ink of the frame (channels above the level).
  static void Read(Ink& red, Ink& green, int level = 100) {
    // Drawing has to be complete before the frame is read back.
    glFinish();
    std::vector<std::uint8_t> rgba;
    xuiTestGL().ReadFrame(rgba);
    for (int y = 0; y < ZuliOpenGLConfig::kHeight; ++y) {
      for (int x = 0; x < ZuliOpenGLConfig::kWidth; ++x) {
        // The frame is packed row by row with four bytes a pixel, so pixel (2, 1) starts at byte
        // (kWidth + 2) * 4.
        std::uint8_t const* px = &rgba[(static_cast<std::size_t>(y) * ZuliOpenGLConfig::kWidth + x) * 4];
        // A pixel can count as both red and green. The level drops faint edge pixels: with 100, a
        // channel value of 100 is ignored and 101 counts.
        if (px[0] > level) red.Add(x, y);
        if (px[1] > level) green.Add(x, y);
      }
    }
  }
  std::string mSavedPath;
};

TEST_F(TextTest, APresenterWithoutFontLoadsTheDefaultFontAtSize15Style288) {
  _XUIOBJ* p = Presenter(200, 40);
  EXPECT_FLOAT_EQ(P(p)->PointSize, 15);
  EXPECT_EQ(P(p)->TextStyle, 288u);
  Send(p, XM_INIT_RESOURCES);
  ASSERT_NE(P(p)->m_pFont, nullptr);
  // The lookup by full name must give the very font the presenter holds, which ties the default
  // file, size 15 and zero spacing together in one check.
  EXPECT_EQ(XFontManager::instance().findFont("ZOVirevuDode.ttf Size15_Anti_X0_Y0"), P(p)->m_pFont);

  // PointSize 15.9 truncates to the same font; the text element also.
  _XUIOBJ* q = Presenter(200, 40);
  XUIElementPropVal v;
  XUIElementPropVal_Construct(&v);
  XUIElementPropVal_SetFloat(&v, 15.9f);
  SetProp(q, "PointSize", v);
  Send(q, XM_INIT_RESOURCES);
  // Equal pointers show that the manager shares one font between users whose settings come out the
  // same.
  EXPECT_EQ(P(q)->m_pFont, P(p)->m_pFont);
  _XUIOBJ* t = Make("XuiText");
  SetProp(t, "PointSize", v);
  Send(t, XM_INIT_RESOURCES);
  void* instance = nullptr;
  XuiObjectFromHandle(XuiGetOuter(t), &instance);
  EXPECT_EQ(static_cast<Xui::XuiText*>(instance)->m_pFont, P(p)->m_pFont);
}

TEST_F(TextTest, ThePresenterKeepsItsOwnCopyOfTheText) {
  _XUIOBJ* p = Presenter(200, 40);
  Send(p, XM_INIT_RESOURCES);
  {
    std::string caller = "Hello";
    P(p)->SetText(caller.c_str());
    // The caller's text is overwritten with something far longer, so a presenter that had kept the
    // pointer would no longer read "Hello".
    caller.assign(200, 'x');
  }
  EXPECT_EQ(P(p)->m_text, "Hello");
}

TEST_F(TextTest, TheShadowPassDrawsOnePixelRightAndDownOfTheText) {
  _XUIOBJ* p = Presenter(300, 60);
  float const at[3] = {20, 30, 0};
  XuiElementSetPosition(p, at);
  XUIElementPropVal v;
  XUIElementPropVal_Construct(&v);
  // 0x121 is 289, the default style 288 with the lowest bit added; the shadow checks below depend
  // on it.
  XUIElementPropVal_SetUint(&v, 0x121);
  SetProp(p, "TextStyle", v);
  SetColor(p, "TextColor", 1, 0, 0);
  SetColor(p, "DropShadowColor", 0, 1, 0);
  // The font is loaded before the text is set, so that SetText can lay it out and fill the start
  // and shadow positions checked next.
  Send(p, XM_INIT_RESOURCES);
  P(p)->SetText("HIL");
  EXPECT_FLOAT_EQ(P(p)->m_shadowPos[0], P(p)->m_startPos[0] + 1);
  EXPECT_FLOAT_EQ(P(p)->m_shadowPos[1], P(p)->m_startPos[1] + 1);
  Render(p);
  Ink red, green;
  Read(red, green);
  // Empty ink would make the edge checks below meaningless, so the test stops here if either
  // colour is missing.
  ASSERT_GT(red.count, 20);
  ASSERT_GT(green.count, 0);
  // Straight strokes: the shadow's edges are the text's moved by (1, 1).
  EXPECT_EQ(green.maxX, red.maxX + 1);
  EXPECT_EQ(green.maxY, red.maxY + 1);
  // The element stands at (20, 30), so no text may appear left of or above that point.
  EXPECT_GE(red.minX, 20);
  EXPECT_GE(red.minY, 30);
}

TEST_F(TextTest, HitsOnlyInsideTheTextBoundingBox) {
  _XUIOBJ* p = Presenter(300, 100);
  Send(p, XM_INIT_RESOURCES);
  P(p)->SetText("Hi");
  // The box holds left, top, right and bottom in that order.
  float const* box = P(p)->m_aabb;
  // The right edge must stay below 100 so that the point 20 past it is still well inside the 300
  // wide element. A miss there then comes from the text box and not from the element's bounds.
  ASSERT_LT(box[2], 100.0f);
  ASSERT_GT(box[2], box[0]);
  auto hit = [&](float x, float y) {
    XUIMessage m;
    XUIMessageHittest h;
    XuiMessageHittest(&m, &h, x, y);
    XuiSendMessage(XuiGetOuter(p), &m);
    return h.bHit != 0;
  };
  EXPECT_TRUE(hit(box[2] - 0.5f, box[3] - 0.5f));
  // The top left corner itself counts as a hit, while the far corner is probed half a pixel
  // inside.
  EXPECT_TRUE(hit(box[0], box[1]));
  EXPECT_FALSE(hit(box[2] + 20, box[3] - 0.5f));  // inside the element only
  EXPECT_FALSE(hit(250, 90));
}

TEST_F(TextTest, AFontThatFailsToLoadDrawsNothingAndSetTextSucceeds) {
  _XUIOBJ* p = Presenter(200, 40);
  XUIElementPropVal v;
  XUIElementPropVal_Construct(&v);
  XUIElementPropVal_SetString(&v, "NoSuchFont");
  SetProp(p, "Font", v);
  XUIElementPropVal_Destruct(&v);
  SetColor(p, "TextColor", 1, 0, 0);
  Send(p, XM_INIT_RESOURCES);
  EXPECT_EQ(P(p)->m_pFont, nullptr);
  // Success is any status from zero up, even though there is no font to lay the text out with.
  EXPECT_GE(P(p)->SetText("Hello"), 0);
  EXPECT_EQ(P(p)->m_text, "Hello");
  Render(p);
  Ink red, green;
  Read(red, green);
  EXPECT_EQ(red.count, 0);
}

// The batch path colours each character: in the shadow pass the marks ',' '.'
// and '?' take the text colour, letters the shadow colour. Long texts get
// index rows as long as they are.
TEST_F(TextTest, TheBatchPathColoursMarksWithTheTextColourInBothPasses) {
  struct Case {
    std::string text;
    bool shadowSeen;
  } const cases[] = {{",.", false}, {"HIL", true}, {std::string(300, 'I'), true}};
  for (Case const& c : cases) {
    // The cases share one frame, so the ink of the case before must be wiped or it would be
    // counted again.
    glClear(GL_COLOR_BUFFER_BIT);
    _XUIOBJ* p = Presenter(460, 200);
    float const at[3] = {10, 10, 0};
    XuiElementSetPosition(p, at);
    XUIElementPropVal v;
    XUIElementPropVal_Construct(&v);
    XUIElementPropVal_SetUint(&v, 0x121);
    SetProp(p, "TextStyle", v);
    SetColor(p, "TextColor", 1, 0, 0);
    SetColor(p, "DropShadowColor", 0, 1, 0);
    Send(p, XM_INIT_RESOURCES);
    P(p)->SetText(c.text.c_str());
    XFontManager& fonts = XFontManager::instance();
    // Immediate drawing is off only around this render, which sends the characters to the open
    // batch. The batch needs the colour stream, since colours are given per character, and the
    // font's texture before the presenter draws.
    fonts.mImmediateDraw = 0;
    Render2D& batch = Singleton<Render2D, Tag_Singleton_Manual>::instance();
    ASSERT_TRUE(batch.begin(3 | Render2D::kStreamColors));
    batch.swapTexture(fonts.getFontTexture(P(p)->m_pFont->mSlot), 1, 0.0f);
    Render(p);
    // The batch is ended before the frame is read, so that its characters are drawn by then.
    batch.end();
    fonts.mImmediateDraw = 1;
    Ink red, green;
    Read(red, green);
    EXPECT_GT(red.count, 0) << c.text;
    EXPECT_EQ(green.count > 0, c.shadowSeen) << c.text;
  }
}

// The fonts collected from scene data are the ones its texts load: loaded
// ahead, the built scene's texts find every one of them and load no other.
TEST_F(TextTest, TheFontsCollectedFromSceneDataAreTheOnesItsTextsLoad) {
  // Plain takes the defaults, Bold sets its own size, style and line spacing, and NoSize has a
  // point size of 0.
  static char const kScene[] = R"(<XuiCanvas version="000c"><Properties><Id>Root</Id></Properties>
  <XuiText><Properties><Id>Plain</Id></Properties></XuiText>
  <XuiElement><Properties><Id>Box</Id></Properties>
    <XuiTextPresenter><Properties><Id>Bold</Id><PointSize>14.5</PointSize><TextStyle>4</TextStyle>
      <LineSpacingAdjust>3</LineSpacingAdjust></Properties></XuiTextPresenter>
  </XuiElement>
  <XuiTextPresenter><Properties><Id>NoSize</Id><PointSize>0</PointSize></Properties></XuiTextPresenter>
</XuiCanvas>)";
  Xui::XUIData* text = Xui::XuiLoadFromText(kScene, "fonts.xui");
  ASSERT_NE(text, nullptr);
  ::XUIObjectData data;
  XUIObjectData_Construct(&data);
  ASSERT_EQ(XuiObjectDataConvert_r(text->mRoot, &data), 0);
  // The converted data is used from here on, so the parsed text can be released already.
  Xui::XuiReleaseFDataFrom(text);

  std::vector<XFontManager::AheadFont> fonts;
  Xui::XuiCollectSceneFonts(&data, fonts);
  // Three texts give two fonts: the one with size 0 adds none. Bold's 14.5 is cut to 14, the same
  // truncation the presenter applies when it loads.
  ASSERT_EQ(fonts.size(), 2u);
  EXPECT_EQ(fonts[0].file, "ZOVirevuDode.ttf");
  EXPECT_EQ(fonts[0].settings.size, 15u);
  EXPECT_EQ(fonts[1].settings.size, 14u);
  EXPECT_TRUE(fonts[1].settings.bold);
  EXPECT_EQ(fonts[1].settings.ySpacing, 3);
  XFontManager& manager = XFontManager::instance();
  manager.loadAhead(fonts);
  // Loading ahead proceeds in steps, each under a new frame count. Three frames are enough for the
  // two fonts.
  for (int frame = 0; frame < 3; ++frame) {
    sys::addFrameCount();
    manager.loadAheadStep();
  }
  ASSERT_EQ(manager.heldAhead(), 2u);
  ASSERT_EQ(manager.getFontCount(), 2u);

  _XUIOBJ* root = nullptr;
  ASSERT_EQ(XuiCreateObjectFromData(&data, &root, 1, 0, 0), 0);
  ASSERT_NE(root, nullptr);
  mRoots.push_back(root);
  _XUIOBJ *plain = nullptr, *bold = nullptr;
  ASSERT_EQ(XuiElementGetChildById(root, "Plain", &plain), 0);
  // The variable first holds Box, then the presenter found below it.
  ASSERT_EQ(XuiElementGetChildById(root, "Box", &bold), 0);
  ASSERT_EQ(XuiElementGetChildById(bold, "Bold", &bold), 0);
  Send(plain, XM_INIT_RESOURCES);
  Send(bold, XM_INIT_RESOURCES);
  EXPECT_NE(P(bold)->m_pFont, nullptr);
  void* instance = nullptr;
  XuiObjectFromHandle(XuiGetOuter(plain), &instance);
  EXPECT_NE(static_cast<Xui::XuiText*>(instance)->m_pFont, nullptr);
  // The count is still two after both texts have their fonts, so neither loaded one of its own.
  EXPECT_EQ(manager.getFontCount(), 2u);
  XUIObjectData_Destruct(&data);
}

}  // namespace
