// Controls with visuals from skin files: the visual search, state and focus
// visuals, text into presenters, navigation, hit tests and skin records.
#include "Xui/Class/XuiControl.h"

#include <array>

#include "RenderSystem/GLTexture.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/Tix.h"
#include "ScopedTempFolder.h"
#include "Xui/Class/XuiImagePresenter.h"
#include "Xui/Class/XuiTextPresenter.h"
#include "Xui/Class/XuiVisual.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementTimeline.h"
#include "Xui/XuiFocus.h"
#include "XuiControlTestKit.h"

namespace {

// Each state name pairs with an End name: frames 0 to 10 belong to the enabled control and 20 to
// 30 to the disabled one. The ranges do not overlap, so a timeline's start and end frame tell
// which state is playing.
std::vector<std::string> const kStates = {"Normal=0", "EndNormal=10", "NormalDisable=20", "EndNormalDisable=30"};

// Counts the set-focus notifications that bubble up to it.
struct Listener : XuiObjectImplBase<Listener> {
  static int sNotified;
  static std::int32_t DispatchMessage(Listener*, XUIMessage* m) {
    // The message id is tested first because pvData is read as an XUINotify only for XM_NOTIFY.
    if (m->dwMessage == XM_NOTIFY && static_cast<XUINotify*>(m->pvData)->dwNotify == XUI_NOTIFY_SET_FOCUS) {
      ++sNotified;
      m->bHandled = 1;
    }
    return 0;
  }
};
int Listener::sNotified = 0;

TEST_F(ControlTest, TheVisualComesFromTheDefaultSkinAndShowsTheState) {
  std::string const presenter =
      "<XuiTextPresenter><Properties><Id>Label</Id><Width>80</Width><Height>20</Height></Properties>"
      "</XuiTextPresenter>";
  ASSERT_EQ(XuiLoadVisualFromText(Skin("a", Visual("XuiControl", 100, kStates, presenter)).c_str(), nullptr), 0);
  _XUIOBJ* c = Control();
  // Set while no visual exists yet, so the presenter check further down shows that loading the
  // visual hands over text stored earlier.
  SetString(c, "Text", "Go");
  EXPECT_EQ(VisualOf(c), nullptr);  // nothing before the resources
  InitResources(c);
  _XUIOBJ* visual = VisualOf(c);
  ASSERT_NE(visual, nullptr);
  // The owner field is the visual's link back to its control, and it holds the outer handle, not
  // the handle of the control level.
  EXPECT_EQ(Xui::XuiVisualFromHandle(visual)->m_hOwner, XuiGetOuter(c));
  // The text reaches the presenter; the skin's folder is the visual's base path.
  Xui::XuiElement* label = Xui::XuiElementFromHandle(Xui::XuiElementFromHandle(visual)->ChildById("Label"));
  ASSERT_NE(label, nullptr);
  // The element handle names only the element level of the label. Going to the outer handle first
  // yields the instance of the most derived class, which is what makes the cast to
  // XuiTextPresenter valid.
  void* instance = nullptr;
  XuiObjectFromHandle(XuiGetOuter(label->m_hObj), &instance);
  EXPECT_EQ(static_cast<Xui::XuiTextPresenter*>(instance)->m_text, "Go");
  EXPECT_EQ(Playing(visual).mStartFrame, 0);
  EXPECT_EQ(Playing(visual).mEndFrame, 10);
  EXPECT_EQ(Playing(visual).mLoop, 1u);

  SetEnabled(c, false);
  EXPECT_EQ(Playing(visual).mStartFrame, 20);
  EXPECT_EQ(Playing(visual).mEndFrame, 30);
  // The same state again plays nothing.
  XuiElementStopTimeline(visual, 0);
  // This has to be a copy: Playing returns a reference into the live timeline, and a reference
  // kept here would be compared with itself. The timeline was stopped just before, so a replay
  // would show up as a changed mState.
  XUITimelineCtl const before = Playing(visual);
  SetEnabled(c, false);
  EXPECT_EQ(Playing(visual).mState, before.mState);
  SetEnabled(c, true);
  EXPECT_EQ(Playing(visual).mStartFrame, 0);
  EXPECT_EQ(Playing(visual).mEndFrame, 10);
  // Pausing the control pauses its visual, which is not its child.
  XUIMessage pause;
  XuiMessage(&pause, XM_TIMELINE_PAUSE);
  XuiSendMessage(XuiGetOuter(c), &pause);
  XUITimeline* timeline = nullptr;
  XuiElementGetTimeline(visual, &timeline);
  ASSERT_NE(timeline, nullptr);
  EXPECT_TRUE(XUITimeline_IsPaused(timeline));
}

TEST_F(ControlTest, AMissingFocusFrameFallsBackAndTheNotificationBubblesAnyway) {
  ASSERT_EQ(
      XuiLoadVisualFromText(Skin("a", Visual("XuiControl", 100, kStates) + Visual("Bare", 50, {})).c_str(), nullptr),
      0);
  // The skin has no visual called SpyControl, so the search climbs to the base class and takes the
  // XuiControl one.
  _XUIOBJ* c = Control("SpyControl");
  InitResources(c);
  _XUIOBJ* visual = VisualOf(c);
  ASSERT_NE(visual, nullptr);
  XuiElementStopTimeline(visual, 0);
  // "Focus" falls back to "Normal" and pairs with its end frame.
  EXPECT_EQ(XuiControlPlayStandardVisualOnFocusChanging(c, 1), 0);
  EXPECT_EQ(Playing(visual).mStartFrame, 0);
  EXPECT_EQ(Playing(visual).mEndFrame, 10);
  // A visual without frames: nothing to play.
  ASSERT_EQ(Xui::XuiControlSetVisual(c, "Bare"), 0);
  ASSERT_NE(VisualOf(c), nullptr);
  // Width 50 proves that Bare is in place, so the failures below come from its missing frames and
  // not from a missing visual.
  EXPECT_EQ(VisualWidth(c), 50);
  EXPECT_EQ(XuiControlPlayStandardVisualOnFocusChanging(c, 1), XUI_E_FAIL);
  EXPECT_EQ(XuiControlPlayStandardVisual(c), XUI_E_FAIL);
  // Make creates a plain XuiElement here: the handle is valid, but there is no control behind it.
  EXPECT_EQ(XuiControlPlayStandardVisual(Make()), XUI_E_INVALID_HANDLE);
  // Focus still bubbles its notification to the parent.
  Listener::sNotified = 0;
  // The class must be registered and the inheriting tree rebuilt before Make can create a
  // Listener.
  Register(Listener::ClassRecord("Listener", "XuiElement"), &Listener::s_hClass);
  XuiBuildInheritingTree();
  _XUIOBJ* parent = Make("Listener");
  _XUIOBJ* child = Control("XuiControl", parent);
  ASSERT_EQ(XuiElementSetFocus(child), 0);
  EXPECT_EQ(Listener::sNotified, 1);
  // Listener is unregistered at the end of this test, so its object has to go now and not in
  // TearDown. Focus is released first, then the parent is destroyed and the queue emptied. The
  // pop_back relies on parent being the last root made (the child has a parent and was never
  // added); left in the list, it would be destroyed a second time.
  XuiElementSetFocus(nullptr);
  XuiDestroyObject(parent);
  mRoots.pop_back();
  Xui::XuiDestroyObjectInQueue();
  XuiUnregisterClass("Listener");
  Listener::s_hClass = nullptr;
}

// The names tried: the Visual name, then the class names upward, never the
// root element class.
TEST_F(ControlTest, AButtonFallsBackToTheControlVisualNeverTheElementOne) {
  ASSERT_EQ(XuiLoadVisualFromText(
                Skin("a", Visual("XuiControl", 70, kStates) + Visual("XuiElement", 90, kStates)).c_str(), nullptr),
            0);
  _XUIOBJ* button = Control("XuiButton");
  InitResources(button);
  // 70 is the width of the XuiControl visual; 90 would mean that the search had gone on to
  // XuiElement.
  EXPECT_EQ(VisualWidth(button), 70);
  // Visuals share their skin's data: they go before the skin.
  XuiControlDestroyVisual(button);
  Xui::XuiDestroyObjectInQueue();
  XuiFreeVisuals(nullptr);
  // This skin offers nothing but a XuiElement visual, so the second button must end up without
  // one.
  ASSERT_EQ(XuiLoadVisualFromText(Skin("b", Visual("XuiElement", 90, kStates)).c_str(), nullptr), 0);
  _XUIOBJ* other = Control("XuiButton");
  SetString(other, "Visual", "Missing");
  testing::internal::CaptureStdout();
  InitResources(other);
  std::string const out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(VisualOf(other), nullptr);
  // A failed search replaces the requested name on the control, while the trace still reports the
  // name that was asked for.
  EXPECT_STREQ(Xui::XuiControlFromHandle(other)->Visual, "<no visual>");
  EXPECT_NE(out.find("load visual Missing failed"), std::string::npos);
}

// The widths identify the source of a visual: 10 to 12 come from the default skin, 20 from prefix
// skin2 and 30 from prefix pfx. VisualWidth alone therefore tells which search rule won.
TEST_F(ControlTest, SkinsAreSearchedByPrefixInTheOrderOfTheRules) {
  ASSERT_EQ(XuiLoadVisualFromText(Skin("d", Visual("Fancy", 10, kStates) + Visual("Button", 11, kStates) +
                                                Visual("XuiControl", 12, kStates))
                                      .c_str(),
                                  nullptr),
            0);
  ASSERT_EQ(XuiLoadVisualFromText(Skin("s", Visual("Fancy", 20, kStates)).c_str(), "skin2"), 0);
  ASSERT_EQ(XuiLoadVisualFromText(Skin("p", Visual("Button", 30, kStates)).c_str(), "pfx"), 0);

  // "skin2" + N: N under the prefix "skin2" first, then N in the default skin.
  _XUIOBJ* second = Control();
  SetString(second, "Visual", "skin2Fancy");
  InitResources(second);
  EXPECT_EQ(VisualWidth(second), 20);
  XuiControlDestroyVisual(second);
  Xui::XuiDestroyObjectInQueue();
  // With this skin gone the unchanged name skin2Fancy resolves to Fancy in the default skin, so
  // the width drops from 20 to 10.
  XuiFreeVisuals("skin2");
  InitResources(second);
  EXPECT_EQ(VisualWidth(second), 10);

  // Under a scene prefix, the name with the prefix's leading letters taken
  // off is tried under that prefix first.
  PrefixHolder::sPrefix = "pfx";
  // The control learns its prefix from this parent, which answers XM_GET_VISUAL_PREFIX with
  // sPrefix.
  _XUIOBJ* scene = Make("PrefixHolder");
  _XUIOBJ* prefixed = Control("XuiControl", scene);
  // Taking pfx off leaves Button, found under pfx with width 30. Width 11 would mean that the
  // default skin's Button had been taken instead.
  SetString(prefixed, "Visual", "pfxButton");
  InitResources(prefixed);
  EXPECT_EQ(VisualWidth(prefixed), 30);
  // A prefix that names no skin: the class's visual of the default skin.
  PrefixHolder::sPrefix = "nothing";
  _XUIOBJ* plain = Control("XuiControl", scene);
  InitResources(plain);
  EXPECT_EQ(VisualWidth(plain), 12);
  EXPECT_STREQ(XuiVisualGetBasePath("nope"), "");
}

TEST_F(ControlTest, SkinRecordsShareFilesAndRefuseASecondLoad) {
  XuiFreeVisuals(nullptr);  // an empty list: nothing
  std::string const file = Skin("a", Visual("XuiControl", 70, kStates));
  ASSERT_EQ(XuiLoadVisualFromText(file.c_str(), "one"), 0);
  ASSERT_EQ(XuiLoadVisualFromText(file.c_str(), "two"), 0);
  XUIObjectData* one = nullptr;
  XUIObjectData* two = nullptr;
  ASSERT_EQ(XuiVisualFind("XuiControl", "one", nullptr, &one), 0);
  ASSERT_EQ(XuiVisualFind("XuiControl", "two", nullptr, &two), 0);
  // Equal pointers show that loading one file under two prefixes shares a single set of object
  // data.
  EXPECT_EQ(one, two);
  testing::internal::CaptureStdout();
  EXPECT_EQ(XuiLoadVisualFromText(file.c_str(), "one"), XUI_E_FAIL);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("is already exist"), std::string::npos);
  // Without prefix the first record is taken, and it has a file.
  EXPECT_EQ(XuiLoadVisualFromText(file.c_str(), nullptr), XUI_E_FAIL);
  // Only the record of this prefix goes away. The shared data must outlive it, because two still
  // uses it and now also answers searches without a prefix.
  XuiFreeVisuals("one");  // the next record becomes the default skin
  EXPECT_EQ(XuiVisualFind("XuiControl", "two", nullptr, nullptr), 0);
  EXPECT_EQ(XuiVisualFind("XuiControl", nullptr, nullptr, &one), 0);
  EXPECT_EQ(one, two);
  EXPECT_EQ(XuiVisualFind("XuiControl", "one", nullptr, nullptr), XUI_E_SKIN_NOT_FOUND);
  EXPECT_EQ(XuiVisualFind("Nope", "two", nullptr, nullptr), XUI_E_SKIN_NOT_FOUND);
  EXPECT_NE(XuiLoadVisualFromText((mFolder + "_missing.xui").c_str(), "three"), 0);
  // A failed load is told apart from a prefix that is gone: three gives XUI_E_UNEXPECTED, while
  // the freed one gives XUI_E_SKIN_NOT_FOUND.
  EXPECT_EQ(XuiVisualFind("XuiControl", "three", nullptr, nullptr), XUI_E_UNEXPECTED);
  std::string const base = XuiVisualGetBasePath("two");
  // The base path keeps its trailing slash, so a relative file name can be appended directly.
  EXPECT_EQ(base, file.substr(0, file.rfind('/') + 1));
}

// The outer handle of the navigation target (the answer is a tree handle).
_XUIOBJ* Nav(_XUIOBJ* h, XUI_CONTROL_NAVIGATE direction, std::int32_t enabled, std::int32_t shown) {
  // The tests compare against handles from Make, so the answer is converted to the same level. A
  // null answer is expected to stay null.
  return XuiGetOuter(XuiControlGetNavigation(h, direction, enabled, shown));
}

// The siblings stand in the order a, hidden, disabled, d, plain element. Down and Up first look
// for the id in the navigation property; when it names nobody, they walk the siblings in that
// order or against it, and the two flags decide whether disabled and hidden controls are passed
// over.
TEST_F(ControlTest, NavigationFollowsIdsThenSkipsHiddenAndDisabledSiblings) {
  _XUIOBJ* parent = Make();
  _XUIOBJ* a = Control("XuiControl", parent);
  _XUIOBJ* hidden = Control("XuiControl", parent);
  _XUIOBJ* disabled = Control("XuiControl", parent);
  _XUIOBJ* d = Control("XuiControl", parent);
  Make("XuiElement", parent);
  XuiElementSetShow(hidden, 0);
  SetEnabled(disabled, false);
  SetString(d, "Id", "D");
  EXPECT_EQ(Nav(a, XUI_CONTROL_NAVIGATE_DOWN, 1, 1), nullptr);  // no id: no target
  SetString(a, "NavDown", "D");
  EXPECT_EQ(Nav(a, XUI_CONTROL_NAVIGATE_DOWN, 1, 1), d);
  // Zed matches no id in the tree, which sends Down and Up to the sibling search.
  SetString(a, "NavDown", "Zed");
  SetString(a, "NavTabForward", "Zed");
  SetString(d, "NavUp", "Zed");
  EXPECT_EQ(Nav(a, XUI_CONTROL_NAVIGATE_DOWN, 1, 1), d);
  // With both filters off the nearest sibling is accepted although it is hidden.
  EXPECT_EQ(Nav(a, XUI_CONTROL_NAVIGATE_DOWN, 0, 0), hidden);
  // Tab order has no sibling search: an id that is not found gives no target.
  EXPECT_EQ(Nav(a, XUI_CONTROL_NAVIGATE_TABFORWARD, 1, 1), nullptr);
  EXPECT_EQ(Nav(d, XUI_CONTROL_NAVIGATE_UP, 1, 1), a);
  // Only hidden controls are filtered here, so the walk up from d stops at the disabled one, which
  // is still shown.
  EXPECT_EQ(Nav(d, XUI_CONTROL_NAVIGATE_UP, 0, 1), disabled);
}

TEST_F(ControlTest, HitsIncludeTheRightAndBottomEdges) {
  _XUIOBJ* c = Control();
  float const at[3] = {10, 10, 0};
  XuiElementSetPosition(c, at);
  // Brings the transform up to date with the new position before the first hit test.
  Xui::XuiElementFromHandle(c)->UpdateXForm();
  auto hit = [&](float x, float y) {
    XUIMessage m;
    XUIMessageHittest h;
    XuiMessageHittest(&m, &h, x, y);
    XuiSendMessage(XuiGetOuter(c), &m);
    return h.bHit != 0;
  };
  // The control is 100 x 40 at (10, 10) and so spans 10 to 110 across and 10 to 50 down; this
  // point is its far corner.
  EXPECT_TRUE(hit(110, 50));
  EXPECT_TRUE(hit(10, 10));
  EXPECT_FALSE(hit(110.5f, 50));
  EXPECT_FALSE(hit(50, 9.5f));
}

TEST_F(ControlTest, SettingTheSameVisualSendsNoChange) {
  ASSERT_EQ(XuiLoadVisualFromText(Skin("a", Visual("XuiControl", 70, kStates) + Visual("Other", 80, kStates)).c_str(),
                                  nullptr),
            0);
  _XUIOBJ* c = Control();
  InitResources(c);
  ASSERT_EQ(Xui::XuiControlSetVisual(c, "Other"), 0);
  _XUIOBJ* first = VisualOf(c);
  EXPECT_EQ(VisualWidth(c), 80);
  ASSERT_EQ(Xui::XuiControlSetVisual(c, "Other"), 0);
  // An unchanged handle means that the second call kept the existing visual and did not build a
  // new one.
  EXPECT_EQ(VisualOf(c), first);
  EXPECT_EQ(Xui::XuiControlSetVisual(Make(), "Other"), XUI_E_INVALID_HANDLE);
}

// A control over a fresh texture manager with two picture files.
class ControlImageTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // The context is made current before the old manager is deleted, since freeing GL textures
    // needs one.
    xuiTestGL().MakeCurrent();
    delete GLTextureManager::instance_;
    // Deleting does not clear the static pointer, so it is reset by hand; otherwise the next user
    // would find a dangling manager.
    GLTextureManager::instance_ = nullptr;
    Tix_UnloadDataBase();
    mBase = mTemp.path() + "/";
    std::array<unsigned char, 4> (*grey)(unsigned, unsigned) = [](unsigned, unsigned) {
      return std::array<unsigned char, 4>{128, 128, 128, 255};
    };
    ASSERT_TRUE(WriteTextureFile(mBase + "a.udi", 64, 32, grey));
    // Must come after ControlTest::SetUp, which clears sBase.
    PrefixHolder::sBase = mBase;
  }
  void TearDown() override {
    // The controls and their presenters are destroyed first, while the manager behind their
    // textures still exists.
    ControlTest::TearDown();
    delete GLTextureManager::instance_;
    GLTextureManager::instance_ = nullptr;
  }
  ScopedTempFolder mTemp;
  std::string mBase;
};

// A control's images: the first presenter loads, the second finds the cache;
// a failed file keeps the picture shown before, one trace per presenter.
TEST_F(ControlImageTest, AControlShowsOneTextureOnEveryPresenter) {
  std::string const presenters =
      "<XuiImagePresenter><Properties><Id>One</Id><SizeMode>1</SizeMode></Properties></XuiImagePresenter>"
      "<XuiImagePresenter><Properties><Id>Two</Id></Properties></XuiImagePresenter>";
  ASSERT_EQ(XuiLoadVisualFromText(Skin("a", Visual("XuiControl", 100, {"Normal=0"}, presenters)).c_str(), nullptr), 0);
  _XUIOBJ* holder = Make("PrefixHolder");
  // The holder answers XM_GET_BASE_PATH with mBase, which lets the bare name a.udi reach the file
  // written in SetUp.
  _XUIOBJ* c = Control("XuiControl", holder);
  SetString(c, "ImagePath", "a.udi");
  InitResources(c);
  Xui::XuiElement* visual = Xui::XuiElementFromHandle(VisualOf(c));
  ASSERT_NE(visual, nullptr);
  auto shown = [&](Xui::XuiElement* presenter) {
    void* instance = nullptr;
    XuiObjectFromHandle(XuiGetOuter(presenter->m_hObj), &instance);
    return static_cast<Xui::XuiImagePresenter*>(instance)->m_pTexture;
  };
  Xui::XuiElement* one = Xui::XuiElementFromHandle(visual->ChildById("One"));
  Xui::XuiElement* two = Xui::XuiElementFromHandle(visual->ChildById("Two"));
  ASSERT_TRUE(one && two);
  Xui::XuiTexture* texture = shown(one);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(shown(two), texture);
  // Both presenters show the same XuiTexture object, so the texture beneath it is referenced once
  // and not once per presenter.
  EXPECT_EQ(texture->Texture()->RefCount(), 1);
  // Presenter One has SizeMode 1 and takes the width of the picture, 64.
  EXPECT_FLOAT_EQ(one->Width, 64);
  testing::internal::CaptureStdout();
  SetString(c, "ImagePath", "none.udi");
  std::string const out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(shown(one), texture);
  std::size_t traces = 0;
  // Searching on from at + 1 steps past the match just counted; starting at the same position
  // would find it forever.
  for (std::size_t at = out.find("failed file"); at != std::string::npos; at = out.find("failed file", at + 1))
    ++traces;
  EXPECT_EQ(traces, 2u);
  testing::internal::CaptureStdout();
  SetString(c, "ImagePath", "");  // an empty name fails silently
  EXPECT_EQ(testing::internal::GetCapturedStdout().find("failed"), std::string::npos);
}

}  // namespace
