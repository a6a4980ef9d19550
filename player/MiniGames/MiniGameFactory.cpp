#include "MiniGames/MiniGameFactory.h"

#include "MiniGames/StepByStepMiniGame.h"

namespace {
template <class Game>
IMiniGameBase* Make(NameValuePairList const& params, void* owner) {
  return new Game(params, owner);
}
}  // namespace

MiniGameFactory::MiniGameFactory() { m_Creators["StepByStep"] = &Make<StepByStepMiniGame>; }

MiniGameFactory& MiniGameFactory::getInstance() {
  static MiniGameFactory factory;
  return factory;
}

IMiniGameBase* MiniGameFactory::createMiniGame(char const* name, NameValuePairList const& params, void* owner) {
  if (!name) return nullptr;
  auto const it = m_Creators.find(name);
  return it == m_Creators.end() ? nullptr : it->second(params, owner);
}

void MiniGameFactory::destroyMiniGame(IMiniGameBase* game) { delete game; }

void MiniGameFactory::registerMiniGame(std::string const& name, Creator creator) {
  if (creator) {
    m_Creators[name] = creator;
  } else {
    m_Creators.erase(name);
  }
}
