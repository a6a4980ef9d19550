/*
 * Drives the application object through entering, stepping, suspending, resuming and leaving, on a
 * virtual clock and a small title folder built under /tmp. The init hook installs callbacks that
 * only count, so two globals tell a test which of them ran. Each test makes its own TzApp and must
 * store its address in mApp before calling Step, which advances the clock and then updates that
 * object. The clock, storage, manager state and event hub are shared by the process, so the
 * fixture resets them after each test.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Base/sys.h"
#include "BaseFramework/AppCallbacks.h"
#include "BaseFramework/InputManager.h"
#include "CAppManager.h"
#include "IStage/ISCore_Log.h"
#include "Morvanta/Zuli/CButtonMessage.h"
#include "Morvanta/Zuli/CPowerMessage.h"
#include "Platform/Morvanta/MyBtnEventListener.h"
#include "Platform/Morvanta/MyPowerListener.h"
#include "Platform/Morvanta/TzApp.h"
#include "ZuliHost/DeviceClock.h"
#include "ZuliHost/DeviceStorage.h"
#include "ZuliHost/EventHub.h"

using namespace Morvanta::Zuli;
using ZuliHost::DeviceClock;

namespace {

int gUpdates = 0;
int gPowerLows = 0;
long CountUpdate(const float&) {
  ++gUpdates;
  return 0;
}
long CountPowerLow() {
  ++gPowerLows;
  return 0;
}

// The application object's title hooks for these tests.
void TestInitHook() {
  appSetUpdateCallback(CountUpdate);
  appPowerLowCallback(CountPowerLow);
}

std::string Cwd() {
  char path[PATH_MAX];
  return getcwd(path, sizeof path) ? path : "";
}

class TzAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array.
    char name[] = "/tmp/tzapp-XXXXXX";
    mRoot = mkdtemp(name);
    const std::string title = mRoot + "/Title";
    std::system(("mkdir -p '" + title + "/Data'").c_str());
    std::ofstream(title + "/Data/config.xml") << "<config></config>\n";
    ZuliHost::DeviceStorage::Get().Configure(mRoot + "/device", 1);
    ZuliHost::DeviceStorage::Get().SetDefaultTitlePath(title);
    DeviceClock::Get().UseVirtual(true);
    gUpdates = gPowerLows = 0;
    // Taken before Enter moves to the title folder, for comparison after Suspend and Exit.
    mStartDir = Cwd();
    TzApp::SetInitHook(&TestInitHook);
  }
  void TearDown() override {
    DeviceClock::Get().UseVirtual(false);
    ZuliHost::DeviceStorage::Get().SetDefaultTitlePath("");
    CAppManager::Instance()->SetCurrentState(0);
    ZuliHost::EventHub::Get().Reset();
    std::system(("rm -rf '" + mRoot + "'").c_str());
  }
  // The default is one frame at 60 Hz, 1/60 s, rounded up to whole microseconds.
  void Step(uint64_t us = 16667) {
    DeviceClock::Get().Advance(us);
    mApp->Update();
  }
  std::string mRoot;
  std::string mStartDir;
  TzApp* mApp = nullptr;
};

TEST_F(TzAppTest, FrameClockSuspensionAndWorkingDirectory) {
  TzApp app(nullptr);
  mApp = &app;
  EXPECT_EQ(GetTheApp(), &app);
  ASSERT_NE(app.Enter(), 0);
  EXPECT_EQ(Cwd(), mRoot + "/Title") << "the title folder is the working directory";
  Step();
  EXPECT_EQ(gUpdates, 1);
  app.Update();  // no time passed: nothing runs
  EXPECT_EQ(gUpdates, 1);
  Step(1);  // one microsecond is still too short
  EXPECT_EQ(gUpdates, 1);
  Step();
  EXPECT_EQ(gUpdates, 2);
  EXPECT_NEAR(sys::getElapsedTime(), 0.016668f, 1e-5) << "measured from the skipped frame";

  const float before = app.getTime();
  app.Suspend();
  EXPECT_EQ(Cwd(), mStartDir);
  DeviceClock::Get().Advance(10000000);
  app.Resume();
  EXPECT_NEAR(app.getTime(), before, 1e-3) << "the 10 s away are not counted";
  // Had the pause been counted, this frame would measure 10.02 s instead of 0.02 s.
  Step(20000);
  EXPECT_NEAR(sys::getElapsedTime(), 0.02f, 1e-5) << "the first frame after resuming is short";

  app.Exit();
  EXPECT_EQ(Cwd(), mStartDir) << "the working directory is restored at exit";
}

TEST_F(TzAppTest, ButtonsIgnoredWhileSuspendedPowerLowStillHandled) {
  TzApp app(nullptr);
  mApp = &app;
  ASSERT_NE(app.Enter(), 0);
  Step();
  MyBtnEventListener buttons;
  MyPowerListener power;
  app.Suspend();
  // The input manager is a shared instance, so its present value is recorded instead of assuming
  // zero.
  const uint32_t rawBefore = InputManager::instance().getGamePad().getRaw();
  buttons.Notify(CButtonMessage(tButtonData{0x30, 0x30, 0}));
  EXPECT_EQ(InputManager::instance().getGamePad().getRaw(), rawBefore);
  // Message 3 reaches the low-power callback and message 2 does not, so the count stops at 1.
  power.Notify(CPowerMessage(3));
  EXPECT_EQ(gPowerLows, 1) << "battery low still saves while suspended";
  power.Notify(CPowerMessage(2));
  EXPECT_EQ(gPowerLows, 1);
  app.Resume();
  buttons.Notify(CButtonMessage(tButtonData{0x30, 0x30, 0}));
  EXPECT_EQ(InputManager::instance().getGamePad().getRaw(), 0x30u);
  app.Exit();
}

TEST_F(TzAppTest, ExitReasonFollowsTheManagerStateAndEnterWorksAgain) {
  struct Case {
    unsigned char state;
    int reason;
  } cases[] = {{4, 3}, {1, 3}, {6, 3}, {0, 0}, {7, 0}};
  for (const Case& c : cases) {
    TzApp app(nullptr);
    mApp = &app;
    ASSERT_NE(app.Enter(), 0);
    Step();
    // Set after the last update and just before Exit, so that the logged reason can be matched to
    // this state: 4, 1 and 6 give 3, while 0 and 7 give 0.
    CAppManager::Instance()->SetCurrentState(c.state);
    app.Exit();
    EXPECT_EQ(static_cast<int>(ISCore_LogGetTitleExitReason()), c.reason) << static_cast<int>(c.state);
  }
  // The last TzApp was destroyed at the end of its loop round, and its address must not linger
  // here.
  EXPECT_EQ(GetTheApp(), nullptr);
}

}  // namespace
