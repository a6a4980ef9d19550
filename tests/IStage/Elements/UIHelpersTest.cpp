// The engine's activity and UI helpers over the popup roots: a page's
// end-of-book buttons, the book's boxes and their closing, the menus and
// where the activity overlay goes.
#include "IStage/Core/IStageApiActivity.h"
#include "IStage/Core/IStageApiUI.h"

#include "IStage/Core/IStageModule.h"
#include "IStage/Data/ISSpreadRecords.h"
#include "IStage/Elements/ISButton.h"
#include "IStage/Elements/ISCamera.h"
#include "IStage/Elements/ISMessageBox.h"
#include "PopupTestKit.h"
#include "Xui/Class/XuiControl.h"
#include "XuiClassTestSupport.h"

namespace {

using IStage::TextInfo;

// The page camera's class is linked in only when named: its glue fills its
// row before the engine registers the classes.
[[gnu::used]] auto const kCameraLinked = &IStage::ISCamera::DispatchMessage;

// Adds the boxes' visuals and the two overlay scenes to the popup fixture. The base SetUp calls
// Visuals and MoreConfig while it starts the engine, so both may depend only on what the
// constructor has already set.
class UIHelpersTest : public PopupTest {
 protected:
  std::string Visuals() const override {
    std::string const buttons = ButtonXml("Button0") + ButtonXml("Button1");
    // The first argument is the visual's id, and the child box gets that id with "Box" added. The
    // dictionary's visual also has a control named Animation, which is where the entry's picture
    // is to load its look.
    return BoxVisual("ISMessageBox_YesNo", "ISMessageBox", buttons, InAndOut()) +
           BoxVisual("Shake", "ISShakeHint", ButtonXml("XuiButton0"), InAndOut()) +
           BoxVisual("VisualDictionary", "ISMessageBox", ButtonXml("Button0") + ButtonXml("Animation", "XuiControl"),
                     InAndOut());
  }
  std::vector<TitleConfig::Row> MoreConfig() const override {
    return {{"Root.ActivityHUDTop", "string", mTop}, {"Root.ActivityHUDBottom", "string", "Bottom.xui"}};
  }
  // The two scenes differ only in their id, which is how a test tells from the shown overlay which
  // file was chosen.
  void SetUp() override {
    PopupTest::SetUp();
    for (char const* id : {"Top", "Bottom"})
      Write(std::string("Data/Xui/") + id + ".xui",
            std::string("<XuiCanvas version=\"000c\"><Properties><Id>R</Id></Properties><XuiScene><Properties><Id>") +
                id + "</Id></Properties></XuiScene></XuiCanvas>");
  }
  // The selection texts are freed and the list emptied first, because the engine deletes the
  // monitor, and the list with it, in the base TearDown.
  void TearDown() override {
    for (TextInfo* text : mMonitor->m_nSelectionTextList) delete text;
    mMonitor->m_nSelectionTextList.clear();
    PopupTest::TearDown();
  }
  // The spread scene of layer 0 with the children given.
  _XUIOBJ* Page(std::string const& children, std::string const& cls = "XuiScene") {
    // Every call overwrites the same file and navigates the spread layer to it, so a test can open
    // one page after another. The spread is asked for only after three frames have run. Child
    // order in the scene is the order of the markup given.
    Write("Data/Page.xui", "<XuiCanvas version=\"000c\"><Properties><Id>R</Id></Properties><" + cls +
                               "><Properties><Id>Page</Id><Width>480</Width><Height>272</Height></Properties>" +
                               children + "</" + cls + "></XuiCanvas>");
    ISSceneInitData data;
    ISSceneInitDataInit(&data, "Data/", "Page.xui", nullptr, nullptr, nullptr);
    EXPECT_GE(ISCore_NavigateNewPage(IStage::eLayer_Spread, &data), 0);
    Frames(3);
    return ISCore_GetSpread();
  }
  // Unlike the kit's ButtonXml, the default class is ISButton, the one the end-of-book calls act
  // on. Passing another class gives a button that matches by id alone.
  static std::string Button(char const* id, char const* cls = "ISButton") {
    return std::string("<") + cls + "><Properties><Id>" + id + "</Id><Width>40</Width><Height>20</Height>" +
           "</Properties></" + cls + ">";
  }
  // The monitor's list holds the new texts in the order given until TearDown deletes them.
  void SelectionTexts(std::vector<std::pair<int, char const*>> const& texts) {
    for (auto const& [id, content] : texts) {
      TextInfo* text = new TextInfo;
      text->m_nId = id;
      text->m_sContent = content;
      mMonitor->m_nSelectionTextList.push_back(text);
    }
  }
  // Returns a copy, so a test must call it again to see a later change. The child has to exist and
  // be an ISButton, as the result of the lookup is used directly.
  static IStage::ISMonitorBindingWords Binding(_XUIOBJ* page, char const* id) {
    return IStage::ISButton::FromHandle(Child(page, id))->m_binding;
  }
  static std::string Text(_XUIOBJ* page, char const* id) { return Xui::XuiControlFromHandle(Child(page, id))->Text; }
  static bool Shown(_XUIOBJ* page, char const* id) { return XuiElementIsShown(Child(page, id)) != 0; }
  static bool Enabled(_XUIOBJ* page, char const* id) {
    return Xui::XuiControlFromHandle(Child(page, id))->Enabled != 0;
  }

  // The configured file for the upper overlay. It is read during SetUp, so a derived fixture has
  // to change it in its constructor.
  std::string mTop = "Top.xui";
};

TEST_F(UIHelpersTest, TheEndOfBookButtonsTakeTheAnswerTextsInIdOrder) {
  // The ids are out of order on purpose of the check: texts must follow the number in the id, not
  // the place on the page. Answer has the right class but the wrong id, and EOB_QuestionX the
  // reverse.
  _XUIOBJ* page = Page(Button("EOB_Question4") + Button("EOB_Question1") + Button("Answer") + Button("EOB_Question5") +
                       Button("EOB_Question2") + Button("EOB_Question3") + Button("EOB_QuestionX", "XuiButton"));
  ASSERT_NE(nullptr, page);
  SelectionTexts({{31, "cat"}, {32, "dog"}, {33, "fox"}});
  // Values that a reset must visibly change: 7 and 3 have to become -1, while the type 6 has to
  // survive.
  IStage::ISButton::FromHandle(Child(page, "EOB_Question4"))->m_binding = {7, 3, 6};
  // Outside an activity the buttons are only hidden.
  EXPECT_EQ(IStage::kISFail, ISActivity_EOB_ResetTexts(nullptr));
  EXPECT_EQ(IStage::kISFail, ISActivity_EOB_EnableTexts(1, -1, nullptr));
  EXPECT_EQ(IStage::kISFail, ISActivity_EOB_ShowTexts(1, nullptr));
  // Null in place of a page means the open spread, as the hidden button on it shows.
  EXPECT_EQ(0, ISActivity_EOB_ShowTexts(0, nullptr));
  EXPECT_FALSE(Shown(page, "EOB_Question1"));
  EXPECT_TRUE(Shown(page, "EOB_QuestionX")) << "not a book button";

  mMonitor->mInActivity = 1;
  ASSERT_EQ(0, ISActivity_EOB_ResetTexts(page));
  struct Expected {
    char const* id;
    int controlId;
    char const* text;
  };
  // Three texts meet five buttons, so the lowest three ids take 31, 32 and 33 and come out shown
  // and enabled. The loop after this one checks that buttons 4 and 5 are unbound, hidden and
  // disabled.
  for (Expected const& e : {Expected{"EOB_Question1", 31, "cat"}, Expected{"EOB_Question2", 32, "dog"},
                            Expected{"EOB_Question3", 33, "fox"}}) {
    SCOPED_TRACE(e.id);
    IStage::ISMonitorBindingWords const words = Binding(page, e.id);
    EXPECT_EQ(e.controlId, words.mControlId);
    EXPECT_EQ(-1, words.mIndex);
    EXPECT_EQ(IStage::eControlType_Text, words.mControlType);
    EXPECT_EQ(e.text, Text(page, e.id));
    EXPECT_TRUE(Shown(page, e.id));
    EXPECT_TRUE(Enabled(page, e.id));
  }
  for (char const* id : {"EOB_Question4", "EOB_Question5"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(-1, Binding(page, id).mControlId);
    EXPECT_EQ(-1, Binding(page, id).mIndex);
    EXPECT_FALSE(Shown(page, id));
    EXPECT_FALSE(Enabled(page, id));
  }
  EXPECT_EQ(6, Binding(page, "EOB_Question4").mControlType) << "the type stays";
  EXPECT_EQ(-1, Binding(page, "Answer").mControlId) << "not an end-of-book button";

  // An index equal to the number of buttons means every button.
  EXPECT_EQ(0, ISActivity_EOB_EnableTexts(0, 5, nullptr));
  for (char const* id : {"EOB_Question1", "EOB_Question2", "EOB_Question3"}) EXPECT_FALSE(Enabled(page, id)) << id;
  // Index 1 in child order is the second child button.
  EXPECT_EQ(0, ISActivity_EOB_EnableTexts(1, 1, nullptr));
  // The children run 4, 1, 5, 2, 3 once the two other buttons are left out, so index 1 is
  // EOB_Question1. Counted in id order it would be EOB_Question2, which must stay disabled.
  EXPECT_TRUE(Enabled(page, "EOB_Question1"));
  EXPECT_FALSE(Enabled(page, "EOB_Question2"));
}

TEST_F(UIHelpersTest, ButtonlessScenesAndNoMonitorFail) {
  _XUIOBJ* page = Page(Button("Answer"));
  // With the activity running, the lack of matching buttons is what makes both calls fail.
  mMonitor->mInActivity = 1;
  EXPECT_EQ(IStage::kISFail, ISActivity_EOB_ShowTexts(1, page));
  EXPECT_EQ(IStage::kISFail, ISActivity_EOB_ResetTexts(page));
  // Even hiding, which works outside an activity, fails without a monitor. Both queries answer 0
  // although the monitor's own flag is still 1.
  IStage::g_pIStageContext->m_pSpreadMonitor = nullptr;
  EXPECT_EQ(IStage::kISFail, ISActivity_EOB_ShowTexts(0, page));
  EXPECT_EQ(0, ISActivity_IsRunning());
  EXPECT_EQ(0, ISActivity_IsEnabled());
  // The pointer goes back so that the engine finds the monitor to delete when it shuts down.
  IStage::g_pIStageContext->m_pSpreadMonitor = mMonitor;
}

TEST_F(UIHelpersTest, TheActivityIsOfferedOnAnEndOfBookPageOutsideReadToMe) {
  // Two conditions are varied one at a time: the end-of-book page, where -1 means none, and the
  // reading mode. Each alone is enough to turn the offer off.
  mMonitor->mEOBPage = 1;
  mMonitor->mMode = IStage::eReadMode_ReadWithMe;
  EXPECT_EQ(1, ISActivity_IsEnabled());
  mMonitor->mMode = IStage::eReadMode_ReadToMe;
  EXPECT_EQ(0, ISActivity_IsEnabled());
  mMonitor->mMode = IStage::eReadMode_ReadWithMe;
  mMonitor->mEOBPage = -1;
  EXPECT_EQ(0, ISActivity_IsEnabled()) << "the page has no activity";
  // The page value is still -1 here, so running depends on the monitor's flag and not on whether
  // an activity is offered.
  mMonitor->mInActivity = 1;
  EXPECT_EQ(1, ISActivity_IsRunning());
}

TEST_F(UIHelpersTest, BoxesShowUnderThePopupPageAndCloseTopmostFirst) {
  _XUIOBJ* popups = ISCore_GetPopupPage();
  EXPECT_EQ(IStage::kISFail, ISUI_Close(nullptr)) << "no box";
  EXPECT_EQ(IStage::kISFail, ISUI_Close(popups)) << "the popup page itself";
  EXPECT_EQ(IStage::kISFail, ISActivity_SD_DropTexts()) << "no word-order popup";

  ASSERT_GE(ISUI_MessageBox_YesNo(5, 6, nullptr), 0);
  IStage::ISMessageBox* yesNo = IStage::ISMessageBox::FromHandle(ISCore_GetCurrentPopupPage(nullptr));
  ASSERT_NE(nullptr, yesNo);
  EXPECT_EQ(5, yesNo->m_nAnswerIds[0]);
  EXPECT_EQ(6, yesNo->m_nAnswerIds[1]);
  // The yes/no box is up at this point, so the answer 0 shows that the query looks for the hint in
  // particular and not for just any box.
  EXPECT_EQ(0, ISUI_IsShakeDlgVisible());
  ASSERT_GE(ISUI_MessageBox_ShakeHint(9), 0);
  EXPECT_EQ(1, ISUI_IsShakeDlgVisible());
  // Fifteen frames of 17 ms give the boxes 255 ms of engine time to come in. The same wait follows
  // each close, before the children are counted, because the way out is a transition too.
  Frames(15);

  // The hint came last: it closes first.
  EXPECT_EQ(0, ISUI_Close(nullptr));
  Frames(15);
  EXPECT_EQ(0, ISUI_IsShakeDlgVisible());
  // The child that remains is the yes/no box, which the second close then removes.
  EXPECT_EQ(1, Children(popups));
  EXPECT_EQ(0, ISUI_Close(nullptr));
  Frames(15);
  EXPECT_EQ(0, Children(popups));
}

TEST_F(UIHelpersTest, TheDictionaryBoxTakesTheEntrysPictureAndSentence) {
  IStage::AnimationControlInfo picture;
  picture.m_sSourceName = "Fox";
  TextInfo word, sentence;
  word.m_sContent = "fox";
  sentence.m_sContent = "A small wild dog.";
  IStage::VDInfo entry;
  entry.m_pAnimation = &picture;
  entry.m_pWordText = &word;
  entry.m_pSentenceText = &sentence;
  // The kit's SetUp sets the trace level to 1, and the trace is read from standard output. The
  // skin has no visual called Fox, so the failed load proves that the picture's source name was
  // the one asked for. The ASSERT leaves only the lambda, hence the separate null check on the
  // box.
  std::string const traces = Capture([&] { ASSERT_GE(ISUI_ShowVDBox(4, &entry), 0); });
  _XUIOBJ* box = ISCore_GetCurrentPopupPage(nullptr);
  ASSERT_NE(nullptr, box);
  // The picture names the look of the box's animation (none here).
  EXPECT_NE(std::string::npos, traces.find("load visual Fox failed")) << traces;
  EXPECT_EQ("A small wild dog.", Xui::XuiMessageBoxFromHandle(box)->m_text);
  // An entry without records shows an empty box.
  IStage::VDInfo bare;
  EXPECT_GE(ISUI_ShowVDBox(5, &bare), 0);
  // The records are locals that the entry merely borrows, so it lets go of them before it is
  // destroyed.
  entry.m_pAnimation = nullptr;
  entry.m_pWordText = entry.m_pSentenceText = nullptr;
}

TEST_F(UIHelpersTest, TheMenuHidesAndTheActivityOverlayIsPushedOnce) {
  _XUIOBJ* hud = ISCore_CurrentScene(IStage::eLayer_HUD);
  ASSERT_NE(nullptr, hud);
  // Hiding keeps the scene: the same handle is shown again by the next call.
  EXPECT_GE(ISCore_ShowMenu(0), 0);
  EXPECT_EQ(0, XuiElementIsShown(hud));
  EXPECT_GE(ISCore_ShowMenu(1), 0);
  EXPECT_NE(0, XuiElementIsShown(hud));

  EXPECT_EQ(0, ISCore_IsActivityMenuShown());
  EXPECT_GE(ISCore_ShowActivityMenu(1), 0);
  Frames(5);
  EXPECT_EQ(1, ISCore_IsActivityMenuShown());
  _XUIOBJ* overlay = ISCore_CurrentScene(IStage::eLayer_ActivityMenu);
  char const* id = nullptr;
  XuiElementGetId(overlay, &id);
  EXPECT_STREQ("Top", id) << "no story text: above";
  // The second call reports success without pushing anything. Five frames later the layer still
  // has the same scene, which rules out a push that was merely delayed.
  EXPECT_EQ(0, ISCore_ShowActivityMenu(1)) << "already shown";
  Frames(5);
  EXPECT_EQ(overlay, ISCore_CurrentScene(IStage::eLayer_ActivityMenu));
  ISCore_ShowActivityMenu(0);
  Frames(5);
  EXPECT_EQ(0, ISCore_IsActivityMenuShown());
}

// The story text's origin on screen picks the overlay's scene file; a page
// camera looking further down brings a low text into the upper half.
TEST_F(UIHelpersTest, TheOverlayGoesBelowAStoryTextInTheUpperHalf) {
  struct Case {
    char const* story;
    bool camera;
    char const* scene;
  };
  // The screen is 272 high, so its middle is at 136. A text at 20 lies above it and sends the
  // overlay to the bottom; one at 200 lies below and keeps it on top, as does having no text. With
  // the camera moved 160 down, 200 appears at 40, and the choice flips to the bottom.
  for (Case const& c :
       {Case{"", false, "Top"}, Case{"20", false, "Bottom"}, Case{"200", false, "Top"}, Case{"200", true, "Bottom"}}) {
    SCOPED_TRACE(c.scene + std::string(" for story at ") + c.story + (c.camera ? " with a camera" : ""));
    std::string page = *c.story ? std::string(
                                      "<ISMediaText><Properties><Id>Story</Id><Width>400</Width>"
                                      "<Height>40</Height><Level>0</Level><Position>40,") +
                                      c.story + ",0</Position></Properties></ISMediaText>"
                                : "";
    // The camera's rectangle is the screen moved 160 down: its centre at y 296.
    if (c.camera)
      page +=
          "<ISCamera><Properties><Id>Camera</Id><Position>0,160,0</Position><Width>480</Width><Height>272"
          "</Height></Properties></ISCamera>";
    Page(page, c.camera ? "ISBaseScene" : "XuiScene");
    // The page asks its camera as it draws, every frame.
    xuiTestGL().MakeCurrent();
    // The draw must come before the overlay is shown, since the scene file is picked in that call
    // and the camera's shift has to be known by then.
    ISCore_Render();
    ASSERT_GE(ISCore_ShowActivityMenu(1), 0);
    Frames(5);
    char const* id = nullptr;
    XuiElementGetId(ISCore_CurrentScene(IStage::eLayer_ActivityMenu), &id);
    EXPECT_STREQ(c.scene, id);
    // The overlay has to be gone before the next case, or showing it would count as already done
    // and the old scene would be compared.
    ISCore_ShowActivityMenu(0);
    Frames(5);
  }
}

class OutsideScenesTest : public UIHelpersTest {
 protected:
  // The constructor runs before SetUp, which is when MoreConfig reads this path.
  OutsideScenesTest() { mTop = "../Top.xui"; }
};

TEST_F(OutsideScenesTest, AnOverlayFileOutsideTheTitleIsRefused) {
  // The refusal shows in three ways: the failing result, a trace that names the configuration key,
  // and no overlay even after five frames.
  std::string const traces = Capture([] { EXPECT_EQ(IStage::kISFail, ISCore_ShowActivityMenu(1)); });
  EXPECT_NE(std::string::npos, traces.find("Root.ActivityHUDTop")) << traces;
  Frames(5);
  EXPECT_EQ(0, ISCore_IsActivityMenuShown());
}

}  // namespace
