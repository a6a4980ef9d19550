// The word-order popup: showing it from its visual with the activity's
// record, binding its words to answers and containers, its presses and
// transition reports, and closing after all answers are right.
#include <map>

#include "IStage/Core/ISSpreadMonitor.h"
#include "BaseFramework/InputManager.h"
#include "IStage/Elements/ISMessageBox.h"
#include "IStage/Elements/ISShakeAndDrag.h"
#include "IStage/Elements/ISShakeHint.h"
#include "Morvanta/Zuli/CAccelerometerKio.h"
#include "StandInMonitor.h"
#include "StoryTextTestKit.h"
#include "Xui/Class/XuiButton.h"
#include "Xui/Class/XuiMessageBox.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"

namespace {

using IStage::ISActiveText;
using IStage::ISMediaText;
using IStage::ISShakeAndDrag;

class PopupMonitor : public StandInMonitor {
 public:
  std::vector<IStage::ShakeDragAnswerResult> results;
  std::vector<IStage::ISMonitorNotify> notes;
  std::vector<IStage::ShakeDragAnswerResult> GetAnswerResultTank() override { return results; }
  int OnNotify(IStage::ISMonitorNotify* n) override {
    // Stores a copy, so the tests can read a report after the sender's record is gone.
    notes.push_back(*n);
    return 0;
  }
};

std::string Frame(char const* name, int time, char const* command = "play") {
  // The command decides whether playback runs on or halts at this frame, so a range is a "play"
  // frame followed by a "stop" frame.
  return std::string("<NamedFrame><Name>") + name + "</Name><Time>" + std::to_string(time) + "</Time><Command>" +
         command + "</Command></NamedFrame>";
}

// "ShakeAndDrag": the popup with its sentence, a confirm button and the
// transition and check frames; "Bare" without a sentence; "Hollow" empty.
std::string Visuals() {
  std::string frames;
  // Each range gets an end frame five later: "CheckBegin" at 20 stops at "EndCheckBegin" 25, and
  // "TransBackFrom" at 40 stops at 45.
  for (auto const& [name, time] : std::vector<std::pair<char const*, int>>{
           {"TransTo", 0}, {"CheckBegin", 20}, {"CheckFinish", 30}, {"TransBackFrom", 40}})
    frames += Frame(name, time) + Frame((std::string("End") + name).c_str(), time + 5, "stop");
  auto popup = [&](char const* visual, std::string const& sentence) {
    // The "Pad" timeline keeps opacity at 1 from 0 to 50, so it changes nothing visible but spans
    // all the named frames, the last of which is at 45.
    return std::string("<XuiVisual><Properties><Id>") + visual +
           "</Id></Properties><ISShakeAndDrag><Properties><Id>Popup</Id>"
           "<Width>400</Width><Height>200</Height></Properties>" +
           sentence +
           "<XuiButton><Properties><Id>Confirm</Id><Width>40</Width><Height>20</Height></Properties></XuiButton>"
           "<XuiElement><Properties><Id>Pad</Id></Properties></XuiElement><Timelines><NamedFrames>" +
           frames +
           "</NamedFrames><Timeline><Id>Pad</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time><Prop>1</"
           "Prop>"
           "</KeyFrame><KeyFrame><Time>50</Time><Prop>1</Prop></KeyFrame></Timeline></Timelines></ISShakeAndDrag></"
           "XuiVisual>";
  };
  std::string const sentence =
      "<ISMediaText><Properties><Id>Sentence</Id><Width>400</Width><Height>60</Height><Visual>StoryTextGroup</Visual>"
      "<PageID>0</PageID><Level>0</Level></Properties></ISMediaText>";
  // The hint has no check ranges, only an opening and a closing one.
  std::string hintFrames = Frame("TransTo", 0) + Frame("EndTransTo", 5, "stop") + Frame("TransBackFrom", 40) +
                           Frame("EndTransBackFrom", 45, "stop");
  std::string const hint =
      "<XuiVisual><Properties><Id>Shake</Id></Properties><ISShakeHint><Properties><Id>Hint</Id><Width>200</Width>"
      "<Height>100</Height></Properties><XuiButton><Properties><Id>XuiButton0</Id><Width>40</Width><Height>20</Height>"
      "</Properties></XuiButton><XuiElement><Properties><Id>Pad</Id></Properties></"
      "XuiElement><Timelines><NamedFrames>" +
      hintFrames +
      "</NamedFrames><Timeline><Id>Pad</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time><Prop>1</Prop>"
      "</KeyFrame><KeyFrame><Time>50</Time><Prop>1</Prop></KeyFrame></Timeline></Timelines></ISShakeHint></XuiVisual>";
  // "Hollow" exists as a visual but holds no popup element, which sets its failure apart from that
  // of an unknown visual name.
  return popup("ShakeAndDrag", sentence) + popup("Bare", "") + hint +
         "<XuiVisual><Properties><Id>Hollow</Id></Properties></XuiVisual>";
}

class ShakeAndDragTest : public StoryTextTest {
 protected:
  void SetUp() override {
    StoryTextTest::SetUp();
    // ISMessageBox is registered before ISShakeHint, which derives from it, and the inheritance
    // tree is built once all are in.
    Own(ISShakeAndDrag::ClassRecord("ISShakeAndDrag", "XuiMessageBox"), &ISShakeAndDrag::s_hClass);
    Own(IStage::ISMessageBox::ClassRecord("ISMessageBox", "XuiMessageBox"), &IStage::ISMessageBox::s_hClass);
    Own(IStage::ISShakeHint::ClassRecord("ISShakeHint", "ISMessageBox"), &IStage::ISShakeHint::s_hClass);
    XuiBuildInheritingTree();
    IStage::g_pIStageContext->m_pSpreadMonitor = &mPopupMonitor;
    LoadSkin(0xFF000000u, 20, Visuals());
    mInfo.m_nControlId = 9;
    mInfo.m_sText = "The fox ran to the den";
    // Drag indexes count words from 1, so 2 and 6 pick "fox" and "den". The lists pair up by
    // position: "fox" takes container 100 and answer 40, "den" takes 101 and 41.
    mInfo.m_nDragIndexList = {2, 6};
    mInfo.m_nContainerIdList = {100, 101};
    mInfo.m_nAnswerIdList = {40, 41};
  }
  void TearDown() override {
    StoryTextTest::TearDown();
    // Reverse order removes a derived class before its base. Only names that Own registered itself
    // are in the list.
    for (auto it = mOwn.rbegin(); it != mOwn.rend(); ++it) XuiUnregisterClass(*it);
    ISShakeAndDrag::s_hClass = nullptr;
    IStage::ISMessageBox::s_hClass = nullptr;
    IStage::ISShakeHint::s_hClass = nullptr;
    // The input manager outlives the test, so it must not keep the address of the accelerometer
    // object that is local to the shake hint test.
    InputManager::instance().getAccelerometer().init(nullptr);
  }
  ISShakeAndDrag* Show(char const* visual = "ShakeAndDrag") {
    EXPECT_EQ(IStage::ISShowShakeAndDrag(visual, mScene, 0, &mInfo), 0);
    // Looks the popup up by its Id from the skin, so a show that fails gives null here as well as
    // a failed expectation.
    _XUIOBJ* popup = Xui::XuiFindChild(mScene, "Popup", nullptr);
    return popup ? ISShakeAndDrag::FromHandle(popup) : nullptr;
  }
  static void Press(_XUIOBJ* popup, _XUIOBJ* source) {
    // Message and notify data can live on the stack because the send is handled before it returns;
    // the tests read the results right after it.
    XUIMessage m;
    XUINotify notify{XUI_NOTIFY_PRESS, source, 0, nullptr};
    XuiMessage(&m, XM_NOTIFY);
    m.pvData = &notify;
    m.cbData = 16;
    XuiSendMessage(XuiGetOuter(popup), &m);
  }
  // The popup under the scene, or null.
  ISShakeAndDrag* Shown() const {
    _XUIOBJ* popup = Xui::XuiFindChild(mScene, "Popup", nullptr);
    return popup ? ISShakeAndDrag::FromHandle(popup) : nullptr;
  }
  static void TimelineEnd(_XUIOBJ* h) { Xui::XuiSendHandleMessage(XuiGetOuter(h), XM_TIMELINE_END, h); }
  static std::uint32_t State(ISShakeAndDrag* p) { return Xui::XuiMessageBoxFromHandle(p->m_hObj)->m_state; }

  void Own(XUIClass record, _XUICLASS** handle) {
    // A class that is already registered is left alone and not recorded, so TearDown will not
    // remove what this fixture did not add.
    if (XuiFindClass(record.mClassName)) return;
    ASSERT_EQ(XuiRegisterClass(&record, handle), 0);
    mOwn.push_back(record.mClassName);
  }
  std::vector<char const*> mOwn;
  PopupMonitor mPopupMonitor;
  IStage::ShakeDragInfo mInfo;
};

TEST_F(ShakeAndDragTest, ShowingLaysOutTheSentenceAndGivesTheDragWordsTheirAnswersAndBlanksTheirContainers) {
  ISShakeAndDrag* p = Show();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->m_pMediaText, nullptr);
  EXPECT_EQ(p->m_nControlId, 9);
  EXPECT_EQ(p->m_nControlType, 0);
  EXPECT_EQ(State(p), Xui::XuiMessageBox::eOpening);
  EXPECT_EQ(Xui::XuiMessageBoxFromHandle(p->m_hObj)->m_hOwner, mScene);
  std::map<std::string, int> ids;
  // Keys are case-sensitive, so "The" and "the" stay apart and all six words get their own entry.
  for (ISActiveText* w : Words(p->m_pMediaText)) ids[w->m_sText] = w->m_nControlId;
  // Words that are no drag words keep the id their block gave them.
  EXPECT_EQ(ids, (std::map<std::string, int>{{"The", 1}, {"fox", 40}, {"ran", 1}, {"to", 1}, {"the", 1}, {"den", 41}}));
  ASSERT_EQ(p->m_pMediaText->m_nDragTextInfoList.size(), 2u);
  EXPECT_EQ(p->m_pMediaText->m_nDragTextInfoList[0].m_nContainerId, 100);
  EXPECT_EQ(p->m_pMediaText->m_nDragTextInfoList[1].m_nContainerId, 101);
  // Each word visual's group turns about the middle of its word.
  ISActiveText* fox = p->m_pMediaText->m_nDragTextInfoList[0].m_pWord;
  _XUIOBJ* visual = nullptr;
  ASSERT_EQ(XuiControlGetVisual(fox->m_hObj, &visual), 0);
  float pos[3], w = 0, h = 0;
  XuiElementGetPosition(Xui::XuiFindChild(visual, "Spin", nullptr), pos);
  XuiElementGetBounds(fox->m_hObj, &w, &h);
  EXPECT_FLOAT_EQ(pos[0], w / 2);
  EXPECT_FLOAT_EQ(pos[1], h / 2);

  // The end of "TransTo" reports HUD command 5.
  TimelineEnd(p->m_hObj);
  ASSERT_EQ(mPopupMonitor.notes.size(), 1u);
  EXPECT_EQ(mPopupMonitor.notes[0].m_nControlId, 5);
  // Type 5 marks a HUD command and the id is the command's number; here both happen to be 5, while
  // the shake hint sends 7 under the same type.
  EXPECT_EQ(mPopupMonitor.notes[0].m_nControlType, 5);
  EXPECT_EQ(mPopupMonitor.notes[0].m_nIsPress, 0);
  EXPECT_EQ(State(p), Xui::XuiMessageBox::eIdle);
}

TEST_F(ShakeAndDragTest, FewerAnswerIdsThanDragWordsLeaveTheRestAsTheyWere) {
  mInfo.m_nAnswerIdList = {40};
  // One answer id too few and one container too many. "fox" takes 40, "den" keeps the id 1 from
  // its block but still gets container 101, and 102 has no drag word to go to.
  mInfo.m_nContainerIdList = {100, 101, 102};
  ISShakeAndDrag* p = Show();
  ASSERT_NE(p, nullptr);
  auto const& rec = p->m_pMediaText->m_nDragTextInfoList;
  EXPECT_EQ(rec[0].m_pWord->m_nControlId, 40);
  EXPECT_EQ(rec[1].m_pWord->m_nControlId, 1);
  EXPECT_EQ(rec[1].m_nContainerId, 101);
}

TEST_F(ShakeAndDragTest, AButtonPressChecksAndReportsAndOtherPressesDoNothing) {
  ISShakeAndDrag* p = Show();
  ASSERT_NE(p, nullptr);
  // Ends the opening, so the presses below reach an idle popup; its HUD report is then cleared
  // from the notes.
  TimelineEnd(p->m_hObj);
  mPopupMonitor.notes.clear();
  ISMediaText* m = p->m_pMediaText;
  _XUIOBJ* const button = Xui::XuiFindChild(p->m_hObj, "Confirm", nullptr);

  // The source is a word and not a button, so no check starts: the render mode stays 0 and nothing
  // is reported.
  Press(p->m_hObj, m->m_nDragTextInfoList[0].m_pWord->m_hObj);
  EXPECT_TRUE(mPopupMonitor.notes.empty());
  EXPECT_EQ(m->m_nRenderMode, 0);
  EXPECT_EQ(Shown(), p);

  EXPECT_GE(p->PopUpButton(), 0);
  // PopUpButton raises this flag and the next button press takes it down again.
  EXPECT_EQ(p->m_nCheckButton, 1);
  // Must be in place before the press, since the press starts the check that chooses each word's
  // visual from these results.
  mPopupMonitor.results = {{40, 1}, {41, 1}};
  Press(p->m_hObj, button);
  EXPECT_EQ(p->m_nCheckButton, 0);
  ASSERT_EQ(mPopupMonitor.notes.size(), 1u);
  IStage::ISMonitorNotify const n = mPopupMonitor.notes[0];
  EXPECT_EQ(n.m_pSource, button);
  EXPECT_EQ(n.m_nControlId, 9);
  EXPECT_EQ(n.m_nControlType, 0);
  EXPECT_EQ(n.m_nIsPress, 1);
  EXPECT_EQ(m->m_nRenderMode, 1);
  // Not closed by the press: numbered or not, a button only checks.
  EXPECT_EQ(Shown(), p);
  // The end of "CheckFinish" reports the popup's own control.
  TimelineEnd(p->m_hObj);
  EXPECT_EQ(mPopupMonitor.notes.back().m_nControlId, 9);

  // All right: the end of "Right" reports one word's answer text at rest,
  // which has the monitor judge the answer, and closes the popup; the other
  // word's end of the same check adds nothing. The end of "TransBackFrom"
  // reports HUD command 5 again before it goes.
  ISActiveText* const first = m->m_nDragTextInfoList[0].m_pWord;
  // The visual follows from the result {40, 1} for this word's answer id; the close below depends
  // on the words having reached "Right".
  EXPECT_EQ(first->m_sCurVisual, "Right");
  mPopupMonitor.notes.clear();
  TimelineEnd(first->m_hObj);
  EXPECT_EQ(State(p), Xui::XuiMessageBox::eClosing);
  ASSERT_EQ(mPopupMonitor.notes.size(), 1u);
  EXPECT_EQ(mPopupMonitor.notes[0].m_pSource, first->m_hObj);
  EXPECT_EQ(mPopupMonitor.notes[0].m_nControlId, first->m_nControlId);
  EXPECT_EQ(mPopupMonitor.notes[0].m_nControlType, 2);
  EXPECT_EQ(mPopupMonitor.notes[0].m_nIsPress, 0);
  // The popup is already closing, so the second word's end neither reports nor closes it again.
  TimelineEnd(m->m_nDragTextInfoList[1].m_pWord->m_hObj);
  EXPECT_EQ(mPopupMonitor.notes.size(), 1u);
  mPopupMonitor.notes.clear();
  // The same call now ends the closing. The popup leaves the scene within it, so p, m and first
  // must not be used afterwards.
  TimelineEnd(p->m_hObj);
  ASSERT_EQ(mPopupMonitor.notes.size(), 1u);
  EXPECT_EQ(mPopupMonitor.notes[0].m_nControlId, 5);
  EXPECT_EQ(Shown(), nullptr);
}

TEST_F(ShakeAndDragTest, ShowErrorsAndAPopupWithoutASentence) {
  // In turn: no parent scene, an unknown visual, a visual without a popup in it, and no activity
  // record. A failed show must also leave nothing under the scene.
  EXPECT_EQ(IStage::ISShowShakeAndDrag("ShakeAndDrag", nullptr, 0, &mInfo), IStage::kISFail);
  EXPECT_EQ(IStage::ISShowShakeAndDrag("Nowhere", mScene, 0, &mInfo), IStage::kISFail);
  EXPECT_EQ(IStage::ISShowShakeAndDrag("Hollow", mScene, 0, &mInfo), IStage::kISFail);
  EXPECT_EQ(IStage::ISShowShakeAndDrag("ShakeAndDrag", mScene, 0, nullptr), IStage::kISFail);
  EXPECT_EQ(Shown(), nullptr);
  // Without a sentence a press still plays "CheckFinish" and reports.
  ISShakeAndDrag* p = Show("Bare");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_pMediaText, nullptr);
  // The popup has to be idle before the press, as with the full one; clearing the notes then
  // leaves the press as the only report.
  TimelineEnd(p->m_hObj);
  mPopupMonitor.notes.clear();
  Press(p->m_hObj, Xui::XuiFindChild(p->m_hObj, "Confirm", nullptr));
  ASSERT_EQ(mPopupMonitor.notes.size(), 1u);
  EXPECT_EQ(mPopupMonitor.notes[0].m_nIsPress, 1);
}

TEST_F(ShakeAndDragTest, TheShakeHintClosesAfterThreeMovingSamplesAndReportsHudSevenAtTheEnd) {
  GameAccelerometer& accel = InputManager::instance().getAccelerometer();
  Morvanta::Zuli::CAccelerometerKio kio;
  // The device is attached before the mode is set, so that mode 2 reaches it and is there for the
  // hint to restore.
  accel.init(&kio);
  accel.setMode(2);
  _XUIOBJ* box = nullptr;
  ASSERT_EQ(
      XuiShowMessageBoxEx("Shake", 0, mScene, nullptr, nullptr, 0, nullptr, 0, 1, &box, nullptr, nullptr, nullptr), 0);
  IStage::ISShakeHint* hint = IStage::ISShakeHint::FromHandle(box);
  ASSERT_NE(hint, nullptr);
  // Showing the hint switches the device to mode 1 for as long as it is waiting to be shaken.
  EXPECT_EQ(kio.GetAccelerometerMode(), 1);
  EXPECT_FALSE(XuiElementIsShown(Xui::XuiFindChild(box, "XuiButton0", nullptr)));
  // The end of "TransTo": it stays, though it has no button to wait for.
  TimelineEnd(box);
  EXPECT_EQ(Xui::XuiMessageBoxFromHandle(box)->m_state, Xui::XuiMessageBox::eIdle);
  auto sample = [&](int x, int y, int z) {
    // The reading is stored first and then picked up by the timer message, so one call is one
    // sample compared with the one before. The returned state shows whether that sample closed the
    // hint.
    accel.setAccelData({x, y, z, 0, 0});
    XUIMessage m;
    XUIMessageTimer timer{0};
    XuiMessage(&m, XM_TIMER);
    m.pvData = &timer;
    m.cbData = 4;
    XuiSendMessage(box, &m);
    return Xui::XuiMessageBoxFromHandle(box)->m_state;
  };
  // A still device at a reading of 40 stays still; exactly 2 on every axis
  // is still too, and breaks a run of moving samples.
  EXPECT_EQ(sample(40, 40, 40), Xui::XuiMessageBox::eIdle);
  EXPECT_EQ(sample(40, 40, 40), Xui::XuiMessageBox::eIdle);
  // x goes from 40 to 44 and back, a run of two moving samples. Had the all-2 step to 42 counted
  // as well, it would have been the third and closed the hint.
  EXPECT_EQ(sample(44, 40, 40), Xui::XuiMessageBox::eIdle);
  EXPECT_EQ(sample(40, 40, 40), Xui::XuiMessageBox::eIdle);
  EXPECT_EQ(sample(42, 42, 42), Xui::XuiMessageBox::eIdle);
  // A new run starts: x, y and z move by 4 in turn, one axis at a time. A single axis over 2 is
  // enough, and the third sample in a row closes the hint.
  EXPECT_EQ(sample(46, 42, 42), Xui::XuiMessageBox::eIdle);
  EXPECT_EQ(sample(46, 38, 42), Xui::XuiMessageBox::eIdle);
  EXPECT_EQ(sample(46, 38, 46), Xui::XuiMessageBox::eClosing);
  // The shake only starts the closing; the reports and the mode change wait for its timeline end.
  EXPECT_TRUE(mPopupMonitor.notes.empty());
  // The end of its closing: its own report, HUD command 7, the old mode.
  TimelineEnd(box);
  ASSERT_EQ(mPopupMonitor.notes.size(), 2u);
  // The order is fixed: the hint's own report with itself as source, then the HUD command without
  // a source.
  EXPECT_EQ(mPopupMonitor.notes[0].m_pSource, hint->m_hObj);
  EXPECT_EQ(mPopupMonitor.notes[1].m_pSource, nullptr);
  EXPECT_EQ(mPopupMonitor.notes[1].m_nControlId, 7);
  EXPECT_EQ(mPopupMonitor.notes[1].m_nControlType, 5);
  EXPECT_EQ(kio.GetAccelerometerMode(), 2);

  // A hint destroyed before it was shaken gives the mode back as well.
  _XUIOBJ* other = nullptr;
  ASSERT_EQ(
      XuiShowMessageBoxEx("Shake", 0, mScene, nullptr, nullptr, 0, nullptr, 0, 1, &other, nullptr, nullptr, nullptr),
      0);
  EXPECT_EQ(kio.GetAccelerometerMode(), 1);
  // This hint never closes by itself, so the mode must come back through its destruction. The
  // queue is flushed before the check, as the destruction may be deferred until then.
  XuiElementUnlink(other);
  XuiDestroyObject(other);
  Xui::XuiDestroyObjectInQueue();
  EXPECT_EQ(kio.GetAccelerometerMode(), 2);
}

}  // namespace
