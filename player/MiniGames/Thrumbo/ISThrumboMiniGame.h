#pragma once
#include "MiniGames/Base/IMiniGameBase.h"

namespace IStage {

// What the host level makes for "Thrumbo": the scene runs the whole game, so
// this object does nothing and is always over.
class ISThrumboMiniGame : public IMiniGameBase {
 public:
  ISThrumboMiniGame(MiniGameParams const& params, void* owner) : IMiniGameBase(params, owner) {}
  int enter() override { return 0; }
  int exit() override { return 0; }
  int isMiniGameOver() override { return 1; }
  int render(XUIMessageRender*) override { return 0; }
  int update(float) override { return 0; }
};

}  // namespace IStage
