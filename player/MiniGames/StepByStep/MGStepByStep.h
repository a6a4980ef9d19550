#pragma once

#include "MiniGames/Base/IMiniGameBase.h"

// The step-by-step game: it has no logic of its own. Its host scene runs the
// game's inner spread under a step-by-step monitor.
class MGStepByStep : public IMiniGameBase {
 public:
  using IMiniGameBase::IMiniGameBase;

  int enter() override { return 0; }
  int exit() override { return 0; }
  int isMiniGameOver() override { return 0; }
  int render(XUIMessageRender*) override { return 0; }
  int update(float) override { return 0; }
};
