#pragma once
#include "GE2D/Controller/ScriptController.h"

// The controller of the player's entity, which owns it. It plays action
// scripts like any script controller; the pad's direction commands are
// turned into its commands by the characters that read it.
class PlayerController : public ScriptController {
 public:
  PlayerController(XObject* owner, IScriptCtrCmdTranslator* translator);
};
