// The catch scenes' common base over the started engine: entering, the game
// states and their HUD pages, the tutorial skip, the common keys, the item
// list's clean-up and the reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CatchTestKit.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/IStageContext.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectItemFactory.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectSceneBase.h"
#include "MiniGames/CatchObject/Item/CatchObjectEffect.h"
#include "MiniGames/CatchObject/Item/CatchObjectItemFrame.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Core/XuiClassRegistry.h"

namespace {

// Runs a minimal catch game on the started engine to check what the scenes' common base does by
// itself. The test scene forwards messages and virtual calls to the base and logs entering,
// resetting and ending in this list, which outlives a test and is therefore cleared in SetUp().
// Launch() takes a scene through creation, parameters, resources and navigation in that order.
// From there the tests send it page ends, touches, keys and state messages, and read its state,
// its item list and the tutorial flags in the archive.
std::vector<std::string> gCalls;

// A catch game that adds nothing to the base but the record of its calls.
struct TestCatchScene : CatchObjectSceneBase, XuiObjectImplBase<TestCatchScene> {
  std::int32_t OnCreate() { return OnBaseCreate(&m_hObj); }
  // The call is logged before the base runs, so the log shows the attempt even if the base call
  // fails.
  int EnterGame() override {
    gCalls.push_back("enter");
    return BaseEnterGame();
  }
  int ChangeGameState(int state) override { return BaseChangeGameState(state); }
  int PauseGameElement(int paused) override { return BasePauseGameElement(paused); }
  int ResetGame() override {
    gCalls.push_back("reset");
    return BaseResetGame();
  }
  int CleanItem() override { return BaseCleanItem(); }
  // Nothing is forwarded here; the log entry is the whole effect, and it lets a test count how
  // often the base announces the end of a game.
  int GameEnd() override {
    gCalls.push_back("end");
    return 0;
  }
  // Casts each payload to the type its base handler takes. The return value is the message's
  // result, while handled refers to the sender's own bHandled, so a handler that sets it is seen
  // by Touch().
  static std::int32_t DispatchMessage(TestCatchScene* self, XUIMessage* m) {
    std::int32_t& handled = m->bHandled;
    switch (m->dwMessage) {
      case IStage::XM_SET_MINI_GAME_PARAMS:
        return self->OnBaseSetMiniGameParams(m);
      case XM_DESTROY:
        return self->OnBaseDestroy();
      case XM_TIMER:
        return self->OnBaseTimer(static_cast<XUIMessageTimer*>(m->pvData), handled);
      case XM_INIT:
        return self->OnBaseInit(static_cast<XUIMessageInit*>(m->pvData), handled);
      case XM_INIT_RESOURCES:
        return self->OnBaseInitResources(m);
      case XM_TIMELINE_END:
        // The payload is a pointer to the object handle and may be absent, as in PageEnds(), so it
        // is tested before it is read through.
        return self->OnBaseTimelineEnd(m->pvData ? *static_cast<_XUIOBJ**>(m->pvData) : nullptr, handled);
      case XM_MOUSE_DOWN:
        return self->OnBaseMouseDown(static_cast<XUIMessageMouse*>(m->pvData), handled);
      case XM_KEY_DOWN:
        return self->OnBaseKeyDown(static_cast<XUIMessageInput*>(m->pvData), handled);
      case IStage::XM_MINI_GAME_STATE_CHANGED:
        return self->OnBaseMiniGameStateChanged(static_cast<IStage::ISMessageMiniGameState*>(m->pvData), handled);
      default:
        return 0;
    }
  }
};

// Builds the two named frames of one HUD page: the start plays and the end, three frames later,
// stops. Page("HudPage", 11) gives HudPage at 11 and EndHudPage at 14.
std::string Page(char const* name, int at) {
  return std::string("<NamedFrame><Name>") + name + "</Name><Time>" + std::to_string(at) +
         "</Time><Command>play</Command></NamedFrame><NamedFrame><Name>End" + name + "</Name><Time>" +
         std::to_string(at + 3) + "</Time><Command>stop</Command></NamedFrame>";
}

class CatchObjectSceneBaseTest : public CatchTest {
 protected:
  void SetUp() override {
    CatchTest::SetUp();
    gCalls.clear();
    Start(CatchKit::Visual("Ball", {"Normal=0", "EndNormal=3"}));
    XUIClass const record = TestCatchScene::ClassRecord("TestCatchScene", "XuiScene");
    // The engine has to be started before the class is registered, and the inheriting tree is
    // built afterwards so that it takes in the new class and its XuiScene parent.
    ASSERT_EQ(0, XuiRegisterClass(&record, &TestCatchScene::s_hClass));
    XuiBuildInheritingTree();
    // The pages start five frames apart and last three, so their ranges do not overlap: Tutorial 1
    // to 4, 321Page 6 to 9, up to LosePage 21 to 24. The key frames on Pad reach to 30 and so
    // cover them all.
    CatchKit::Write("Data/G/Hud.xui",
                    CatchKit::Canvas("<CatchObjectHUD><Properties><Id>HUD</Id></Properties><XuiElement><Properties>"
                                     "<Id>Pad</Id></Properties></XuiElement><Timelines><NamedFrames>" +
                                     Page("Tutorial", 1) + Page("321Page", 6) + Page("HudPage", 11) +
                                     Page("WinPage", 16) + Page("LosePage", 21) +
                                     "</NamedFrames><Timeline><Id>Pad</Id><TimelineProp>Opacity</TimelineProp>"
                                     "<KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>30</Time>"
                                     "<Prop>1</Prop></KeyFrame></Timeline></Timelines></CatchObjectHUD>"));
    // One item type is enough for the factory to have something to make. CleanBorder, ScreenTop
    // and ScreenBottom set the band used by the clean-up test: 10 + 10 = 20 up to 470 - 10 = 460.
    CatchKit::Write("Data/G/catch.xml", TitleConfig::Xml({{"CatchObject.ItemType.Count", "int", "1"},
                                                          {"CatchObject.ItemType.Type1.BaseType", "string", "Effect"},
                                                          {"CatchObject.ItemType.Type1.Frequency", "float", "1"},
                                                          {"CatchObject.ItemType.Type1.Visual", "string", "Ball"},
                                                          {"CatchObject.Game.CleanBorder", "int", "10"},
                                                          {"CatchObject.Game.ScreenBottom", "int", "470"},
                                                          {"CatchObject.Game.ScreenTop", "int", "10"},
                                                          {"CatchObject.Game.TotalTime", "float", "30"},
                                                          {"CatchObject.Game.Goal", "int", "3"}}));
    *GetTitleArchiver()->data_of<ArchiveMess>() = ArchiveMess();
  }
  void TearDown() override {
    *GetTitleArchiver()->data_of<ArchiveMess>() = ArchiveMess();
    CatchTest::TearDown();
    // Unregistering lets the next SetUp() register the same name again, and the static handle is
    // cleared because it would otherwise refer to a class that is gone.
    XuiUnregisterClass("TestCatchScene");
    TestCatchScene::s_hClass = nullptr;
  }
  // The game made, given its parameters and its resources, then shown on
  // layer 6 after some ticks of its own.
  void Launch(char const* id = "MiniGame2") {
    // The context's game name picks the tutorial flag: "MiniGame2" goes with
    // eWord_MiniGameTutorial2. It is set before the scene is made.
    IStage::g_pIStageContext->m_sMiniGameName = id;
    _XUIOBJ* scene = nullptr;
    ASSERT_GE(XuiCreateObject("TestCatchScene", &scene), 0);
    mGame = TestCatchScene::FromHandle(scene);
    IStage::ISMessageMiniGameParams params{"CatchObject", {}};
    params.m_Params.configFile = "Data/G/catch.xml";
    params.m_Params.hud.path = "Data/G/";
    params.m_Params.hud.scene = "Hud.xui";
    IStage::ISSendMiniGameParams(scene, params);
    Send(scene, XM_INIT_RESOURCES);
    Frames(5);
    // Taken between the scene's own ticks and its navigation, so a test can tell an early entry
    // from the one that follows showing.
    mEnteredBeforeShown = static_cast<int>(std::count(gCalls.begin(), gCalls.end(), "enter"));
    ISSceneInitData data;
    ISSceneInitDataInit(&data, "Data/G/", "none.xui", nullptr, nullptr, nullptr);
    // The scene made above is handed over ready, so the page shown is the object mGame points to.
    data.m_hPreCreatedScene = scene;
    ASSERT_GE(ISCore_NavigateNewPage(IStage::eLayer_MiniGame, &data), 0);
    Frames(5);
  }
  // Sends the end of a page straight to the scene, so a test steps through the states without
  // waiting for the HUD's timeline.
  void PageEnds() { Send(mGame->m_hObj, XM_TIMELINE_END); }
  int Entered() const { return static_cast<int>(std::count(gCalls.begin(), gCalls.end(), "enter")); }
  // Returns a reference into the archive, so that tests can both set a flag and read what the game
  // wrote.
  static int& Seen(int word) { return GetTitleArchiver()->data_of<ArchiveMess>()->mWord[word]; }
  // Builds the message by hand instead of using Send(), because the bHandled flag left in it is
  // the result wanted.
  int Touch() {
    XUIMessageMouse mouse{};
    XUIMessage m;
    XuiMessage(&m, XM_MOUSE_DOWN);
    m.pvData = &mouse;
    m.cbData = sizeof(mouse);
    XuiSendMessage(XuiGetOuter(mGame->m_hObj), &m);
    return m.bHandled;
  }
  void Key(std::uint32_t code) {
    XUIMessageInput input{};
    input.dwKeyCode = code;
    Send(mGame->m_hObj, XM_KEY_DOWN, &input, sizeof(input));
  }
  void StateMessage(int state) {
    IStage::ISMessageMiniGameState message{state};
    Send(mGame->m_hObj, IStage::XM_MINI_GAME_STATE_CHANGED, &message, sizeof(message));
  }

  TestCatchScene* mGame = nullptr;
  // Starts at -1, so a Launch() that stops early cannot pass for one that counted zero entries.
  int mEnteredBeforeShown = -1;
};

TEST_F(CatchObjectSceneBaseTest, TheGameIsEnteredOnceOnItsFirstTickAsTheSceneOfLayerSix) {
  Launch();
  ASSERT_NE(nullptr, mGame);
  EXPECT_EQ(0, mEnteredBeforeShown) << "ticks before it is shown enter nothing";
  EXPECT_EQ(1, Entered());
  EXPECT_EQ(CatchObjectSceneBase::eGameState_Tutorial, mGame->GetGameState());
  EXPECT_EQ(7u, mGame->mHudLayer) << "the HUD opened with the parameters";
  EXPECT_NE(nullptr, ISCore_CurrentScene(IStage::eLayer_MiniGameHUD));
  EXPECT_EQ("Data/G/catch.xml", mGame->mConfigPath);
  ASSERT_NE(nullptr, mGame->mFactory);
  EXPECT_EQ(1u, CatchObjectParamReader::Get().mGame.mItemTypes.size()) << "the game's file was read";
  // Further ticks must not enter again, although the game is entered from a tick.
  Frames(20);
  EXPECT_EQ(1, Entered());
}

TEST_F(CatchObjectSceneBaseTest, PageEndsLeadFromTheTutorialThroughTheCountdownToPlayAndFromTheResultToWaiting) {
  Launch();
  // The value 5 can be told from the 1 the game writes; starting from 1 would not show whether the
  // flag was written.
  Seen(ArchiveMess::eWord_MiniGameTutorial2) = 5;
  PageEnds();
  EXPECT_EQ(1, Seen(ArchiveMess::eWord_MiniGameTutorial2)) << "set even when it was set";
  EXPECT_EQ(CatchObjectSceneBase::eGameState_Countdown, mGame->GetGameState());
  EXPECT_TRUE(mGame->mItems.empty());
  // The second page end closes the countdown. Items are made from here on, which is why the list
  // was still empty one step earlier.
  PageEnds();
  EXPECT_EQ(CatchObjectSceneBase::eGameState_Running, mGame->GetGameState());
  // Brings the next item forward, so three ticks are enough and the test does not depend on the
  // creation interval.
  mGame->mFactory->SetCreateInstantly();
  Frames(3);
  ASSERT_FALSE(mGame->mItems.empty()) << "the factory makes items while the game runs";
  CatchObjectItemFrame* first = CatchObjectItemFrame::FromHandle(mGame->mItems.front());
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(0, first->mItem->mPause);
  // Moving to the lost state pauses the items already there and calls GameEnd() once; the next
  // page end then leads to the finished state.
  mGame->ChangeGameState(CatchObjectSceneBase::eGameState_Lost);
  EXPECT_EQ(1, first->mItem->mPause) << "items stop with the result";
  EXPECT_EQ(1, std::count(gCalls.begin(), gCalls.end(), "end"));
  std::size_t const items = mGame->mItems.size();
  Frames(3);
  EXPECT_EQ(items, mGame->mItems.size()) << "no items after the game";
  PageEnds();
  EXPECT_EQ(CatchObjectSceneBase::eGameState_Finished, mGame->GetGameState());
  PageEnds();
  EXPECT_EQ(CatchObjectSceneBase::eGameState_Finished, mGame->GetGameState()) << "a page end while waiting";
}

TEST_F(CatchObjectSceneBaseTest, ATouchSkipsTheTutorialOnlyWhenThisSlotsTutorialWasSeen) {
  // Each case sets one flag and touches the tutorial. The first has the flag of its own slot and
  // skips; the second has another slot's flag and stays; the third has an id without a slot, so
  // even a set flag does not help.
  struct Case {
    char const* id;
    int seenWord;
    int after;
  } const cases[] = {
      {"MiniGame2", ArchiveMess::eWord_MiniGameTutorial2, CatchObjectSceneBase::eGameState_Countdown},
      {"MiniGame2", ArchiveMess::eWord_MiniGameTutorial1, CatchObjectSceneBase::eGameState_Tutorial},
      {"MiniGameX", ArchiveMess::eWord_MiniGameTutorial1, CatchObjectSceneBase::eGameState_Tutorial},
  };
  Launch();
  for (Case const& c : cases) {
    SCOPED_TRACE(c.id);
    IStage::g_pIStageContext->m_sMiniGameName = c.id;
    *GetTitleArchiver()->data_of<ArchiveMess>() = ArchiveMess();
    Seen(c.seenWord) = 1;
    // The first case leaves the tutorial, so the state is put back before each touch.
    mGame->ChangeGameState(CatchObjectSceneBase::eGameState_Tutorial);
    // The touch is reported as handled whether or not it skips anything.
    EXPECT_EQ(1, Touch());
    EXPECT_EQ(c.after, mGame->GetGameState());
  }
  IStage::g_pIStageContext->m_sMiniGameName = "MiniGameX";
  mGame->ChangeGameState(CatchObjectSceneBase::eGameState_Tutorial);
  PageEnds();
  // The flag of the first tutorial still holds 1 from the last case, so just the other two can
  // show an unwanted write.
  for (int word : {ArchiveMess::eWord_MiniGameTutorial2, ArchiveMess::eWord_MiniGameTutorial3})
    EXPECT_EQ(0, Seen(word)) << "an id without a slot writes no flag";
  mGame->ChangeGameState(CatchObjectSceneBase::eGameState_Finished);
  // The flag and the id now match, so it is the finished state alone that keeps the touch from
  // starting the countdown.
  Seen(ArchiveMess::eWord_MiniGameTutorial2) = 1;
  IStage::g_pIStageContext->m_sMiniGameName = "MiniGame2";
  EXPECT_EQ(1, Touch()) << "marked handled in any state";
  EXPECT_EQ(CatchObjectSceneBase::eGameState_Finished, mGame->GetGameState());
}

TEST_F(CatchObjectSceneBaseTest, RetryResetsToTheTutorialWhileStartAndKeysOutsideTheEndStatesDoNothing) {
  Launch();
  // Two page ends lead through the tutorial and the countdown to the running game.
  PageEnds();
  PageEnds();
  mGame->mFactory->SetCreateInstantly();
  Frames(2);
  ASSERT_FALSE(mGame->mItems.empty());
  StateMessage(4);
  EXPECT_EQ(CatchObjectSceneBase::eGameState_Running, mGame->GetGameState()) << "start does nothing here";
  Key(2);
  Key(1);
  EXPECT_EQ(CatchObjectSceneBase::eGameState_Running, mGame->GetGameState()) << "keys act only at the end";
  EXPECT_EQ(0, std::count(gCalls.begin(), gCalls.end(), "reset"));
  // Message 7 is the retry. It resets even in the running game, where the retry key was ignored
  // just before.
  StateMessage(7);
  EXPECT_EQ(1, std::count(gCalls.begin(), gCalls.end(), "reset"));
  EXPECT_EQ(CatchObjectSceneBase::eGameState_Tutorial, mGame->GetGameState());
  EXPECT_TRUE(mGame->mItems.empty()) << "the items went with the reset";
  mGame->ChangeGameState(CatchObjectSceneBase::eGameState_Finished);
  Key(2);
  EXPECT_EQ(2, std::count(gCalls.begin(), gCalls.end(), "reset")) << "the retry key at the end";
  EXPECT_EQ(CatchObjectSceneBase::eGameState_Tutorial, mGame->GetGameState());
}

TEST_F(CatchObjectSceneBaseTest, TheCleanUpRemovesItemsOutsideTheBandAndKeepsThoseOnItsEdges) {
  Launch();
  // The values lie on and just beyond both edges: 19 and 461 go, 20 and 460 stay. The hot point is
  // set directly and no tick follows before the clean-up, so nothing moves in between.
  for (float x : {19.0f, 20.0f, 300.0f, 460.0f, 461.0f}) {
    CatchObjectEffect* effect = mGame->mFactory->CreateItem_Effect("CatchObject.ItemType.Type1");
    ASSERT_NE(nullptr, effect);
    effect->mHotPoint.x = x;
  }
  mGame->CleanItem();
  std::vector<float> kept;
  for (_XUIOBJ* item : mGame->mItems) kept.push_back(CatchObjectItemFrame::FromHandle(item)->GetHotPoint().x);
  // The survivors keep the order in which they were made.
  EXPECT_EQ((std::vector<float>{20, 300, 460}), kept);
}

TEST_F(CatchObjectSceneBaseTest, LeavingClosesTheHudAndTheGoneSceneTakesItsParametersAlong) {
  Launch();
  // Message 6 leaves the game. The HUD closes within the message, while the scene itself goes
  // during the frames that follow.
  StateMessage(6);
  EXPECT_EQ(HudScene::kNoLayer, mGame->mHudLayer);
  Frames(30);
  // The instance pointer is read directly because Get() would make a new reader and hide that the
  // old one is gone.
  typedef Singleton<CatchObjectParamReader, Tag_Singleton_Manual> Reader;
  EXPECT_EQ(nullptr, Reader::instance_) << "the parameters went with the scene";
}

}  // namespace
