#pragma once
#include "GE2D/Controller/ScriptCtrData.h"

// What steers an entity: each frame's move command and action command. The
// base only clears them.
class XController {
 public:
  XController() = default;
  virtual ~XController() = default;
  XController(const XController&) = delete;
  XController& operator=(const XController&) = delete;

  // Binds "XController" and "ScriptController" to the script manager's Lua
  // state; the entity class's initialise hook calls it.
  static void InitializeHook();

  // Clears both commands; true.
  virtual bool update(float dt);
  virtual void clear();

  int getDirectionCmdType() const { return mMoveCmd.mCode; }
  int getActionCmdType() const { return mActionCmd.mCode; }

  XCtrCmd mMoveCmd;
  XCtrCmd mActionCmd;
};
