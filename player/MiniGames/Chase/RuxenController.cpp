/*
 * Turns the game pad and taps on the screen into the runner's command words. The action script
 * steps first, and while it reports a command the pad can only answer its wait. Otherwise, for the
 * world's player alone, the held buttons choose the move word and a recent tap fills in when they
 * give none.
 */
#include "MiniGames/Chase/RuxenController.h"

#include "BaseFramework/InputManager.h"
#include "GE2D/XBaseGameWorld.h"

namespace {

const uint32_t kPadUp = 0x1;
const uint32_t kPadDown = 0x2;
const uint32_t kPadRight = 0x4;
const uint32_t kPadLeft = 0x8;
const uint32_t kPadAction = 0x10;
const int kNoAction = 0;
// Longer than a lane change (0.2 s), so that a tap makes one.
const float kTapHold = 0.25f;

}  // namespace

RuxenController::RuxenController(XObject* owner, IScriptCtrCmdTranslator* translator) : ScriptController(owner) {
  mScriptManager.setTranslator(translator);
}

bool RuxenController::update(float dt) {
  const GamePad& pad = InputManager::instance().getGamePad();
  if (ScriptController::update(dt)) {
    if (mActionCmd.mCode == kWaitInteraction && (pad.getPressed() & kPadAction)) {
      mActionCmd.mCode = kInteraction;
      mActionCmd.mParams << kNoAction;
    }
    return true;
  }
  XBaseGameWorld* world = mpOwner ? mpOwner->getWorld() : nullptr;
  if (!world || !isObjectIDEqual(world->getPlayerID(), mpOwner->getObjID())) return false;
  // Leaves before the move word is cleared, so disabled input does not reset it here.
  if (!world->isPlayerInputEnable()) return true;

  mMoveCmd.mCode = 0;
  const uint32_t held = pad.getCurrent();
  const auto only = [held](uint32_t bit, uint32_t other) { return (held & bit) && !(held & other); };
  // Opposite buttons cancel each other, and up and down are tested first: up with right (0x5)
  // gives kGoUp, up with down (0x3) gives nothing.
  if (only(kPadUp, kPadDown))
    mMoveCmd.mCode = kGoUp;
  else if (only(kPadDown, kPadUp))
    mMoveCmd.mCode = kGoDown;
  else if (only(kPadRight, kPadLeft))
    mMoveCmd.mCode = kGoRight;
  else if (only(kPadLeft, kPadRight))
    mMoveCmd.mCode = kGoLeft;
  if (mTapLeft > 0) {
    if (!mMoveCmd.mCode) mMoveCmd.mCode = mTapped;
    // Time runs off even while a held button overrides the tap; at 0.1 s a frame a tap serves
    // three updates.
    mTapLeft -= dt;
  }
  return true;
}

void RuxenController::tap(int move) {
  mTapped = move;
  mTapLeft = kTapHold;
}
