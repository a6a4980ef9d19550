// Scenes from files, scene focus and key navigation, and the module's first
// scene and skin.
#include <fstream>

#include "Base/InputMessage.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/XuiFocus.h"
#include "Xui/XuiModule.h"
#include "XuiSceneTestKit.h"

namespace {

// Records the data pointer of every XM_INIT it sees.
struct InitSpy : XuiObjectImplBase<InitSpy> {
  // Shared by all spies, so it holds the pointers in order of arrival; SetUp empties it.
  static inline std::vector<void*> sInits;
  static std::int32_t DispatchMessage(InitSpy*, XUIMessage* m) {
    if (m->dwMessage == XM_INIT) sInits.push_back(static_cast<XUIMessageInit*>(m->pvData)->pvInitData);
    return 0;
  }
};

// B follows A, to show which scene is picked. In B, Ok is the default focus and leads right to
// Next; Deep lies inside Next, one level too low to be a direct child of the scene.
char const kScenes[] = R"(<XuiCanvas version="000c"><Properties><Id>Root</Id></Properties>
  <XuiScene><Properties><Id>A</Id></Properties></XuiScene>
  <XuiScene><Properties><Id>B</Id><DefaultFocus>Ok</DefaultFocus><Width>480</Width><Height>272</Height></Properties>
    <InitSpy><Properties><Id>Ok</Id><Width>50</Width><Height>20</Height><NavRight>Next</NavRight></Properties></InitSpy>
    <XuiControl><Properties><Id>Next</Id><Width>50</Width><Height>20</Height></Properties>
      <InitSpy><Properties><Id>Deep</Id></Properties></InitSpy>
    </XuiControl>
  </XuiScene>
</XuiCanvas>)";

class SceneFileTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Register(InitSpy::ClassRecord("InitSpy", "XuiControl"), &InitSpy::s_hClass);
    // The base SetUp has already built the tree, but InitSpy was registered after that, so it is
    // built again.
    XuiBuildInheritingTree();
    InitSpy::sInits.clear();
    mFile = Write("scenes.xui", kScenes);
    std::size_t const slash = mFile.rfind('/');
    mDir = mFile.substr(0, slash + 1);
    mName = mFile.substr(slash + 1);
  }
  void TearDown() override {
    // The base teardown runs first, while InitSpy is still registered for any element built from
    // it.
    SceneTest::TearDown();
    XuiUnregisterClass("InitSpy");
    InitSpy::s_hClass = nullptr;
  }
  std::string Write(std::string const& name, std::string const& text) {
    std::string const path = mFolder + "_" + name;
    std::ofstream(path) << text;
    mFiles.push_back(path);
    return path;
  }
  // The handle starts as 1 rather than null, so a refused file must actively write null to pass. A
  // scene that was created goes into mRoots for the teardown.
  _XUIOBJ* Create(char const* base, char const* file, void* init = nullptr, std::int32_t expected = 0) {
    _XUIOBJ* scene = reinterpret_cast<_XUIOBJ*>(1);
    EXPECT_EQ(XuiSceneCreate(base, file, init, &scene), expected) << file;
    if (scene && expected >= 0) mRoots.push_back(scene);
    if (expected < 0) {
      EXPECT_EQ(scene, nullptr);
    }
    return scene;
  }
  static std::string BasePath(_XUIOBJ* scene) {
    char const* path = Xui::XuiBubbleBasePath(scene);
    // A std::string cannot be made from a null pointer, so an absent path becomes readable text.
    return path ? path : "<none>";
  }
  static _XUIOBJ* Child(_XUIOBJ* h, char const* id) {
    _XUIOBJ* found = nullptr;
    XuiElementGetChildById(h, id, &found);
    return found;
  }
  // Sends a key straight to the given element; the payload lives on this stack frame, so it is
  // valid just for the duration of the send.
  static void Key(_XUIOBJ* h, std::uint32_t code, std::uint8_t user = 0) {
    XUIMessage m;
    XUIMessageInput input;
    XuiMessage(&m, XM_KEY_DOWN);
    _XuiMessageExtra(&m, &input, sizeof(input));
    input.dwKeyCode = code;
    input.UserIndex = user;
    XuiSendMessage(h, &m);
  }
  std::string mFile, mDir, mName;
};

TEST_F(SceneFileTest, AFolderInTheFileNameWinsOverTheBase) {
  _XUIOBJ* scene = Create("/nowhere/", mFile.c_str());
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(BasePath(scene), mDir);
  // The counterpart: a name without a folder takes the base as its path.
  _XUIOBJ* bare = Create(mDir.c_str(), mName.c_str());
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(BasePath(bare), mDir);
}

TEST_F(SceneFileTest, TheSceneReachedFirstLastChildFirstIsBuiltAndEveryElementIsInitialised) {
  XuiSceneInitData init = {};
  _XUIOBJ* scene = Create(nullptr, mFile.c_str(), &init);
  ASSERT_NE(scene, nullptr);
  EXPECT_STREQ(E(scene)->Id, "B");
  // Ok and Deep each receive the caller's own pointer, so the init data is handed on unchanged to
  // nested elements too.
  EXPECT_EQ(InitSpy::sInits, (std::vector<void*>{&init, &init})) << "the nested spy too";
}

// Three refusals: no such file, a canvas holding no scene, and a name of 300 characters. Create
// also checks that each leaves a null handle.
TEST_F(SceneFileTest, FilesThatCannotGiveASceneAreRefused) {
  Create(mDir.c_str(), "missing.xui", nullptr, XUI_E_FAIL);
  std::string const noScene = Write("none.xui", R"(<XuiCanvas version="000c"><XuiElement/></XuiCanvas>)");
  Create(nullptr, noScene.c_str(), nullptr, XUI_E_FAIL);
  std::string const longName(300, 'a');
  Create(mDir.c_str(), longName.c_str(), nullptr, XUI_E_FAIL);
}

TEST_F(SceneFileTest, FocusGoesToTheDefaultChildAndKeysMoveItAlongTheNavigation) {
  _XUIOBJ* scene = Create(nullptr, mFile.c_str());
  ASSERT_NE(scene, nullptr);
  _XUIOBJ* ok = Child(scene, "Ok");
  _XUIOBJ* next = Child(scene, "Next");
  ASSERT_EQ(XuiElementSetUserFocus(scene, 0), 0);
  EXPECT_EQ(XuiElementGetUserFocus(0), ok) << "a scene hands its focus on";
  EXPECT_EQ(S(scene)->FocusUser(), 0u);

  // Ok has NavRight set to Next, so the focus follows that name.
  Key(scene, 4);  // right
  EXPECT_EQ(XuiElementGetUserFocus(0), next);
  // The scene took its focus for user 0, so a key from user 1 must give that user no focus.
  Key(scene, 2, 1);  // another user's key is not this scene's
  EXPECT_EQ(XuiElementGetUserFocus(1), nullptr);

  XuiElementSetUserFocus(nullptr, 0);
  Key(scene, 2);  // nothing focused: the default child takes it
  EXPECT_EQ(XuiElementGetUserFocus(0), ok);

  // Only a direct child counts as the default.
  SetString(scene, "DefaultFocus", "Deep");
  XuiElementSetUserFocus(scene, 0);
  EXPECT_EQ(XuiElementGetUserFocus(0), nullptr);
}

// The framework as an application starts it: the real canvas.
class SceneModule : public Xui::XuiModule {
 public:
  // The module adds no classes or input of its own; returning 0 lets Init go ahead.
  std::int32_t ProcessInput(void const*) override { return 0; }
  std::int32_t RegisterXuiClasses() override { return 0; }
  std::int32_t UnregisterXuiClasses() override { return 0; }
};

TEST_F(SceneFileTest, TheModuleShowsTheFirstSceneForWhoeverHoldsFocus) {
  SceneModule module;
  // The fixture has already set the framework up and tears it down later, so the module is told it
  // is not the owner.
  module.m_bOwnsXui = 0;
  _XUIOBJ* scene = reinterpret_cast<_XUIOBJ*>(1);
  // Refused before Init, as there is no canvas yet; the handle, still 1 from above, must be set to
  // null.
  EXPECT_EQ(module.LoadFirstScene(nullptr, mFile.c_str(), nullptr, &scene, 253), XUI_E_UNEXPECTED);
  EXPECT_EQ(scene, nullptr);
  ASSERT_EQ(module.Init(nullptr), 0);
  ASSERT_NE(Xui::XuiCanvasFromHandle(module.m_hCanvas), nullptr);

  EXPECT_EQ(module.LoadFirstScene(mDir.c_str(), "missing.xui", nullptr, &scene, 253), XUI_E_FAIL);
  ASSERT_EQ(module.LoadFirstScene(nullptr, mFile.c_str(), nullptr, &scene, 253), 0);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(S(scene)->FocusUser(), 0u) << "253 with nothing focused is user 0";
  Xui::XuiElement* canvas = E(module.m_hCanvas);
  ASSERT_NE(canvas->m_pFirstChild, nullptr) << "no frames: linked at once";
  EXPECT_EQ(XuiGetOuter(canvas->m_pFirstChild->m_hObj), scene);

  // A failed load leaves m_bSkinLoaded at 0, and a later good one can still set it.
  EXPECT_LT(module.LoadSkin((mDir + "noskin.xui").c_str(), nullptr), 0);
  EXPECT_EQ(module.m_bSkinLoaded, 0);
  EXPECT_EQ(module.LoadSkin(Skin("module", Visual("XuiButton", 10, {})).c_str(), nullptr), 0);
  EXPECT_EQ(module.m_bSkinLoaded, 1);
  // Drops the focus held by the module's scene before Uninit, so that it does not outlive the
  // elements it refers to.
  XuiElementSetUserFocus(nullptr, 0);
  module.Uninit();
}

}  // namespace
