// The racing world and its HUD with a chase runner as the player's
// character: arrival, outcome, the clock and the record, pausing and the
// accelerometer the world sets up and gives back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "../Base/ChildInput.h"
#include "BaseFramework/InputManager.h"
#include "GE2D/GameMessage/GameMessage.h"
#include "MiniGames/Chase/ChaseFixture.h"
#include "MiniGames/Chase/Ruxen.h"
#include "MiniGames/DerUvad/DerUvadWorldSaveRecord.h"
#include "Morvanta/Zuli/CAccelerometerKio.h"

namespace {

typedef tMath::tVector<float, 3> Vec3;

class RaceWorldTest : public ChaseFixture {
 protected:
  void SetUp() override {
    ChaseFixture::SetUp();
    InputManager::instance().getAccelerometer().init(&mKio);
  }
  void TearDown() override {
    ChaseFixture::TearDown();
    InputManager::instance().getAccelerometer().init(nullptr);
  }
  XBaseGameWorld* newWorld() override {
    return mRecord ? static_cast<XBaseGameWorld*>(new DerUvadWorldSaveRecord) : new DerUvadWorld;
  }
  DerUvadWorld& race() { return static_cast<DerUvadWorld&>(*mWorld); }
  Ruxen* start(const std::string& keys) {
    configure(keys);
    twoLanes();
    return runner<Ruxen>("Ruxen", "ruxen", 100, 0);
  }
  void at(XEntity* e, float x) { e->forceSetPosition(Vec3(x, 240 - 16, e->getDepth())); }
  static GameAccelerometer& accel() { return InputManager::instance().getAccelerometer(); }

  Morvanta::Zuli::CAccelerometerKio mKio;
  bool mRecord = false;
};

TEST_F(RaceWorldTest, TheRacerArrivesOneUnitBeyondTheFinish) {
  Ruxen* racer = start(intKey("GameLength", 1000) + floatKey("TotalTime", 30));
  at(racer, 1000);
  EXPECT_FALSE(race().isPlayerArrive()) << "on the line is not beyond it";
  at(racer, 1001);
  EXPECT_TRUE(race().isPlayerArrive());
  EXPECT_TRUE(race().isWinTheGame()) << "the plain world is won by arriving";
}

// Plain and record world against a best time of 40 s: a ride that arrives
// faster, one that arrives slower and one whose time runs out first.
TEST_F(RaceWorldTest, TheRecordWorldIsWonOnlyByArrivingFasterThanTheBestTime) {
  struct Case {
    bool record;
    float elapsed;
    bool arrives;
    bool arrive, timeUp, win;
  };
  const Case cases[] = {
      {false, 30, true, true, false, true},   {false, 50, true, true, false, true},
      {false, 60, false, false, true, false}, {true, 30, true, true, false, true},
      {true, 50, true, true, false, false},   {true, 60, false, false, true, false},
  };
  for (const Case& c : cases) {
    mess() = ArchiveMess();
    mess().mWord[ArchiveMess::eWord_MiniGameRecord0] = 40;
    mRecord = c.record;
    Ruxen* racer = start(intKey("GameLength", 1000) + floatKey("TotalTime", 60));
    race().getDerUvadHud().update(c.elapsed);
    at(racer, c.arrives ? 1001 : 500);
    EXPECT_EQ(race().isPlayerArrive() != 0, c.arrive) << c.record << " " << c.elapsed;
    EXPECT_EQ(race().isTimeUp() != 0, c.timeUp) << c.record << " " << c.elapsed;
    EXPECT_EQ(race().isWinTheGame() != 0, c.win) << c.record << " " << c.elapsed;
  }
}

TEST_F(RaceWorldTest, WhilePausedTheCameraMessagesObjectsAndClockStandStill) {
  Ruxen* racer = start(intKey("GameLength", 4000) + floatKey("TotalTime", 30));
  mWorld->getCameraPtr()->setFollowMode();
  XGameMsg* msg = nullptr;
  ASSERT_TRUE(mWorld->postMessage(&msg, 0.5f));
  msg->mType = XGM_GotItem;
  msg->mReceiver = racer->getObjID();
  for (int i = 0; i < 5; ++i) mWorld->update(1.0f / 60);
  const float x = racer->getPosition().x;
  const tMath::tVector<float, 2> camera = mWorld->getCameraPtr()->getPosition();
  const float elapsed = race().getDerUvadHud().getElapsed();
  mWorld->pause();
  for (int i = 0; i < 60; ++i) mWorld->update(1.0f / 60);
  EXPECT_EQ(racer->getPosition().x, x);
  EXPECT_EQ(mWorld->getCameraPtr()->getPosition().x, camera.x);
  EXPECT_EQ(race().getDerUvadHud().getElapsed(), elapsed);
  EXPECT_EQ(race().getDerUvadHud().getScore(), 0);
  mWorld->resume();
  for (int i = 0; i < 40; ++i) mWorld->update(1.0f / 60);
  EXPECT_GT(racer->getPosition().x, x + 10);
  EXPECT_GT(mWorld->getCameraPtr()->getPosition().x, camera.x) << "the camera follows in mode 0";
  EXPECT_GT(race().getDerUvadHud().getElapsed(), elapsed + 0.6f);
}

// Rate, range and cool-down keys as written → what the accelerometer holds
// while the world lives; after it, always the player's start settings.
TEST_F(RaceWorldTest, TheWorldSetsTheAccelerometerUpAndItsEndGivesTheStartSettingsBack) {
  const std::string full = intKey("AcceleroMeterRate", 7) + intKey("AcceleroMeterSensorRange", 30) +
                           floatKey("AccelerometerSleepTime", 0.5f);
  const std::string zero = intKey("AcceleroMeterRate", 0) + intKey("AcceleroMeterSensorRange", -6);
  const std::string low = intKey("AcceleroMeterRate", -1) + intKey("AcceleroMeterSensorRange", 2);
  const struct {
    std::string keys;
    int rate, threshold;
    float coolDown;
  } cases[] = {{full, 7, 10, 0.5f}, {zero, 3, 3, 0}, {low, 3, 3, 0}, {"", 3, 3, 0}};
  for (const auto& c : cases) {
    testing::internal::CaptureStdout();
    configure(c.keys);
    {
      DerUvadWorld world;
      EXPECT_EQ(mKio.GetAccelerometerMode(), 1);
      EXPECT_EQ(mKio.GetAccelerometerRate(), c.rate);
      EXPECT_EQ(accel().getSensorRange(), c.threshold);
      EXPECT_FLOAT_EQ(accel().getCoolDownLength(), c.coolDown);
    }
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(mKio.GetAccelerometerMode(), 3);
    EXPECT_EQ(mKio.GetAccelerometerRate(), 1);
    EXPECT_EQ(accel().getSensorRange(), 3);
    EXPECT_EQ(accel().getCoolDownLength(), 0);
    EXPECT_EQ(said.find("the rate stays 3") != std::string::npos, c.rate == 3) << said;
  }
}

// The HUD over one race: the stored record and default, the time run in
// one update, where the racer is then → texts, sliders, and the record word
// at once.
TEST_F(RaceWorldTest, TheHudShowsTheTimesAndStoresTheWholeSecondsOfAFasterFinish) {
  struct Case {
    int stored;
    int defaultRecord;  // -1: no key
    float total, elapsed, x;
    const char* yourTime;
    const char* record;
    int slider, progress;
    bool timeUp;
    int storedAfter;
  };
  const Case cases[] = {
      // A faster finish is the best at once, in the whole seconds stored.
      {60, -1, 100, 59.5f, 1001, "00:59", "00:59", 40, 100, false, 59},
      {75, -1, 100, 10, 500, "00:10", "01:15", 90, 50, false, 75},
      {43, -1, 100, 42.9f, 1001, "00:42", "00:42", 57, 100, false, 42},
      {42, -1, 100, 42.9f, 1001, "00:42", "00:42", 57, 100, false, 42},  // not faster: kept
      {0, -1, 100, 42.9f, 1001, "00:42", "00:42", 57, 100, false, 42},   // no record, no default: the first
      {0, 50, 100, 42.9f, 1001, "00:42", "00:42", 57, 100, false, 42},
      // The default time to beat, never run, is no best: a dash.
      {0, 30, 100, 42.9f, 1001, "00:42", "--:--", 57, 100, false, 0},
      {0, 50, 10, 10, 500, "00:10", "--:--", 0, 50, true, 0},         // a first race lost
      {60, -1, 100, 30, 1000, "00:30", "01:00", 70, 100, false, 60},  // on the line: not finished
      {60, -1, 10, 10, 500, "00:10", "01:00", 0, 50, true, 60},       // exactly 0 left is up
      {60, -1, 0, 1, 3000, "00:01", "00:01", 0, 100, true, 1},        // no total time, sliders held
  };
  for (const Case& c : cases) {
    mess() = ArchiveMess();
    mess().mWord[ArchiveMess::eWord_MiniGameRecord0] = c.stored;
    Ruxen* racer = start(intKey("GameLength", 1000) + floatKey("TotalTime", c.total) +
                         (c.defaultRecord >= 0 ? intKey("DefaultRecordTime", c.defaultRecord) : ""));
    ChildPressesAButton();  // the child plays the round
    at(racer, c.x);
    DerUvadHud& hud = race().getDerUvadHud();
    hud.update(c.elapsed);
    EXPECT_EQ(hud.getYourTimeText(), c.yourTime) << c.elapsed;
    EXPECT_EQ(hud.getRecordText(), c.record) << c.stored;
    EXPECT_EQ(hud.getTimeSlider(), c.slider) << c.total;
    EXPECT_EQ(hud.getProgress(), c.progress) << c.x;
    EXPECT_EQ(hud.isTimeUp(), c.timeUp) << c.total;
    // Kept on the frame the race finishes, while its card shows, not when
    // the world goes.
    EXPECT_EQ(mess().mWord[ArchiveMess::eWord_MiniGameRecord0], c.storedAfter) << c.stored << " " << c.elapsed;
    mWorld.reset();
    EXPECT_EQ(mess().mWord[ArchiveMess::eWord_MiniGameRecord0], c.storedAfter) << "unchanged as the world goes";
  }
}

TEST_F(RaceWorldTest, AHudWithoutAPlayerCountsTheClockAndTheSlidersStayInRange) {
  configure(intKey("GameLength", 1000) + floatKey("TotalTime", 10));
  twoLanes();
  DerUvadHud& hud = race().getDerUvadHud();
  hud.update(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(hud.getTimeSlider(), 0) << "NaN left counts 0";
  EXPECT_FALSE(hud.isNewRecord());
  struct Case {
    float part, whole;
    int p;
  } const cases[] = {{5, 10, 50}, {-5, 10, 0}, {30, 10, 100}, {5, 0, 0}, {1e30f, 1e-30f, 100}, {5, -1, 0}};
  for (const Case& c : cases) EXPECT_EQ(DerUvadHud::percent(c.part, c.whole), c.p) << c.part << "/" << c.whole;
}

}  // namespace
