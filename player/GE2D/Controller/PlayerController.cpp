/*
 * Fills the owner's move and action commands from a script or from the pad. The script goes first:
 * while ScriptController::update returns true, the pad can only answer a waiting action. Otherwise
 * the pad steers the owner if it is its world's player, and false tells that neither source
 * applied.
 */
#include "GE2D/Controller/PlayerController.h"

#include "BaseFramework/InputManager.h"
#include "GE2D/XBaseGameWorld.h"
#include "RenderSystem/eDirection.h"

namespace {

// The pad's button bits.
const uint32_t kPadUp = 1;
const uint32_t kPadDown = 2;
const uint32_t kPadRight = 4;
const uint32_t kPadLeft = 8;
const uint32_t kPadAction = 16;

}  // namespace

PlayerController::PlayerController(XObject* owner, IScriptCtrCmdTranslator* translator) : ScriptController(owner) {
  mScriptManager.setTranslator(translator);
}

bool PlayerController::update(float dt) {
  const GamePad& pad = InputManager::instance().getGamePad();
  if (ScriptController::update(dt)) {
    if (mActionCmd.mCode == kActionWait && (pad.getPressed() & kPadAction)) {
      mActionCmd.mCode = kActionButton;
      // Rewinds the parameters so that the code word is written at their start, over what the wait
      // command may have left there.
      mActionCmd.mParams.setCurPos(0);
      mActionCmd.mParams << kScriptActionCode;
    }
    return true;
  }
  XBaseGameWorld* world = mpOwner ? mpOwner->getWorld() : nullptr;
  if (!world || !isObjectIDEqual(world->getPlayerID(), mpOwner->getObjID())) return false;
  // With input disabled the commands stay as ScriptController::update left them, yet the frame
  // counts as handled.
  if (!world->isPlayerInputEnable()) return true;

  mMoveCmd.mCode = 0;
  const uint32_t held = pad.getCurrent();
  const bool up = held & kPadUp, down = held & kPadDown, right = held & kPadRight, left = held & kPadLeft;
  // Up and down together cancel out, leaving the sideways buttons to decide: up, down and right
  // held give kMoveRight.
  if (up != down) {
    // With both sideways buttons the word goes without a direction.
    mMoveCmd.mCode = kMoveUpDown;
    const int vertical = up ? eDIR_Up : eDIR_Down;
    if (right && !left)
      mMoveCmd.mParams << (vertical | eDIR_Right);
    else if (left && !right)
      mMoveCmd.mParams << (vertical | eDIR_Left);
    else if (!left && !right)
      mMoveCmd.mParams << vertical;
  } else if (right && !left) {
    mMoveCmd.mCode = kMoveRight;
  } else if (left && !right) {
    mMoveCmd.mCode = kMoveLeft;
  }
  if (pad.getPressed() & kPadAction) {
    mActionCmd.mCode = kActionButton;
    mActionCmd.mParams << kPadActionCode;
  }
  return true;
}
