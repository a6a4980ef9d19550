#pragma once

#include "MiniGames/Base/IMiniGameBase.h"

// What the factory gives for "CatchObject": the catch games keep all their
// logic in their scenes, so this object only fills the host's game slot.
class MGCatchObject : public IMiniGameBase {
 public:
  using IMiniGameBase::IMiniGameBase;

  int enter() override { return 0; }
  int exit() override { return 0; }
  int isMiniGameOver() override { return 0; }
  int render(XUIMessageRender*) override { return 0; }
  int update(float) override { return 0; }
};
