/*
 * Checks how an animation element turns a name into a range of its visual's timeline and when it
 * starts that range again. Set-up loads a skin whose named frames mark the ranges; a test then
 * sets properties, calls InitResources to get the visual, and reads the timeline's state through
 * Playing. Time passes only through Run, so frames advance under the test's control.
 */
#include "ElementsTestKit.h"

namespace {

using IStage::ISAnimation;

class AnimationTest : public PageElementTest {
 protected:
  void SetUp() override {
    PageElementTest::SetUp();
    // A name N plays from frame N to frame EndN, so "Focus" covers 10 to 20 and "Normal" 0 to 5.
    ASSERT_EQ(
        XuiLoadVisualFromText(
            Skin("anim", Visual("ISAnimation", 60, {"Normal=0", "EndNormal=5", "Focus=10", "EndFocus=20"})).c_str(),
            nullptr),
        0);
  }
  ISAnimation* A(_XUIOBJ* h) { return Instance<ISAnimation>(h, ISAnimation::s_hClass); }
  // Frames run until the visual's timeline stops or the time is up.
  static void Run(int ms) {
    // Time is rounded up to whole steps: Run(100) makes 6 of them, 102 ms.
    for (int t = 0; t < ms; t += 17) XuiAnimRun(17);
  }
};

TEST_F(AnimationTest, PlaysItsRangeLoopedOnceLoadedAndIgnoresStateVisuals) {
  _XUIOBJ* a = Control("ISAnimation");
  SetString(a, "AnimationName", "Focus");
  InitResources(a);
  _XUIOBJ* visual = VisualOf(a);
  ASSERT_NE(visual, nullptr);
  EXPECT_EQ(Playing(visual).mStartFrame, 10);
  EXPECT_EQ(Playing(visual).mEndFrame, 20);
  EXPECT_EQ(Playing(visual).mLoop, 1u);

  // Focus and enable-state visuals do not replace the animation.
  SetEnabled(a, false);
  XUIMessage m;
  XUIMessagePlayVisual play;
  // Asks for another visual directly; the start frame must stay at 10.
  XuiMessagePlayVisual(&m, &play, 1, 1);
  XuiSendMessage(XuiGetOuter(a), &m);
  EXPECT_EQ(Playing(visual).mStartFrame, 10);
  XUIMessageEnableState want;
  // The answer starts out as 1, so the 0 read below was written by the element: it declines focus.
  XuiMessageEnableState(&m, &want, XM_WANT_FOCUS, 1);
  XuiSendMessage(XuiGetOuter(a), &m);
  EXPECT_EQ(want.bEnabled, 0);
}

TEST_F(AnimationTest, TheSameNameRestartsOnlyAfterTheRangeEnded) {
  _XUIOBJ* a = Control("ISAnimation");
  SetBool(a, "Loop", false);
  SetString(a, "AnimationName", "Focus");
  InitResources(a);
  _XUIOBJ* visual = VisualOf(a);
  ASSERT_NE(visual, nullptr);
  EXPECT_EQ(Playing(visual).mLoop, 0u);
  Run(100);
  ASSERT_EQ(A(a)->m_bPlaying, 1);
  // Moved on by hand: the same name while playing leaves it alone.
  XuiElementGotoTimeline(visual, 15, 1);
  SetString(a, "AnimationName", "Focus");
  EXPECT_EQ(Playing(visual).mState, kXUITimelineRunning);
  Run(500);
  EXPECT_EQ(A(a)->m_bPlaying, 0) << "a range played once ends";
  SetString(a, "AnimationName", "Focus");
  EXPECT_EQ(Playing(visual).mState, kXUITimelinePlayRequested);
  EXPECT_EQ(Playing(visual).mStartFrame, 10);
  // Another name plays at once.
  Run(50);
  // Only 51 ms into the new run "Focus" has not ended, so this shows that a different name does
  // not wait.
  SetString(a, "AnimationName", "Normal");
  EXPECT_EQ(Playing(visual).mStartFrame, 0);
  EXPECT_EQ(Playing(visual).mEndFrame, 5);
}

TEST_F(AnimationTest, PropertiesAndAnEmptyName) {
  _XUIOBJ* a = Control("ISAnimation");
  EXPECT_EQ(A(a)->m_bLoop, 1);
  // An integer fits neither the name nor the Loop flag, and both refuse it with the same error
  // code.
  SetInt(a, "AnimationName", 3, static_cast<std::int32_t>(0x80300008u));
  SetInt(a, "Loop", 3, static_cast<std::int32_t>(0x80300008u));
  unsigned long count = 0;
  XUIElementPropDef const* rows = ISAnimation::_GetPropDef(&count);
  ASSERT_EQ(count, 2u);
  EXPECT_STREQ(rows[0].mName, "AnimationName");
  EXPECT_EQ(rows[0].mIndex, 0u);
  EXPECT_EQ(rows[1].mIndex, 1u);
  // The second call returns the same pointer: the rows are one shared table, not a fresh copy.
  EXPECT_EQ(ISAnimation::_GetPropDef(&count), rows);
  // Without a name, loading plays only the control's own state visual.
  InitResources(a);
  ASSERT_NE(VisualOf(a), nullptr);
  // Frame 10 is where "Focus" starts, so any other start shows that no named range was chosen.
  EXPECT_NE(Playing(VisualOf(a)).mStartFrame, 10);
}

}  // namespace
