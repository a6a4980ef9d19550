#pragma once
#include "GE2D/Controller/ScriptController.h"

class IScriptCtrCmdTranslator;

// The runners' pad: after the action script's step, one direction word from
// the held direction buttons; the action button answers a waiting script on
// the frame it is pressed.
class RuxenController : public ScriptController {
 public:
  static constexpr int kGoLeft = 0x1;
  static constexpr int kGoUp = 0x10;
  static constexpr int kGoRight = 0x100;
  static constexpr int kGoDown = 0x1000;
  static constexpr int kWaitInteraction = 0x7FFF0001;
  static constexpr int kInteraction = 0x7FFF0002;

  RuxenController(XObject* owner, IScriptCtrCmdTranslator* translator);

  // 1 with a command made or kept; 0 without a host or for a runner that is
  // not the world's player.
  bool update(float dt) override;
  // A tap on a drawn arrow: `move` (kGoUp or kGoDown) as if its button were
  // held for a lane change's time; a held direction button goes first.
  void tap(int move);

 private:
  int mTapped = 0;
  float mTapLeft = 0;
};
