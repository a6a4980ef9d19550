// The canvas: drawing order of slots and scenes, navigations with their
// transitions and end notices, and pointer and key routing.
#include "Base/InputMessage.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/XuiFocus.h"
#include "XuiSceneTestKit.h"

namespace {

using Handles = std::vector<_XUIOBJ*>;

// Kept outside the test because the message filter that fills it captures nothing.
std::vector<std::uint32_t> sCodes;  // key codes of XM_KEY_DOWN deliveries

// The first argument is the slot and the second the distance. The scenes are added as top, near,
// far, so the expected order cannot come from the order of the children: slot 1 comes before slot
// 2, and within slot 1 distance 5 before 1.
TEST_F(SceneTest, SlotsDrawInOrderAndFartherScenesFirst) {
  _XUIOBJ* top = NewScene(2, 9);
  _XUIOBJ* near = NewScene(1, 1);
  _XUIOBJ* far = NewScene(1, 5);
  for (_XUIOBJ* s : {top, near, far}) ASSERT_EQ(XuiElementAddChild(mCanvas, s), 0);
  EXPECT_EQ(Drawn(), (Handles{far, near, top}));
}

TEST_F(SceneTest, ForwardKeepsTheOldSceneAliveUndrawnAndBackDestroysTheLeftScene) {
  _XUIOBJ* first = NewScene(1, 0, 5, 5, 5, 5);
  ShowFirst(first);
  ASSERT_TRUE(Linked(first));
  _XUIOBJ* second = NewScene(1, 0, 5, 5, 5, 5);
  // The request carries a scene that already exists, which lets the test compare handles
  // afterwards.
  XuiSceneInitData init = Request(second);
  EXPECT_EQ(Canvas()->NavigateForward(1, &init), 0);
  EXPECT_EQ(Canvas()->CurrentScene(1), second);
  EXPECT_EQ(Canvas()->InTransition(1), 1);
  EXPECT_EQ(Drawn(), (Handles{first, second})) << "both halves are drawn while they play";
  XuiSceneInitData another = Request(NewScene(1));
  EXPECT_EQ(Canvas()->NavigateForward(1, &another), XUI_E_FAIL) << "refused while in transition";

  // Thirty frames are well over the five that each transition lasts, so both halves have ended.
  Frames(30);
  EXPECT_EQ(Canvas()->InTransition(1), 0);
  EXPECT_TRUE(Linked(second));
  EXPECT_FALSE(Linked(first));
  EXPECT_TRUE(XuiHandleIsValid(first)) << "kept as the back scene";
  EXPECT_EQ(Xui::XuiSceneGetBackScene(second), first);
  EXPECT_EQ(Drawn(), Handles{second}) << "a kept back scene is not drawn";

  EXPECT_EQ(Canvas()->NavigateBack(1), 0);
  EXPECT_EQ(Canvas()->CurrentScene(1), first);
  Frames(30);
  // The first scene comes in when shown, goes out under the second and comes back in on return.
  // The second sees just its arrival and its leaving by going back.
  EXPECT_EQ(Kinds(first, XM_TRANSITION_START),
            (std::vector<std::uint32_t>{kXuiTransitionTo, kXuiTransitionFrom, kXuiTransitionBackTo}));
  EXPECT_EQ(Kinds(second, XM_TRANSITION_START), (std::vector<std::uint32_t>{kXuiTransitionTo, kXuiTransitionBackFrom}));
  // Scenes that are done with wait in a queue, so whether a handle has died can be told only after
  // the queue is run.
  Xui::XuiDestroyObjectInQueue();
  EXPECT_FALSE(XuiHandleIsValid(second)) << "the scene left by going back dies";
  EXPECT_TRUE(Linked(first));
  EXPECT_EQ(Canvas()->NavigateBack(1), XUI_E_FAIL) << "no back scene any more";
  EXPECT_TRUE(NavigateEnds(first).empty()) << "forward and back send no end notice";
}

TEST_F(SceneTest, ANewPageDropsTheWholeBackChain) {
  _XUIOBJ* page = NewScene(1, 0, 3, 3);
  ShowFirst(page);
  std::vector<_XUIOBJ*> pages{page};
  // Three steps forward leave four scenes in the slot, one current and three behind it. Each step
  // needs its frames played out, as a slot in transition refuses the next navigation.
  for (int i = 0; i < 3; ++i) {
    XuiSceneInitData init = Request(NewScene(1, 0, 3, 3));
    ASSERT_EQ(Canvas()->NavigateForward(1, &init), 0);
    Frames(10);
    pages.push_back(init.hScene);
  }
  XuiSceneInitData init = Request(NewScene(1, 0, 3, 3));
  ASSERT_EQ(Canvas()->NavigateNewPage(1, &init), 0);
  Frames(10);
  Xui::XuiDestroyObjectInQueue();
  // All four go, the one that was on screen as well as the three that were kept behind it.
  for (_XUIOBJ* old : pages) EXPECT_FALSE(XuiHandleIsValid(old));
  EXPECT_TRUE(Canvas()->m_mapUnlinkedScenes[1].empty());
  EXPECT_EQ(Drawn(), Handles{init.hScene});
}

TEST_F(SceneTest, TheEndNoticeWaitsForBothHalvesInEitherOrder) {
  struct Case {
    std::uint32_t incoming, outgoing;
  };
  // After 6 frames the half of 3 has ended and the half of 12 has not; 20 more end both. The
  // second case swaps the lengths, so the notice cannot hang on one particular half.
  for (Case c : {Case{3, 12}, Case{12, 3}}) {
    gScenes.seen.clear();
    _XUIOBJ* old = NewScene(1, 0, 1, c.outgoing);
    // Forgets the page of the round before, so that the slot starts each round without a current
    // one.
    Canvas()->m_mapNavScenes.clear();
    ShowFirst(old);
    _XUIOBJ* next = NewScene(1, 0, c.incoming);
    XuiSceneInitData init = Request(next);
    ASSERT_EQ(Canvas()->NavigateNewPage(1, &init), 0);
    Frames(6);
    EXPECT_TRUE(NavigateEnds(next).empty()) << "only one half has ended";
    // The notice names the incoming scene, also when the outgoing one is the last to finish.
    Frames(20);
    EXPECT_EQ(NavigateEnds(next), Handles{next}) << "one notice naming the new page";
    Xui::XuiDestroyObjectInQueue();
    EXPECT_FALSE(XuiHandleIsValid(old));
  }
}

TEST_F(SceneTest, ANewPageWithoutRequestShowsAnEmptyScene) {
  _XUIOBJ* old = NewScene(1);
  ShowFirst(old);
  // No request means no scene to show, so the canvas makes an empty one itself and gives it the
  // slot of the call.
  ASSERT_EQ(Canvas()->NavigateNewPage(1, nullptr), 0);
  _XUIOBJ* empty = Canvas()->CurrentScene(1);
  ASSERT_NE(empty, old);
  EXPECT_NE(S(empty), nullptr);
  EXPECT_TRUE(Linked(empty)) << "no frames: linked within the call";
  EXPECT_EQ(S(empty)->m_dwNavSlot, 1u);
  EXPECT_FALSE(XuiSceneIsInTransition(empty));
}

TEST_F(SceneTest, OneByOneGoesThroughAPlaceholderToThePendingPage) {
  _XUIOBJ* listener = NewScene(0);  // a linked child of another slot hears every notice
  ASSERT_EQ(XuiElementAddChild(mCanvas, listener), 0);
  _XUIOBJ* old = NewScene(1, 0, 1, 4);
  ShowFirst(old);
  _XUIOBJ* real = NewScene(1, 0, 4);
  XuiSceneInitData init = Request(real);
  // The old scene first gives way to a placeholder; the requested scene is held back as the slot's
  // pending page until that change is over.
  ASSERT_EQ(Canvas()->NavigateOneByOne(1, &init), 0);
  _XUIOBJ* placeholder = Canvas()->CurrentScene(1);
  EXPECT_NE(placeholder, real);
  XuiSceneInitData again = Request(NewScene(1));
  EXPECT_EQ(Canvas()->NavigateOneByOne(1, &again), XUI_E_FAIL) << "a page is still pending";
  // The old scene's four frames end here and the pending page is started. The next ten frames are
  // for the real page's own arrival.
  Frames(10);
  EXPECT_EQ(Canvas()->CurrentScene(1), real);
  Frames(10);
  // The way through the placeholder is two navigations, so the listener hears two end notices, the
  // placeholder's first.
  EXPECT_EQ(NavigateEnds(listener), (Handles{placeholder, real}));
  EXPECT_TRUE(Canvas()->m_mapPendingPages.empty());
}

TEST_F(SceneTest, AFailedOneByOneNavigationDoesNotBlockItsSlot) {
  _XUIOBJ* old = NewScene(1);
  ShowFirst(old);
  XuiSceneInitData init = Request(NewScene(1));
  // Makes every transition start fail, so the navigation breaks off partway, at a point where a
  // pending page could be left behind.
  XuiMessageFilter previous = XuiSetMessageFilter(
      [](_XUIOBJ*, XUIMessage* m) { return m->dwMessage == XM_TRANSITION_START ? XUI_E_OUTOFMEMORY : XUI_S_OK; });
  EXPECT_EQ(Canvas()->NavigateOneByOne(1, &init), XUI_E_OUTOFMEMORY);
  // The filter applies to all messages, so it must be taken out before the navigation that is
  // expected to work.
  XuiSetMessageFilter(previous);
  EXPECT_EQ(Canvas()->CurrentScene(1), old);
  // A page left here would make the slot refuse the last call below as still pending, and the slot
  // would stay blocked.
  EXPECT_TRUE(Canvas()->m_mapPendingPages.empty());
  EXPECT_TRUE(Canvas()->m_mapNavigateEndTags.empty());
  EXPECT_EQ(Canvas()->NavigateOneByOne(1, &init), 0);
}

// Nothing was ever shown in slot 3, and having a request for it is not enough. Queries on such a
// slot give 0 and null instead of failing.
TEST_F(SceneTest, NavigationsNeedASlotWithAPageAndNoTransition) {
  XuiSceneInitData init = Request(NewScene(3));
  EXPECT_EQ(Canvas()->NavigateForward(3, &init), XUI_E_FAIL);
  EXPECT_EQ(Canvas()->NavigateBack(3), XUI_E_FAIL);
  EXPECT_EQ(Canvas()->NavigateNewPage(3, &init), XUI_E_FAIL);
  EXPECT_EQ(Canvas()->NavigateOneByOne(3, &init), XUI_E_FAIL);
  EXPECT_EQ(Canvas()->InTransition(3), 0);
  EXPECT_EQ(Canvas()->CurrentScene(3), nullptr);
}

TEST_F(SceneTest, ASkippedTransitionEndsAtOnce) {
  _XUIOBJ* scene = NewScene(1, 0, 30);
  Xui::XuiElementFromHandle(scene)->AttachToParent(E(mCanvas));
  XUIMessage m;
  XUIMessageTransition t;
  XuiMessageTransitionStart(&m, &t, kXuiTransitionTo, kXuiTransitionIncoming, 1, scene);
  // The scene's transition would last 30 frames and no frame is run here, so an immediate end can
  // come only from this flag.
  t.bSkip = 1;
  EXPECT_EQ(XuiBubbleMessage(scene, &m), 0);
  EXPECT_FALSE(XuiSceneIsInTransition(scene));
  EXPECT_TRUE(Linked(scene));
}

// ---- input ----

class CanvasInputTest : public SceneTest {
 protected:
  // Sets up two buttons that do not overlap: mPlain covers 0 to 100 by 0 to 40, mParent 200 to 300
  // by 100 to 140. The small child in mParent is what makes the canvas treat the two differently
  // when it gives out the focus.
  void SetUp() override {
    SceneTest::SetUp();
    mScene = NewScene(0);
    ShowFirst(mScene);
    mPlain = Control("SpyButton", mScene, 100, 40);
    mParent = Control("SpyButton", mScene, 100, 40);
    float const at[3] = {200, 100, 0};
    XuiElementSetPosition(mParent, at);
    Control("XuiControl", mParent, 10, 10);
    Drawn();  // brings the transforms up to date
    XuiSetMouseUser(0);
  }
  // The message points at the local mouse payload, which lives until the broadcast has returned.
  // Pass handled to learn whether somebody took the touch.
  std::int32_t Touch(std::uint32_t type, float x, float y, std::int32_t* handled = nullptr) {
    XUIMessage m;
    XUIMessageMouse mouse;
    XuiMessage(&m, type);
    _XuiMessageExtra(&m, &mouse, sizeof(mouse));
    mouse.x = x;
    mouse.y = y;
    std::int32_t const status = XuiBroadcastInputMessage(mCanvas, &m);
    if (handled) *handled = m.bHandled;
    return status;
  }
  int Count(_XUIOBJ* who, std::uint32_t id) const {
    int n = 0;
    for (SpyButton::Press const& p : SpyButton::sPresses) n += p.who == who && p.id == id;
    return n;
  }
  _XUIOBJ* mScene = nullptr;
  _XUIOBJ* mPlain = nullptr;
  _XUIOBJ* mParent = nullptr;
};

TEST_F(CanvasInputTest, ATouchFocusesALeafControlAndClearsFocusOnAControlWithChildren) {
  std::int32_t handled = 0;
  EXPECT_EQ(Touch(XM_MOUSE_DOWN, 10.7f, 10.2f, &handled), 0);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(XuiElementGetUserFocus(0), mPlain);
  EXPECT_EQ(Count(mPlain, XM_MOUSE_DOWN), 1);

  // Inside mParent but beyond its 10 x 10 child, which ends at 210, so the press is meant for
  // mParent itself.
  EXPECT_EQ(Touch(XM_MOUSE_DOWN, 250, 120, &handled), 0);
  EXPECT_EQ(XuiElementGetUserFocus(0), nullptr) << "a control with children takes no focus";
  EXPECT_EQ(Count(mParent, XM_MOUSE_DOWN), 1) << "but it is pressed";

  // Gives the focus back first; otherwise it would be empty already and the touch at 450, 260,
  // outside both buttons, would prove nothing.
  XuiElementSetUserFocus(mPlain, 0);
  EXPECT_EQ(Touch(XM_MOUSE_DOWN, 450, 260, &handled), 0);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(XuiElementGetUserFocus(0), nullptr) << "empty space clears the focus";
}

TEST_F(CanvasInputTest, AMouseUpNobodyTakesReachesTheControlUnderThePointer) {
  XuiElementSetUserFocus(mPlain, 0);
  std::int32_t handled = 0;
  EXPECT_EQ(Touch(XM_MOUSE_UP, 250.6f, 120.2f, &handled), 0);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(Count(mPlain, XM_MOUSE_UP), 1) << "the focused control is asked first";
  ASSERT_EQ(Count(mParent, XM_MOUSE_UP), 1) << "then the one under the pointer";
  // The last press recorded is that of the button under the pointer, and its position still has
  // the fraction that was sent.
  EXPECT_FLOAT_EQ(SpyButton::sPresses.back().x, 250.6f);

  SpyButton::sPresses.clear();
  // From here on the focused button takes the release, which ends its way to the button under the
  // pointer.
  SpyButton::sHandleUp = true;
  Touch(XM_MOUSE_UP, 250, 120);
  EXPECT_EQ(Count(mParent, XM_MOUSE_UP), 0) << "a focused control that handles it ends the up";

  SpyButton::sPresses.clear();
  Touch(XM_MOUSE_MOVE, 250, 120);
  EXPECT_EQ(Count(mPlain, XM_MOUSE_MOVE), 1);
  EXPECT_EQ(Count(mParent, XM_MOUSE_MOVE), 0) << "moves go only to the focused control";
}

TEST_F(CanvasInputTest, KeysReachTheFocusedControlWithTheirCode) {
  XuiElementSetUserFocus(mPlain, 0);
  SpyControl::sSeen.clear();
  // The press goes in with 8 and is delivered as key code 3, so the expected codes are the
  // translated ones.
  InputMessage const press{InputMessage::eKeyDown, 8, 0};
  // Looks on and returns 0, which lets the message pass to its receiver.
  auto filter = [](_XUIOBJ*, XUIMessage* m) -> std::int32_t {
    if (m->dwMessage == XM_KEY_DOWN) sCodes.push_back(static_cast<XUIMessageInput*>(m->pvData)->dwKeyCode);
    return 0;
  };
  XuiMessageFilter previous = XuiSetMessageFilter(filter);
  EXPECT_EQ(XuiProcessInputMessage(mCanvas, press, nullptr), 0);
  XuiSetMessageFilter(previous);
  // An assertion, because the two reads below would go past the end of a shorter list.
  ASSERT_GE(sCodes.size(), 2u) << "the canvas, then the focused control";
  EXPECT_EQ(sCodes[0], 3u);
  EXPECT_EQ(sCodes[1], 3u);
  sCodes.clear();
}

}  // namespace
