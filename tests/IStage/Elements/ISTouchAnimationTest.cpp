/*
 * Tests a touchable animation that loops while idle, plays a random animation when its idle time
 * runs out, and plays a press animation on request. Most tests load a skin whose named frames mark
 * the ranges, send timer, mouse or timeline messages to the element, and then compare its play
 * mode with the frame range its visual is playing. The page behind it records the notifications
 * and supplies the monitor for binding. Time is simulated: a tick counts as one engine frame of 50
 * ms.
 */
#include <cstdint>
#include <vector>

#include "IStage/Elements/ISTouchAnimation.h"
#include "PageTestKit.h"

namespace {

using IStage::ISTouchAnimation;
using Morvanta::Zuli::ZuliOpenGLConfig;

// Frames: the idle loop 0..5, random idle animations, a press range.
std::vector<std::string> const kFrames = {"Normal=0",      "EndNormal=5", "Random3=10",
                                          "EndRandom3=15", "Press=20",    "EndPress=30"};

// A context with a module, so the frame time the idle count uses is the test's.
class TouchAnimationTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    Register(ISTouchAnimation::ClassRecord("ISTouchAnimation", "XuiButton"), &ISTouchAnimation::s_hClass);
    XuiBuildInheritingTree();
    // The frame time is fixed at 50 ms, so a test can work out how many ticks an idle time lasts.
    // The base TearDown releases this engine.
    mEngine.reset(new EngineFrame(50));
    // The book's range is global to the process, so it is zeroed here and again in TearDown to
    // keep one test's range out of the next.
    IStage::GAmbientAnimIdleTimeRangeMin = 0;
    IStage::GAmbientAnimIdleTimeRangeMax = 0;
  }
  void TearDown() override {
    IStage::GAmbientAnimIdleTimeRangeMin = 0;
    IStage::GAmbientAnimIdleTimeRangeMax = 0;
    PageTest::TearDown();
    XuiUnregisterClass("ISTouchAnimation");
    ISTouchAnimation::s_hClass = nullptr;
  }
  void LoadSkin(std::vector<std::string> const& frames = kFrames) {
    ASSERT_EQ(XuiLoadVisualFromText(Skin("touch", Visual("ISTouchAnimation", 60, frames)).c_str(), nullptr), 0);
  }
  _XUIOBJ* Animal(char const* id = "Fox") {
    _XUIOBJ* a = Control("ISTouchAnimation", mPage, 60, 40);
    SetId(a, id);
    Place(a, 100, 50);
    return a;
  }
  static ISTouchAnimation* T(_XUIOBJ* h) { return Instance<ISTouchAnimation>(h, ISTouchAnimation::s_hClass); }
  static bool Hit(_XUIOBJ* h, float x, float y) {
    XUIMessage m;
    XUIMessageHittest hit;
    XuiMessageHittest(&m, &hit, x, y);
    XuiSendMessage(XuiGetOuter(h), &m);
    return hit.bHit != 0;
  }
};

TEST_F(TouchAnimationTest, IdleTimeComesFromTheElementOrTheBook) {
  LoadSkin();
  _XUIOBJ* a = Animal();
  // Unset: the book's range.
  IStage::GAmbientAnimIdleTimeRangeMin = 3000;
  IStage::GAmbientAnimIdleTimeRangeMax = 3000;
  T(a)->ResetIdleTime();
  EXPECT_EQ(T(a)->m_nIdleRemaining, 3000);
  // The element's own range, inclusive at both ends.
  struct Case {
    // The bounds a drawn idle time must stay within. For begin 500 and end 200 they are 200 and
    // 500, so a reversed range must work like an ordered one.
    int begin, end, low, high;
  } const cases[] = {{3000, 3000, 3000, 3000}, {100, 102, 100, 102}, {500, 200, 200, 500} /* swapped */, {0, 0, 0, 0}};
  // The book's range is still 3000 here, so the last case also shows that a range of 0 to 0 set on
  // the element wins over the book's.
  for (Case const& c : cases) {
    SetInt(a, "RandomIntervalBegin", c.begin);
    SetInt(a, "RandomIntervalEnd", c.end);
    // The time is drawn at random, so each range is tried 20 times.
    for (int i = 0; i < 20; ++i) {
      T(a)->ResetIdleTime();
      EXPECT_GE(T(a)->m_nIdleRemaining, c.low) << c.begin << ".." << c.end;
      EXPECT_LE(T(a)->m_nIdleRemaining, c.high) << c.begin << ".." << c.end;
    }
  }
  SetInt(a, "EnableOverClick", 1, static_cast<std::int32_t>(0x80300008u));
}

TEST_F(TouchAnimationTest, IdleTicksPlayTheOnlyRandomAnimationAndReturnToTheLoop) {
  LoadSkin();
  _XUIOBJ* a = Animal();
  InitResources(a);
  _XUIOBJ* visual = VisualOf(a);
  ASSERT_NE(visual, nullptr);
  EXPECT_EQ(Playing(visual).mStartFrame, 0);
  EXPECT_EQ(Playing(visual).mEndFrame, 5);
  SetInt(a, "RandomIntervalBegin", 150);
  SetInt(a, "RandomIntervalEnd", 150);
  // 150 ms at 50 ms a tick leaves 100, then 50, then 0, so the mode may change on the third tick
  // and not before.
  T(a)->ResetIdleTime();
  // Three ticks of a 50 ms frame, whatever the timer's period.
  Tick(a, 0);
  Tick(a, 0);
  EXPECT_EQ(T(a)->m_nPlayMode, ISTouchAnimation::eIdle);
  Tick(a, 0);
  EXPECT_EQ(T(a)->m_nPlayMode, ISTouchAnimation::eRandom);
  // Random3 is the only random range in the skin, so the choice is certain: frames 10 to 15,
  // played once without looping.
  EXPECT_EQ(Playing(visual).mStartFrame, 10);
  EXPECT_EQ(Playing(visual).mEndFrame, 15);
  EXPECT_EQ(Playing(visual).mLoop, 0u);
  // No ticks count while it plays; at its end the loop plays again.
  Send(a, XM_TIMELINE_END);
  EXPECT_EQ(T(a)->m_nPlayMode, ISTouchAnimation::eIdle);
  EXPECT_EQ(Playing(visual).mStartFrame, 0);
  EXPECT_EQ(TestPage::Count(XUI_NOTIFY_TIMELINE_STATE_CHANGED), 0) << "idle animations are not reported";

  // A disabled element still idles.
  SetEnabled(a, false);
  // 10 ms is less than one 50 ms frame, so a single tick uses it up.
  T(a)->m_nIdleRemaining = 10;
  Tick(a, 0);
  EXPECT_EQ(T(a)->m_nPlayMode, ISTouchAnimation::eRandom);
}

TEST_F(TouchAnimationTest, WithoutRandomFramesItStaysInTheLoop) {
  LoadSkin({"Normal=0", "EndNormal=5", "Press=20", "EndPress=30"});
  _XUIOBJ* a = Animal();
  InitResources(a);
  T(a)->m_nIdleRemaining = 10;
  Tick(a, 0);
  EXPECT_EQ(T(a)->m_nPlayMode, ISTouchAnimation::eIdle);
  // Neither interval property is set here and SetUp left the book's range at 0, yet the new wait
  // must come out above zero.
  EXPECT_GT(T(a)->m_nIdleRemaining, 0) << "the next attempt waits for a new idle time";
  EXPECT_EQ(Playing(VisualOf(a)).mStartFrame, 0);
}

TEST_F(TouchAnimationTest, ATouchPressesAndThePressAnimationIsReported) {
  LoadSkin();
  _XUIOBJ* a = Animal();
  InitResources(a);
  // The element covers 100 to 160 across and 50 to 90 down, so 110,60 is inside it.
  Mouse(a, XM_MOUSE_DOWN, 110, 60);
  EXPECT_EQ(TestPage::Count(XUI_NOTIFY_PRESS), 1);
  // The touch itself only reports a press; the press animation starts with this call, which
  // returns 1 when the frames exist and 0 when the start frame is missing.
  ASSERT_EQ(IStage::ISTouchAnimation_PlayAnimation(a, "Press", "EndPress"), 1);
  EXPECT_EQ(T(a)->m_nPlayMode, ISTouchAnimation::ePress);
  EXPECT_EQ(Playing(VisualOf(a)).mStartFrame, 20);
  EXPECT_EQ(Playing(VisualOf(a)).mEndFrame, 30);
  EXPECT_EQ(IStage::ISTouchAnimation_PlayAnimation(a, "Missing", nullptr), 0);
  // The skin's timeline is not run here. The start and end messages are sent by hand, and the
  // element turns them into notifications because it is in press mode.
  Send(a, XM_TIMELINE_START);
  EXPECT_EQ(TestPage::Count(XUI_NOTIFY_TIMELINE_STATE_CHANGED, IStage::kISTimelineStarted), 1);

  // A second touch during the press animation presses again, unless
  // "EnableOverClick" is set.
  Mouse(a, XM_MOUSE_DOWN, 110, 60);
  EXPECT_EQ(TestPage::Count(XUI_NOTIFY_PRESS), 2);
  SetBool(a, "EnableOverClick", true);
  Mouse(a, XM_MOUSE_DOWN, 110, 60);
  // Still 2: with the property set, a touch during the press animation is dropped.
  EXPECT_EQ(TestPage::Count(XUI_NOTIFY_PRESS), 2);

  Send(a, XM_TIMELINE_END);
  EXPECT_EQ(TestPage::Count(XUI_NOTIFY_TIMELINE_STATE_CHANGED, IStage::kISTimelineFinished), 1);
  EXPECT_EQ(T(a)->m_nPlayMode, ISTouchAnimation::eIdle);
  EXPECT_EQ(Playing(VisualOf(a)).mStartFrame, 20) << "it rests on the press animation until Idle()";
  // The end message has already set the mode back to idle, but only this call moves the visual
  // back to frame 0.
  IStage::ISTouchAnimation_Idle(a);
  EXPECT_EQ(Playing(VisualOf(a)).mStartFrame, 0);

  SetEnabled(a, false);
  // The press animation is over by now, so only the disabled state can be what blocks this touch.
  Mouse(a, XM_MOUSE_DOWN, 110, 60);
  EXPECT_EQ(TestPage::Count(XUI_NOTIFY_PRESS), 2) << "disabled, it ignores touches";
}

TEST_F(TouchAnimationTest, HitTestCountsTheBorders) {
  _XUIOBJ* a = Animal();  // no skin: no visual, hit inside its rectangle
  struct Case {
    float x, y;
    // The right and bottom edges belong to the rectangle: 100 + 60 = 160 and 50 + 40 = 90 still
    // hit, while half a unit further misses.
    bool hit;
  } const cases[] = {{100, 50, true}, {160, 90, true}, {160.5f, 60, false}, {130, 90.5f, false}, {99.5f, 60, false}};
  for (Case const& c : cases) EXPECT_EQ(Hit(a, c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST_F(TouchAnimationTest, BindsToItsAnimationRecordByPath) {
  LoadSkin();
  _XUIOBJ* group = Make("XuiElement", mPage);
  SetId(group, "G");
  _XUIOBJ* a = Control("ISTouchAnimation", group, 60, 40);
  SetId(a, "A");
  if (!HasIdPaths(a)) GTEST_SKIP() << "the page scene's id paths are not linked in";
  mMonitor.AddAnimation(7, "Other");
  // Ids on the path are joined with a backslash and the page's own is left out, so this record
  // matches, while "Other" and the slash form are decoys.
  mMonitor.AddAnimation(8, "G\\A");
  mMonitor.AddAnimation(9, "G/A");
  InitResources(a);
  EXPECT_EQ(T(a)->m_binding.mControlId, 8);
  EXPECT_EQ(T(a)->m_binding.mControlType, 0);
  mMonitor.Clear();
  // With the records gone, binding again must drop the old id 8 and leave -1 instead of keeping a
  // stale match.
  Send(a, IStage::XM_REBIND_MONITOR_OBJECT);
  EXPECT_EQ(T(a)->m_binding.mControlId, -1);
  // Without a monitor the page leaves the query unanswered, and binding reports E_FAIL.
  TestPage::sMonitor = nullptr;
  EXPECT_EQ(T(a)->BindMonitorControl(), static_cast<std::int32_t>(0x80004005u));
}

TEST_F(TouchAnimationTest, ClipChildrenKeepsThePixelsInsideTheVisual) {
  // A visual 60 x 40 whose child reaches far outside it.
  std::string const child =
      "<Leaf><Properties><Id>Wide</Id><Width>300</Width><Height>200</Height>"
      "<Position>-100,-50,0</Position></Properties></Leaf>";
  std::string visual = Visual("ISTouchAnimation", 60, {"Normal=0", "EndNormal=5"}, child);
  // The first closing tag is the one that gets the new property, so it must belong to the visual
  // and not to the child. The child alone would cover 0 to 300 across and 0 to 200 down on screen.
  visual.replace(visual.find("</Properties>"), 0, "<ClipChildren>true</ClipChildren>");
  ASSERT_EQ(XuiLoadVisualFromText(Skin("clip", visual).c_str(), nullptr), 0);
  _XUIOBJ* a = Animal();
  InitResources(a);
  ClearScreen();
  Draw(a);
  std::vector<std::uint8_t> const rgba = Frame();
  int inside = 0;
  for (int y = 0; y < ZuliOpenGLConfig::kHeight; ++y) {
    for (int x = 0; x < ZuliOpenGLConfig::kWidth; ++x) {
      // Rows follow each other without padding, four bytes to a pixel.
      std::uint8_t const* p = &rgba[(static_cast<std::size_t>(y) * ZuliOpenGLConfig::kWidth + x) * 4];
      if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
      // Pixels are counted by their left and top edge, so column 159 and row 89 are the last ones
      // inside.
      bool const in = x >= 100 && x < 160 && y >= 50 && y < 90;
      EXPECT_TRUE(in) << "pixel at " << x << "," << y;
      inside += in;
      // One stray pixel is enough to fail; going on would report thousands.
      if (!in) return;
    }
  }
  // Without this check a visual that draws nothing at all would pass.
  EXPECT_GT(inside, 0) << "the visual is drawn inside its rectangle";
}

}  // namespace
