/*
 * Runs a widget through Enter, Update, Suspend, Resume and Exit, and checks its exit code, frame
 * steps, listeners and working directory. A manager that only records its steps stands behind the
 * widget, so frame timing can be read back without any game state. The exit code depends on the
 * global application state, the manager's finished flag and the battery flag; the fixture resets
 * the two globals after each test.
 */
#include "Tarsith/WbWidgetInstance.h"

#include <gtest/gtest.h>

#include <vector>

#include "Base/DeviceServices.h"
#include "BaseFramework/InputManager.h"
#include "CAppManager.h"
#include "Morvanta/Zuli/CKernelKio.h"
#include "Morvanta/Zuli/CPowerMessage.h"
#include "QVR/CJSonFile.h"
#include "Tarsith/GameManager.h"
#include "Tarsith/MyAccelerometerListener.h"
#include "Tarsith/MyBtnEventListener.h"
#include "Tarsith/MyPowerListener.h"
#include "Tarsith/MyTouchEventListener.h"
#include "WidgetTestEnv.h"
#include "ZuliHost/EventHub.h"

namespace {

// Update does not call the base class, so no state is launched or run and the vector holds exactly
// the steps the widget passed on.
class StepManager : public GameManager {
 public:
  void Update(float dt) override { steps.push_back(dt); }
  std::vector<float> steps;
  bool destroyed = false;
};

// The member initializer creates the manager before the constructor body hands it to the widget.
// Exit leads to OnPreExit, which destroys and deletes the manager and clears the pointer, so the
// destructor then deletes null. A widget that never exits still frees its manager in the
// destructor.
class TestWidget : public WbWidgetInstance {
 public:
  explicit TestWidget(void* params = nullptr) : WbWidgetInstance(params) { SetGameManager(manager); }
  ~TestWidget() override { delete manager; }
  void OnPreExit() override {
    manager->Destroy();
    delete manager;
    manager = nullptr;
  }
  StepManager* manager = new StepManager();
};

class WidgetInstance : public ::testing::Test {
 protected:
  void TearDown() override {
    CAppManager::Instance()->SetCurrentState(0);
    gIsLowBattery = false;
  }
  WidgetTestEnv env;
};

// State 0 gives 0 whether or not the manager finished. States 1, 4, 5 and 7 give 1 when it
// finished and 3 when it did not, while 2, 3 and 6 give 3 both ways. Each combination needs a new
// widget, because Exit takes the manager away.
TEST_F(WidgetInstance, ExitCodeFollowsTheStateByteAndWhetherTheManagerFinished) {
  // {state byte, code when finished, code when not}
  const int table[][3] = {{0, 0, 0}, {1, 1, 3}, {2, 3, 3}, {3, 3, 3}, {4, 1, 3}, {5, 1, 3}, {6, 3, 3}, {7, 1, 3}};
  for (const auto& row : table) {
    for (int finished = 0; finished < 2; ++finished) {
      TestWidget widget;
      widget.Enter();
      widget.GetGameManager()->SetGameFinished(finished);
      CAppManager::Instance()->SetCurrentState(static_cast<unsigned char>(row[0]));
      widget.Exit();
      EXPECT_EQ(widget.GetExitCode(), finished ? row[1] : row[2]) << "state " << row[0] << " finished " << finished;
    }
  }
}

// The first block shows that Enter forgets an earlier warning. In the second the warning comes
// while the widget runs, and the code is 3 although the manager finished. In the third, power
// state 1 withdraws the warning before Exit.
TEST_F(WidgetInstance, LowBatteryGivesThreeUntilExternalPowerReturns) {
  {
    TestWidget widget;
    gPowerListener.Notify(Morvanta::Zuli::CPowerMessage(3));  // before Enter: cleared by it
    widget.Enter();
    widget.Exit();
    EXPECT_EQ(widget.GetExitCode(), 0);
  }
  {
    TestWidget widget;
    widget.Enter();
    gPowerListener.Notify(Morvanta::Zuli::CPowerMessage(3));
    widget.Update();
    widget.GetGameManager()->SetGameFinished(1);
    widget.Exit();
    EXPECT_EQ(widget.GetExitCode(), 3);
  }
  {
    TestWidget widget;
    widget.Enter();
    gPowerListener.Notify(Morvanta::Zuli::CPowerMessage(3));
    gPowerListener.Notify(Morvanta::Zuli::CPowerMessage(1));
    widget.Exit();
    EXPECT_EQ(widget.GetExitCode(), 0);
  }
}

TEST_F(WidgetInstance, FrameStepsComeFromTheMillisecondClockAcrossAWrap) {
  Morvanta::Zuli::CKernelKio kernel;
  const uint32_t now = kernel.GetElapsedTimeAsMSecs();
  // Puts the 32-bit millisecond clock 100 ms before its wrap. Advancing by 250 then leaves it near
  // 150, and only an unsigned difference, 150 - (2^32 - 100) modulo 2^32, still gives the 250 ms
  // step.
  WidgetTestEnv::AdvanceMs(0x100000000ull - now - 100);
  TestWidget widget;
  widget.Enter();
  WidgetTestEnv::AdvanceMs(250);
  ASSERT_LT(kernel.GetElapsedTimeAsMSecs(), 1000u);  // the clock wrapped
  widget.Update();
  WidgetTestEnv::AdvanceMs(16);
  widget.Update();
  const std::vector<float> expected = {0.25f, 0.016f};
  EXPECT_EQ(widget.manager->steps, expected);
  // The timer adds up the steps, 0.25 + 0.016, so the comparison allows for float rounding.
  EXPECT_FLOAT_EQ(widget.getTimer()->getElapsedTime(), 0.266f);
  widget.Exit();
}

// The update before the finished flag is set must print nothing, and the three after it print one
// request each. The request is repeated in every frame and not remembered after the first, hence
// the total of 3.
TEST_F(WidgetInstance, PopAppIsAskedOnEveryFrameOnceFinished) {
  TestWidget widget;
  widget.Enter();
  testing::internal::CaptureStdout();
  widget.Update();
  widget.GetGameManager()->SetGameFinished(1);
  for (int frame = 0; frame < 3; ++frame) widget.Update();
  const std::string out = testing::internal::GetCapturedStdout();
  size_t count = 0;
  for (size_t at = out.find("CAppManager::Instance()->PopApp()"); at != std::string::npos;
       at = out.find("CAppManager::Instance()->PopApp()", at + 1))
    ++count;
  EXPECT_EQ(count, 3u);
  widget.Exit();
}

TEST_F(WidgetInstance, EnterAndExitManageServicesListenersAndTheWorkingDirectory) {
  ZuliHost::EventHub& hub = ZuliHost::EventHub::Get();
  TestWidget widget;
  EXPECT_EQ(WbWidgetInstance::GetActiveInstance(), &widget);
  EXPECT_EQ(widget.GetParams(), nullptr);
  widget.Enter();
  EXPECT_EQ(WidgetTestEnv::Cwd(), env.TitlePath());
  EXPECT_NE(gKernelKio, nullptr);
  EXPECT_NE(gVideoKio, nullptr);
  EXPECT_TRUE(hub.IsRegistered(&gPowerListener));
  EXPECT_TRUE(hub.IsRegistered(&gEventListerner));
  EXPECT_TRUE(hub.IsRegistered(&gTouchListener));
  EXPECT_TRUE(hub.IsRegistered(&gAccelerometerListener));
  // The working directory belongs to the whole process, so the widget has to give the launcher's
  // folder back while suspended and take its own again on Resume.
  widget.Suspend();
  EXPECT_EQ(WidgetTestEnv::Cwd(), env.LauncherPath());
  widget.Resume();
  EXPECT_EQ(WidgetTestEnv::Cwd(), env.TitlePath());
  widget.Exit();
  EXPECT_EQ(WidgetTestEnv::Cwd(), env.LauncherPath());
  EXPECT_EQ(widget.GetGameManager(), nullptr);
  EXPECT_EQ(WbWidgetInstance::GetActiveInstance(), nullptr);
  EXPECT_EQ(gKernelKio, nullptr);
  EXPECT_EQ(gEventKio, nullptr);
  EXPECT_FALSE(hub.IsRegistered(&gPowerListener));
  EXPECT_FALSE(hub.IsRegistered(&gEventListerner));
  EXPECT_FALSE(hub.IsRegistered(&gTouchListener));
  EXPECT_FALSE(hub.IsRegistered(&gAccelerometerListener));
}

TEST_F(WidgetInstance, WithoutAccelerometerOnlyThreeListenersRegister) {
  // Has to be set before Enter, which is when the listeners register. The device storage is shared
  // by the tests and TearDown does not restore it, so the test does so at its end.
  ZuliHost::DeviceStorage::Get().SetAccelerometerPresent(false);
  TestWidget widget;
  widget.Enter();
  EXPECT_TRUE(ZuliHost::EventHub::Get().IsRegistered(&gTouchListener));
  EXPECT_FALSE(ZuliHost::EventHub::Get().IsRegistered(&gAccelerometerListener));
  widget.Exit();
  ZuliHost::DeviceStorage::Get().SetAccelerometerPresent(true);
}

TEST_F(WidgetInstance, SharesTheLaunchersParameterDocument) {
  // The widget receives the address of the shared pointer as a void pointer, so the caller must
  // pass exactly this type. It keeps its own copy: the count is 2 while the widget lives and 1
  // once it is gone.
  boost::shared_ptr<QVR::CJSonFile> params(new QVR::CJSonFile());
  {
    TestWidget widget(&params);
    EXPECT_EQ(widget.GetParams(), params.get());
    EXPECT_EQ(params.use_count(), 2);
  }
  EXPECT_EQ(params.use_count(), 1);
}

}  // namespace
