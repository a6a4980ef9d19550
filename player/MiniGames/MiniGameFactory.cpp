/*
 * Turns a game's name into a new game object. The built-in descriptions are tried first, then the
 * creators registered at run time, so a registration cannot replace a built-in game. A built-in
 * game's parameters and files are checked before it is made, so its constructor runs only once
 * they have passed.
 */
#include "MiniGames/MiniGameFactory.h"

#include <string>

#include "ConfigSystem/ConfigFile.h"
#include "MiniGames/CatchObject/CatchDescriptions.h"
#include "MiniGames/Chase/ChaseDescriptions.h"
#include "MiniGames/DerUvad/DerUvadDescription.h"
#include "MiniGames/HobrinTrainTrip/HobrinTrainTripDescription.h"
#include "MiniGames/StepByStep/StepByStepDescriptions.h"
#include "MiniGames/Thrumbo/ThrumboDescription.h"
#include "MiniGames/WhackAMole/WhackAMoleDescription.h"
#include "TitlePath.h"
#include "Xui/Core/XuiTrace.h"

namespace {

// A parameter the game cannot start without: present and not empty.
bool Required(char const* game, NameValuePairList const& params, char const* name) {
  auto const it = params.find(name);
  if (it == params.end() || it->second.empty()) {
    Xui::XuiTrace("Mini-game %s needs the parameter \"%s\"\n", game, name);
    return false;
  }
  return true;
}

// A configuration file named by a parameter: inside the title and loadable.
bool RequiredFile(char const* game, NameValuePairList const& params, char const* name) {
  if (!Required(game, params, name)) return false;
  // The check above proved the name is present, so this find cannot return end().
  std::string const path = params.find(name)->second;
  std::string inside;
  ConfigFile file;
  // The path is resolved first, so only one that passes is opened. The loaded content is dropped
  // on return; all that counts here is that it loads.
  if (!TitlePath::Resolve(path, inside) || !file.load(inside.c_str())) {
    Xui::XuiTrace("Mini-game %s: the file \"%s\" of \"%s\" does not load\n", game, path.c_str(), name);
    return false;
  }
  return true;
}

// The built-in games; the names are tried in this order.
MiniGameDescription const& (*const kBuiltInGames[])() = {
    &VozozerAderiDescription, &SkelvaneDescription,    &StepByStepDescription,   &StepByStep2Description,
    &DerUvadDescription,      &CatchObjectDescription, &WhackAMoleDescription,   &HobrinTrainTripDescription,
    &ThrumboDescription,      &BerryCatchDescription,  &PenguinCatchDescription, &CrateloftDescription,
    &GantrixDescription,
};

// The host scene asks the installed factory for its games.
[[maybe_unused]] bool const kInstalled = (IStage::ISMiniGameFactory::Install(&MiniGameFactory::getInstance()), true);

}  // namespace

// Built once, on the first call, in table order. It keeps addresses, so each describing function
// must return an object that outlives the list, as the train's does with its static.
std::vector<MiniGameDescription const*> const& MiniGameFactory::Descriptions() {
  static std::vector<MiniGameDescription const*> const descriptions = [] {
    std::vector<MiniGameDescription const*> all;
    for (auto describe : kBuiltInGames) all.push_back(&describe());
    return all;
  }();
  return descriptions;
}

MiniGameDescription const* MiniGameFactory::Describe(std::string const& name) {
  // The null test has to come first, since comparing a string with a null pointer is undefined.
  for (MiniGameDescription const* d : Descriptions())
    if (d->name && name == d->name) return d;
  return nullptr;
}

MiniGameDescription const* MiniGameFactory::DescribeScene(std::string const& sceneClass) {
  // A description may leave its scene class unset, as the train's does; such a game is never found
  // this way.
  for (MiniGameDescription const* d : Descriptions())
    if (d->sceneClass && sceneClass == d->sceneClass) return d;
  return nullptr;
}

IMiniGameBase* MiniGameFactory::createMiniGame(char const* name, NameValuePairList const& params, void* owner) {
  if (!name) return nullptr;
  if (MiniGameDescription const* game = Describe(name)) {
    // The first parameter or file that fails ends the attempt with null, without falling back to a
    // registered creator of the same name.
    for (char const* parameter : game->required)
      if (!Required(name, params, parameter)) return nullptr;
    for (char const* parameter : game->files)
      if (!RequiredFile(name, params, parameter)) return nullptr;
    return game->make(params, owner);
  }
  auto const it = m_Creators.find(name);
  if (it != m_Creators.end()) return it->second(params, owner);
  Xui::XuiTrace("Mini-game \"%s\" is not a built-in game\n", name);
  return nullptr;
}

// Looks at the name alone: createMiniGame can still return null for a known game when its
// parameters or files fail.
bool MiniGameFactory::knows(char const* name) const { return name && (Describe(name) || m_Creators.count(name)); }

int MiniGameFactory::destroyMiniGame(IMiniGameBase* game) {
  delete game;
  return 1;
}

void MiniGameFactory::registerMiniGame(std::string const& name, Creator creator) {
  if (creator) {
    // Registering a name again replaces its earlier creator.
    m_Creators[name] = creator;
  } else {
    m_Creators.erase(name);
  }
}
