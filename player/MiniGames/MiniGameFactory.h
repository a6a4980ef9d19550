#pragma once
#include <map>
#include <string>

#include "Base/Singleton.h"
#include "IStage/Elements/ISMiniGameFactory.h"
#include "MiniGames/IMiniGameBase.h"

// Makes the built-in mini-games by name. The host scene asks its one
// instance, which installs itself as the page elements' factory when the
// library is loaded, for a game when it gets the run's parameters and hands
// the game back to it when the scene goes. It is the one place that knows
// every built-in game class.
class MiniGameFactory : public IStage::ISMiniGameFactory {
 public:
  typedef IMiniGameBase* (*Creator)(NameValuePairList const& params, void* owner);

  static MiniGameFactory& getInstance() { return Singleton<MiniGameFactory, Tag_Singleton_Auto>::instance(); }

  // A new game of that name (exact case) with a copy of the parameters; null,
  // traced, for a name without a built game, and for a game whose required
  // parameters are missing or whose configuration file does not load.
  IMiniGameBase* createMiniGame(char const* name, NameValuePairList const& params, void* owner) override;
  // Whether createMiniGame would look for a game of that name: a built-in
  // game or one registered.
  bool knows(char const* name) const;
  // Deletes a game the factory made; null does nothing. Always 1.
  int destroyMiniGame(IMiniGameBase* game) override;

  // Adds (or with null removes) a game of a name that is not built in; the
  // tests' stand-in games come in this way.
  void registerMiniGame(std::string const& name, Creator creator);

 private:
  friend class Singleton<MiniGameFactory, Tag_Singleton_Auto>;
  MiniGameFactory() = default;
  std::map<std::string, Creator> m_Creators;
};
