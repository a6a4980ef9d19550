/*
 * Steers the racer from scripts or from the player. The script controller goes first, and when it
 * claims the frame the player can only answer a waiting interaction. Otherwise, for the world's
 * own player, tilt and pad fill mMoveCmd with a lane direction, and buttons or touch fill
 * mActionCmd.
 */
#include "MiniGames/DerUvad/QuernelleController.h"

#include "BaseFramework/InputManager.h"
#include "GE2D/XBaseGameWorld.h"

namespace {

const uint32_t kPadRight = 0x4;
const uint32_t kPadLeft = 0x8;
const uint32_t kPadAction = 0x10;
const uint32_t kPadJump = 0x20;
const uint32_t kPadMenu = 0x100;
const int kNoAction = 0;

// An action code added to the command's stream while it has room.
void appendAction(XCtrCmd& command, int code) {
  // The stream is held to 80 bytes: with a four-byte int, a code at position 76 still fits and one
  // at 77 is dropped without notice.
  if (command.mParams.getCurPos() + static_cast<int>(sizeof code) <= 80) command.mParams << code;
}

}  // namespace

QuernelleController::QuernelleController(XObject* owner, IScriptCtrCmdTranslator* translator)
    : ScriptController(owner) {
  mScriptManager.setTranslator(translator);
}

QuernelleController::~QuernelleController() { InputManager::instance().getAccelerometer().setCoolDownLength(0); }

bool QuernelleController::update(float dt) {
  InputManager& input = InputManager::instance();
  GameAccelerometer& tilt = input.getAccelerometer();
  const GamePad& pad = input.getGamePad();
  const TouchScreen& touch = input.getTouchScreen();
  // Updated before the script check, so the tilt keeps being followed while a script runs.
  tilt.update(dt);
  if (ScriptController::update(dt)) {
    if (mActionCmd.mCode == kWaitInteraction && (pad.getPressed() & kPadAction)) {
      mActionCmd.mCode = kInteraction;
      appendAction(mActionCmd, kNoAction);
    }
    return true;
  }
  XBaseGameWorld* world = mpOwner ? mpOwner->getWorld() : nullptr;
  if (!world || !isObjectIDEqual(world->getPlayerID(), mpOwner->getObjID())) return false;
  if (!world->isPlayerInputEnable()) return true;

  // Cleared on each frame of player input, so a direction lasts only as long as the tilt or button
  // behind it.
  mMoveCmd.mCode = 0;
  if (tilt.isTurnDown())
    mMoveCmd.mCode = kGoDown;
  else if (tilt.isTurnUp())
    mMoveCmd.mCode = kGoUp;
  const uint32_t held = pad.getCurrent();
  // A single pad direction replaces the tilt's. With both held, neither branch is taken and the
  // tilt's choice stands.
  if ((held & kPadLeft) && !(held & kPadRight))
    mMoveCmd.mCode = kGoUp;
  else if ((held & kPadRight) && !(held & kPadLeft))
    mMoveCmd.mCode = kGoDown;

  // A touch counts on the frame the finger comes down, as the button does.
  if ((pad.getPressed() & kPadAction) || touch.isPointerHit()) {
    mActionCmd.mCode = kInteraction;
    appendAction(mActionCmd, kActionPick);
  } else if (pad.getPressed() & kPadJump) {
    mActionCmd.mCode = kJump;
  } else if (touch.isPointerReleased()) {
    mMoveCmd.mCode = kInteraction;
    appendAction(mActionCmd, kActionRelease);
  } else if (held & kPadMenu) {
    // Comes last, so a pick, jump or touch on the same frame goes first. It tests the held state,
    // so the request repeats while the button stays down.
    world->setCallMenu(1);
  }
  return true;
}
