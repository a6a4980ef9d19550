// Sliders over a visual whose "SliderBody" timeline holds the positions:
// value arithmetic, seating the body, drag notifications and focus frames.
#include "Xui/Class/XuiSlider.h"

#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XUITimelineCtl.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiFocus.h"
#include "XuiControlTestKit.h"

namespace {

// A slider visual whose body has the named frames given and a keyframed
// child, so that its timeline spans 300 frames.
std::string SliderVisual(std::string const& id, std::vector<std::pair<std::string, int> > const& frames) {
  // SliderBody carries the timeline that the slider seats. The Knob keys at 0 and 300 fix its
  // length, whatever named frames are passed in, so every frame a test expects lies within it.
  std::string text = "<XuiVisual><Properties><Id>" + id +
                     "</Id><Width>100</Width><Height>20</Height></Properties>"
                     "<XuiElement><Properties><Id>SliderBody</Id></Properties>"
                     "<XuiElement><Properties><Id>Knob</Id></Properties></XuiElement><Timelines><NamedFrames>";
  for (auto const& f : frames) {
    text += "<NamedFrame><Name>" + f.first + "</Name><Time>" + std::to_string(f.second) +
            "</Time><Command>play</Command></NamedFrame>";
  }
  return text +
         "</NamedFrames><Timeline><Id>Knob</Id><TimelineProp>Opacity</TimelineProp>"
         "<KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>300</Time><Prop>1</Prop></KeyFrame>"
         "</Timeline></Timelines></XuiElement></XuiVisual>";
}

// Offers four visuals: one with normal and focus frames, one with normal frames alone, one with a
// start but no end frame, and one without a body. The listener is the slider's parent and records
// its notices.
class SliderTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    std::string const visuals =
        SliderVisual("XuiSlider", {{"Normal", 0}, {"EndNormal", 100}, {"Focus", 200}, {"EndFocus", 300}}) +
        SliderVisual("PlainSlider", {{"Normal", 0}, {"EndNormal", 100}}) + SliderVisual("HalfPair", {{"Normal", 0}}) +
        "<XuiVisual><Properties><Id>NoBody</Id><Width>100</Width><Height>20</Height></Properties></XuiVisual>";
    ASSERT_EQ(XuiLoadVisualFromText(Skin("sliders", visuals).c_str(), nullptr), 0);
    mListener = Make("NotifyRecorder");
    XuiElementSetBounds(mListener, 480, 272);
  }
  // Makes a slider and remembers it in mSlider, so BodyFrame follows the newest one. The fields
  // are set before InitResources, which has to see the chosen visual and range. A max of 0 leaves
  // RangeMax as it was, which is how a test gets the default.
  Xui::XuiSlider* Slider(char const* visual = nullptr, std::int32_t min = 0, std::int32_t max = 0,
                         std::int32_t step = 1) {
    mSlider = Control("XuiSlider", mListener, 100, 20);
    if (visual) SetString(mSlider, "Visual", visual);
    void* instance = nullptr;
    // The fields belong to the slider level of the object, so the handle is first cast to that
    // class.
    XuiObjectFromHandle(XuiDynamicCast(mSlider, Xui::XuiSlider::s_hClass), &instance);
    Xui::XuiSlider* s = static_cast<Xui::XuiSlider*>(instance);
    if (max) s->RangeMax = max;
    s->RangeMin = min;
    s->Step = step;
    InitResources(mSlider);
    return s;
  }
  // The frame the body's timeline stands at.
  std::int32_t BodyFrame() {
    _XUIOBJ* body = nullptr;
    XuiElementGetChildById(VisualOf(mSlider), "SliderBody", &body);
    XUITimeline* timeline = nullptr;
    XuiElementGetTimeline(body, &timeline);
    // The timeline counts in milliseconds and is converted back to frames; -1 marks a body without
    // a timeline.
    return timeline ? Xui::XuiMsToFrame(timeline->mTime) : -1;
  }
  _XUIOBJ* mListener = nullptr;
  _XUIOBJ* mSlider = nullptr;
};

TEST_F(SliderTest, WithoutRangeMaxTheRangeIsAHundredAndSettingMovesOnlyTheBody) {
  Xui::XuiSlider* s = Slider();
  EXPECT_EQ(s->RangeMin, 0);
  EXPECT_EQ(s->RangeMax, 100);
  EXPECT_EQ(s->Step, 1);
  // In a range of 0 to 100 over the frames 0 to 100, value and frame are the same number.
  // m_currentValue follows the body, while Value stays at 0 and no notice is sent.
  EXPECT_EQ(XuiSliderSetValue(mSlider, 37), 0);
  EXPECT_EQ(BodyFrame(), 37);
  EXPECT_EQ(s->m_currentValue, 37);
  EXPECT_EQ(s->Value, 0);
  EXPECT_TRUE(NotifyRecorder::sSeen.empty());
  // Focus re-seats at Value on the focus frames and tells the parents.
  ASSERT_EQ(XuiElementSetFocus(mSlider), 0);
  // Value is still 0, so the body goes to the start of the focus pair, frame 200, and not to 237;
  // losing the focus brings it to frame 0.
  EXPECT_EQ(BodyFrame(), 200);
  EXPECT_EQ(NotifyRecorder::Codes(), (std::vector<std::uint32_t>{XUI_NOTIFY_SET_FOCUS}));
  XuiElementSetFocus(nullptr);
  EXPECT_EQ(BodyFrame(), 0);
  EXPECT_EQ(XuiSliderSetValue(Make(), 10), XUI_E_INVALID_HANDLE);
}

// The value of a fraction, including ranges and steps from title data that
// must neither divide by zero nor leave the range.
TEST_F(SliderTest, FractionsBecomeValuesOnTheStepWithinTheRange) {
  // With a range of 0 to 10 and step 3, half gives 5, which becomes 6, while the full fraction
  // gives 9, as 12 would leave the range. Fractions outside 0 to 1 end at the nearer limit. Steps
  // of 0 and -2 count as 1, and an empty or reversed range gives its minimum: 5 for 5..5 and 8 for
  // 8..3.
  struct Case {
    std::int32_t min, max, step;
    float fraction;
    std::int32_t value;
  } const cases[] = {
      {0, 10, 3, 0.5f, 6},   {0, 10, 3, 1.0f, 9}, {0, 100, 1, -0.5f, 0}, {0, 100, 1, 7.0f, 100}, {20, 30, 1, 0.5f, 25},
      {20, 30, 5, 1.0f, 30}, {0, 10, 0, 0.5f, 5}, {0, 10, -2, 0.5f, 5},  {5, 5, 1, 0.5f, 5},     {8, 3, 1, 0.5f, 8},
  };
  Xui::XuiSlider* s = Slider();
  for (Case const& c : cases) {
    s->RangeMin = c.min;
    s->RangeMax = c.max;
    s->Step = c.step;
    EXPECT_EQ(s->ValueAt(c.fraction), c.value) << c.min << ".." << c.max << " step " << c.step << " at " << c.fraction;
  }
  // A value maps back to its own fraction, also off zero.
  s->RangeMin = 20;
  s->RangeMax = 30;
  // Measured from RangeMin: (25 - 20) / (30 - 20) is 0.5.
  EXPECT_FLOAT_EQ(s->FractionOf(25), 0.5f);
  EXPECT_EQ(s->ValueAt(s->FractionOf(27)), 27);
  s->RangeMax = 20;
  // With both ends at 20 there is no span to divide by, so the fraction is 0.
  EXPECT_EQ(s->FractionOf(20), 0.0f);
}

TEST_F(SliderTest, ADragReportsEachChangeAndTheReleaseCommits) {
  Xui::XuiSlider* s = Slider(nullptr, 0, 10);
  // The slider is 100 wide with a range of 0 to 10, so 10 units of pointer travel make one value.
  // Starting at 4 means the press at 40 changes nothing and is not reported.
  s->Value = 4;
  Mouse(mSlider, XM_MOUSE_DOWN, 40, 10);
  Mouse(mSlider, XM_MOUSE_MOVE, 50, 10);
  Mouse(mSlider, XM_MOUSE_MOVE, 52, 10);  // still 5
  Mouse(mSlider, XM_MOUSE_MOVE, 60, 10);
  // Value keeps the old number during the drag; the release is what commits it.
  EXPECT_EQ(s->Value, 4);
  Mouse(mSlider, XM_MOUSE_UP, 60, 10);
  ASSERT_EQ(NotifyRecorder::sSeen.size(), 3u);
  EXPECT_EQ(NotifyRecorder::sSeen[0].code, XUI_NOTIFY_VALUE_CHANGING);
  // The changing notice carries the old and the new value, the final one just the committed value.
  // The move to 52 rounds to 5 again and adds no notice, which leaves three in all.
  EXPECT_EQ(NotifyRecorder::sSeen[0].words, (std::vector<std::int32_t>{4, 5}));
  EXPECT_EQ(NotifyRecorder::sSeen[1].words, (std::vector<std::int32_t>{5, 6}));
  EXPECT_EQ(NotifyRecorder::sSeen[2].code, XUI_NOTIFY_VALUE_CHANGED);
  EXPECT_EQ(NotifyRecorder::sSeen[2].words, (std::vector<std::int32_t>{6}));
  EXPECT_EQ(NotifyRecorder::sSeen[2].source, XuiGetOuter(mSlider));
  EXPECT_EQ(s->Value, 6);
  // 6 of 10 lies at 60 of the 100 normal frames.
  EXPECT_EQ(BodyFrame(), 60);

  // Released where it started: no change to tell.
  NotifyRecorder::sSeen.clear();
  Mouse(mSlider, XM_MOUSE_DOWN, 60, 10);
  Mouse(mSlider, XM_MOUSE_UP, 60, 10);
  EXPECT_TRUE(NotifyRecorder::sSeen.empty());

  // Disabled: the pointer is ignored.
  SetEnabled(mSlider, false);
  Mouse(mSlider, XM_MOUSE_DOWN, 10, 10);
  Mouse(mSlider, XM_MOUSE_UP, 10, 10);
  EXPECT_EQ(s->Value, 6);
  EXPECT_TRUE(NotifyRecorder::sSeen.empty());
}

TEST_F(SliderTest, AListenerThatRewritesTheChangingValueIsShownAtOnce) {
  Xui::XuiSlider* s = Slider(nullptr, 0, 10);
  // The recorder replaces the proposed value with 5. The pointer at 90 asks for 9, yet body and
  // m_currentValue must both show 5, so the slider reads the notice back after sending it.
  NotifyRecorder::sReplaceChanging = 5;
  Mouse(mSlider, XM_MOUSE_DOWN, 0, 10);
  Mouse(mSlider, XM_MOUSE_MOVE, 90, 10);
  EXPECT_EQ(BodyFrame(), 50);
  EXPECT_EQ(s->m_currentValue, 5);
}

// This visual has no Focus pair. The pointer at 30 means value 3 of 10, which is frame 30 of the
// normal pair even though the slider has the focus.
TEST_F(SliderTest, FocusedWithoutFocusFramesTheNormalOnesServe) {
  Slider("PlainSlider", 0, 10);
  ASSERT_EQ(XuiElementSetFocus(mSlider), 0);
  Mouse(mSlider, XM_MOUSE_DOWN, 30, 10);
  EXPECT_EQ(BodyFrame(), 30);
  XuiElementSetFocus(nullptr);
}

TEST_F(SliderTest, AMissingBodyIgnoresChangesAndAHalfPairFailsButStillReports) {
  Xui::XuiSlider* bare = Slider("NoBody", 0, 10);
  // Without a body the call succeeds and does nothing: no value is taken and no notice goes out.
  EXPECT_EQ(bare->ChangeValue(nullptr, 0.5f, Xui::XuiSlider::eChanging), 0);
  EXPECT_EQ(bare->m_currentValue, 0);
  EXPECT_TRUE(NotifyRecorder::sSeen.empty());

  Xui::XuiSlider* half = Slider("HalfPair", 0, 10);
  // Normal has no EndNormal, so the body cannot be placed and the call fails, but the value has
  // already become 5, half of 0 to 10.
  EXPECT_EQ(half->ChangeValue(nullptr, 0.5f, Xui::XuiSlider::eSet), XUI_E_FAIL);
  EXPECT_EQ(half->m_currentValue, 5);

  // A slider of no width reads every pointer as the start.
  Xui::XuiSlider* flat = Slider(nullptr, 0, 10);
  // A width of 0 gives nothing to divide the pointer position by; the press at 50 reads as
  // fraction 0, so the current value drops from 3 to 0.
  XuiElementSetBounds(mSlider, 0, 20);
  flat->Value = 3;
  Mouse(mSlider, XM_MOUSE_DOWN, 50, 10);
  EXPECT_EQ(flat->m_currentValue, 0);
}

}  // namespace
