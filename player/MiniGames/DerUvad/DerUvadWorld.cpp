/*
 * Runs one race on top of the base world. The constructor binds the HUD, reads the finish distance
 * and tunes the accelerometer that the InputManager shares with everything else, and the
 * destructor undoes that tuning before the level goes. In between, each unpaused update moves the
 * clock and camera, then the objects near the view, then the HUD.
 */
#include "MiniGames/DerUvad/DerUvadWorld.h"

#include "BaseFramework/InputManager.h"
#include "ConfigSystem/ConfigFile.h"
#include "GE2D/GameObjects/XCharacter.h"
#include "MiniGames/Chase/ChaseHud.h"
#include "ScriptManager/ScriptManager.h"
#include "TypeInfo/TypeInfoManager.h"
#include "Xui/Core/XuiTrace.h"

template TypeInfo
    TypeInfoSupport<DerUvadWorld, XBaseGameWorld, Tag_Concrete_Class, DefaultObjectCreater<DerUvadWorld>, 0>::mTypeInfo;

namespace {

const float kUpdateMargin = 50.0f;
const char* const kRacerClasses[] = {"Quernelle", "DoubleDog"};

}  // namespace

void DerUvadWorld::InitializeHook() { ScriptManager::instance(); }

bool DerUvadWorld::isRacerClass(const char* className) {
  const TypeInfo* type = className ? name2TypeInfo(className) : nullptr;
  if (!type) return false;
  for (const char* racer : kRacerClasses)
    if (type->isKindOf(name2TypeInfo(racer))) return true;
  return false;
}

bool DerUvadWorld::isRacer(const BaseObject* object) {
  if (!object || !object->getTypeInfo()) return false;
  for (const char* racer : kRacerClasses)
    if (object->isKindOf(name2TypeInfo(racer))) return true;
  return false;
}

DerUvadWorld::DerUvadWorld() {
  mHud.init(this);
  gConfigFile.getProperty_Int("GameLength", mGameLength);
  int rate = 0, range = 0;
  float sleep = 0;
  gConfigFile.getProperty_Int("AcceleroMeterRate", rate);
  gConfigFile.getProperty_Int("AcceleroMeterSensorRange", range);
  gConfigFile.getProperty_Real("AccelerometerSleepTime", sleep);

  GameAccelerometer& accel = InputManager::instance().getAccelerometer();
  // The mode comes first because it brings its own rate, which setRate then replaces. In the other
  // order the configured rate would be lost.
  accel.setMode(kSteeringMode);
  // Rate 0 would stop the samples and a threshold of 0 (a range below 3)
  // take every sample for a tilt: such values keep what mode 1 and the
  // start give.
  if (rate > 0)
    accel.setRate(rate);
  else
    Xui::XuiTrace("[DerUvad] \"AcceleroMeterRate\" %d: the rate stays %d\n", rate, kSteeringRate);
  // With the divisor 3, a range of 7 gives a threshold of 2 and a range of 3 gives 1, while 2
  // would round down to 0 and so takes the other branch.
  if (range >= kSensorRangePerStep) {
    accel.setSensorRange(range);
  } else {
    accel.resetSensorRange();
    Xui::XuiTrace("[DerUvad] \"AcceleroMeterSensorRange\" %d: the threshold stays %d\n", range,
                  GameAccelerometer::kDefaultSensorRange);
  }
  accel.setCoolDownLength(sleep);
}

DerUvadWorld::~DerUvadWorld() {
  GameAccelerometer& accel = InputManager::instance().getAccelerometer();
  accel.setMode(kIdleMode);
  accel.resetSensorRange();
  accel.setCoolDownLength(0);
  releaseLevel();
}

void DerUvadWorld::update(float dt) {
  if (mPaused) return;
  advanceClock(dt);
  advanceCamera(dt);
  updateNearby(marginBox(kUpdateMargin), dt);
  focusPlayer(true);
  // A racer may have paused the world meanwhile.
  if (!mPaused) mHud.update(dt);
}

void DerUvadWorld::render() { renderLevel(); }

bool DerUvadWorld::playerCentre(int& x) const {
  const XCharacter* player = mPlayerID.getTypedObj2<XCharacter>();
  if (!player) return false;
  const anim2d::AnimBox box = player->getAABB();
  x = ChaseHud::truncated((box.mMinX + box.mMaxX) * 0.5f);
  return true;
}

// With a GameLength of 5000 a centre at 5000 has not arrived and one at 5001 has. Without a player
// the answer is 0.
int DerUvadWorld::isPlayerArrive() {
  int x = 0;
  return playerCentre(x) && x > mGameLength ? 1 : 0;
}
