#pragma once
#include "GE2D/Controller/XController.h"
#include "GE2D/Controller/XCtrScriptManager.h"

class XObject;

// A controller whose commands come from an action script.
class ScriptController : public XController {
 public:
  ScriptController() = default;
  explicit ScriptController(XObject* owner) : mpOwner(owner) {}

  // True with the script step's commands, false with both commands empty.
  bool update(float dt) override;

  XCtrScriptManager mScriptManager;
  // The entity steered; it owns the controller.
  XObject* mpOwner = nullptr;
};
