/*
 * Empties both commands at each update, so that a derived controller starts its frame from
 * nothing, and exposes the command codes to Lua.
 */
#include "GE2D/Controller/XController.h"

#include "GE2D/Controller/ScriptController.h"
#include "ScriptManager/ScriptManager.h"
#include "lua_tinker.h"

void XController::InitializeHook() {
  lua_State* L = ScriptManager::instance().getBaseState();
  lua_tinker::class_add<XController>(L, "XController");
  lua_tinker::class_def<XController>(L, "getDirectionCmdType", &XController::getDirectionCmdType);
  lua_tinker::class_def<XController>(L, "getActionCmdType", &XController::getActionCmdType);
  lua_tinker::class_add<ScriptController>(L, "ScriptController");
  // Both classes must be added before this link, through which Lua reaches the two getters on a
  // ScriptController.
  lua_tinker::class_inh<ScriptController, XController>(L);
}

bool XController::update(float) {
  clear();
  return true;
}

void XController::clear() {
  mMoveCmd.clear();
  mActionCmd.clear();
}
