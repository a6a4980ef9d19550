// The accelerometer element: its "State" holds the platform mode, state 1
// turns shakes into HUD command 7, and the element gives the mode back.
#include "BaseFramework/InputManager.h"
#include "IStage/Core/IStageContext.h"
#include "IStage/Elements/ISAccelerometer.h"
#include "Morvanta/Zuli/CAccelerometerKio.h"
#include "StandInMonitor.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Core/XuiTimer.h"
#include "ElementsTestKit.h"

namespace {

using IStage::ISAccelerometer;

// Keeps a copy of each notification, so a test can count them after the sender's own object is
// gone.
class NotedMonitor : public StandInMonitor {
 public:
  std::vector<IStage::ISMonitorNotify> notes;
  int OnNotify(IStage::ISMonitorNotify* n) override {
    notes.push_back(*n);
    return 0;
  }
};

class AccelerometerTest : public PageElementTest {
 protected:
  void SetUp() override {
    PageElementTest::SetUp();
    Register(ISAccelerometer::ClassRecord("ISAccelerometer", "XuiControl"), &ISAccelerometer::s_hClass);
    // The base set-up built the tree before this class was registered, so it is built again.
    XuiBuildInheritingTree();
    mContext = new IStage::IStageContext;
    mContext->m_bSaveOnDestroy = false;
    // The monitor is a member of the fixture, not the context's to own; tear-down unhooks it
    // before deleting the context.
    mContext->m_pSpreadMonitor = &mMonitor;
    IStage::g_pIStageContext = mContext;
    Accel().init(&mKio);
    Accel().setMode(2);  // what the platform had before the page
    // Gives the elements a known first sample, the reference that later changes are measured from.
    Sample(0, 0, 0);
  }
  void TearDown() override {
    PageElementTest::TearDown();
    XuiUnregisterClass("ISAccelerometer");
    ISAccelerometer::s_hClass = nullptr;
    mContext->m_pSpreadMonitor = nullptr;
    IStage::g_pIStageContext = nullptr;
    delete mContext;
    // The accelerometer belongs to a singleton that outlives the test, so it must let go of mKio
    // before the fixture is destroyed.
    Accel().init(nullptr);
  }
  static void Send(_XUIOBJ* h, std::uint32_t id) {
    XUIMessage m;
    XuiMessage(&m, id);
    XuiSendMessage(XuiGetOuter(h), &m);
  }
  static void Tick(_XUIOBJ* h, std::uint32_t id) {
    XUIMessage m;
    // The timer message is built by hand, so a test decides exactly when a sample is taken instead
    // of waiting for the clock.
    XUIMessageTimer timer{id};
    XuiMessage(&m, XM_TIMER);
    m.pvData = &timer;
    m.cbData = 4;
    XuiSendMessage(XuiGetOuter(h), &m);
  }
  static GameAccelerometer& Accel() { return InputManager::instance().getAccelerometer(); }
  static void Sample(int x, int y, int z) { Accel().setAccelData({x, y, z, 0, 0}); }
  // An element at "State" 1 after its init, reference (0, 0, 0).
  _XUIOBJ* Sampling() {
    _XUIOBJ* a = Make("ISAccelerometer");
    SetInt(a, "State", 1);
    Send(a, XM_INIT);
    return a;
  }
  int Hud7() const {
    int n = 0;
    for (auto const& note : mMonitor.notes)
      n += note.m_nControlId == 7 && note.m_nControlType == 5 && !note.m_pSource && note.m_nIsPress == 0;
    return n;
  }

  Morvanta::Zuli::CAccelerometerKio mKio;
  NotedMonitor mMonitor;
  IStage::IStageContext* mContext = nullptr;
};

// Each tick compares with the sample before it, not with the start. The second step shows this: y
// goes from -7 to 1, a change of 8, though it is only 1 away from the initial 0. In the fourth
// step z goes from 7 to -1, so the direction does not matter.
TEST_F(AccelerometerTest, AChangeOfEightOnOneAxisIsAShakeAndSevenIsNot) {
  _XUIOBJ* a = Sampling();
  EXPECT_EQ(mKio.GetAccelerometerMode(), 1);
  struct Step {
    int x, y, z;
    int hud7;  // commands sent so far
  };
  Step const steps[] = {
      {7, -7, 7, 0},  // 7 on every axis: still
      {7, 1, 7, 1},   // 8 on one axis from the last sample
      {7, 1, 7, 1},   // still
      {7, 1, -1, 2},  // -8
      {7, 1, -1, 2},
  };
  for (Step const& s : steps) {
    Sample(s.x, s.y, s.z);
    Tick(a, 0);
    EXPECT_EQ(Hud7(), s.hud7) << s.x << "," << s.y << "," << s.z;
  }
}

TEST_F(AccelerometerTest, NothingDuringAnActivityOrWhileDisabledAndTheReferenceStays) {
  _XUIOBJ* a = Sampling();
  mMonitor.mInActivity = 1;
  Sample(20, 0, 0);
  // Had this blocked tick, or the disabled one below, taken (20, 0, 0) as reference, the last tick
  // would see no change and the count would stay 0.
  Tick(a, 0);
  mMonitor.mInActivity = 0;
  Xui::XuiControlFromHandle(a)->Enabled = 0;
  Tick(a, 0);
  EXPECT_EQ(Hud7(), 0);
  // The reference is still (0, 0, 0): the same sample now is a shake.
  Xui::XuiControlFromHandle(a)->Enabled = 1;
  Tick(a, 0);
  EXPECT_EQ(Hud7(), 1);
}

TEST_F(AccelerometerTest, StatesSetTheModeAndTheTimerAndTheEndGivesTheModeBack) {
  // Timers are compared with the number found here, so others already running do not matter.
  std::size_t const timers = Xui::XuiTimerCount();
  _XUIOBJ* a = Make("ISAccelerometer");
  ISAccelerometer* self = Instance<ISAccelerometer>(a, ISAccelerometer::s_hClass);
  SetInt(a, "State", 1);
  // Setting the same state again must neither start a second timer nor save mode 1 over the 2
  // found first.
  SetInt(a, "State", 1);
  EXPECT_EQ(Xui::XuiTimerCount(), timers + 1);
  EXPECT_EQ(self->m_nSavedMode, 2);
  EXPECT_EQ(mKio.GetAccelerometerMode(), 1);
  // 1 -> 0: sampling stops and the mode found first comes back.
  SetInt(a, "State", 0);
  EXPECT_EQ(Xui::XuiTimerCount(), timers);
  EXPECT_EQ(mKio.GetAccelerometerMode(), 2);
  // 0 -> 2: a new reference.
  Sample(30, 30, 30);
  SetInt(a, "State", 2);
  EXPECT_EQ(self->m_Reference.x, 30);
  EXPECT_EQ(mKio.GetAccelerometerMode(), 2);
  // State 2 equals the mode the platform had, so state 3 is the one that shows a new mode being
  // set while the saved one stays 2.
  SetInt(a, "State", 3);
  EXPECT_EQ(mKio.GetAccelerometerMode(), 3);
  EXPECT_EQ(self->m_nSavedMode, 2);
  // Sends just the message, so the mode's return is checked while the object still exists.
  Send(a, XM_DESTROY);
  EXPECT_EQ(mKio.GetAccelerometerMode(), 2);
}

// With no state set there is no mode to give back, so both init and destroy must leave the 2 from
// set-up.
TEST_F(AccelerometerTest, AnElementWhoseStateWasNeverSetLeavesTheModeAlone) {
  _XUIOBJ* a = Make("ISAccelerometer");
  Send(a, XM_INIT);
  EXPECT_EQ(mKio.GetAccelerometerMode(), 2);
  Send(a, XM_DESTROY);
  EXPECT_EQ(mKio.GetAccelerometerMode(), 2);
  // Nor does a state that names no mode.
  _XUIOBJ* b = Make("ISAccelerometer");
  SetInt(b, "State", 9);
  Send(b, XM_INIT);
  EXPECT_EQ(mKio.GetAccelerometerMode(), 2);
}

}  // namespace
