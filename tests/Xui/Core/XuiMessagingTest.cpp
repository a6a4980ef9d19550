/*
 * Checks the routes a message can take: through the class levels of one object (send), up its
 * ancestors (bubble), over a subtree (broadcast), or to render delegates in place of the
 * procedures. The fixture's Log keeps each procedure call as object, class and message, and
 * handlers installed by class name make a level handle or fail, so a test compares the logged path
 * with the expected one. Trace settings and the message filter are global, so the tests that
 * change them put them back.
 */
#include "Xui/Core/XuiMessaging.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/StillScene.h"
#include "Base/Trace.h"

#include "XuiTestClasses.h"

using xuitest::AddChild;
using xuitest::Delivery;
using xuitest::Handlers;
using xuitest::Log;
using xuitest::XuiFixture;

namespace {

// Takes the one message given by id and lets others pass. The status is 0 either way, because
// bHandled is what ends the walk here.
std::int32_t HandleId(std::uint32_t id, XUIMessage* message) {
  if (message->dwMessage == id) message->bHandled = 1;
  return 0;
}

// Folds the log into the order in which objects were reached. A button logs up to three entries in
// a row, one per level, and they become one. Only neighbours are merged, so an object visited
// again later would show up twice.
std::vector<_XUIOBJ*> Receivers() {
  std::vector<_XUIOBJ*> outers;
  for (Delivery const& d : Log()) {
    if (outers.empty() || outers.back() != d.mOuter) outers.push_back(d.mOuter);
  }
  return outers;
}

}  // namespace

TEST(XuiMessageBlock, InitialisersFillTheBlock) {
  XUIMessage message;
  // Filled with 7 so that the 0 read back from the last word shows that attaching the payload
  // cleared it. Three words of 4 bytes make the cbData of 12.
  std::uint32_t payload[3] = {7, 7, 7};
  XuiMessage(&message, XM_TIMER);
  _XuiMessageExtra(&message, payload, sizeof(payload));
  EXPECT_EQ(message.cbSize, 20u);
  EXPECT_EQ(message.dwMessage, XM_TIMER);
  EXPECT_EQ(message.bHandled, 0);
  EXPECT_EQ(message.cbData, 12u);
  EXPECT_EQ(message.pvData, payload);
  EXPECT_EQ(payload[2], 0u);
}

TEST_F(XuiFixture, SendWalksTheLevelsUntilHandled) {
  _XUIOBJ* button = Make("XuiButton");
  XUIMessage message;
  XuiMessage(&message, XM_GET_BOUNDS);
  EXPECT_EQ(XuiSendMessage(button, &message), 0);
  EXPECT_EQ(message.bHandled, 0);
  // No handler takes the message, so the walk runs through the button, control and element levels:
  // three entries.
  EXPECT_EQ(Log().size(), 3u);

  Log().clear();
  Handlers()["XuiControl"] = [](_XUIOBJ*, XUIMessage* m) { return HandleId(XM_GET_BOUNDS, m); };
  XuiMessage(&message, XM_GET_BOUNDS);
  EXPECT_EQ(XuiSendMessage(button, &message), 0);
  EXPECT_TRUE(message.bHandled);
  EXPECT_EQ(Log(),
            (std::vector<Delivery>{{button, "XuiButton", XM_GET_BOUNDS}, {button, "XuiControl", XM_GET_BOUNDS}}));

  // A send starts at the level it is given.
  Log().clear();
  XuiMessage(&message, XM_PRESS);
  // The cast gives the element level of the same object, so the button and control levels are
  // skipped, while the logged outer is still the button.
  XuiSendMessage(XuiDynamicCast(button, mElement), &message);
  EXPECT_EQ(Log(), (std::vector<Delivery>{{button, "XuiElement", XM_PRESS}}));
}

TEST_F(XuiFixture, FailingLevelEndsTheSend) {
  _XUIOBJ* button = Make("XuiButton");
  Handlers()["XuiButton"] = [](_XUIOBJ*, XUIMessage*) -> std::int32_t { return XUI_E_FAIL; };
  XUIMessage message;
  XuiMessage(&message, XM_PRESS);
  EXPECT_EQ(XuiSendMessage(button, &message), XUI_E_FAIL);
  // The outermost level fails, so neither of its base levels is called.
  EXPECT_EQ(Log().size(), 1u);
  EXPECT_EQ(XuiSendMessage(nullptr, &message), XUI_E_INVALID_HANDLE);
}

TEST_F(XuiFixture, BubbleClimbsToTheFirstAncestorThatHandles) {
  _XUIOBJ* canvas = Make("XuiCanvas");
  _XUIOBJ* scene = Make("XuiScene");
  _XUIOBJ* button = Make("XuiButton");
  AddChild(canvas, scene);
  AddChild(scene, button);

  XUIMessage message;
  XUINotify notify;
  XuiMessage(&message, XM_NOTIFY);
  _XuiMessageExtra(&message, &notify, sizeof(notify));
  EXPECT_EQ(XuiBubbleMessage(button, &message), 0);
  EXPECT_EQ(Receivers(), (std::vector<_XUIOBJ*>{button, scene, canvas}));

  Log().clear();
  Handlers()["XuiScene"] = [](_XUIOBJ*, XUIMessage* m) { return HandleId(XM_NOTIFY, m); };
  // A failure on the source's own levels ends only its chain.
  Handlers()["XuiButton"] = [](_XUIOBJ*, XUIMessage*) -> std::int32_t { return XUI_E_FAIL; };
  XuiMessage(&message, XM_NOTIFY);
  // The button's failure is not returned. The climb goes on to the scene, which handles the
  // message, so the status is 0 and the canvas is not reached.
  EXPECT_EQ(XuiBubbleMessage(button, &message), 0);
  EXPECT_TRUE(message.bHandled);
  EXPECT_EQ(Receivers(), (std::vector<_XUIOBJ*>{button, scene}));

  // A failing ancestor ends the bubble with its status.
  Log().clear();
  Handlers()["XuiScene"] = [](_XUIOBJ*, XUIMessage*) -> std::int32_t { return XUI_E_NOT_A_CONTROL; };
  XuiMessage(&message, XM_NOTIFY);
  // The button still fails as before, but the scene's status is the one that comes back.
  EXPECT_EQ(XuiBubbleMessage(button, &message), XUI_E_NOT_A_CONTROL);
  EXPECT_EQ(Receivers(), (std::vector<_XUIOBJ*>{button, scene}));
  // A null source gives 0 here, whereas XuiSendMessage refuses it with XUI_E_INVALID_HANDLE.
  EXPECT_EQ(XuiBubbleMessage(nullptr, &message), 0);
}

TEST_F(XuiFixture, BroadcastVisitsTheSubtreeOnceInPreOrder) {
  _XUIOBJ* root = Make("XuiCanvas");
  _XUIOBJ* first = Make("XuiScene");
  _XUIOBJ* grandchild = Make("XuiButton");
  _XUIOBJ* second = Make("XuiControl");
  AddChild(root, first);
  AddChild(first, grandchild);
  AddChild(root, second);
  // Handled ends one object's chain only; a failure is traced and passed over.
  Handlers()["XuiScene"] = [](_XUIOBJ*, XUIMessage* m) { return HandleId(XM_INIT_RESOURCES, m); };
  Handlers()["XuiButton"] = [](_XUIOBJ*, XUIMessage*) -> std::int32_t { return XUI_E_FAIL; };

  XUIMessage message;
  XuiMessage(&message, XM_INIT_RESOURCES);
  // The trace level and category are global, so both are saved here and restored once the output
  // is captured. The level is set to stdout because the test reads the trace from there.
  unsigned const savedLevel = getTraceLevel();
  unsigned const savedCategory = getTraceCategory();
  setTraceLevel(kTraceLevelStdout);
  setTraceCategory(0);  // the framework's traces force their category on
  testing::internal::CaptureStdout();
  EXPECT_EQ(XuiBroadcastMessage(root, &message), 0);
  std::string const printed = testing::internal::GetCapturedStdout();
  setTraceLevel(savedLevel);
  setTraceCategory(savedCategory);
  EXPECT_NE(printed.find("[XuiBroadcastMessage] message = 41"), std::string::npos) << printed;
  EXPECT_NE(printed.find("XM_INIT_RESOURCES failed"), std::string::npos) << printed;
  EXPECT_EQ(Receivers(), (std::vector<_XUIOBJ*>{root, first, grandchild, second}));
  // The canvas runs both its levels, the scene stops at its first by handling, the button at its
  // first by failing, and the control runs both.
  EXPECT_EQ(Log().size(), 2u + 1u + 1u + 2u);
  EXPECT_EQ(XuiBroadcastMessage(nullptr, &message), 0);
}

// Another message an element does not take (a look it has not) is the
// scene's usual course: traced only when the diagnostics are asked for.
TEST_F(XuiFixture, ABroadcastAnElementDoesNotTakeIsTracedOnlyAsADiagnostic) {
  _XUIOBJ* root = Make("XuiCanvas");
  _XUIOBJ* button = Make("XuiButton");
  AddChild(root, button);
  Handlers()["XuiButton"] = [](_XUIOBJ*, XUIMessage*) -> std::int32_t { return XUI_E_FAIL; };
  unsigned const savedLevel = getTraceLevel();
  unsigned const savedCategory = getTraceCategory();
  unsigned const savedMask = getTraceCategoryMask();
  setTraceLevel(kTraceLevelStdout);
  setTraceCategory(0);
  // Slot 0 holds the output under the mask found on entry, slot 1 the output with every category
  // let through.
  std::string printed[2];
  for (int asked = 0; asked < 2; ++asked) {
    setTraceCategoryMask(asked ? kTraceCategoryAll : savedMask);
    XUIMessage message;
    XuiMessage(&message, XM_PLAY_VISUAL);
    testing::internal::CaptureStdout();
    XuiBroadcastMessage(root, &message);
    printed[asked] = testing::internal::GetCapturedStdout();
  }
  setTraceCategoryMask(savedMask);
  setTraceLevel(savedLevel);
  setTraceCategory(savedCategory);
  EXPECT_EQ(printed[0], "");
  EXPECT_NE(printed[1].find("[XuiBroadcastMessage] message = 2006"), std::string::npos) << printed[1];
}

TEST_F(XuiFixture, InputGoesToTheParentThenTheTopmostChildFirst) {
  _XUIOBJ* parent = Make("XuiScene");
  _XUIOBJ* below = Make("XuiButton");
  _XUIOBJ* above = Make("XuiControl");
  AddChild(parent, below);
  AddChild(parent, above);
  XUIMessage message;
  XuiMessage(&message, XM_MOUSE_DOWN);
  EXPECT_EQ(XuiBroadcastInputMessage(parent, &message), 0);
  // The child added last counts as topmost and is asked first, whereas XuiBroadcastMessage goes
  // through the children in the order they were added.
  EXPECT_EQ(Receivers(), (std::vector<_XUIOBJ*>{parent, above, below}));

  Log().clear();
  // The scene has a XuiControl level of its own, so this handler runs for it as well. Handling the
  // message there would end the broadcast before it reached a child.
  Handlers()["XuiControl"] = [](_XUIOBJ* level, XUIMessage* m) -> std::int32_t {
    // Only the child on top takes it; the scene's control level lets it pass.
    if (XuiGetObjectClass(XuiGetOuter(level)) != XuiFindClass("XuiScene")) return HandleId(XM_MOUSE_DOWN, m);
    return 0;
  };
  XuiMessage(&message, XM_MOUSE_DOWN);
  EXPECT_EQ(XuiBroadcastInputMessage(parent, &message), 0);
  EXPECT_TRUE(message.bHandled);
  EXPECT_EQ(Receivers(), (std::vector<_XUIOBJ*>{parent, above}));
}

namespace {
int gFilterCalls = 0;
// Runs ahead of the procedures; setting bHandled is enough to keep the message from them. The
// count shows how many messages passed through.
std::int32_t SwallowEverything(_XUIOBJ*, XUIMessage* message) {
  ++gFilterCalls;
  message->bHandled = 1;
  return 0;
}
}  // namespace

TEST_F(XuiFixture, FilterThatHandlesEverythingSilencesEveryDelivery) {
  _XUIOBJ* button = Make("XuiButton");
  gFilterCalls = 0;
  EXPECT_EQ(XuiSetMessageFilter(SwallowEverything), nullptr);
  XUIMessage message;
  XuiMessage(&message, XM_PRESS);
  EXPECT_EQ(XuiSendMessage(button, &message), 0);
  // Initialised again, because the filter has set bHandled in the block and the next route should
  // start from an unhandled message.
  XuiMessage(&message, XM_PRESS);
  EXPECT_EQ(XuiBubbleMessage(button, &message), 0);
  XuiMessage(&message, XM_PRESS);
  EXPECT_EQ(XuiBroadcastMessage(button, &message), 0);
  XuiDestroyObject(button);
  // XM_DESTROY is sent during this drain, not by XuiDestroyObject. It is the fourth message to
  // meet the filter, after the send, the bubble and the broadcast.
  Xui::XuiDestroyObjectInQueue();
  EXPECT_EQ(gFilterCalls, 4);
  EXPECT_TRUE(Log().empty());
  EXPECT_FALSE(XuiHandleIsValid(button)) << "a handled destroy skips the procedures, not the destruction";
  // Setting a filter returns the previous one. Null removes it, so that it does not swallow the
  // messages of later tests.
  EXPECT_EQ(XuiSetMessageFilter(nullptr), SwallowEverything);
}

namespace {

// Plays the part of an object that draws. Render notes the painter's id and, with mTake set,
// reports the render as handled. Delegates are bound to the painter's address, so it has to
// outlive their use.
struct Painter {
  std::vector<int> mCalls;
  int mId = 0;
  bool mTake = false;
  std::int32_t Render(XUIMessageRender*, int& handled) {
    mCalls.push_back(mId);
    if (mTake) handled = 1;
    return 0;
  }
};

}  // namespace

TEST_F(XuiFixture, RenderCallsTheDelegatesOfTheLevelsThatHaveOne) {
  _XUIOBJ* button = Make("XuiButton");
  XUIMessage message;
  XuiMessage(&message, XM_RENDER);
  EXPECT_EQ(XuiInvokeRender(button, &message), 0) << "no delegate draws nothing";

  Painter painter;
  XuiRenderDelegate outer = XuiRenderDelegate::Bind<Painter, &Painter::Render>(&painter);
  ASSERT_EQ(XuiSetRenderDelegate(button, &outer), 0);
  XuiRenderDelegate* elementDelegate = nullptr;
  // The call gives a pointer to the delegate kept for the element level, so assigning through it
  // installs a delegate for that level without touching the button's.
  ASSERT_EQ(XuiGetRenderDelegate(XuiDynamicCast(button, mElement), &elementDelegate), 0);
  Painter base;
  base.mId = 1;
  *elementDelegate = XuiRenderDelegate::Bind<Painter, &Painter::Render>(&base);

  // The button and element levels have a delegate and the control level between them has none. It
  // is passed over, and each painter is called once.
  EXPECT_EQ(XuiInvokeRender(button, &message), 0);
  EXPECT_EQ(painter.mCalls.size(), 1u);
  EXPECT_EQ(base.mCalls.size(), 1u);
  EXPECT_TRUE(Log().empty()) << "procedures are not called";

  painter.mTake = true;
  XuiMessage(&message, XM_RENDER);
  EXPECT_EQ(XuiInvokeRender(button, &message), 0);
  EXPECT_TRUE(message.bHandled);
  EXPECT_EQ(base.mCalls.size(), 1u) << "a handled render stops at the level that took it";

  EXPECT_EQ(XuiInvokeRender(nullptr, &message), XUI_E_INVALID_HANDLE);
  EXPECT_EQ(XuiSetRenderDelegate(nullptr, &outer), XUI_E_INVALID_HANDLE);
  EXPECT_EQ(XuiGetRenderDelegate(nullptr, &elementDelegate), XUI_E_INVALID_HANDLE);
}

TEST_F(XuiFixture, AQuestionLeavesTheSceneStillWhileAnyOtherMessageOrAnUntrackedCallbackMovesIt) {
  _XUIOBJ* button = Make("XuiButton");
  Painter painter;
  // A walk of the scene through the button's callback, tracked or not.
  const auto walk = [&](bool tracked) {
    XuiRenderDelegate d = XuiRenderDelegate::Bind<Painter, &Painter::Render>(&painter);
    if (tracked) d = d.Tracked();
    ASSERT_EQ(XuiSetRenderDelegate(button, &d), 0);
    StillScene::WalkBegin();
    // Lives until the lambda returns, so the render runs within its scope and Clean is asked after
    // it has ended.
    StillScene::Root root;
    XUIMessage message;
    XuiMessage(&message, XM_RENDER);
    XuiInvokeRender(button, &message);
  };
  walk(true);
  EXPECT_TRUE(StillScene::Clean());
  // The questions follow one another without a new walk, so the state must stay clean through all
  // three.
  for (std::uint32_t question : {XM_GET_BOUNDS, XM_GET_SHOW_STATE, XM_HITTEST}) {
    XUIMessage message;
    XuiMessage(&message, question);
    XuiSendMessage(button, &message);
    EXPECT_TRUE(StillScene::Clean()) << "message " << question;
  }
  for (std::uint32_t told : {XM_TIMER, XM_SET_SHOW_STATE, XM_NOTIFY}) {
    // A told message leaves the scene unclean, so each round starts with a fresh tracked walk.
    // Without it, the second and third messages would pass on the effect of the first.
    walk(true);
    XUIMessage message;
    XuiMessage(&message, told);
    XuiSendMessage(button, &message);
    EXPECT_FALSE(StillScene::Clean()) << "message " << told;
  }
  walk(false);
  EXPECT_FALSE(StillScene::Clean()) << "an untracked callback";
  // A tracked walk makes the scene clean again, so the mark left by the untracked callback does
  // not last.
  walk(true);
  EXPECT_TRUE(StillScene::Clean());
}
