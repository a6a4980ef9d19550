// Drop pictures, drop targets and the dial: their bindings to the spread's
// records and the dial's angle-to-value mapping.
#include "Base/Math/float/tMath.h"
#include "IStage/Elements/ISCircleSlider.h"
#include "IStage/Elements/ISDragableContainer.h"
#include "IStage/Elements/ISDragableImage.h"
#include "PageTestKit.h"
#include "Xui/Class/XuiSlider.h"

namespace {

using IStage::ISCircleSlider;
using IStage::ISDragableContainer;
using IStage::ISDragableImage;

// Registers the three control classes anew for each test and takes them away afterwards, so every
// test starts with class handles of its own. The tests build controls on the page with In, put
// records into the page's monitor and read the resulting binding through Words.
class DropBindingTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // The trigonometric table is filled before any control exists, so no dial can be touched ahead
    // of it.
    tMath::generateFloatTrigonometricFunctionTable();
    Register(ISDragableImage::ClassRecord("ISDragableImage", "XuiDragableItem"), &ISDragableImage::s_hClass);
    Register(ISDragableContainer::ClassRecord("ISDragableContainer", "XuiDragableContainer"),
             &ISDragableContainer::s_hClass);
    Register(ISCircleSlider::ClassRecord("ISCircleSlider", "XuiSlider"), &ISCircleSlider::s_hClass);
    // The inheriting tree is built once all three classes are registered, since each names its
    // parent class only by a string.
    XuiBuildInheritingTree();
  }
  void TearDown() override {
    // The page is taken down first and the class names are withdrawn after it. The static handles
    // outlive a test, so they are cleared for the next SetUp to fill.
    PageTest::TearDown();
    for (char const* name : {"ISDragableImage", "ISDragableContainer", "ISCircleSlider"}) XuiUnregisterClass(name);
    ISDragableImage::s_hClass = nullptr;
    ISDragableContainer::s_hClass = nullptr;
    ISCircleSlider::s_hClass = nullptr;
  }
  _XUIOBJ* In(char const* cls, _XUIOBJ* parent, char const* id) {
    _XUIOBJ* h = Control(cls, parent, 100, 100);
    SetId(h, id);
    return h;
  }
  // Finds the binding whichever of the three classes the handle has. The last branch is not tested
  // for null, so pass only a picture, a target or a dial.
  static IStage::ISMonitorBindingWords const& Words(_XUIOBJ* h) {
    if (ISDragableImage* i = Instance<ISDragableImage>(h, ISDragableImage::s_hClass)) return i->m_binding;
    if (ISDragableContainer* c = Instance<ISDragableContainer>(h, ISDragableContainer::s_hClass)) return c->m_binding;
    return Instance<ISCircleSlider>(h, ISCircleSlider::s_hClass)->m_binding;
  }
};

TEST_F(DropBindingTest, PicturesAndTargetsBindByTheirIdPath) {
  _XUIOBJ* group = Make("XuiElement", mPage);
  SetId(group, "G");
  _XUIOBJ* picture = In("ISDragableImage", group, "A");
  _XUIOBJ* target = In("ISDragableContainer", group, "Box");
  if (!HasIdPaths(picture)) GTEST_SKIP() << "the page scene's id paths are not linked in";
  // A decoy in the same group: its last part differs, so the picture must pass over it.
  mMonitor.AddAnimation(3, "G/B");
  mMonitor.AddAnimation(4, "G\\A");  // the first of two equal names wins
  mMonitor.AddAnimation(5, "G/A");
  mMonitor.AddContainer(6, "G\\Box");
  // The binding happens during InitResources, so the records have to be in the monitor before this
  // point.
  InitResources(picture);
  InitResources(target);
  EXPECT_EQ(Words(picture).mControlId, 4);
  EXPECT_EQ(Words(picture).mIndex, -1);
  EXPECT_EQ(Words(picture).mControlType, 0);
  EXPECT_EQ(Words(target).mControlId, 6);
  // This 6 is the control type and only happens to equal the record id: it is still 6 below, when
  // the id has become -1.
  EXPECT_EQ(Words(target).mControlType, 6);

  // A new page without the target's key: unbound, its type kept.
  mMonitor.Clear();
  mMonitor.AddContainer(9, "G/Other");
  // The message makes the control look up its record again without a second InitResources.
  Send(target, IStage::XM_REBIND_MONITOR_OBJECT);
  EXPECT_EQ(Words(target).mControlId, -1);
  EXPECT_EQ(Words(target).mControlType, 6);

  // Outside any page: no monitor, nothing changes.
  TestPage::sMonitor = nullptr;
  EXPECT_EQ(Instance<ISDragableImage>(picture, ISDragableImage::s_hClass)->BindMonitorControl(),
            static_cast<std::int32_t>(0x80004005u));
  // Still 4 although the monitor was cleared above: only the target was told to rebind, and the
  // failed attempt left the old id alone.
  EXPECT_EQ(Words(picture).mControlId, 4);
}

// Dials 100 x 100 at (100, 50): the centre is (150, 100).
class DialTest : public DropBindingTest {
 protected:
  // Loads a slider visual with a knob inside a timed body, then creates the dial. The skin has to
  // be there first, because InitResources is what gives the dial its visual.
  void SetUp() override {
    DropBindingTest::SetUp();
    std::string const body =
        "<XuiElement><Properties><Id>SliderBody</Id></Properties>"
        "<XuiElement><Properties><Id>Knob</Id></Properties></XuiElement><Timelines><NamedFrames>"
        "<NamedFrame><Name>Normal</Name><Time>0</Time><Command>play</Command></NamedFrame>"
        "<NamedFrame><Name>EndNormal</Name><Time>100</Time><Command>play</Command></NamedFrame></NamedFrames>"
        "<Timeline><Id>Knob</Id><TimelineProp>Opacity</TimelineProp>"
        "<KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>100</Time><Prop>1</Prop></KeyFrame>"
        "</Timeline></Timelines></XuiElement>";
    ASSERT_EQ(
        XuiLoadVisualFromText(Skin("dial",
                                   "<XuiVisual><Properties><Id>XuiSlider</Id><Width>100</Width><Height>100</Height>"
                                   "</Properties>" +
                                       body + "</XuiVisual>")
                                  .c_str(),
                              nullptr),
        0);
    mDial = In("ISCircleSlider", mPage, "Dial");
    Place(mDial, 100, 50);
    InitResources(mDial);
    // The dial is fetched as its base class, where the range, the step and the value live.
    mSlider = Instance<Xui::XuiSlider>(mDial, Xui::XuiSlider::s_hClass);
    ASSERT_NE(mSlider, nullptr);
    mSlider->RangeMin = 0;
    // A range of 0 to 100 makes each value the percentage of a full turn.
    mSlider->RangeMax = 100;
    mSlider->Step = 1;
  }
  // Presses and releases at one point, given in page coordinates, and returns the value left after
  // the release.
  int Touch(float x, float y) {
    Mouse(mDial, XM_MOUSE_DOWN, x, y);
    Mouse(mDial, XM_MOUSE_UP, x, y);
    return mSlider->Value;
  }
  _XUIOBJ* mDial = nullptr;
  Xui::XuiSlider* mSlider = nullptr;
};

TEST_F(DialTest, TheValueFollowsTheAngleClockwiseFromStraightUp) {
  // The four outer points lie 40 from the centre. Right is a quarter turn, 90 / 360 * 100 = 25.
  // Straight up gives the end of the range, 100 and not 0, and so does the centre, which has no
  // angle.
  struct Case {
    char const* where;
    float x, y;
    int value;
  } const cases[] = {
      {"right", 190, 100, 25}, {"bottom", 150, 140, 50},  {"left", 110, 100, 75},
      {"top", 150, 60, 100},   {"centre", 150, 100, 100},
  };
  for (Case const& c : cases) EXPECT_EQ(Touch(c.x, c.y), c.value) << c.where;
  // Past the top it jumps from one end of the range to the other.
  EXPECT_GE(Touch(149, 60), 97);
  // One pixel beside the top at a distance of 40 is about 1.4 degrees, or 0.4 of the range; the
  // limits leave room for rounding.
  EXPECT_LE(Touch(151, 60), 3);
}

TEST_F(DialTest, StepsDisabledFollowingAndTheReleaseNotice) {
  // The point touched next is 40 from the centre: sin 120 = 0.866 to the right and 0.5 downwards,
  // as y grows down the page.
  mSlider->Step = 10;
  // A third of a turn (120 degrees): 33 of the range, in tens 30.
  EXPECT_EQ(Touch(150 + 40 * 0.8660254f, 100 + 40 * 0.5f), 30);
  mSlider->Step = 1;

  SetEnabled(mDial, false);
  // Drops the notices of the touch above, so the counts below belong to this drag alone.
  TestPage::sNotes.clear();
  Mouse(mDial, XM_MOUSE_DOWN, 190, 100);
  Mouse(mDial, XM_MOUSE_MOVE, 150, 140);
  EXPECT_EQ(TestPage::Count(XUI_NOTIFY_VALUE_CHANGED), 0) << "nothing before the release";
  EXPECT_GE(TestPage::Count(XUI_NOTIFY_VALUE_CHANGING), 1);
  Mouse(mDial, XM_MOUSE_UP, 150, 140);
  EXPECT_EQ(mSlider->Value, 50) << "a disabled dial still follows the finger";
  EXPECT_EQ(TestPage::Count(XUI_NOTIFY_VALUE_CHANGED), 1);
  // The same value again: no release notice.
  Touch(150, 140);
  EXPECT_EQ(TestPage::Count(XUI_NOTIFY_VALUE_CHANGED), 1);
}

TEST_F(DialTest, BindsToItsContainerRecord) {
  if (!HasIdPaths(mDial)) GTEST_SKIP() << "the page scene's id paths are not linked in";
  // The dial was already initialised in SetUp, before this record existed, so it takes the rebind
  // message to find it.
  mMonitor.AddContainer(12, "Dial");
  Send(mDial, IStage::XM_REBIND_MONITOR_OBJECT);
  EXPECT_EQ(Words(mDial).mControlId, 12);
  // The type stays 0 even though the record is a container; only the id is taken over.
  EXPECT_EQ(Words(mDial).mControlType, 0);
}

}  // namespace
