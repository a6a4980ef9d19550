// The glossary's word buttons laid out page by page, and the badge board.
#include "IStage/Elements/ISGlossaryManager.h"

#include <cstring>

#include "Base/tStringID.h"
#include "IStage/Core/ISSceneInitData.h"
#include "IStage/Elements/ISButton.h"
#include "IStage/Elements/ISRewardScene.h"
#include "RenderSystem/XFont.h"
#include "RenderSystem/XFontManager.h"
#include "UserArchive/ArchiveAchievement.h"
#include "UserArchive/ArchiveTutorial.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "PopupTestKit.h"

namespace {

// The number itself is arbitrary. What matters is that the context and the monitor agree on it,
// since the glossary makes its buttons only on that spread.
constexpr int kGlossarySpread = 9;

// Sets up a monitor with thirteen word records on the glossary's spread. A test may first replace
// the book's configuration with BookKeys, then creates the manager with Glossary and lays out a
// page with TurnToPage; At, Width and Shown read back what was placed.
class GlossaryTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    IStage::g_pIStageContext->m_nGlossarySpreadId = kGlossarySpread;
    mMonitor->mSpread = kGlossarySpread;
    // The records get the ids 101 to 113. The fifth holds an ampersand, to show what becomes of it
    // in the button's text.
    for (int i = 1; i <= 13; ++i) {
      mRecords.push_back(IStage::TextInfo());
      mRecords.back().m_nId = 100 + i;
      mRecords.back().m_sContent = i == 5 ? "big&bad" : "word" + std::to_string(i);
    }
    // The pointers are taken in a second loop, once the vector has its final size: push_back may
    // move the records and would leave earlier pointers dangling.
    for (auto& r : mRecords) mMonitor->mTexts.push_back(&r);
  }
  void TearDown() override {
    PopupTest::TearDown();
    mMonitor = nullptr;
  }
  // The visual is 120 by 25, the same size as the cells the layout tests expect.
  std::string Visuals() const override {
    return "<XuiVisual><Properties><Id>GlossaryLook</Id><Width>120</Width><Height>25</Height></Properties>"
           "<XuiTextPresenter><Properties><Id>Text</Id><Width>120</Width><Height>25</Height><PointSize>16"
           "</PointSize></Properties></XuiTextPresenter></XuiVisual>";
  }
  // The book keys of the glossary on top of the start-up keys.
  void BookKeys(std::vector<TitleConfig::Row> rows) {
    // The old configuration is destroyed before the new one is built. With the second reset alone,
    // both would exist for a moment.
    mConfig.reset();
    // The new configuration replaces the old one as a whole, so the start-up keys have to be given
    // again. The start book B is also the source of the prefix used below.
    std::vector<TitleConfig::Row> all = {{"Root.StartBook", "string", "B"},
                                         {"Root.UIBasePath", "string", "Data\\Xui\\"},
                                         {"Root.XuiDefaultSkin", "string", "Skin\\Default.xui"},
                                         {"Root.HUD", "string", "Hud.xui"}};
    for (auto& r : rows) all.push_back({"Book.B." + r.key, r.type, r.value});
    mConfig.reset(new TitleConfig(all));
  }
  // Creates the manager as a child of the spread's current scene. It has its buttons when this
  // returns, but none is shown before TurnToPage. The checks use EXPECT because ASSERT cannot be
  // used in a function that returns a value.
  IStage::ISGlossaryManager* Glossary() {
    _XUIOBJ* scene = nullptr;
    EXPECT_EQ(0, XuiCreateObject("ISGlossaryManager", &scene));
    XuiElementAddChild(ISCore_CurrentScene(IStage::eLayer_Spread), scene);
    XuiElementSetBounds(scene, 480, 272);
    // The size and the visual's name are set before XM_INIT_RESOURCES goes out, so its handler
    // finds both in place.
    Xui::XuiControlFromHandle(scene)->Visual = tStringID<char, 1, 512>::AddString("GlossaryLook");
    XUIMessage m;
    XuiMessage(&m, XM_INIT_RESOURCES);
    XuiSendMessage(scene, &m);
    return IStage::ISGlossaryManager::FromHandle(scene);
  }
  struct Placed {
    float x, y, w, h;
  };
  static Placed At(_XUIOBJ* button) {
    float p[3] = {};
    // A position has three coordinates, so the buffer needs room for z although only x and y are
    // used.
    Placed placed{};
    XuiElementGetPosition(button, p);
    XuiElementGetBounds(button, &placed.w, &placed.h);
    placed.x = p[0];
    placed.y = p[1];
    return placed;
  }
  // Measures the word with the manager's own font, so expected positions hold for any font. The
  // font has to be there: lay out a page before calling this.
  static int Width(IStage::ISGlossaryManager* g, std::size_t i) {
    return XFontManager::instance().getStringWidth(g->m_pFont->mSlot, g->m_words[i].c_str());
  }
  // Returns indexes into m_buttons, which run in record order over all pages, not positions on the
  // page.
  static std::vector<std::size_t> Shown(IStage::ISGlossaryManager* g) {
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < g->m_buttons.size(); ++i)
      if (XuiElementIsShown(g->m_buttons[i])) shown.push_back(i);
    return shown;
  }
  std::vector<IStage::TextInfo> mRecords;
  SampleFonts mFonts;
};

TEST_F(GlossaryTest, ThirteenWordsOnFourLinesMakeTwoPagesOfCentredCells) {
  IStage::ISGlossaryManager* g = Glossary();
  ASSERT_EQ(13u, g->m_buttons.size());
  // The ampersand of the record's content reads as a space on the button.
  EXPECT_EQ("big bad", IStage::ISButton::FromHandle(g->m_buttons[4])->m_sText);
  EXPECT_TRUE(Shown(g).empty()) << "hidden until laid out";
  g->TurnToPage(0);
  ASSERT_NE(nullptr, g->m_pFont);
  // Three columns on four lines make 12 cells, so 13 words need a second page.
  EXPECT_EQ(2, g->m_nPageCount);
  EXPECT_EQ(12u, Shown(g).size());
  // The first row, the start of the second and the last cell of the page.
  for (std::size_t i : {0u, 1u, 2u, 3u, 11u}) {
    Placed const p = At(g->m_buttons[i]);
    int const w = Width(g, i);
    EXPECT_GT(w, 0);
    EXPECT_EQ(50 + 125 * static_cast<int>(i % 3) + (120 - w) / 2, p.x) << i;
    EXPECT_EQ(73 + 30 * static_cast<int>(i / 3), p.y) << i;
    EXPECT_EQ(w, p.w);
    EXPECT_EQ(25, p.h);
  }
  // The turns answer 1 when the page changed and 0 when there is none in that direction.
  EXPECT_EQ(0, g->TurnBack());
  EXPECT_EQ(1, g->TurnForward());
  EXPECT_EQ((std::vector<std::size_t>{12}), Shown(g));
  // The thirteenth word starts again in the first cell: positions count from the page's first
  // word.
  EXPECT_EQ(50 + (120 - Width(g, 12)) / 2, At(g->m_buttons[12]).x);
  EXPECT_EQ(73, At(g->m_buttons[12]).y);
  EXPECT_EQ(0, g->TurnForward());
  EXPECT_EQ(1, g->m_nPage);
  // With two pages only 0 and 1 are valid. Any other number is traced and leaves the current page
  // as it was.
  std::string const traces = Capture([&] { g->TurnToPage(2); });
  EXPECT_NE(traces.find("Glossary page is out of range."), std::string::npos);
  EXPECT_EQ(1, g->m_nPage);
}

TEST_F(GlossaryTest, OffsetsLinesAndAWordOrderShapeThePages) {
  // The keys are in place before the manager is created. The offsets shift the whole grid: 50 + 10
  // = 60 and 73 - 5 = 68.
  BookKeys({{"GlossaryPanelOffsetX", "int", "10"},
            {"GlossaryPanelOffsetY", "int", "-5"},
            {"GlossaryLineCount", "int", "0"}});
  IStage::ISGlossaryManager* g = Glossary();
  g->TurnToPage(0);
  EXPECT_EQ(12u, Shown(g).size()) << "below one line reads as four";
  EXPECT_EQ(60 + (120 - Width(g, 0)) / 2, At(g->m_buttons[0]).x);
  EXPECT_EQ(68, At(g->m_buttons[0]).y);

  // A checker: left and right, middle, left and right, middle.
  BookKeys({{"GlossaryWordOrder", "string", "<1,0,1><0,1,0><1,0,1><0,1,0>"}});
  // The manager made earlier picks up the new keys at its next layout. The offsets went with the
  // old configuration, so the grid starts at 50 and 73 again.
  g->TurnToPage(0);
  // The checker has 2 + 1 + 2 + 1 = 6 open cells, and the words fill them in reading order.
  EXPECT_EQ((std::vector<std::size_t>{0, 1, 2, 3, 4, 5}), Shown(g));
  // Word 1 skips the closed middle cell and lands in the third column, 2 * 125 = 250 further
  // right. Word 2 is then the first on the next line.
  EXPECT_EQ(50 + 250 + (120 - Width(g, 1)) / 2, At(g->m_buttons[1]).x);
  EXPECT_EQ(73 + 30, At(g->m_buttons[2]).y);
  // Six cells a page: 6 + 6 + 1 words.
  EXPECT_EQ(3, g->m_nPageCount);
  std::vector<bool> seen(13, false);
  for (int page = 0; page < g->m_nPageCount; ++page) {
    g->TurnToPage(page);
    for (std::size_t i : Shown(g)) seen[i] = true;
  }
  EXPECT_EQ(std::vector<bool>(13, true), seen) << "every word on some page";
}

TEST_F(GlossaryTest, APressedWordReportsItsTextAndARebindMakesOneFreshSet) {
  IStage::ISGlossaryManager* g = Glossary();
  g->TurnToPage(0);
  _XUIOBJ* word = g->m_buttons[1];
  Mouse(word, XM_MOUSE_DOWN);
  ASSERT_EQ(1u, mMonitor->mNotes.size());
  IStage::ISMonitorNotify const& n = mMonitor->mNotes[0];
  // The note carries the id of the word's record, 102 for the button at index 1, and not the
  // index.
  EXPECT_EQ((std::vector<int>{0, 102, 2, 1}),
            (std::vector<int>{n.m_nValue, n.m_nControlId, n.m_nControlType, n.m_nIsPress}));
  EXPECT_EQ(word, n.m_pSource);

  XUIMessage rebind;
  XuiMessage(&rebind, IStage::XM_REBIND_MONITOR_OBJECT);
  XuiSendMessage(XuiGetOuter(g->m_hObj), &rebind);
  // Destroyed buttons wait in a queue. It has to be emptied before the children are counted and
  // the old handle is tested.
  Xui::XuiDestroyObjectInQueue();
  // Thirteen and not 26: the rebind replaced the first set of buttons instead of adding to it.
  EXPECT_EQ(13, Children(XuiGetOuter(g->m_hObj)));
  EXPECT_FALSE(XuiHandleIsValid(word));

  // Now the monitor's spread differs from the context's glossary spread, and a rebind leaves the
  // set of buttons alone.
  mMonitor->mSpread = kGlossarySpread + 1;
  XuiSendMessage(XuiGetOuter(g->m_hObj), &rebind);
  EXPECT_EQ(13u, g->m_buttons.size()) << "off the glossary spread nothing is made";
}

TEST_F(GlossaryTest, OnlyAPressNotificationOfAWordIsTakenAndReported) {
  IStage::ISGlossaryManager* g = Glossary();
  g->TurnToPage(0);
  // Sends the manager a notification as if it came from the first word's button, so codes other
  // than a press can be tried too.
  auto notify = [&](std::uint32_t code) {
    XUINotify note{code, g->m_buttons[0], 0, nullptr};
    XUIMessage m;
    XuiMessage(&m, XM_NOTIFY);
    m.pvData = &note;
    m.cbData = 16;
    XuiSendMessage(XuiGetOuter(g->m_hObj), &m);
  };
  for (std::uint32_t code : {XUI_NOTIFY_SET_FOCUS, XUI_NOTIFY_PRESS_RELEASE, XUI_NOTIFY_TIMELINE_STATE_CHANGED}) {
    notify(code);
    EXPECT_TRUE(mMonitor->mNotes.empty()) << code;
  }
  notify(XUI_NOTIFY_PRESS);
  ASSERT_EQ(1u, mMonitor->mNotes.size());
  EXPECT_EQ(101, mMonitor->mNotes[0].m_nControlId);
}

TEST_F(GlossaryTest, TheBooksPageTurnsTurnTheGlossaryPagesFirst) {
  // The glossary as the open spread's scene.
  IStage::ISGlossaryManager* g = Glossary();
  _XUIOBJ* scene = XuiGetOuter(g->m_hObj);
  // Glossary attached the scene to the current page. It is taken out of there because the
  // navigation below puts it in as the page itself.
  XuiElementUnlink(scene);
  ISSceneInitData data;
  // Hands over the existing object, so that g still points at the scene on show; the check after
  // the frames confirms it.
  data.m_hPreCreatedScene = scene;
  ASSERT_GE(ISCore_NavigateNewPage(IStage::eLayer_Spread, &data), 0);
  // Gives the page change time to finish, because the turns must reach the new scene.
  Frames(30);
  ASSERT_EQ(scene, XuiGetOuter(ISCore_CurrentScene(IStage::eLayer_Spread)));
  g->TurnToPage(0);
  mMonitor->mNotes.clear();
  // Counts the turns that got through to the monitor as HUD commands, which are those the glossary
  // did not use up itself.
  auto bookTurns = [&] { return mMonitor->Of(IStage::kISMonitorNotifyHUDCommand).size(); };
  ISCore_HUDEventNotify(IStage::eHUD_NextPage);
  EXPECT_EQ(1, g->m_nPage);
  EXPECT_EQ(0u, bookTurns());
  ISCore_HUDEventNotify(IStage::eHUD_NextPage);
  EXPECT_EQ(1, g->m_nPage);
  EXPECT_EQ(1u, bookTurns()) << "past its last page the book turns";
  // Turning back finds an earlier glossary page, so the count of book turns stays at 1.
  ISCore_HUDEventNotify(IStage::eHUD_PrevPage);
  EXPECT_EQ(0, g->m_nPage);
  EXPECT_EQ(1u, bookTurns());
}

// The board's glue comes with its object file, which nothing else here
// calls into. Kept although unused, which clang would otherwise drop.
[[gnu::used]] std::int32_t (*volatile const gBoardMap)(IStage::ISRewardScene*,
                                                       XUIMessage*) = &IStage::ISRewardScene::DispatchMessage;

class BadgeBoardTest : public PopupTest {};

TEST_F(BadgeBoardTest, EachBadgeKeepsTheFittingPictureAndTheTutorialPlaysOnce) {
  ArchiveAchievement& achievements = *GetTitleArchiver()->data_of<ArchiveAchievement>();
  // The archive outlives a single test, so it is reset and the tutorial bits are cleared. Of the
  // two badges used here, only 17 is then checked.
  achievements = ArchiveAchievement();
  ASSERT_EQ(1, achievements.checkCounterType(17));
  GetTitleArchiver()->data_of<ArchiveTutorial>()->mTutorialBits = 0;
  _XUIOBJ* board = nullptr;
  ASSERT_EQ(0, XuiCreateObject("ISRewardScene", &board));
  ASSERT_NE(nullptr, IStage::ISRewardScene::FromHandle(board));
  // Each badge has two pictures, T_ for earned and F_ for not yet earned. They must be children
  // before XM_INIT, whose handler shows one and hides the other.
  for (char const* id : {"T_Badges_17", "F_Badges_17", "T_Badges_4", "F_Badges_4"}) {
    _XUIOBJ* picture = nullptr;
    XuiCreateObject("XuiElement", &picture);
    Xui::XuiElementFromHandle(picture)->SetId(tStringID<char, 1, 512>::AddString(id));
    XuiElementAddChild(board, picture);
  }
  XUIMessage init;
  XUIMessageInit payload{nullptr};
  XuiMessage(&init, XM_INIT);
  init.pvData = &payload;
  XuiSendMessage(board, &init);
  EXPECT_TRUE(XuiElementIsShown(Child(board, "T_Badges_17")));
  EXPECT_FALSE(XuiElementIsShown(Child(board, "F_Badges_17")));
  EXPECT_FALSE(XuiElementIsShown(Child(board, "T_Badges_4")));
  EXPECT_TRUE(XuiElementIsShown(Child(board, "F_Badges_4")));

  // Ends a transition of the given kind on the given page and tells whether the tutorial sound was
  // played meanwhile.
  auto arrive = [&](std::uint32_t kind, int page) {
    mMonitor->mPage = page;
    XUIMessageTransition t{kind, 0, board, 0, 0};
    XUIMessage m;
    XuiMessage(&m, XM_TRANSITION_END);
    m.pvData = &t;
    return Played(Capture([&] { XuiSendMessage(board, &m); }), "All_All_All_Tutorial_RewardPage");
  };
  // The sound needs both the first page and an arrival: page 2 fails the one, leaving page 1 the
  // other. Neither failed try uses up the single playing, as the next line shows.
  EXPECT_FALSE(arrive(kXuiTransitionTo, 2));
  EXPECT_FALSE(arrive(kXuiTransitionFrom, 1));
  EXPECT_TRUE(arrive(kXuiTransitionBackTo, 1));
  EXPECT_FALSE(arrive(kXuiTransitionTo, 1)) << "once per player";
  EXPECT_EQ(1, GetTitleArchiver()->data_of<ArchiveTutorial>()->IsTutorialChecked(eTutorial_RewardPage));
  // The board was never given a parent, so the test destroys it itself.
  XuiDestroyObject(board);
}

}  // namespace
