/*
 * Plays one step of the action script and publishes its commands, rewound so that parameters are
 * read from the start.
 */
#include "GE2D/Controller/ScriptController.h"

bool ScriptController::update(float dt) {
  XController::update(dt);
  if (!mScriptManager.update(dt)) return false;
  mMoveCmd = mScriptManager.getMoveOutput();
  mActionCmd = mScriptManager.getActionOutput();
  mMoveCmd.mParams.setCurPos(0);
  mActionCmd.mParams.setCurPos(0);
  return true;
}
