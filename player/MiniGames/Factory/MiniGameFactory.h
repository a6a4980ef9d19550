#pragma once
#include <map>
#include <string>
#include <vector>

#include "Base/Singleton.h"
#include "IStage/Elements/ISMiniGameFactory.h"
#include "MiniGames/Base/IMiniGameBase.h"
#include "MiniGames/Base/MiniGameDescription.h"

// Makes the built-in mini-games by name. The host scene asks its one
// instance, which installs itself as the page elements' factory when the
// library is loaded, for a game when it gets the run's parameters and hands
// the game back to it when the scene goes. It makes every game the build
// found (MiniGames/Games.cmake), by its description.
class MiniGameFactory : public IStage::ISMiniGameFactory {
 public:
  typedef MiniGameDescription::Maker Creator;

  static MiniGameFactory& getInstance() { return Singleton<MiniGameFactory, Tag_Singleton_Auto>::instance(); }

  // A new game of that name (exact case) with a copy of the parameters; null,
  // traced, for a name of no game, and for a game whose required parameters
  // are missing or whose configuration file does not load.
  IMiniGameBase* createMiniGame(char const* name, MiniGameParams const& params, void* owner) override;
  // Whether createMiniGame would look for a game of that name: a built-in
  // game or one registered.
  bool knows(char const* name) const;
  // Deletes a game the factory made; null does nothing. Always 1.
  int destroyMiniGame(IMiniGameBase* game) override;
  std::string refusal() const override { return m_sRefusal; }

  // Every built-in game, in the order the build found them.
  static std::vector<MiniGameDescription const*> const& Descriptions();
  // The built-in game of that factory name (exact case), or whose scene is
  // of that root class; null for none.
  static MiniGameDescription const* Describe(std::string const& name);
  static MiniGameDescription const* DescribeScene(std::string const& sceneClass);

  // Adds (or with null removes) a game of a name that is not built in; the
  // tests' stand-in games come in this way.
  void registerMiniGame(std::string const& name, Creator creator);

 private:
  friend class Singleton<MiniGameFactory, Tag_Singleton_Auto>;
  MiniGameFactory() = default;
  // createMiniGame without its trace; sets m_sRefusal when it makes nothing.
  IMiniGameBase* make(char const* name, MiniGameParams const& params, void* owner);
  std::map<std::string, Creator> m_Creators;
  std::string m_sRefusal;
};
