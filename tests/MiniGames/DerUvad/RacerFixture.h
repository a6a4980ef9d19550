#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "../../ConfigSystem/ConfigTestFiles.h"
#include "BaseFramework/InputManager.h"
#include "BaseFramework/StateMachine.h"
#include "ConfigSystem/ConfigFile.h"
#include "GE2D/Motion2DDataManager.h"
#include "GE2DContactFixture.h"
#include "RenderSystem/AnimatedSpriteDataManager.h"

namespace X = ConfigXml;

// One frame's input as the host reads it: the pad's held bits, the finger
// down, the raw tilt.
struct RacerInput {
  uint32_t pad = 0;
  bool touch = false;
  int tiltX = 0, tiltY = 0;
};

// The game-world test title with the racing game's sprites (Racers/, made by
// make-deruvad-racers.sh) added, a racer configuration node "Game" and the
// input manager cleared; the tests feed it frame by frame.
class RacerFixture : public ContactWorld {
 protected:
  static constexpr float kFrame = 1.0f / 60;
  static constexpr float kRun = 100, kFast = 150, kSlow = 60, kInvincibleRun = 300;
  static constexpr int kTiltX = 20, kTiltY = 25;

  void SetUp() override {
    ContactWorld::SetUp();
    const std::filesystem::path sprites = std::filesystem::path(mFolder.path()) / "Data/AnimatedSprites";
    std::filesystem::copy(DERUVAD_RACERS_FIXTURE "/Data/AnimatedSprites", sprites,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    std::ifstream names(sprites / "names.txt");
    std::ofstream list(sprites / "AnimatedSpritesList.txt", std::ios::app);
    list << names.rdbuf();
    list.close();
    anim2d::AnimatedSpriteDataManager::instance().reLoadSpriteName2ID();
    // Tracks whose keys keep the sprite's action 0: "raceloop" goes 40 right
    // and back in 2 s and starts over, "racewait" waits, then goes 40 down
    // in 1 s and stops.
    mFolder.write("Data/MotionTrack/raceloop.xml",
                  "<AnimatedMotion moveMode=\"0\"><KeyFrame id=\"0\" x=\"0\" y=\"0\" time=\"0\"/>"
                  "<KeyFrame id=\"0\" x=\"40\" y=\"0\" time=\"1\"/><KeyFrame id=\"0\" x=\"0\" y=\"0\" time=\"2\"/>"
                  "</AnimatedMotion>");
    mFolder.write("Data/MotionTrack/racewait.xml",
                  "<AnimatedMotion moveMode=\"1\"><KeyFrame id=\"0\" x=\"0\" y=\"0\" time=\"0\"/>"
                  "<KeyFrame id=\"0\" x=\"0\" y=\"40\" time=\"1\"/></AnimatedMotion>");
    std::ofstream tracks(std::filesystem::path(mFolder.path()) / "Data/MotionTrack/MotionTrack.txt", std::ios::app);
    tracks << "raceloop\nracewait\n";
    tracks.close();
    Motion2DDataManager::instance().reLoadMotionName2ID();
    resetInput();
    configure("");
  }
  void TearDown() override {
    ContactWorld::TearDown();
    resetInput();
    gConfigFile.release();
    gConfigFile.setCurrentPath("");
  }
  static void resetInput() {
    InputManager& input = InputManager::instance();
    input.getGamePad().reset();
    input.getTouchScreen().reset();
    input.getAccelerometer().setAccelData(Morvanta::Zuli::tAccelerometerData{});
    input.getAccelerometer().setCoolDownLength(0);
    input.getAccelerometer().resetSensorRange();
    input.getAccelerometer().update(1.0f);
  }

  // The racer keys every test has, then `more`.
  void configure(const std::string& more) {
    gConfigFile.release();
    const std::string props =
        floatKey("RunSpeed", kRun) + floatKey("ColliedSpeedReduce", 0.5f) + floatKey("SpeedUpTime", 2) +
        floatKey("InvincibleTime", 1) + X::property("SpeedUpModelName", "string", "value=\"speedup\"") +
        X::property("InvincibleModelName", "string", "value=\"invincible\"") + floatKey("FastSpeed", kFast) +
        floatKey("SlowSpeed", kSlow) + floatKey("InvincibleSpeed", kInvincibleRun) + intKey("AccelerometerX", kTiltX) +
        intKey("AccelerometerY", kTiltY) + more;
    ASSERT_TRUE(
        gConfigFile.load(mFolder.write("game.xml", X::document(X::node("Game", X::properties(props)))).c_str()));
    gConfigFile.setCurrentPath("Game");
  }
  static std::string intKey(const char* name, int v) {
    return X::property(name, "int", "value=\"" + std::to_string(v) + "\"");
  }
  static std::string floatKey(const char* name, float v) {
    return X::property(name, "float", "value=\"" + std::to_string(v) + "\"");
  }

  // Two lanes of floor with their top at y 240: index 0 behind (z 1), index
  // 1 in front (z 0).
  void twoLanes() { makeWorld(group(1, rect(0, 240, 4000, 272)) + group(0, rect(0, 240, 4000, 272))); }
  template <class T>
  T* racer(const char* className, const char* sprite, float x, int lane) {
    T* made = add<T>(className, sprite, x, 240 - 16, lane == 0 ? 1.0f : 0.0f);
    if (made) mWorld->setPlayerID(made->getObjID(), false);
    return made;
  }

  typedef RacerInput Input;
  static void feed(const Input& in) {
    InputManager& input = InputManager::instance();
    input.getGamePad().setKeyValue(in.pad);
    input.getGamePad().update();
    TPData point;
    point.x = 100;
    point.y = 100;
    point.pressed = in.touch;
    input.getTouchScreen().setTpData(point);
    input.getTouchScreen().update();
    Morvanta::Zuli::tAccelerometerData sample{};
    sample.x = in.tiltX;
    sample.y = in.tiltY;
    input.getAccelerometer().setAccelData(sample);
  }
  void frames(int n, const Input& in = Input()) {
    for (int i = 0; i < n; ++i) {
      feed(in);
      mWorld->update(kFrame);
    }
  }
  static unsigned state(XEntity* e) { return e->getEntityState()->getCurrentState(); }
  static unsigned param(XEntity* e) { return e->getEntityState()->getCurrentParam(); }
  static unsigned action(XEntity* e) { return e->getModel().getCurrentAnimationID(); }
};
