// The story page scene: binding, reports to the monitor, entry controls on
// the first frame, shapes, the resume question's answers and the skip button.
#include <cstdint>
#include <vector>

#include "../../UserArchive/TitleConfig.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/Elements/ISCollisionData.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "PageSceneTestKit.h"

namespace {

using IStage::ISMonitorNotify;

class StoryPageTest : public PageSceneTest {
 protected:
  void SetUp() override {
    PageSceneTest::SetUp();
    mContext->m_sBookName = "B";
    mPage = Page();
    SetString(mPage, "Id", "Page1");
  }
  static void Notify(_XUIOBJ* target, std::uint32_t code, _XUIOBJ* source, void* data = nullptr, std::uint32_t size = 0,
                     std::int32_t* handled = nullptr) {
    XUIMessage m;
    XuiMessage(&m, XM_NOTIFY);
    XUINotify n{code, source, size, data};
    m.pvData = &n;
    m.cbData = 16;
    XuiSendMessage(XuiGetOuter(target), &m);
    if (handled) *handled = m.bHandled;
  }
  static void Sound(_XUIOBJ* page, unsigned long caller, int state) {
    XUIMessage m;
    IStage::ISSoundStateChanged change{caller, 0, state};
    XuiMessage(&m, IStage::XM_SOUND_STATE_CHANGED);
    m.pvData = &change;
    m.cbData = IStage::kISSoundStateChangedSize;
    XuiSendMessage(XuiGetOuter(page), &m);
  }
  static void TimelineEnd(_XUIOBJ* page) {
    _XUIOBJ* owner = XuiGetOuter(page);
    Xui::XuiSendHandleMessage(owner, XM_TIMELINE_END, owner);
  }
  _XUIOBJ* mPage = nullptr;
};

TEST_F(StoryPageTest, ReportsOfSoundsTimelinesAndPresses) {
  // Only a finished sound reports, once, as an audio control.
  for (int state : {1, 3, 2, 4}) Sound(mPage, 42, state);
  ASSERT_EQ(mMonitor.mNotes.size(), 1u);
  ISMonitorNotify const sound = mMonitor.mNotes[0];
  EXPECT_EQ(sound.m_pSource, nullptr);
  EXPECT_EQ(sound.m_nValue, 0);
  EXPECT_EQ(sound.m_nControlId, 42);
  EXPECT_EQ(sound.m_nControlType, 1);
  EXPECT_EQ(sound.m_nIsPress, 0);
  mMonitor.mNotes.clear();

  // The page's own timeline end: none during a background load, then one
  // with the page's record.
  IStage::AnimationControlInfo record;
  record.m_nId = 7;
  record.m_sSourceName = "Page1";
  mMonitor.mAnimations.push_back(&record);
  Transition(mPage, XM_TRANSITION_START, kXuiTransitionTo);
  EXPECT_EQ(mMonitor.getTargetObject(), Scene(mPage)->m_hObj);
  IStage::GAsyncLoadingCount = 1;
  TimelineEnd(mPage);
  EXPECT_TRUE(mMonitor.mNotes.empty());
  IStage::GAsyncLoadingCount = 0;
  TimelineEnd(mPage);
  ASSERT_EQ(mMonitor.mNotes.size(), 1u);
  EXPECT_EQ(mMonitor.mNotes[0].m_nControlId, 7);
  EXPECT_EQ(mMonitor.mNotes[0].m_nControlType, 0);
  // The monitor names the control the page's timeline plays for.
  IStage::GApiElementOps.scene.SetControlId(mPage, 9, 0);
  TimelineEnd(mPage);
  EXPECT_EQ(mMonitor.mNotes.back().m_nControlId, 9);
  mMonitor.mAnimations.clear();
  mMonitor.mNotes.clear();

  // A press of a bound button reports; a plain element's goes on unhandled;
  // the page's own press stops at the page.
  _XUIOBJ* button = Control("ISButton", mPage, 60, 40);
  IStage::ISButton::FromHandle(button)->m_binding = {11, -1, 3};
  std::int32_t handled = 0;
  Notify(mPage, XUI_NOTIFY_PRESS, button, nullptr, 0, &handled);
  ASSERT_EQ(mMonitor.mNotes.size(), 1u);
  EXPECT_EQ(mMonitor.mNotes[0].m_nControlId, 11);
  EXPECT_EQ(mMonitor.mNotes[0].m_nControlType, 3);
  EXPECT_EQ(mMonitor.mNotes[0].m_nIsPress, 1);
  EXPECT_TRUE(handled);
  _XUIOBJ* plain = Control("XuiControl", mPage, 60, 40);
  Notify(mPage, XUI_NOTIFY_PRESS, plain, nullptr, 0, &handled);
  EXPECT_FALSE(handled);
  _XUIOBJ* recorder = Make("NotifyRecorder");
  XuiElementUnlink(mPage);
  XuiElementAddChild(recorder, mPage);
  Mouse(mPage, XM_MOUSE_DOWN, 300, 200);
  EXPECT_TRUE(NotifyRecorder::sSeen.empty());
  EXPECT_EQ(mMonitor.mNotes.size(), 1u);
  XuiElementUnlink(mPage);
}

TEST_F(StoryPageTest, EntryControlsStartOnTheFirstFrameUnlessAnAnswerIsAwaited) {
  // No record: traced, and the timeline end reports control id -1.
  Transition(mPage, XM_TRANSITION_START, kXuiTransitionTo);
  EXPECT_EQ(Scene(mPage)->m_nControlId, -1);
  EXPECT_EQ(mMonitor.mEntries, 0);
  Draw(mPage);
  EXPECT_EQ(mMonitor.mEntries, 1);
  Draw(mPage);
  EXPECT_EQ(mMonitor.mEntries, 1);
  // Leaving kinds start nothing.
  Transition(mPage, XM_TRANSITION_START, kXuiTransitionFrom);
  Draw(mPage);
  EXPECT_EQ(mMonitor.mEntries, 1);
  // While the resume question is open nothing starts; "No" starts them.
  Xui::GWaitForAnswerForFirstVisit = 1;
  Transition(mPage, XM_TRANSITION_START, kXuiTransitionBackTo);
  Draw(mPage);
  EXPECT_EQ(mMonitor.mEntries, 1);
  Xui::AskForFirstVisitHandle(nullptr, 1, nullptr, 0);
  EXPECT_EQ(Xui::GWaitForAnswerForFirstVisit, 0);
  EXPECT_EQ(mMonitor.mEntries, 2);
  // Without a monitor the page binds nothing and reports nothing.
  mContext->m_pSpreadMonitor = nullptr;
  EXPECT_EQ(Scene(mPage)->BindMonitorControl(), static_cast<std::int32_t>(0x80004005u));
  Sound(mPage, 1, 2);
  mContext->m_pSpreadMonitor = &mMonitor;
  EXPECT_TRUE(mMonitor.mNotes.empty());
}

TEST_F(StoryPageTest, AYesAnswerGoesToTheSavedPlaceOrTheTitlePage) {
  ArchiveMess* mess = GetTitleArchiver()->data_of<ArchiveMess>();
  ArchiveMess const saved = *mess;
  struct Case {
    int spread, page, mode;
    bool readToMe;
  } const cases[] = {{2, 3, 0, true}, {-1, 3, 5, false}, {2, -1, 1, false}};
  for (Case const& c : cases) {
    mess->SetLatestSpreadId(c.spread);
    mess->SetLatestPageId(c.page);
    mess->mWord[ArchiveMess::eWord_ReadMode] = c.mode;
    mess->mWord[ArchiveMess::eWord_SavedInMiniGame] = 0;
    mContext->m_bReadToMeWish = 0;
    Xui::GWaitForAnswerForFirstVisit = 1;
    ::testing::internal::CaptureStdout();
    Xui::AskForFirstVisitHandle(nullptr, 0, nullptr, 0);
    std::string const out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(Xui::GWaitForAnswerForFirstVisit, 0);
    // The title page is the stand-in monitor's open spread 0: opening it
    // again is refused, and the failure is traced.
    EXPECT_EQ(out.find("OpenSpread failed") != std::string::npos, c.spread == -1 || c.page == -1) << out;
    EXPECT_EQ(out.find("User archive error!") != std::string::npos, c.spread == -1 || c.page == -1) << out;
    EXPECT_EQ(mContext->m_bReadToMeWish != 0, c.readToMe);
  }
  *mess = saved;
}

TEST_F(StoryPageTest, ShapesAreCollectedInDocumentOrderAndAnswered) {
  _XUIOBJ* group = Make("XuiElement", mPage);
  _XUIOBJ* first = Make("ISCollisionData", group);
  _XUIOBJ* second = Make("ISCollisionData", mPage);
  XuiElementSetBounds(first, 10, 10);
  XuiElementSetBounds(second, 20, 20);
  Place(second, 100, 0);
  InitResources(mPage);
  InitResources(mPage);  // rebuilt, not added to
  XUIMessage m;
  IStage::ISMGetCollisionData answer;
  IStage::ISMessage(&m, IStage::XM_GET_COLLISION_DATA, &answer, IStage::kISMGetCollisionDataSize);
  Send(mPage, &m);
  ASSERT_EQ(answer.mCount, 2);
  float box[4];
  answer.mData[1]->Floats(box);
  EXPECT_FLOAT_EQ(box[0], 100);
  // The monitor query is answered by the page.
  XUIMessage q;
  IStage::ISMGetSpreadMonitor monitor;
  IStage::ISMessage(&q, IStage::XM_GET_SPREAD_MONITOR, &monitor, IStage::kISMGetSpreadMonitorSize);
  XuiBubbleMessage(XuiGetOuter(first), &q);
  EXPECT_EQ(monitor.mMonitor, &mMonitor);
}

TEST_F(StoryPageTest, TheSkipButtonSitsTopRightUnlessTheBookTurnsItOff) {
  ASSERT_EQ(XuiLoadVisualFromText(Skin("skip", Visual("Exit", 60, {})).c_str(), nullptr), 0);
  XuiElementSetBounds(mPage, 400, 272);
  {
    TitleConfig keys({{"Root.StartBook", "string", "B"}});
    Scene(mPage)->AddSkipButton(1);
    _XUIOBJ* skip = Scene(mPage)->m_hSkipButton;
    ASSERT_NE(skip, nullptr);
    float p[3] = {};
    XuiElementGetPosition(skip, p);
    EXPECT_FLOAT_EQ(p[0], 336);
    EXPECT_FLOAT_EQ(p[1], 4);
    float w = 0, h = 0;
    XuiElementGetBounds(skip, &w, &h);
    EXPECT_FLOAT_EQ(w, 60);
    EXPECT_FLOAT_EQ(h, 40);
    // Released on the intro: hidden, controls stopped, the outro loaded.
    mMonitor.mPage = 1;
    std::int32_t handled = 0;
    Notify(mPage, XUI_NOTIFY_PRESS_RELEASE, skip, nullptr, 0, &handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(mMonitor.mStops, 1);
    EXPECT_EQ(mMonitor.mOutros, 1);
    EXPECT_FALSE(XuiElementIsShown(skip));
  }
  _XUIOBJ* other = Page();
  {
    TitleConfig keys({{"Book.B.MiniGameSkipAble", "bool", "false"}});
    Scene(other)->AddSkipButton(1);
    EXPECT_EQ(Scene(other)->m_hSkipButton, nullptr);
  }
}

}  // namespace
