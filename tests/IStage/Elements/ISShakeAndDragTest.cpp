// The word-order popup: showing it from its visual with the activity's
// record, binding its words to answers and containers, its presses and
// transition reports, and closing after all answers are right.
#include <map>

#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Elements/ISShakeAndDrag.h"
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
    notes.push_back(*n);
    return 0;
  }
};

std::string Frame(char const* name, int time, char const* command = "play") {
  return std::string("<NamedFrame><Name>") + name + "</Name><Time>" + std::to_string(time) + "</Time><Command>" +
         command + "</Command></NamedFrame>";
}

// "ShakeAndDrag": the popup with its sentence, a confirm button and the
// transition and check frames; "Bare" without a sentence; "Hollow" empty.
std::string Visuals() {
  std::string frames;
  for (auto const& [name, time] : std::vector<std::pair<char const*, int>>{
           {"TransTo", 0}, {"CheckBegin", 20}, {"CheckFinish", 30}, {"TransBackFrom", 40}})
    frames += Frame(name, time) + Frame((std::string("End") + name).c_str(), time + 5, "stop");
  auto popup = [&](char const* visual, std::string const& sentence) {
    return std::string("<XuiVisual><Properties><Id>") + visual + "</Id></Properties><ISShakeAndDrag><Properties><Id>Popup</Id>"
           "<Width>400</Width><Height>200</Height></Properties>" + sentence +
           "<XuiButton><Properties><Id>Confirm</Id><Width>40</Width><Height>20</Height></Properties></XuiButton>"
           "<XuiElement><Properties><Id>Pad</Id></Properties></XuiElement><Timelines><NamedFrames>" + frames +
           "</NamedFrames><Timeline><Id>Pad</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time><Prop>1</Prop>"
           "</KeyFrame><KeyFrame><Time>50</Time><Prop>1</Prop></KeyFrame></Timeline></Timelines></ISShakeAndDrag></XuiVisual>";
  };
  std::string const sentence =
      "<ISMediaText><Properties><Id>Sentence</Id><Width>400</Width><Height>60</Height><Visual>StoryTextGroup</Visual>"
      "<PageID>0</PageID><Level>0</Level></Properties></ISMediaText>";
  return popup("ShakeAndDrag", sentence) + popup("Bare", "") + "<XuiVisual><Properties><Id>Hollow</Id></Properties></XuiVisual>";
}

class ShakeAndDragTest : public StoryTextTest {
 protected:
  void SetUp() override {
    StoryTextTest::SetUp();
    if (!XuiFindClass("ISShakeAndDrag")) {
      XUIClass record = ISShakeAndDrag::ClassRecord("ISShakeAndDrag", "XuiMessageBox");
      ASSERT_EQ(XuiRegisterClass(&record, &ISShakeAndDrag::s_hClass), 0);
      XuiBuildInheritingTree();
      mRegistered = true;
    }
    IStage::g_pIStageContext->m_pSpreadMonitor = &mPopupMonitor;
    LoadSkin(0xFF000000u, 20, Visuals());
    mInfo.m_nControlId = 9;
    mInfo.m_sText = "The fox ran to the den";
    mInfo.m_nDragIndexList = {2, 6};
    mInfo.m_nContainerIdList = {100, 101};
    mInfo.m_nAnswerIdList = {40, 41};
  }
  void TearDown() override {
    StoryTextTest::TearDown();
    if (mRegistered) XuiUnregisterClass("ISShakeAndDrag");
    ISShakeAndDrag::s_hClass = nullptr;
  }
  ISShakeAndDrag* Show(char const* visual = "ShakeAndDrag") {
    EXPECT_EQ(IStage::ISShowShakeAndDrag(visual, mScene, 0, &mInfo), 0);
    _XUIOBJ* popup = Xui::XuiFindChild(mScene, "Popup", nullptr);
    return popup ? ISShakeAndDrag::FromHandle(popup) : nullptr;
  }
  static void Press(_XUIOBJ* popup, _XUIOBJ* source) {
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

  bool mRegistered = false;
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
  EXPECT_EQ(mPopupMonitor.notes[0].m_nControlType, 5);
  EXPECT_EQ(mPopupMonitor.notes[0].m_nIsPress, 0);
  EXPECT_EQ(State(p), Xui::XuiMessageBox::eIdle);
}

TEST_F(ShakeAndDragTest, FewerAnswerIdsThanDragWordsLeaveTheRestAsTheyWere) {
  mInfo.m_nAnswerIdList = {40};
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
  TimelineEnd(p->m_hObj);
  mPopupMonitor.notes.clear();
  ISMediaText* m = p->m_pMediaText;
  _XUIOBJ* const button = Xui::XuiFindChild(p->m_hObj, "Confirm", nullptr);

  Press(p->m_hObj, m->m_nDragTextInfoList[0].m_pWord->m_hObj);
  EXPECT_TRUE(mPopupMonitor.notes.empty());
  EXPECT_EQ(m->m_nRenderMode, 0);
  EXPECT_EQ(Shown(), p);

  EXPECT_GE(p->PopUpButton(), 0);
  EXPECT_EQ(p->m_nCheckButton, 1);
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

  // All right: the end of "Right" closes the popup, and the end of
  // "TransBackFrom" reports HUD command 5 again before it goes.
  _XUIOBJ* fox = m->m_nDragTextInfoList[0].m_pWord->m_hObj;
  EXPECT_EQ(m->m_nDragTextInfoList[0].m_pWord->m_sCurVisual, "Right");
  TimelineEnd(fox);
  EXPECT_EQ(State(p), Xui::XuiMessageBox::eClosing);
  mPopupMonitor.notes.clear();
  TimelineEnd(p->m_hObj);
  ASSERT_EQ(mPopupMonitor.notes.size(), 1u);
  EXPECT_EQ(mPopupMonitor.notes[0].m_nControlId, 5);
  EXPECT_EQ(Shown(), nullptr);
}

TEST_F(ShakeAndDragTest, ShowErrorsAndAPopupWithoutASentence) {
  EXPECT_EQ(IStage::ISShowShakeAndDrag("ShakeAndDrag", nullptr, 0, &mInfo), IStage::kISFail);
  EXPECT_EQ(IStage::ISShowShakeAndDrag("Nowhere", mScene, 0, &mInfo), IStage::kISFail);
  EXPECT_EQ(IStage::ISShowShakeAndDrag("Hollow", mScene, 0, &mInfo), IStage::kISFail);
  EXPECT_EQ(IStage::ISShowShakeAndDrag("ShakeAndDrag", mScene, 0, nullptr), IStage::kISFail);
  EXPECT_EQ(Shown(), nullptr);
  // Without a sentence a press still plays "CheckFinish" and reports.
  ISShakeAndDrag* p = Show("Bare");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_pMediaText, nullptr);
  TimelineEnd(p->m_hObj);
  mPopupMonitor.notes.clear();
  Press(p->m_hObj, Xui::XuiFindChild(p->m_hObj, "Confirm", nullptr));
  ASSERT_EQ(mPopupMonitor.notes.size(), 1u);
  EXPECT_EQ(mPopupMonitor.notes[0].m_nIsPress, 1);
}

}  // namespace
