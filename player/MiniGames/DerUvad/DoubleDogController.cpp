/*
 * Turns the tilt and the pad into one movement command per frame, left in mMoveCmd for
 * DoubleDog_OnGround to read. The tilt proposes a direction on each axis and the pad then
 * overrides it. Every dog samples the accelerometer, but only the one that is the world's player
 * gets a command.
 */
#include "MiniGames/DerUvad/DoubleDogController.h"

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "BaseFramework/InputManager.h"
#include "GE2D/XBaseGameWorld.h"
#include "MiniGames/DerUvad/DoubleDog.h"

namespace {

const uint32_t kPadUp = 0x1;
const uint32_t kPadDown = 0x2;
const uint32_t kPadRight = 0x4;
const uint32_t kPadLeft = 0x8;

// The per-frame lines of the tilt, silent unless diagnostics are let through.
#define DOG_DIAGNOSTIC(...)                                                 \
  do {                                                                      \
    TraceCategoryGuard diagnostics(kTraceCategoryDiagnostics);              \
    trace("MiniGames/DerUvad", __LINE__, false, false, false, __VA_ARGS__); \
  } while (0)

}  // namespace

DoubleDogController::DoubleDogController(DoubleDog* owner) : ScriptController(owner), mpDog(owner) {}

DoubleDogController::~DoubleDogController() { InputManager::instance().getAccelerometer().setCoolDownLength(0); }

bool DoubleDogController::update(float dt) {
  InputManager& input = InputManager::instance();
  GameAccelerometer& tilt = input.getAccelerometer();
  tilt.update(dt);
  const Morvanta::Zuli::tAccelerometerData previous = mSample;
  tilt.getAccelData(mSample);
  DOG_DIAGNOSTIC("curr: X:%d\t Y:%d\t Z:%d\t", mSample.x, mSample.y, mSample.z);
  DOG_DIAGNOSTIC("diff: X:%d\t Y:%d\t Z:%d\t", mSample.x - previous.x, mSample.y - previous.y, mSample.z - previous.z);

  XBaseGameWorld* world = mpOwner ? mpOwner->getWorld() : nullptr;
  if (!world || !isObjectIDEqual(world->getPlayerID(), mpOwner->getObjID())) return false;
  // The command is written only at the end, so while input is off the previous one stays in place.
  if (!world->isPlayerInputEnable()) return true;

  const int tx = mpDog->getAccelerometerX(), ty = mpDog->getAccelerometerY();
  const uint32_t held = input.getGamePad().getCurrent();
  int command = 0;
  // Thresholds are inclusive: with tx at 20, a sample of -20 goes right, 20 goes left and 19 does
  // neither. A held pad direction that opposes the tilt blocks it.
  if (mSample.x <= -tx && !(held & kPadDown)) {
    DOG_DIAGNOSTIC("eCCMD_GoRight");
    command = kGoRight;
  } else if (mSample.x >= tx && !(held & kPadUp)) {
    DOG_DIAGNOSTIC("eCCMD_GoLeft");
    command = kGoLeft;
  }
  if (mSample.y <= -ty && !(held & kPadLeft)) {
    DOG_DIAGNOSTIC("eCCMD_GoDown");
    command |= kGoDown;
  } else if (mSample.y >= ty && !(held & kPadRight)) {
    DOG_DIAGNOSTIC("eCCMD_GoUp");
    command |= kGoUp;
  }
  // This assigns, so it also drops an up or down bit from the tilt: 0x10 becomes 0x1 when pad down
  // is held.
  if ((held & kPadDown) && !(held & kPadUp))
    command = kGoLeft;
  else if ((held & kPadUp) && !(held & kPadDown))
    command = kGoRight;
  // Here the bit is added to the sideways one, for example 0x1 with 0x10 gives 0x11. Up and down
  // never meet, since the tilt tests above already refused the direction opposing the held button.
  if ((held & kPadLeft) && !(held & kPadRight))
    command |= kGoUp;
  else if ((held & kPadRight) && !(held & kPadLeft))
    command |= kGoDown;
  mMoveCmd.mCode = command;
  return true;
}
