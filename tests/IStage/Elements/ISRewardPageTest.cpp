// Reward pages in turn on layer 8, the UI idle timers of layer 4's root and
// the effects bank of layer 5.
#include "IStage/Elements/ISRewardPage.h"

#include "AudioSystem/WembSoundFXInstance.h"
#include "Base/tStringID.h"
#include "IStage/Core/IStageApiAnim.h"
#include "IStage/Core/ISSceneInitData.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/Core/IStageApiSnd.h"
#include "IStage/Core/IStageApiUI.h"
#include "IStage/Core/ISSndListener.h"
#include "IStage/Elements/ISDynamicVisualScene.h"
#include "IStage/Elements/ISMessageBox.h"
#include "IStage/Elements/ISRootPopupScene.h"
#include "IStage/Elements/ISTouchAnimation.h"
#include "UserArchive/ArchiveLevel.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiTimer.h"
#include "PopupTestKit.h"

namespace {

// Drives the reward page queue, the idle-start timer and the effects bank with stepped frames,
// then checks what shows, which sound cues are traced and what the monitor is told. A queued
// request waits on a global stack until a timer tick shows its page, so the tests advance frames
// and poll the reward layer instead of expecting a page at once. Closed objects go through a
// destroy queue, which the tests flush before they look at what is left. The idle timer and
// effects fixtures build on the reward fixture and use its visuals and monitor.
constexpr int kHUDQueueEmpty = 16;

class RewardTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    // The stack is a global, so a request left by one test would otherwise show up in the next.
    IStage::GRewardPageStack.clear();
  }
  std::string Visuals() const override {
    // "NoBack" differs from "RewardPage" in having only the opening range, which makes it the page
    // with no transition to close by. "Spark" has two separate ranges, 0 to 5 and 6 to 12, so an
    // effect can be played by naming the second one.
    return BoxVisual("RewardPage", "ISRewardPage", ButtonXml("Button0"), InAndOut()) +
           BoxVisual("NoBack", "ISRewardPage", "", {{"TransTo", 0, false}, {"EndTransTo", 10, true}}) +
           "<XuiVisual><Properties><Id>Spark</Id><Width>20</Width><Height>20</Height></Properties>" +
           Timelines({{"Normal", 0, false}, {"EndNormal", 5, true}, {"Play", 6, false}, {"EndPlay", 12, true}}) +
           "</XuiVisual>";
  }
  void Queue(char const* visual, int kind = 0) {
    IStage::ISMBReward const reward{"New Badge", "New Badge", kind};
    // Zero means the request was accepted, not that a page is up; even a visual that does not
    // exist is accepted here and fails later.
    EXPECT_EQ(0, IStage::ISShowRewardPage(visual, ISCore_CurrentScene(IStage::eLayer_Reward), 0, &reward));
  }
  std::vector<IStage::ISMonitorNotify> QueueEnds() const {
    std::vector<IStage::ISMonitorNotify> ends;
    // Other HUD commands reach the monitor too, so the notes are filtered by control id to leave
    // the end-of-queue reports.
    for (auto const& n : mMonitor->Of(IStage::kISMonitorNotifyHUDCommand))
      if (n.m_nControlId == kHUDQueueEmpty) ends.push_back(n);
    return ends;
  }
  static _XUIOBJ* Page() { return ISCore_GetCurrentPopupPageEx(IStage::eLayer_Reward, nullptr); }
  // Frames until a reward page shows, at most n; the frames it took.
  static int UntilShown(int n, int ms = 17) {
    // Steps before it looks, so a page already up still costs one frame and gives 1. The default
    // 80 × 17 ms used by the tests is 1360 ms of waiting; -1 means nothing came, which is why
    // callers test for more than 0.
    for (int i = 1; i <= n; ++i) {
      Frames(1, ms);
      if (Page()) return i;
    }
    return -1;
  }
};

TEST_F(RewardTest, TwoRequestsShowTwoPagesInTurnThenOneQueueEnd) {
  Queue("RewardPage");
  Queue("RewardPage");
  EXPECT_EQ(1, ISUI_IsShowingBadgePopUp());
  _XUIOBJ* const none = nullptr;
  EXPECT_EQ(none, Page()) << "requests never show at once";
  ASSERT_GT(UntilShown(80), 0) << "the first tick of timer 2 shows the first";
  _XUIOBJ* first = Page();
  EXPECT_EQ(1, IStage::GActivedRewardPageCount);
  // The shown request has left the stack and is tracked by the active count instead; the one left
  // is the second request.
  EXPECT_EQ(1u, IStage::GRewardPageStack.size());
  // While it is live, the queue's check shows nothing more.
  ISUI_CheckRewardPagePopupEvent();
  EXPECT_EQ(1, Children(ISCore_CurrentScene(IStage::eLayer_Reward)));
  // In (10 frames), a second up, out (10 frames): the second follows from the
  // first's closing.
  Frames(100);
  // A closed page may still sit in the destroy queue, so it is flushed before the layer is read
  // again.
  Xui::XuiDestroyObjectInQueue();
  ASSERT_NE(none, Page());
  // The old pointer is only compared, not followed, since its page has been closed by now.
  EXPECT_NE(first, Page());
  EXPECT_TRUE(IStage::GRewardPageStack.empty());
  EXPECT_TRUE(QueueEnds().empty());
  Frames(100);
  Xui::XuiDestroyObjectInQueue();
  EXPECT_EQ(none, Page());
  // Two pages give one report, sent when nothing is left to show and not once for each page.
  EXPECT_EQ(1u, QueueEnds().size());
  EXPECT_EQ(-1, QueueEnds()[0].m_nValue);
  EXPECT_EQ(0, ISUI_IsShowingBadgePopUp());
  EXPECT_EQ(0, IStage::GActivedRewardPageCount);
}

TEST_F(RewardTest, APageClosesAtTheFirstTickOverASecondAndTapsBringThatNearer) {
  // 40 ms frames: the display timer ticks once a frame from the frame in
  // which "TransTo" ends, adding the frame's 40 ms; the 26th tick (1040 ms)
  // is the first over 1000. Two taps add 1600 ms, so the next tick closes.
  struct Case {
    int taps;
    // One tick is already spent in the frame that reaches idle, so 26 ticks leave 25 frames to
    // count: 40 + 25 × 40 = 1040. With two taps the sum is 40 + 1600, already over 1000, but
    // closing is decided on a tick, so one more frame is needed.
    int framesToClose;
  } const cases[] = {{0, 25}, {2, 1}};
  for (Case const& c : cases) {
    Queue("RewardPage");
    ASSERT_GT(UntilShown(80), 0);
    _XUIOBJ* page = Page();
    auto state = [&] { return Xui::XuiMessageBoxFromHandle(page)->m_state; };
    // The limit of 30 frames turns a page stuck in its opening into a failed assertion instead of
    // an endless loop.
    for (int i = 0; i < 30 && state() == Xui::XuiMessageBox::eOpening; ++i) Frames(1, 40);
    ASSERT_EQ(Xui::XuiMessageBox::eIdle, state());
    for (int t = 0; t < c.taps; ++t) Mouse(Child(page, "Button0"), XM_MOUSE_DOWN);
    int frames = 0;
    // Stops at the start of the closing, while the page handle that state() reads through is still
    // good.
    while (state() != Xui::XuiMessageBox::eClosing && frames < 100) {
      Frames(1, 40);
      ++frames;
    }
    EXPECT_EQ(c.framesToClose, frames) << c.taps << " taps";
    // Lets the closing run out and frees the page, or the next case's UntilShown would find this
    // one.
    Frames(60);
    Xui::XuiDestroyObjectInQueue();
  }
}

TEST_F(RewardTest, LevelUpCuesFollowTheLevelTypeAndTheLevel) {
  struct Case {
    int type, level;
    // With type 1 the cue's number is the level itself, and with type 0 it is one higher: level 2
    // gives ReadingLevel2 or ReadingLevel3. The last two rows are levels that have no cue under
    // their type.
    char const* cue;
  } const cases[] = {{1, 2, "UI_HUD_Icon_ReadingLevel2_ReadingLevel2"},
                     {1, 3, "UI_HUD_Icon_ReadingLevel3_ReadingLevel3"},
                     {0, 2, "UI_HUD_Icon_ReadingLevel3_ReadingLevel3"},
                     {0, 3, "UI_HUD_Icon_ReadingLevel4_ReadingLevel4"},
                     {0, 0, nullptr},
                     {1, 1, nullptr}};
  for (Case const& c : cases) {
    GetTitleArchiver()->data_of<ArchiveLevel>()->mLevelType = c.type;
    IStage::g_pIStageContext->m_nPlayerLevel = static_cast<IStage::LEVEL_ID>(c.level);
    IStage::_rdparams_ levelUp;
    levelUp.nRewardKind = 1;
    levelUp.sVisual = "RewardPage";
    // Shows the page directly instead of queueing it, so the cue is traced inside the captured
    // call and no frames are needed.
    std::string traces = Capture([&] { EXPECT_GE(IStage::_ISShowRewardPage(levelUp), 0); });
    // Checks both directions: a row without a cue must trace no ReadingLevel sound at all, not
    // merely a different one.
    EXPECT_EQ(c.cue != nullptr, traces.find("ReadingLevel") != std::string::npos) << traces;
    if (c.cue) {
      EXPECT_TRUE(Played(traces, c.cue)) << c.type << " " << c.level << traces;
    }
    EXPECT_FALSE(Played(traces, "UI_HUD_PopUp_Appears"));
  }
  // The reward kind keeps its default here, which selects the badge cue instead of a level cue.
  IStage::_rdparams_ badge;
  badge.sVisual = "RewardPage";
  EXPECT_TRUE(Played(Capture([&] { IStage::_ISShowRewardPage(badge); }), "UI_HUD_Icon_BadgeAlert_BadgeAlert"));
}

TEST_F(RewardTest, APageWithoutAClosingTransitionStillEndsTheQueue) {
  Queue("NoBack");
  ASSERT_GT(UntilShown(80), 0);
  // No closing range will ever report its end, so the page has to go and the queue has to finish
  // without one.
  Frames(100);
  Xui::XuiDestroyObjectInQueue();
  _XUIOBJ* const none = nullptr;
  EXPECT_EQ(none, Page());
  EXPECT_EQ(1u, QueueEnds().size());
  EXPECT_EQ(0, ISUI_IsShowingBadgePopUp());
}

TEST_F(RewardTest, ARequestThatNeverShowsIsDroppedAfterThreeTries) {
  Queue("Missing");
  Queue("RewardPage");
  // 300 frames of 20 ms are 6000 ms, enough for the failing request to be given up and for the
  // next page to open and close.
  std::string const traces = Capture([&] { Frames(300, 20); });
  EXPECT_NE(traces.find("Reward page Missing failed to show, dropped."), std::string::npos) << traces;
  EXPECT_TRUE(IStage::GRewardPageStack.empty());
  EXPECT_EQ(1u, QueueEnds().size()) << "the next request showed and closed";
}

// Timer 1 presses an enabled "T_Start" on a mini-game's intro page.
struct StartSpy : XuiObjectImplBase<StartSpy> {
  // Static because the spy is created by class name and the test holds no typed pointer to it. The
  // lists outlive a test, so SetUp clears them.
  static inline std::vector<int> sPressedAt;  // engine times
  static inline std::vector<int> sUsers;
  static std::int32_t DispatchMessage(StartSpy*, XUIMessage* m) {
    if (m->dwMessage == XM_PRESS) {
      sPressedAt.push_back(ISCore_GetFrameTotalTime());
      sUsers.push_back(static_cast<XUIMessagePress*>(m->pvData)->UserIndex);
      m->bHandled = 1;
    }
    return 0;
  }
};

class IdleTimerTest : public RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    XUIClass const spy = StartSpy::ClassRecord("StartSpy", "ISTouchAnimation");
    ASSERT_EQ(0, XuiRegisterClass(&spy, &StartSpy::s_hClass));
    // The inheritance tree is rebuilt after the registration and before the first StartSpy is
    // created, so that the new class is linked to ISTouchAnimation.
    XuiBuildInheritingTree();
    StartSpy::sPressedAt.clear();
    StartSpy::sUsers.clear();
    // The intro page on layer 0 with its start button.
    _XUIOBJ* page = nullptr;
    ASSERT_EQ(0, XuiCreateObject("ISScene", &page));
    XuiElementSetBounds(page, 480, 272);
    _XUIOBJ* start = nullptr;
    ASSERT_EQ(0, XuiCreateObject("StartSpy", &start));
    Xui::XuiElementFromHandle(start)->SetId(tStringID<char, 1, 512>::AddString("T_Start"));
    XuiElementAddChild(page, start);
    ISSceneInitData data;
    // Hands the navigation the page built here instead of having it load one; the check after the
    // frames confirms that this very page became current.
    data.m_hPreCreatedScene = page;
    ASSERT_GE(ISCore_NavigateNewPage(IStage::eLayer_Spread, &data), 0);
    Frames(30);
    ASSERT_EQ(page, XuiGetOuter(ISCore_CurrentScene(IStage::eLayer_Spread)));
    // The presses depend on the monitor's page number, with 1 for the intro; the tests change
    // mPage to move off it.
    IStage::g_pIStageContext->m_bMiniGameRunning = 1;
    mMonitor->mPage = 1;
  }
  void TearDown() override {
    // The base fixture goes first, while StartSpy is still a registered class, because the page it
    // tears down holds one.
    RewardTest::TearDown();
    XuiUnregisterClass("StartSpy");
    StartSpy::s_hClass = nullptr;
  }
  // A finished narration as the sound system reports it to the engine.
  static void NarrationEnds() {
    ISSndPlayPayload payload;
    WembSound::WembSoundFXInstance speech;
    // The speech type is what makes this a narration; the payload travels in userData in the form
    // the listener's TakeCopy returns.
    speech.soundType = WembSound::eSoundType_Speech;
    speech.userData = GSndListener.TakeCopy(payload);
    GSndListener.Notify(&speech, WembSound::eSFXCallback_Finished, nullptr);
  }
};

TEST_F(IdleTimerTest, TimerOneActsOnTheSecondTickThenEveryTwoSeconds) {
  int const start = ISCore_GetFrameTotalTime();
  ISCore_SetUserTimerUICheck(IStage::eUITimer_IdleStart);
  // 28 × 250 = 7000 ms lies past the third press at 6000 and short of a fourth at 8000. Steps of
  // 250 divide the period evenly, so the times can be compared exactly.
  Frames(28, 250);
  ASSERT_EQ(3u, StartSpy::sPressedAt.size());
  EXPECT_EQ(2000, StartSpy::sPressedAt[0] - start);
  EXPECT_EQ(4000, StartSpy::sPressedAt[1] - start);
  EXPECT_EQ(6000, StartSpy::sPressedAt[2] - start);
  EXPECT_EQ(255, StartSpy::sUsers[0]);
  ISCore_KillUserTimerUICheck(IStage::eUITimer_IdleStart);
  // 5000 ms would hold at least two more presses if the timer were still running.
  Frames(20, 250);
  EXPECT_EQ(3u, StartSpy::sPressedAt.size());
}

TEST_F(IdleTimerTest, TheStartButtonIsPressedTwoToThreeSecondsAfterTheNarrationEnds) {
  ISCore_SetUserTimerUICheck(IStage::eUITimer_IdleStart);
  Frames(60);  // a second into the page
  NarrationEnds();
  int const ended = ISCore_GetFrameTotalTime();
  Frames(200);
  ASSERT_FALSE(StartSpy::sPressedAt.empty());
  // Without the narration the press would come 2000 ms after the timer was set, about one second
  // after this point, and miss the lower bound.
  EXPECT_GE(StartSpy::sPressedAt[0] - ended, 2000);
  EXPECT_LT(StartSpy::sPressedAt[0] - ended, 3000);
}

TEST_F(IdleTimerTest, NothingIsPressedWhileAPopupShowsOrOffTheIntroPages) {
  ISCore_SetUserTimerUICheck(IStage::eUITimer_IdleStart);
  mMonitor->mPage = 3;
  // 4000 ms is twice the time to a first press, so silence here is due to the page number and not
  // to a short wait.
  Frames(16, 250);
  EXPECT_TRUE(StartSpy::sPressedAt.empty());
  mMonitor->mPage = 2;
  _XUIOBJ* popup = nullptr;
  // A bare element is enough: any child under the question layer's scene holds the press back.
  XuiCreateObject("XuiElement", &popup);
  XuiElementAddChild(ISCore_CurrentScene(IStage::eLayer_Question), popup);
  Frames(16, 250);
  EXPECT_TRUE(StartSpy::sPressedAt.empty());
  XuiElementUnlink(popup);
  XuiDestroyObject(popup);
  // The timer was set once at the top and is not set again, so a popup only suspends the presses.
  Frames(16, 250);
  EXPECT_FALSE(StartSpy::sPressedAt.empty()) << "page 2 is the outro";
}

class EffectsTest : public RewardTest {};

TEST_F(EffectsTest, IdsAreNeverReusedAndAFinishedEffectLeavesTheBank) {
  using IStage::ISDynamicVisualScene;
  int const a = ISDynamicVisualScene::CreateSFX("Spark", nullptr);
  int const b = ISDynamicVisualScene::CreateSFX("Spark", nullptr);
  // Ids are compared with each other and not with fixed numbers, since the count runs on from
  // earlier effects.
  EXPECT_EQ(a + 1, b);
  _XUIOBJ* layer5 = XuiGetOuter(ISCore_CurrentScene(IStage::eLayer_Effects));
  _XUIOBJ* effect = ISDynamicVisualScene::FindHandleFrom(a);
  ASSERT_NE(nullptr, effect);
  _XUIOBJ* parent = nullptr;
  XuiElementGetParent(effect, &parent);
  EXPECT_EQ(layer5, XuiGetOuter(parent));
  EXPECT_EQ(a, ISDynamicVisualScene::FindInstIDFrom(effect));
  EXPECT_EQ(0, ISDynamicVisualScene::DestroySFX(a));
  // The id is gone from the bank after the first call, so destroying it twice fails instead of
  // touching another effect.
  EXPECT_EQ(static_cast<std::int32_t>(0x80004005u), ISDynamicVisualScene::DestroySFX(a));
  int const c = ISDynamicVisualScene::CreateSFX("Spark", nullptr);
  // The freed id a is not handed out again; the count goes on from b.
  EXPECT_EQ(b + 1, c);

  // One under a page element stays in the same bank; the effect helper
  // plays its range and the effect goes at the range's end.
  _XUIOBJ* holder = ISCore_CurrentScene(IStage::eLayer_Spread);
  int const d = ISAnim_PlaySFX(10, 10, "Spark", "Play", "EndPlay", holder);
  EXPECT_EQ(c + 1, d);
  _XUIOBJ* inPage = ISDynamicVisualScene::FindHandleFrom(d);
  ASSERT_NE(nullptr, inPage);
  XuiElementGetParent(inPage, &parent);
  EXPECT_EQ(XuiGetOuter(holder), XuiGetOuter(parent));
  // "Play" spans frames 6 to 12 of the visual, so 30 frames take it well past its end.
  Frames(30);
  Xui::XuiDestroyObjectInQueue();
  EXPECT_EQ(nullptr, ISDynamicVisualScene::FindHandleFrom(d));
  // The stale handle serves only as a lookup key, and an unknown one gives -1.
  EXPECT_EQ(-1, ISDynamicVisualScene::FindInstIDFrom(inPage));
}

}  // namespace
