#include "MiniGames/Thrumbo/ISThrumboMiniGame.h"

#include "MiniGames/MiniGameFactory.h"

namespace IStage {

namespace {

IMiniGameBase* Make(NameValuePairList const& params, void* owner) { return new ISThrumboMiniGame(params, owner); }

// The factory sits below the games; each game library names its own game.
[[maybe_unused]] bool const kRegistered = (MiniGameFactory::getInstance().registerMiniGame("Thrumbo", &Make), true);

}  // namespace

}  // namespace IStage
