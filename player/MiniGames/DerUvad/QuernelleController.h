#pragma once
#include "GE2D/Controller/ScriptController.h"

class IScriptCtrCmdTranslator;

// Quernelle's steering: a tilt of the device or the pad's up and down change
// lanes, the action button or a touch answers and picks, 0x20 jumps, lifting
// the finger sends action 11 and 0x100 asks for the menu. Action scripts run
// first and take the frame when they command.
class QuernelleController : public ScriptController {
 public:
  static constexpr int kGoUp = 0x10;
  static constexpr int kGoDown = 0x1000;
  static constexpr int kWaitInteraction = 0x7FFF0001;
  static constexpr int kInteraction = 0x7FFF0002;
  static constexpr int kJump = 0x7FFF0003;
  static constexpr int kActionPick = 9;
  static constexpr int kActionRelease = 11;

  QuernelleController(XObject* owner, IScriptCtrCmdTranslator* translator);
  // The tilt cool-down ends with the racer.
  ~QuernelleController() override;

  bool update(float dt) override;
};
