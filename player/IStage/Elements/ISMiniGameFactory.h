#pragma once
#include <string>

#include "IStage/Core/ISEngineMessages.h"

class IMiniGameBase;

namespace IStage {

// What the mini-game host scene asks for its games. The mini-game family
// above the page elements implements it and installs its one factory when
// it is loaded, so that no page element names a game.
class ISMiniGameFactory {
 public:
  // A new game of that name with a copy of the parameters, or null.
  virtual IMiniGameBase* createMiniGame(char const* name, MiniGameParams const& params, void* owner) = 0;
  // Deletes a game the factory made; null does nothing.
  virtual int destroyMiniGame(IMiniGameBase* game) = 0;
  // Why the last createMiniGame made no game, as the author reads it; "" when
  // it made one.
  virtual std::string refusal() const = 0;

  // The factory the host scene asks; null until one is installed.
  static void Install(ISMiniGameFactory* factory);
  static ISMiniGameFactory* Installed();

 protected:
  ~ISMiniGameFactory() = default;
};

}  // namespace IStage
