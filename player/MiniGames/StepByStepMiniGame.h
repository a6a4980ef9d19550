#pragma once

#include "MiniGames/IMiniGameBase.h"

// The step-by-step game: it has no logic of its own. Its host scene runs the
// game's inner spread under a step-by-step monitor.
class StepByStepMiniGame : public IMiniGameBase {
 public:
  using IMiniGameBase::IMiniGameBase;

  void enter() override {}
  void exit() override {}
  bool isMiniGameOver() override { return false; }
  void render(XUIMessageRender*) override {}
  void update(float) override {}
};
