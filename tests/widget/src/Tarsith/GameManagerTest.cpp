/*
 * Drives GameManager through launching, running and leaving game states, and through creating and
 * removing the services it shares with the rest of the program. The state tests step the manager
 * by hand, one Update per frame, and read the order of callbacks from a log string built by their
 * own state class. The service tests first enter the title folder, then look for the singletons
 * after Initialize and again after Destroy.
 */
#include "Tarsith/GameManager.h"

#include <gtest/gtest.h>

#include <string>

#include "BaseFramework/GameState.h"
#include "BaseFramework/InputManager.h"
#include "BaseFramework/Logging.h"
#include "ConfigSystem/CameraConfig.h"
#include "MediaCenter/MV/WbArchive.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/RenderStateStack.h"
#include "RenderSystem/XFontManager.h"
#include "WidgetTestEnv.h"

namespace {

class CountingState : public GameState {
 public:
  void EnterState() override { log += "enter "; }
  void ExitState() override {
    log += "exit ";
    GameState::ExitState();
  }
  // The comparison uses the count before the decrement. With transitionsLeft at 2 the first call
  // tests 2 <= 1 and returns 0, the second tests 1 <= 1 and returns 1, so the field is the number
  // of calls a transition takes.
  int ProcessTransition() override {
    log += "transition ";
    return transitionsLeft-- <= 1;
  }
  void Update(float dt) override {
    log += "update ";
    lastDt = dt;
  }
  void Render() override { log += "render "; }
  std::string log;
  int transitionsLeft = 1;
  float lastDt = 0;
};

// Each frame does one step: the first Update enters the state, the second asks for its transition
// and the third updates it. The third step is 0.25 instead of 0.5, so lastDt shows which frame's
// time reached the state.
TEST(WidgetGameManager, ALaunchedStateFirstUpdatesInTheThirdFrame) {
  GameManager manager;
  CountingState state;
  EXPECT_EQ(manager.LaunchState(&state), 1);
  EXPECT_EQ(manager.GetLaunchPhase(), GameManager::ePhaseLaunched);
  manager.Update(0.5f);
  EXPECT_EQ(state.log, "enter ");
  manager.Update(0.5f);
  EXPECT_EQ(state.log, "enter transition ");
  manager.Update(0.25f);
  EXPECT_EQ(state.log, "enter transition update ");
  EXPECT_EQ(state.lastDt, 0.25f);
  EXPECT_EQ(manager.GetLaunchPhase(), GameManager::ePhaseRunning);
  manager.Render();
  EXPECT_EQ(state.log, "enter transition update render ");
}

// A count of 2 keeps the first state in transition for frames two and three, which leaves one
// update in frame four. After the second launch a single Update both exits the old state and
// enters the new one, and needRender stays 0 because the new state has not finished its
// transition.
TEST(WidgetGameManager, ASlowTransitionHoldsTheStateAndANewLaunchExitsTheOld) {
  GameManager manager;
  CountingState first, second;
  first.transitionsLeft = 2;
  manager.LaunchState(&first);
  for (int frame = 0; frame < 4; ++frame) manager.Update(0.1f);
  EXPECT_EQ(first.log, "enter transition transition update ");
  manager.LaunchState(&second);
  manager.Update(0.1f);
  EXPECT_EQ(first.log, "enter transition transition update exit ");
  EXPECT_EQ(second.log, "enter ");
  EXPECT_EQ(manager.GetCurrentState(), &second);
  EXPECT_EQ(manager.needRender(), 0);
  manager.ExitState();
  EXPECT_EQ(second.log, "enter exit ");
  EXPECT_EQ(manager.GetCurrentState(), nullptr);
}

TEST(WidgetGameManager, InitializeBuildsTheSharedServicesAndDestroyRemovesThem) {
  WidgetTestEnv env;
  ASSERT_EQ(chdir(env.TitlePath().c_str()), 0);
  GameManager manager;
  manager.Initialize();
  ASSERT_TRUE(InputManager::sExists());
  ASSERT_TRUE(CameraConfig::sExists());
  ASSERT_NE(manager.GetLogging(), nullptr);
  EXPECT_FALSE(manager.GetLogging()->isTitleOpen());
  std::string name;
  EXPECT_TRUE(CameraConfig::sInstance().getProperty_String("Archive.ArchiveDataFileName", name));
  EXPECT_EQ(name, "modules.dat");
  manager.Destroy();
  EXPECT_FALSE(InputManager::sExists());
  EXPECT_FALSE(CameraConfig::sExists());
  EXPECT_EQ(manager.GetLogging(), nullptr);
  // A second start in the same process works.
  manager.Initialize();
  EXPECT_TRUE(InputManager::sExists());
  manager.Destroy();
}

TEST(WidgetGameManager, DestroyGivesUpTheArchivesServices) {
  // The archive lives on the test's stack and is read after Destroy, so the manager may release
  // what the archive holds but must not delete the archive itself.
  class ArchiveManager : public GameManager {
   public:
    explicit ArchiveManager(Archive* archive) { mArchiver = archive; }
  };
  WidgetTestEnv env;
  ASSERT_EQ(chdir(env.TitlePath().c_str()), 0);
  WbArchive archive;
  ArchiveManager manager(&archive);
  manager.Initialize();
  archive.Initialize(4);
  ASSERT_NE(archive.mBaseUtils, nullptr);
  manager.Destroy();
  EXPECT_EQ(archive.mBaseUtils, nullptr);
  EXPECT_EQ(archive.mKernelKio, nullptr);
}

TEST(WidgetGameManager, TheTextServicesComeAndGoWithOpenGLOff) {
  WidgetTestEnv env;
  ASSERT_EQ(chdir(env.TitlePath().c_str()), 0);
  GameManager manager;
  // The second round shows that Destroy leaves nothing behind that would stop the services from
  // being created again.
  for (int start = 0; start < 2; ++start) {
    manager.Initialize();
    ASSERT_TRUE(XFontManager::sExists());
    ASSERT_TRUE(GLTextureManager::sExists());
    EXPECT_NE(RenderStateStack::GetColorContainer(), nullptr);
    // No fonts are loaded while OpenGL is off.
    EXPECT_EQ(XFontManager::sInstance().getMetrics(0), nullptr);
    manager.Destroy();
    EXPECT_FALSE(XFontManager::sExists());
    EXPECT_FALSE(GLTextureManager::sExists());
  }
}

// Each death check runs its call in a child process, so the manager here survives the first one
// and can be used for the second. The empty pattern accepts whatever the dying process prints.
TEST(WidgetGameManagerDeathTest, MissingArchiveAndMediaLibraryStop) {
  GameManager manager;
  EXPECT_DEATH(manager.GetArchiver(), "");
  EXPECT_DEATH(manager.GetMediaCenter(), "");
}

}  // namespace
