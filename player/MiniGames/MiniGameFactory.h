#pragma once
#include <map>
#include <string>

#include "MiniGames/IMiniGameBase.h"

// Makes the built-in mini-games by name. The host scene asks its one
// instance for a game when it gets the run's parameters and hands the game
// back to it when the scene goes.
class MiniGameFactory {
 public:
  typedef IMiniGameBase* (*Creator)(NameValuePairList const& params, void* owner);

  static MiniGameFactory& getInstance();

  // A new game of that name with a copy of the parameters, or null for a name
  // the factory does not know (or no name).
  IMiniGameBase* createMiniGame(char const* name, NameValuePairList const& params, void* owner);
  // Deletes a game the factory made; null does nothing.
  void destroyMiniGame(IMiniGameBase* game);

  // Adds (or with null removes) the game of a name; "StepByStep" is known
  // from the start.
  void registerMiniGame(std::string const& name, Creator creator);

 private:
  MiniGameFactory();
  std::map<std::string, Creator> m_Creators;
};
