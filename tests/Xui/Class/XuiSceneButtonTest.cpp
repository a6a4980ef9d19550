// Back and navigation buttons inside scenes on a canvas slot.
#include <fstream>

#include "Xui/Class/XuiBackButton.h"
#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Class/XuiNavButton.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiFocus.h"
#include "XuiSceneTestKit.h"

namespace {

// Starts each test on a first scene whose base path is the folder of a one-scene file, so that a
// PressPath holding a bare file name can be found there.
class SceneButtonTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    std::string const file = mFolder + "_Next.xui";
    std::ofstream(file) << R"(<XuiCanvas version="000c"><XuiScene><Properties><Id>Next</Id>)"
                           R"(<Width>480</Width><Height>272</Height></Properties></XuiScene></XuiCanvas>)";
    mFiles.push_back(file);
    // The folder keeps its slash: "/tmp/t_Next.xui" splits into "/tmp/" and "t_Next.xui". Without
    // a slash, npos + 1 wraps to 0, giving an empty folder and the whole name.
    std::size_t const slash = file.rfind('/');
    mDir = file.substr(0, slash + 1);
    mNext = file.substr(slash + 1);
    mFirst = NewScene(0);
    S(mFirst)->m_strBasePath = mDir;
    ShowFirst(mFirst);
  }
  // A button of the class in a recorder inside the scene.
  _XUIOBJ* ButtonIn(_XUIOBJ* scene, char const* cls) {
    // The recorder sits between button and scene, where it sees the notices the button sends to
    // its parents.
    _XUIOBJ* holder = Make("NotifyRecorder", scene);
    XuiElementSetBounds(holder, 480, 272);
    return Control(cls, holder, 100, 40);
  }
  // Sends the press without a pointer event, so that the result code can be checked.
  static std::int32_t Press(_XUIOBJ* h) { return Xui::XuiSendPress(XuiGetOuter(h), XM_PRESS); }
  _XUIOBJ* Current() { return Canvas()->CurrentScene(0); }
  static std::string IdOf(_XUIOBJ* h) { return Xui::XuiElementFromHandle(h)->Id; }
  std::string mDir, mNext;
  _XUIOBJ* mFirst = nullptr;
};

TEST_F(SceneButtonTest, ANavButtonGoesForwardOnceToTheXmlTwinOfItsPath) {
  _XUIOBJ* button = ButtonIn(mFirst, "XuiNavButton");
  // Swaps the last letter, turning ".xui" into ".xur". The fixture writes just the .xui file, so
  // arriving at Next proves the fallback.
  std::string const binary = mNext.substr(0, mNext.size() - 1) + "r";
  SetString(button, "PressPath", binary.c_str());
  Mouse(button, XM_MOUSE_DOWN, 50, 20);
  // One press per touch: one notice.
  EXPECT_EQ(NotifyRecorder::Codes(), (std::vector<std::uint32_t>{XUI_NOTIFY_PRESS}));
  Frames(30);
  ASSERT_NE(Current(), mFirst);
  EXPECT_EQ(IdOf(Current()), "Next");
}

TEST_F(SceneButtonTest, ANavButtonWithoutPathOrInTransitionOnlyAnimates) {
  _XUIOBJ* button = ButtonIn(mFirst, "XuiNavButton");
  EXPECT_EQ(Press(button), 0);
  Frames(30);
  EXPECT_EQ(Current(), mFirst);
  SetString(button, "PressPath", mNext.c_str());
  // Set by hand to stand for a running transition, and cleared before the frames run so that a
  // navigation wrongly begun would show.
  S(mFirst)->m_bInTransition = 1;
  EXPECT_EQ(Press(button), 0);
  S(mFirst)->m_bInTransition = 0;
  Frames(30);
  EXPECT_EQ(Current(), mFirst);
  EXPECT_EQ(NotifyRecorder::sSeen.size(), 2u);  // each press still told
}

TEST_F(SceneButtonTest, ABackButtonReturnsAndNeedsASceneUnderTheCanvas) {
  // Moves one scene on first, so that there is a scene to go back to.
  XuiSceneInitData init = Request(NewScene(0));
  ASSERT_EQ(Canvas()->NavigateForward(0, &init), 0);
  Frames(30);
  _XUIOBJ* second = Current();
  ASSERT_NE(second, mFirst);
  _XUIOBJ* back = ButtonIn(second, "XuiBackButton");
  Mouse(back, XM_MOUSE_DOWN, 50, 20);
  EXPECT_TRUE(NotifyRecorder::sSeen.empty());  // no press animation or notice
  Frames(30);
  EXPECT_EQ(Current(), mFirst);

  // Neither a button directly on the canvas nor one without a parent has a scene to navigate from.
  _XUIOBJ* underCanvas = Control("XuiBackButton", mCanvas);
  EXPECT_EQ(Press(underCanvas), XUI_E_NO_CANVAS);
  _XUIOBJ* loose = Control("XuiBackButton");
  EXPECT_EQ(Press(loose), XUI_E_NO_CANVAS);
  _XUIOBJ* nav = Control("XuiNavButton");
  EXPECT_EQ(Press(nav), XUI_E_NO_CANVAS);
}

}  // namespace
