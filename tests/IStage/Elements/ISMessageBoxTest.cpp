// Book popups on the popup roots: ids, reports, auto-close, presses while
// moving, yes/no answers, dictionary closing and the engine's popup clearing.
#include "IStage/Elements/ISMessageBox.h"

#include <GLES/gl.h>

#include <array>

#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Elements/ISActivityMessageBox.h"
#include "IStage/Elements/ISPopupSupport.h"
#include "IStage/Elements/ISRootPopupScene.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "PopupTestKit.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiObjectImplBase.h"
#include "XuiClassTestSupport.h"

namespace {

using IStage::ISMonitorNotify;

// Supplies the skin that the boxes look up by visual name. The visuals differ in what the tests
// depend on: GP has two buttons and so waits for a press, Bare has none and closes by itself, and
// Empty holds only an id, so showing it fails.
class MessageBoxTest : public PopupTest {
 protected:
  std::string Visuals() const override {
    std::string const buttons = ButtonXml("Button0") + ButtonXml("Button1");
    return BoxVisual("GP", "ISMessageBox", buttons, InAndOut()) + BoxVisual("Bare", "ISMessageBox", "", InAndOut()) +
           BoxVisual("ISMessageBox_YesNo", "ISMessageBox", buttons, InAndOut()) +
           BoxVisual("VisualDictionary", "ISMessageBox",
                     "<XuiControl><Properties><Id>Animation</Id><Position>100,50,0</Position><Width>160</Width>"
                     "<Height>80</Height></Properties></XuiControl>" +
                         ButtonXml("Replay") + ButtonXml("Button0"),
                     InAndOut()) +
           Picture("Wide", 200, 50) + Picture("Tall", 50, 200) +
           BoxVisual("ISActivityMessageBox", "ISActivityMessageBox", buttons, InAndOut()) +
           "<XuiVisual><Properties><Id>Empty</Id></Properties></XuiVisual>";
  }
  // A picture's visual: one white image of its size, "<id>.udi".
  static std::string Picture(char const* id, int w, int h) {
    // The same size goes on the visual and on the image inside it, so the white image covers the
    // whole visual and any unlit pixel lies outside the picture.
    std::string const size = "<Width>" + std::to_string(w) + "</Width><Height>" + std::to_string(h) + "</Height>";
    return std::string("<XuiVisual><Properties><Id>") + id + "</Id>" + size +
           "</Properties><XuiImage><Properties>"
           "<Id>Picture</Id>" +
           size + "<ImagePath>" + id + ".udi</ImagePath></Properties></XuiImage></XuiVisual>";
  }
  // Goes from the current popup page to its outer handle, the one that the lookup by id also
  // returns, so tests can compare the two directly. Null when no popup is up.
  static _XUIOBJ* Popup() {
    _XUIOBJ* top = ISCore_GetCurrentPopupPage(nullptr);
    return top ? XuiGetOuter(top) : nullptr;
  }
};

TEST_F(MessageBoxTest, IdsGrowFromShowToShowAndLeaveTheRegistryWithTheBox) {
  // The generator is a global that earlier shows may have advanced, so ids are checked relative to
  // the value read here and not against fixed numbers.
  int const first = IStage::GISMessageBoxIdGen;
  ASSERT_GE(IStage::ISShowMessageBoxGP("GP", ISCore_GetPopupPage(), 7), 0);
  _XUIOBJ* box = Popup();
  EXPECT_EQ(first, IStage::ISGetCurrentMessageBoxInstanceId());
  EXPECT_EQ(box, IStage::ISGetMessageBoxHandleFromId(first));
  // A failed show sets the current id to -1 but uses up no id: after the missing visual, the empty
  // visual and the null parent, the next good show still gets first + 1.
  EXPECT_LT(IStage::ISShowMessageBoxGP("Missing", ISCore_GetPopupPage(), 7), 0);
  EXPECT_EQ(-1, IStage::ISGetCurrentMessageBoxInstanceId());
  EXPECT_LT(IStage::ISShowMessageBoxGP("Empty", ISCore_GetPopupPage(), 7), 0);
  EXPECT_LT(IStage::ISShowMessageBoxGP("GP", nullptr, 7), 0);
  ASSERT_GE(IStage::ISShowMessageBoxGP("GP", ISCore_GetPopupPage(), 8), 0);
  EXPECT_EQ(first + 1, IStage::ISGetCurrentMessageBoxInstanceId());

  // The box is taken off its parent before it is destroyed, and the queue is drained so that the
  // destruction is complete when the id is looked up.
  XuiElementUnlink(box);
  XuiDestroyObject(box);
  Xui::XuiDestroyObjectInQueue();
  _XUIOBJ* const none = nullptr;
  EXPECT_EQ(none, IStage::ISGetMessageBoxHandleFromId(first));
  EXPECT_NE(none, IStage::ISGetMessageBoxHandleFromId(first + 1));
}

TEST_F(MessageBoxTest, ABoxReportsItsIdOnceInAndWaitsForAButtonOrClosesWithoutOne) {
  std::string traces = Capture([&] {
    // A failing ASSERT inside the lambda leaves only the lambda, so the checks after the capture
    // would still run.
    ASSERT_GE(IStage::ISShowMessageBoxGP("GP", ISCore_GetPopupPage(), 7), 0);
    ASSERT_GE(IStage::ISShowMessageBoxGP("Bare", ISCore_GetPopupPage(), -1), 0);
  });
  EXPECT_TRUE(Played(traces, "UI_HUD_PopUp_Appears")) << traces;
  EXPECT_TRUE(mMonitor->mNotes.empty()) << "nothing before the boxes are in";
  // Fifteen frames carry a box through its opening; the show report comes only after that.
  Frames(15);
  // The general box reports its id; the one with id -1 reports nothing.
  ASSERT_EQ(1u, mMonitor->mNotes.size());
  // The control id is the number given to the show call; type 0 and press 0 mark it as a plain
  // report, not an answer.
  EXPECT_EQ(7, mMonitor->mNotes[0].m_nControlId);
  EXPECT_EQ(0, mMonitor->mNotes[0].m_nControlType);
  EXPECT_EQ(0, mMonitor->mNotes[0].m_nIsPress);
  // The bare box closes by itself; the box with buttons stays.
  Frames(15);
  // A closed box leaves its parent's child count only after the destroy queue has run, so the
  // queue is drained before counting.
  Xui::XuiDestroyObjectInQueue();
  EXPECT_EQ(1, Children(ISCore_GetPopupPage()));
  EXPECT_STREQ("GPBox", Xui::XuiElementFromHandle(Popup())->Id);
}

TEST_F(MessageBoxTest, PressesWhileMovingDoNothingAndAClosedBoxReportsItsId) {
  ASSERT_GE(IStage::ISShowMessageBoxGP("GP", ISCore_GetPopupPage(), 7), 0);
  _XUIOBJ* box = Popup();
  // No frame has run since the show, so the box is still moving in and the press must be ignored.
  std::string traces = Capture([&] { Mouse(Child(box, "Button1"), XM_MOUSE_DOWN); });
  EXPECT_FALSE(Played(traces, "UI_HUD_Icon_RedX_RedX"));
  Frames(15);
  // Drops the show report, so the count below covers the close alone.
  mMonitor->mNotes.clear();
  traces = Capture([&] { Mouse(Child(box, "Button1"), XM_MOUSE_DOWN); });
  EXPECT_TRUE(Played(traces, "UI_HUD_Icon_RedX_RedX")) << traces;
  // The root reports the closing general box with its own id.
  ASSERT_EQ(1u, mMonitor->mNotes.size());
  EXPECT_EQ((std::vector<int>{7, 0, 0}),
            (std::vector<int>{mMonitor->mNotes[0].m_nControlId, mMonitor->mNotes[0].m_nControlType,
                              mMonitor->mNotes[0].m_nIsPress}));
  // Three frames are too few to finish the closing, so the box and its Button0 still exist. This
  // second press must add neither a cue nor a report.
  Frames(3);
  traces = Capture([&] { Mouse(Child(box, "Button0"), XM_MOUSE_DOWN); });
  EXPECT_FALSE(Played(traces, "UI_HUD_Icon_RedX_RedX")) << "closing";
  EXPECT_EQ(1u, mMonitor->mNotes.size());
  Frames(15);
  Xui::XuiDestroyObjectInQueue();
  EXPECT_FALSE(XuiHandleIsValid(box));
  EXPECT_EQ(0, Children(ISCore_GetPopupPage()));
}

TEST_F(MessageBoxTest, YesNoAnswersByButtonWithoutAShowReportOrButtonCue) {
  // Each button has its own answer: Button1 reports 32, the second of the pair, with the press
  // flag set, where a general box would report its own id with the flag at 0.
  IStage::ISMBYesNo const answers{31, 32};
  ASSERT_GE(IStage::ISShowMessageBoxYesNo("ISMessageBox_YesNo", ISCore_GetPopupPage(), 0, &answers), 0);
  _XUIOBJ* box = Popup();
  Frames(15);
  // Unlike a general box, this one stays silent once it is in, so the single note after the press
  // can only be the answer.
  EXPECT_TRUE(mMonitor->mNotes.empty());
  std::string const traces = Capture([&] { Mouse(Child(box, "Button1"), XM_MOUSE_DOWN); });
  EXPECT_FALSE(Played(traces, "UI_HUD_Icon_RedX_RedX"));
  ASSERT_EQ(1u, mMonitor->mNotes.size());
  EXPECT_EQ(32, mMonitor->mNotes[0].m_nControlId);
  EXPECT_EQ(1, mMonitor->mNotes[0].m_nIsPress);
  EXPECT_EQ(box, mMonitor->mNotes[0].m_pSource);
}

TEST_F(MessageBoxTest, ADictionaryBoxReplaysAndItsCloseStopsTheControls) {
  // With no picture given, this test covers just the buttons and the close.
  IStage::ISMBVisualDictionary const entry{nullptr, "fox", "a small wild dog", nullptr};
  ASSERT_GE(IStage::ISShowVisualDictionary("VisualDictionary", ISCore_GetPopupPage(), 3, &entry), 0);
  _XUIOBJ* box = Popup();
  EXPECT_EQ(IStage::kControlTypeVDPage, IStage::ISMessageBox::FromHandle(box)->m_nControlType);
  Frames(15);
  // Whatever was reported during the opening is dropped, so the replay command is the first note
  // counted.
  mMonitor->mNotes.clear();
  Mouse(Child(box, "Replay"), XM_MOUSE_DOWN);
  ASSERT_EQ(1u, mMonitor->mNotes.size());
  EXPECT_EQ(11, mMonitor->mNotes[0].m_nControlId);
  EXPECT_EQ(IStage::kISMonitorNotifyHUDCommand, mMonitor->mNotes[0].m_nControlType);
  EXPECT_EQ(0, mMonitor->mNotes[0].m_nIsPress) << "delivered by the HUD's event entry";
  EXPECT_EQ(1, Children(ISCore_GetPopupPage())) << "a replay does not close";
  // The count stays at one, the replay from before: the close shows itself only in the two stop
  // counters, which go up once each.
  Mouse(Child(box, "Button0"), XM_MOUSE_DOWN);
  EXPECT_EQ(1u, mMonitor->mNotes.size()) << "no report of a dictionary box";
  EXPECT_EQ(1, mMonitor->mActiveStops);
  EXPECT_EQ(1, mMonitor->mWaitingStops);
}

// Whether the screen is lit at a point (rows from the top).
bool Lit(std::vector<std::uint8_t> const& rgba, int x, int y) {
  // A pixel is four bytes, so (105, 72) is read at (72 * kWidth + 105) * 4, its first channel.
  // White pictures on a black clear make one channel enough, with 128 as the dividing line.
  return rgba[(static_cast<std::size_t>(y) * Morvanta::Zuli::ZuliOpenGLConfig::kWidth + x) * 4] > 128;
}

TEST_F(MessageBoxTest, ADictionaryPictureFitsItsBoxKeepingItsShape) {
  auto white = [](unsigned, unsigned) { return std::array<unsigned char, 4>{255, 255, 255, 255}; };
  // The files are written under the skin folder because the visuals name their images by bare file
  // name.
  ASSERT_TRUE(WriteTextureFile("Data/Xui/Skin/Wide.udi", 200, 50, white));
  ASSERT_TRUE(WriteTextureFile("Data/Xui/Skin/Tall.udi", 50, 200, white));
  // The box at (100, 50), 160 x 80: a 4:1 picture fills the width, 40 high
  // from y 70; a 1:4 one fills the height, 20 wide from x 170.
  struct Case {
    // Wide is scaled by min(160/200, 80/50) = 0.8 to 160 x 40 and covers y 70 to 110, so rows 66
    // and 112 stay dark. Tall is scaled by min(160/50, 80/200) = 0.4 to 20 x 80 and covers x 170
    // to 190, so columns 166 and 192 stay dark.
    char const* picture;
    int inX, inY;                  // inside the fitted picture
    int outX, outY, out2X, out2Y;  // inside the box, outside the picture
  } const cases[] = {{"Wide", 105, 72, 105, 66, 255, 112}, {"Tall", 172, 55, 166, 90, 192, 90}};
  for (Case const& c : cases) {
    IStage::ISMBVisualDictionary const entry{c.picture, "fox", "a small wild dog", nullptr};
    ASSERT_GE(IStage::ISShowVisualDictionary("VisualDictionary", ISCore_GetPopupPage(), 3, &entry), 0);
    // The picture is measured at its resting place, so the opening has to finish before the frame
    // is drawn.
    Frames(15);
    xuiTestGL().MakeCurrent();
    // Clearing to black makes the unlit checks meaningful: without it, pixels left from an earlier
    // frame could count as lit.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ISCore_Render();
    glFinish();
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(xuiTestGL().ReadFrame(rgba));
    EXPECT_TRUE(Lit(rgba, c.inX, c.inY)) << c.picture;
    EXPECT_FALSE(Lit(rgba, c.outX, c.outY)) << c.picture;
    EXPECT_FALSE(Lit(rgba, c.out2X, c.out2Y)) << c.picture;
    // The box is closed, played out and destroyed before the next case, or the Wide picture would
    // still be on screen when Tall is checked.
    ISCore_ClearPopupPages(IStage::eLayer_PopupPage, nullptr);
    Frames(15);
    Xui::XuiDestroyObjectInQueue();
  }
}

TEST_F(MessageBoxTest, ClearingAPopupLayerClosesItsBoxes) {
  ASSERT_GE(IStage::ISShowMessageBoxGP("GP", ISCore_GetPopupPage(), 7), 0);
  ASSERT_GE(IStage::ISShowMessageBoxGP("GP", ISCore_GetPopupPage(), 8), 0);
  // A child that is no message box, to show that clearing passes over it.
  _XUIOBJ* plain = nullptr;
  XuiCreateObject("XuiElement", &plain);
  XuiElementAddChild(ISCore_GetPopupPage(), plain);
  Frames(15);
  int count = 0;
  // The two results differ on purpose: the return value counts the boxes told to close, while the
  // out parameter counts the children of the layer, here two boxes and the plain element.
  EXPECT_EQ(2, ISCore_ClearPopupPages(IStage::eLayer_PopupPage, &count));
  EXPECT_EQ(3, count);
  Frames(15);
  Xui::XuiDestroyObjectInQueue();
  EXPECT_EQ(1, Children(ISCore_GetPopupPage())) << "the plain element stays";
}

TEST_F(MessageBoxTest, PageAndSpreadChangesStopAtTheRootsAndTheRootsTakeNoFocus) {
  for (std::uint32_t id : {IStage::XM_STAGE_PAGE_CHANGED, IStage::XM_SPREAD_CHANGED}) {
    XUIMessage m;
    XuiMessage(&m, id);
    // The root marks the message handled itself, which is what keeps it from going on to the
    // popups below.
    XuiSendMessage(ISCore_CurrentScene(IStage::eLayer_Reward), &m);
    EXPECT_EQ(1, m.bHandled) << id;
  }
  XUIMessage ask;
  XUIMessageEnableState answer;
  XuiMessageEnableState(&ask, &answer, XM_WANT_FOCUS, 0);
  XuiSendMessage(ISCore_CurrentScene(IStage::eLayer_PopupPage), &ask);
  // Not enabled together with handled means that the root answers no, rather than leaving the
  // question open.
  EXPECT_EQ(0, answer.bEnabled);
  EXPECT_EQ(1, ask.bHandled);
}

TEST_F(MessageBoxTest, AnActivityBoxPlaysItsEndCueForAButtonOnlyWhileClosing) {
  char const* labels[] = {"Yes", "No"};
  ASSERT_GE(IStage::ISShowActivityMessageBox("Done", "Well done", 2, labels), 0);
  _XUIOBJ* box = Popup();
  // Sends the box a timeline start that names the given element and tells whether the end cue was
  // played. The same call is repeated in each state of the box, so only the state and the element
  // decide the result.
  auto started = [&](_XUIOBJ* element) {
    return Played(Capture([&] { Xui::XuiSendHandleMessage(XuiGetOuter(box), XM_TIMELINE_START, element); }),
                  "UI_HUD_Icon_Activity_End_Activity_End");
  };
  _XUIOBJ* button = Child(box, "Button0");
  EXPECT_FALSE(started(button)) << "opening";
  Frames(15);
  EXPECT_FALSE(started(button)) << "open";
  ASSERT_EQ(0, Xui::XuiMessageBox_Close(box));
  EXPECT_TRUE(started(button));
  // The box is still closing here, so it is the element that makes the difference: Pad is not one
  // of the buttons.
  EXPECT_FALSE(started(Child(box, "Pad")));
}

// Counts the book's page, spread and level changes that reach it.
struct ChangeEar : XuiObjectImplBase<ChangeEar> {
  int mPages = 0, mSpreads = 0, mLevels = 0;
  // Counts without setting bHandled, so listening does not stop a message on its way to others.
  static std::int32_t DispatchMessage(ChangeEar* self, XUIMessage* m) {
    if (m->dwMessage == IStage::XM_STAGE_PAGE_CHANGED) ++self->mPages;
    if (m->dwMessage == IStage::XM_SPREAD_CHANGED) ++self->mSpreads;
    if (m->dwMessage == IStage::XM_STAGE_LEVEL_CHANGED) ++self->mLevels;
    return 0;
  }
};

class PopupLayerChangeTest : public MessageBoxTest {
 protected:
  void SetUp() override {
    // The base fixture comes first because a class can be registered only once the framework is
    // up. The inheriting tree is rebuilt last, so that it takes in the new class.
    MessageBoxTest::SetUp();
    XUIClass const ear = ChangeEar::ClassRecord("ChangeEar", "XuiElement");
    ASSERT_EQ(0, XuiRegisterClass(&ear, &ChangeEar::s_hClass));
    XuiBuildInheritingTree();
  }
  void TearDown() override {
    // The base fixture finishes with the stage before the class is withdrawn. The static handle is
    // then cleared, so the next registration does not start from a stale one.
    MessageBoxTest::TearDown();
    XuiUnregisterClass("ChangeEar");
    ChangeEar::s_hClass = nullptr;
  }
  // Hangs a new ear under the parent and returns its instance, whose counters are valid only while
  // the element lives.
  static ChangeEar* Ear(_XUIOBJ* parent) {
    _XUIOBJ* e = nullptr;
    EXPECT_EQ(0, XuiCreateObject("ChangeEar", &e));
    XuiElementAddChild(parent, e);
    return ChangeEar::FromHandle(e);
  }
};

TEST_F(PopupLayerChangeTest, BookPageAndSpreadChangesNeverReachWhatThePopupLayersHold) {
  ASSERT_GE(IStage::ISShowMessageBoxGP("GP", ISCore_GetPopupPage(), 7), 0);
  Frames(15);
  // This ear is the control: its 1, 1, 1 proves that each change was sent, so zeros in the popups
  // mean that the message was stopped, not that it never went out.
  ChangeEar* onPage = Ear(ISCore_CurrentScene(IStage::eLayer_Spread));
  ChangeEar* const inPopups[] = {Ear(Popup()), Ear(ISCore_CurrentScene(IStage::eLayer_Question)),
                                 Ear(ISCore_CurrentScene(IStage::eLayer_Reward))};
  // The page change is raised by the engine's own page call, the other two by direct broadcasts,
  // so each counter should go up exactly once.
  ASSERT_EQ(1, ISCore_SetPageId(2));
  IStage::ISBroadcastToCanvas(IStage::XM_SPREAD_CHANGED, nullptr, 0);
  IStage::ISStageLevelChanged level{0, 1};
  IStage::ISBroadcastToCanvas(IStage::XM_STAGE_LEVEL_CHANGED, &level, IStage::kISStageLevelChangedSize);
  EXPECT_EQ((std::vector<int>{1, 1, 1}), (std::vector<int>{onPage->mPages, onPage->mSpreads, onPage->mLevels}));
  for (ChangeEar const* ear : inPopups)
    EXPECT_EQ((std::vector<int>{0, 0, 1}), (std::vector<int>{ear->mPages, ear->mSpreads, ear->mLevels}))
        << "other book events still reach the popups";
}

}  // namespace
