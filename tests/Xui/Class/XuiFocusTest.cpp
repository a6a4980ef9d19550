// Focus records per user, the kill-focus and set-focus messages, the initial
// focus search and the key hand-out.
#include "Xui/XuiFocus.h"

#include "Xui/Core/XuiStatus.h"
#include "XuiControlTestKit.h"

namespace {

class FocusTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    XuiElementSetFocus(nullptr);
    SpyControl::sSeen.clear();
  }
  void TearDown() override {
    XuiElementSetFocus(nullptr);
    ControlTest::TearDown();
  }
  _XUIOBJ* Spy(_XUIOBJ* parent = nullptr) { return Control("SpyControl", parent); }
  static int Kills(_XUIOBJ* h) { return SpyControl::Count(h, XM_KILL_FOCUS); }
  static int Sets(_XUIOBJ* h) { return SpyControl::Count(h, XM_SET_FOCUS); }
};

TEST_F(FocusTest, AnyUserFocusMovesWithKillAndSetMessages) {
  _XUIOBJ* a = Spy();
  _XUIOBJ* b = Spy();
  ASSERT_EQ(XuiElementSetFocus(a), 0);
  EXPECT_EQ(XuiElementGetFocus(), XuiGetOuter(a));
  EXPECT_EQ(XuiElementGetFocusUser(a), kXuiAnyUser);
  EXPECT_EQ(Sets(a), 1);
  ASSERT_EQ(XuiElementSetFocus(b), 0);
  EXPECT_EQ(Kills(a), 1);
  EXPECT_EQ(SpyControl::sSeen[1].other, XuiGetOuter(b));  // the kill names the next holder
  EXPECT_TRUE(XuiElementHasFocus(b));
  EXPECT_EQ(XuiElementGetFocusUser(a), kXuiNoUser);

  // A disabled control cannot be focused; the holder keeps its record.
  SetEnabled(a, false);
  EXPECT_EQ(XuiElementSetFocus(a), XUI_E_FAIL);
  EXPECT_TRUE(XuiElementHasFocus(b));
  // Clearing sends kill-focus {0} only to holders that answer enabled.
  SpyControl::sSeen.clear();
  SetEnabled(b, false);
  ASSERT_EQ(XuiElementSetFocus(nullptr), 0);
  EXPECT_EQ(XuiElementGetFocus(), nullptr);
  EXPECT_TRUE(SpyControl::sSeen.empty());
  // A plain element never answers enabled.
  EXPECT_EQ(XuiElementSetFocus(Make()), XUI_E_FAIL);
}

TEST_F(FocusTest, UserFocusLeavesAnyUserModeAndSharedHoldersKeepTheirFocus) {
  _XUIOBJ* a = Spy();
  _XUIOBJ* b = Spy();
  ASSERT_EQ(XuiElementSetUserFocus(a, 0), 0);
  EXPECT_EQ(XuiElementGetFocus(), nullptr);  // per-user mode
  EXPECT_EQ(XuiElementGetUserFocus(0), XuiGetOuter(a));
  EXPECT_EQ(XuiElementTreeHasFocus(a), 0);
  EXPECT_EQ(XuiElementGetFocusUser(a), 0);
  ASSERT_EQ(XuiElementSetUserFocus(a, 1), 0);
  // User 0 moves away while user 1 still focuses a: no kill-focus.
  ASSERT_EQ(XuiElementSetUserFocus(b, 0), 0);
  EXPECT_EQ(Kills(a), 0);
  ASSERT_EQ(XuiElementSetUserFocus(b, 1), 0);
  EXPECT_EQ(Kills(a), 1);
  // Any-user focus on the holder of both users: the records clear, b hears
  // once that it keeps the focus.
  SpyControl::sSeen.clear();
  ASSERT_EQ(XuiElementSetFocus(b), 0);
  EXPECT_EQ(XuiElementGetUserFocus(0), nullptr);
  EXPECT_EQ(XuiElementGetUserFocus(1), nullptr);
  EXPECT_EQ(Kills(b), 0);
  EXPECT_EQ(Sets(b), 1);
  SpyControl::sSeen.clear();
  ASSERT_EQ(XuiElementSetFocus(b), 0);  // already held: nothing is sent
  EXPECT_TRUE(SpyControl::sSeen.empty());
  EXPECT_EQ(XuiElementSetUserFocus(a, 7), XUI_E_INVALIDARG);
}

TEST_F(FocusTest, TreeQueriesAndTheInitialSearch) {
  _XUIOBJ* root = Make();
  _XUIOBJ* group = Make("XuiElement", root);
  _XUIOBJ* hidden = Spy(group);
  XuiElementSetShow(hidden, 0);
  _XUIOBJ* deep = Spy(group);
  EXPECT_EQ(XuiElementInitFocus(Make("XuiElement", root), 0), XUI_E_NOT_ANSWERED);
  // Depth first; a hidden control does not want focus.
  ASSERT_EQ(XuiElementInitFocus(root, 0), 0);
  EXPECT_EQ(XuiElementGetFocus(), XuiGetOuter(deep));
  EXPECT_EQ(XuiElementTreeHasFocus(root), 1);
  EXPECT_EQ(XuiElementTreeGetFocus(root), group);  // the child holding it
  EXPECT_EQ(XuiElementTreeGetFocus(deep), deep);
  EXPECT_EQ(XuiElementTreeGetFocus(hidden), nullptr);
  // A destroyed control leaves the records.
  XuiDestroyObject(deep);
  Xui::XuiDestroyObjectInQueue();
  EXPECT_EQ(XuiElementGetFocus(), nullptr);
  EXPECT_EQ(Xui::XuiUnlinkFocusObj(nullptr), 0);
}

TEST_F(FocusTest, KeysGoToUnfocusedInputControlsButNotTheFocusedOne) {
  _XUIOBJ* root = Make();
  _XUIOBJ* focused = Spy(root);
  _XUIOBJ* taker = Spy(root);
  _XUIOBJ* plain = Spy(root);
  XUIElementPropVal v;
  XUIElementPropVal_Construct(&v);
  XUIElementPropVal_SetBool(&v, 1);
  std::uint32_t id = 0;
  for (_XUIOBJ* h : {focused, taker}) {
    _XUIOBJ* level = XuiDynamicCast(h, Xui::XuiControl::s_hClass);
    ASSERT_EQ(XuiObjectGetPropertyId(level, "UnfocusedInput", &id), 0);
    ASSERT_EQ(XuiObjectSetProperty(level, id, 0, &v), 0);
  }
  ASSERT_EQ(XuiElementSetFocus(focused), 0);
  unsigned char input[16] = {};
  input[0] = 3;
  input[12] = kXuiAnyUser;
  Xui::XuiHandOutInputKeyMessage(root, input, true);
  EXPECT_EQ(SpyControl::Count(taker, XM_KEY_DOWN), 1);
  EXPECT_EQ(SpyControl::Count(focused, XM_KEY_DOWN), 0);
  EXPECT_EQ(SpyControl::Count(plain, XM_KEY_DOWN), 0);
  input[12] = 9;  // not a user: treated as user 0, who focuses nothing
  Xui::XuiHandOutInputKeyMessage(root, input, false);
  EXPECT_EQ(SpyControl::Count(focused, XM_KEY_UP), 1);
}

}  // namespace
