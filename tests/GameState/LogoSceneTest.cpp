// The title's game state with its logos: fading, the engine's one start and
// the order of the four logo keys.
#include <gtest/gtest.h>

#include "Base/InputMessage.h"
#include "GameState/LogoScene.h"
#include "GameState/StoryloomApp.h"
#include "GameState/StoryloomGameScene.h"
#include "GameState/StoryloomGameState.h"
#include "TitleTestKit.h"

namespace {

// The engine's start counted, taking `gLoadSeconds` of the clock.
int gStarts = 0;
double gLoadSeconds = 0.0;
ManualClock* gClock = nullptr;
int CountedStart(void*) {
  ++gStarts;
  gClock->seconds += gLoadSeconds;
  return 0;
}

class LogoTest : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    gStarts = 0;
    gLoadSeconds = 0.0;
    gClock = &mClock;
    StoryloomGameState::sStartEngine = &CountedStart;
  }
  void TearDown() override {
    StoryloomGameState::sStartEngine = &ISCore_Init_Storyloom;
    TitleTest::TearDown();
  }
  // One frame of dt seconds for the state, the clock moved first.
  void Step(IGameState& state, double dt) {
    mClock.seconds += dt;
    state.Update(static_cast<float>(dt));
  }
  static LogoScene* Top(IGameState& state) { return dynamic_cast<LogoScene*>(state.GetCurrentScene()); }
};

TEST_F(LogoTest, OneLogoFadesInLoadsTheEngineHoldsAndFadesOut) {
  WriteLogo("logo.udi", 200, 100, 50);
  IGameState state(9);
  LogoScene* logo = new LogoScene("logo.udi", &state);
  ASSERT_TRUE(logo->HasTexture());
  logo->SetStartsEngine(true);
  gLoadSeconds = 0.5;
  state.PushScene(logo, IGameState::eSuspendHidden, 1, nullptr, nullptr);
  state.Update(0.0f);  // entered
  double t = 0.0;
  const double dt = 0.1;
  while (t < 0.55) {
    Step(state, dt);
    t += dt;
  }
  EXPECT_NEAR(0.5f, logo->Alpha(), 0.11f) << "half way through the fade-in";
  EXPECT_EQ(0, gStarts);
  while (gStarts == 0 && t < 2.0) {
    Step(state, dt);
    t += dt;
  }
  EXPECT_EQ(1, gStarts) << "at the end of the fade-in";
  EXPECT_NEAR(1.0, t, 0.11);
  EXPECT_FLOAT_EQ(1.0f, logo->Alpha());
  // The frame that ends the fade-in also runs the hold's first update.
  EXPECT_NEAR(1.5f - dt, logo->Remaining(), 0.01f) << "the load time counts against the hold";
  // Hold (1.5 s left), then the 1-s fade-out; the scene is gone after about 3.5 s.
  while (Top(state) && t < 10.0) {
    Step(state, dt);
    t += dt;
  }
  EXPECT_EQ(nullptr, Top(state));
  EXPECT_NEAR(3.5, t, 0.25);
  EXPECT_EQ(1, gStarts);
}

TEST_F(LogoTest, ATapInTheHoldStartsTheFadeOutAndNoTextureEndsAtOnce) {
  WriteLogo("logo.udi", 200, 100, 50);
  IGameState state(9);
  LogoScene* logo = new LogoScene("logo.udi", &state);
  state.PushScene(logo, IGameState::eSuspendHidden, 1, nullptr, nullptr);
  state.Update(0.0f);
  for (int i = 0; i < 15; ++i) Step(state, 0.1);  // in the hold
  ASSERT_EQ(logo, Top(state));
  EXPECT_EQ(1, state.InputMsgHandler(InputMessage{InputMessage::eTouchHit, 1, 0}));
  EXPECT_FLOAT_EQ(1.0f, logo->Remaining());
  // Each frame draws the alpha of the time left before it.
  Step(state, 0.5);
  Step(state, 0.25);
  EXPECT_NEAR(0.5f, logo->Alpha(), 0.01f);
  Step(state, 0.3);
  EXPECT_EQ(nullptr, Top(state)) << "gone after the one-second fade-out";

  LogoScene* missing = new LogoScene("nothing.udi", &state);
  missing->SetStartsEngine(true);
  EXPECT_FALSE(missing->HasTexture());
  state.PushScene(missing, IGameState::eSuspendHidden, 1, nullptr, nullptr);
  state.Update(0.0f);
  for (int i = 0; i < 4; ++i) Step(state, 0.01);
  EXPECT_EQ(nullptr, Top(state)) << "every phase ends at once";
  EXPECT_EQ(1, gStarts) << "the engine still loads";
}

TEST_F(LogoTest, FourLogosInKeyOrderOneEngineStartAMissingTextureSkipped) {
  for (char const* name : {"r1.udi", "r2.udi", "b1.udi", "b2.udi"}) WriteLogo(name, 10, 20, 30);
  mConfig.reset(new TitleConfig({{"Root.StartBook", "string", "B"},
                                 {"Root.Logo1", "string", "r1.udi"},
                                 {"Root.Logo2", "string", "r2.udi"},
                                 {"Book.B.Logo1", "string", "b1.udi"},
                                 {"Book.B.Logo2", "string", "b2.udi"}}));
  StoryloomGameState state;
  state.OnEnterState();
  EXPECT_EQ(4, state.LogoCount());
  EXPECT_EQ(0, gStarts) << "the first logo loads the engine";
  state.Update(0.0f);
  std::vector<std::string> shown;
  for (int i = 0; i < 2000 && Top(state); ++i) {
    LogoScene* top = Top(state);
    if (shown.empty() || shown.back() != top->Path()) shown.push_back(top->Path());
    Step(state, 0.05);
  }
  EXPECT_EQ((std::vector<std::string>{"r1.udi", "r2.udi", "b1.udi", "b2.udi"}), shown);
  EXPECT_EQ(1, gStarts);
  EXPECT_NE(nullptr, dynamic_cast<StoryloomGameScene*>(state.GetCurrentScene())) << "then the main scene";
  state.OnExitState();

  // A logo whose texture is missing is skipped; without any logo the state
  // loads the engine itself.
  std::filesystem::remove("r2.udi");
  StoryloomGameState three;
  three.OnEnterState();
  EXPECT_EQ(3, three.LogoCount());
  three.OnExitState();
  mConfig.reset(new TitleConfig({{"Root.StartBook", "string", "B"}}));
  gStarts = 0;
  StoryloomGameState none;
  none.OnEnterState();
  EXPECT_EQ(0, none.LogoCount());
  EXPECT_EQ(1, gStarts);
  none.OnExitState();
}

}  // namespace

namespace {

TEST(TitleHooks, ExitWithoutAGameStateIsHarmless) {
  ASSERT_EQ(nullptr, g_pGameStates);
  EXPECT_EQ(0, Storyloom::Exit());
  EXPECT_EQ(0, Storyloom::Exit());
  EXPECT_EQ(nullptr, g_pGameStates);
}

}  // namespace
