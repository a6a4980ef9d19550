#pragma once
#include "GE2D/Controller/ScriptController.h"

// The controller of the player's entity, which owns it: a script that runs
// drives the entity (a wait for the action button is answered from the pad),
// otherwise the pad gives this frame's commands. Nothing is kept from frame
// to frame.
class PlayerController : public ScriptController {
 public:
  // Command words and the action codes written with the action button.
  static constexpr int kMoveLeft = 0x1;
  static constexpr int kMoveRight = 0x100;
  static constexpr int kMoveUpDown = 0x1010;
  static constexpr int kActionWait = 0x7FFF0001;
  static constexpr int kActionButton = 0x7FFF0002;
  static constexpr int kPadActionCode = 9;
  static constexpr int kScriptActionCode = 0;

  PlayerController(XObject* owner, IScriptCtrCmdTranslator* translator);

  // False only when the entity is not the world's player; with the player's
  // input disabled true with the commands cleared.
  bool update(float dt) override;
};
