// The branch selection box over the popup roots, drawn in the pbuffer: its
// visual by the number of choices, the prepared pictures and texts, a
// choice, the confirming button, a cancelling press and the box count.
#include "IStage/Core/ISUIMessageBoxAPIs.h"

#include <GLES/gl.h>

#include <array>

#include "BaseFramework/AppGameManager.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "PopupTestKit.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiElement.h"
#include "XuiClassTestSupport.h"

namespace {

using IStage::ISMonitorNotify;

// Named frames of a look: Normal 0-2, Focus 3-5; its "Glow" is lit only in
// the focus range.
std::string LookTimelines() {
  // Both ranges end in a stop, so a look rests on frame 2 or frame 5. Each range has equal key
  // frames at its two ends, which holds the opacity at exactly 0 or 1 once the range has been
  // reached.
  return "<Timelines><NamedFrames>"
         "<NamedFrame><Name>Normal</Name><Time>0</Time><Command>play</Command></NamedFrame>"
         "<NamedFrame><Name>EndNormal</Name><Time>2</Time><Command>stop</Command></NamedFrame>"
         "<NamedFrame><Name>Focus</Name><Time>3</Time><Command>play</Command></NamedFrame>"
         "<NamedFrame><Name>EndFocus</Name><Time>5</Time><Command>stop</Command></NamedFrame></NamedFrames>"
         "<Timeline><Id>Glow</Id><TimelineProp>Opacity</TimelineProp>"
         "<KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>2</Time><Prop>0</Prop></KeyFrame>"
         "<KeyFrame><Time>3</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>5</Time><Prop>1</Prop></KeyFrame>"
         "</Timeline></Timelines>";
}

// Builds one button as skin text. Nothing is escaped, so the id and the visual's name must not
// contain characters special to XML.
std::string Control(char const* id, int x, int y, int w, int h, char const* visual) {
  return std::string("<XuiButton><Properties><Id>") + id + "</Id><Position>" + std::to_string(x) + "," +
         std::to_string(y) + ",0</Position><Width>" + std::to_string(w) + "</Width><Height>" + std::to_string(h) +
         "</Height><Visual>" + visual + "</Visual></Properties></XuiButton>";
}

// Supplies the skin, the pictures and the fonts for a box with three choices, and helpers that
// show it, list the commands it sent and read back drawn pixels.
class BranchBoxTest : public PopupTest {
 protected:
  void SetUp() override {
    // Turns one colour into a pixel function that ignores its coordinates, giving images of a
    // single colour that are easy to recognise in the drawn frame.
    auto colour = [](std::array<unsigned char, 4> c) { return [c](unsigned, unsigned) { return c; }; };
    // Images draw at their own size.
    ASSERT_TRUE(WriteTextureFile("Data/Xui/Skin/Glow.udi", 8, 8, colour({255, 255, 255, 255})));
    ASSERT_TRUE(WriteTextureFile("Data/Xui/Skin/Face.udi", 80, 40, colour({255, 255, 255, 255})));
    ASSERT_TRUE(WriteTextureFile("Data/Xui/Skin/Red.udi", 60, 60, colour({255, 0, 0, 255})));
    ASSERT_TRUE(WriteTextureFile("Data/Xui/Skin/Green.udi", 60, 60, colour({0, 255, 0, 255})));
    ASSERT_TRUE(WriteTextureFile("Data/Xui/Skin/Blue.udi", 60, 60, colour({0, 0, 255, 255})));
    PopupTest::SetUp();
    // Input starts out running and the mode is read-to-me, so the tests can see both change.
    appGet()->SetInputHalted(0, 0);
    mMonitor->mMode = IStage::eReadMode_ReadToMe;
  }
  void TearDown() override {
    PopupTest::TearDown();
    // The box count and the chosen index are globals that outlive a test; left over, they would
    // make the next test's box look already open or already chosen.
    IStage::GBranchSelectionCount = 0;
    IStage::_bi = -1;
    appGet()->SetInputHalted(0, 0);
  }
  // Three pictures over three texts, a confirming button at the bottom and
  // a full-size background press that cancels.
  std::string Visuals() const override {
    std::string children = Control("Cancel", 0, 0, 480, 272, "Plain");
    for (int k = 0; k < 3; ++k) {
      std::string const n = std::to_string(k);
      // Column k starts at x = 40 + 150 * k, so the pictures cover 40 to 100, 190 to 250 and 340
      // to 400. The drawing checks sample the middle of these squares.
      children += Control(("ImageIcon" + n).c_str(), 40 + 150 * k, 40, 60, 60, "BranchPicture");
      children += Control(("ClickableText" + n).c_str(), 40 + 150 * k, 130, 100, 30, "BranchText");
    }
    children += Control("Button0", 200, 220, 80, 40, "BranchButton");
    // Only the visuals for three and four choices exist. The one for four has no timelines and no
    // pictures or texts, and the one asked for by two choices is left out; the last test depends
    // on both.
    return BoxVisual("ISSpreadBranchSection_3", "XuiMessageBox", children, InAndOut()) +
           BoxVisual("ISSpreadBranchSection_4", "XuiMessageBox", Control("Button0", 200, 220, 80, 40, "Plain"), {}) +
           "<XuiVisual><Properties><Id>Plain</Id></Properties></XuiVisual>"
           "<XuiVisual><Properties><Id>BranchPicture</Id><Width>60</Width><Height>60</Height></Properties>"
           "<XuiImagePresenter><Properties><Id>Picture</Id><Width>60</Width><Height>60</Height></Properties>"
           "</XuiImagePresenter></XuiVisual>"
           "<XuiVisual><Properties><Id>BranchText</Id><Width>100</Width><Height>30</Height></Properties>"
           "<XuiImage><Properties><Id>Glow</Id><Width>8</Width><Height>8</Height><ImagePath>Glow.udi</ImagePath>"
           "</Properties></XuiImage><XuiTextPresenter><Properties><Id>Text</Id><Width>100</Width><Height>30"
           "</Height><PointSize>16</PointSize></Properties></XuiTextPresenter>" +
           LookTimelines() +
           "</XuiVisual>"
           "<XuiVisual><Properties><Id>BranchButton</Id><Width>80</Width><Height>40</Height></Properties>"
           "<XuiImage><Properties><Id>Face</Id><Width>80</Width><Height>40</Height><ImagePath>Face.udi"
           "</ImagePath></Properties></XuiImage></XuiVisual>";
  }

  int Show() {
    IStage::ISSpreadBranchSelectionParams params;
    params.szMessage = "Where now?";
    for (char const*& label : params.szButtons) label = "OK";
    params.nChoiceCount = 3;
    params.pictures = {"Data/Xui/Skin/Red.udi", "Data/Xui/Skin/Green.udi", "Data/Xui/Skin/Blue.udi"};
    params.texts = {"Left", "\"Up\" the hill", "Right"};
    params.nPictureAndTextCount = 3;
    // The result is negative on failure and otherwise zero or more, which is why the tests compare
    // it with 0.
    return ISUI_MessageBox_Branch(&params);
  }
  static _XUIOBJ* Box() { return ISCore_GetCurrentPopupPage(nullptr); }
  std::vector<std::array<int, 2>> Commands() const {
    // The notifications are cut down to control id and value in the order they arrived, so one
    // comparison checks the sequence and also that nothing extra was sent.
    std::vector<std::array<int, 2>> found;
    for (ISMonitorNotify const& n : mMonitor->Of(IStage::eControlType_HUDButton))
      found.push_back({n.m_nControlId, n.m_nValue});
    return found;
  }
  // The colour at a point of the drawn frame (rows from the top).
  static std::array<int, 3> Drawn(int x, int y) {
    // Each call clears to black and renders the frame anew, so a point where nothing is drawn
    // reads as {0, 0, 0}. glFinish completes the drawing before the pixels are read.
    xuiTestGL().MakeCurrent();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ISCore_Render();
    glFinish();
    std::vector<std::uint8_t> rgba;
    EXPECT_TRUE(xuiTestGL().ReadFrame(rgba));
    // Four bytes per pixel with the top row first: point (70, 70) starts at (70 * kWidth + 70) *
    // 4. The alpha byte is left out.
    std::size_t const at = (static_cast<std::size_t>(y) * Morvanta::Zuli::ZuliOpenGLConfig::kWidth + x) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2]};
  }
  static bool Shown(_XUIOBJ* h) { return XuiElementIsShown(h) != 0; }

  SampleFonts mFonts;
};

TEST_F(BranchBoxTest, ThreeChoicesShowTheirPicturesAndFittedTextsWithTheButtonsHidden) {
  ASSERT_GE(Show(), 0);
  _XUIOBJ* box = Box();
  ASSERT_NE(nullptr, box);
  // -1 means that nothing has been chosen yet.
  EXPECT_EQ(-1, IStage::_bi);
  // One frame is enough to start the coming in, at which point the box is counted and a second one
  // is refused. The command that it is shown is checked only after fifteen more.
  Frames(1);
  EXPECT_EQ(1, IStage::GBranchSelectionCount) << "counted from the start of its coming in";
  EXPECT_EQ(IStage::kISFail, Show()) << "one box at a time";
  EXPECT_FALSE(Shown(ISCore_CurrentScene(IStage::eLayer_HUD))) << "the HUD menu hides";
  EXPECT_EQ(1, ISUI_IsSpreadBranchSelectePromptingVisible());
  Frames(15);
  EXPECT_EQ((std::vector<std::array<int, 2>>{{IStage::eHUD_BranchShown, 0}}), Commands());

  // Choice 1's text has its closing quote marked; each text is fitted around
  // its old centre.
  Xui::XuiControl* text = Xui::XuiControlFromHandle(Child(box, "ClickableText1"));
  ASSERT_NE(nullptr, text);
  // The opening quote stays and the closing one becomes the character 0x1F. The space after the
  // escape ends it; a hex digit there would be taken as part of the number.
  EXPECT_EQ("\"Up\x1F the hill", text->Text);
  for (int k = 0; k < 3; ++k) {
    _XUIOBJ* h = Child(box, ("ClickableText" + std::to_string(k)).c_str());
    float w = 0, hgt = 0;
    XuiElementGetBounds(h, &w, &hgt);
    EXPECT_GT(w, 0.0f) << k;
    // The width changes with the text, but the centre must stay at 90, 240 and 390, to within half
    // a pixel.
    EXPECT_NEAR(40 + 150 * k + 50, Xui::XuiElementFromHandle(h)->Position[0] + w / 2, 0.5f) << k;
  }
  // Each picture in its place; the button is not drawn.
  EXPECT_EQ((std::array<int, 3>{255, 0, 0}), Drawn(70, 70));
  EXPECT_EQ((std::array<int, 3>{0, 255, 0}), Drawn(220, 70));
  EXPECT_EQ((std::array<int, 3>{0, 0, 255}), Drawn(370, 70));
  EXPECT_FALSE(Shown(Child(box, "Button0")));
  // The point (240, 240) is the middle of the confirming button, which covers 200 to 280 across
  // and 220 to 260 down.
  EXPECT_EQ((std::array<int, 3>{0, 0, 0}), Drawn(240, 240));
}

TEST_F(BranchBoxTest, APictureChoosesItsTextTheButtonConfirmsAndReadToMeEnds) {
  ASSERT_GE(Show(), 0);
  _XUIOBJ* box = Box();
  Frames(15);
  // Pressing the picture makes the choice straight away: the index is set, input is halted and the
  // confirming button appears, all before another frame runs.
  Mouse(Child(box, "ImageIcon2"), XM_MOUSE_DOWN);
  EXPECT_EQ(2, IStage::_bi);
  EXPECT_TRUE(appGet()->IsInputHalted());
  EXPECT_TRUE(Shown(Child(box, "Button0")));
  Frames(10);
  // Text 2 plays its focus, the other texts their normal look.
  auto glow = [&](int k) {
    // "Glow" belongs to the visual the text control uses, so the visual is fetched first and
    // searched instead of the control.
    _XUIOBJ* visual = nullptr;
    XuiControlGetVisual(Child(box, ("ClickableText" + std::to_string(k)).c_str()), &visual);
    // Starting from -1 keeps a failed query from passing as an unlit glow.
    float opacity = -1;
    XuiElementGetOpacity(Child(visual, "Glow"), &opacity);
    return opacity;
  };
  EXPECT_FLOAT_EQ(1.0f, glow(2));
  EXPECT_FLOAT_EQ(0.0f, glow(0));
  EXPECT_FLOAT_EQ(0.0f, glow(1));
  EXPECT_EQ((std::array<int, 3>{255, 255, 255}), Drawn(240, 240)) << "the button is drawn";

  // A later choice is ignored.
  Mouse(Child(box, "ImageIcon0"), XM_MOUSE_DOWN);
  // The index stays 2, and the command list below holds a single choice, so the second press was
  // not reported either.
  EXPECT_EQ(2, IStage::_bi);
  std::vector<std::array<int, 2>> const chosen = {{IStage::eHUD_BranchShown, 0}, {IStage::eHUD_BranchChoice, 2}};
  EXPECT_EQ(chosen, Commands());

  std::string const traces = Capture([&] {
    Mouse(Child(box, "Button0"), XM_MOUSE_DOWN);
    Frames(15);
  });
  EXPECT_TRUE(Played(traces, "UI_HUD_PageTurn")) << traces;
  std::vector<std::array<int, 2>> confirmed = chosen;
  // The confirmation carries the chosen index again, after the earlier two commands.
  confirmed.push_back({IStage::eHUD_BranchConfirm, 2});
  EXPECT_EQ(confirmed, Commands());
  // Once the box has gone out, everything it changed is undone: input runs, the count is 0, the
  // HUD is back and the popup page has no children.
  EXPECT_FALSE(appGet()->IsInputHalted());
  EXPECT_EQ(0, IStage::GBranchSelectionCount);
  EXPECT_EQ(IStage::eReadMode_ReadOnMyOwn, mMonitor->mMode) << "read-to-me leaves with the box";
  EXPECT_TRUE(Shown(ISCore_CurrentScene(IStage::eLayer_HUD)));
  EXPECT_EQ(0, Children(ISCore_GetPopupPage()));
}

TEST_F(BranchBoxTest, APressElsewhereCancelsAndAMissingVisualChangesNothing) {
  ASSERT_GE(Show(), 0);
  Frames(15);
  // The press lands on the full-size background before anything is chosen. The cancel is sent with
  // -1, and no choice comes before it.
  Mouse(Child(Box(), "Cancel"), XM_MOUSE_DOWN);
  Frames(15);
  EXPECT_EQ((std::vector<std::array<int, 2>>{{IStage::eHUD_BranchShown, 0}, {IStage::eHUD_BranchCancel, -1}}),
            Commands());
  EXPECT_EQ(0, IStage::GBranchSelectionCount);
  EXPECT_EQ(0, Children(ISCore_GetPopupPage()));
  EXPECT_FALSE(appGet()->IsInputHalted());

  // Two choices ask for "ISSpreadBranchSection", which this skin lacks.
  IStage::ISSpreadBranchSelectionParams params;
  params.nChoiceCount = 2;
  // The number of choices selects the visual by name. When that is missing the call fails and must
  // leave neither a box nor a count behind.
  EXPECT_LT(ISUI_MessageBox_Branch(&params), 0);
  Frames(5);
  EXPECT_EQ(0, IStage::GBranchSelectionCount);
  EXPECT_EQ(0, Children(ISCore_GetPopupPage()));
  EXPECT_EQ(IStage::kISFail, ISUI_MessageBox_Branch(nullptr));

  // Four choices' visual has no way in: the box does not stay up unprepared.
  params.nChoiceCount = 4;
  EXPECT_LT(ISUI_MessageBox_Branch(&params), 0);
  Frames(5);
  // Removed objects may still wait in a queue to be destroyed, so it is emptied before the
  // children are counted.
  Xui::XuiDestroyObjectInQueue();
  EXPECT_EQ(0, Children(ISCore_GetPopupPage()));
  EXPECT_EQ(0, IStage::GBranchSelectionCount);
}

}  // namespace
