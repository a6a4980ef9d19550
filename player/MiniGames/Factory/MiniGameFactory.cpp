#include "MiniGames/Factory/MiniGameFactory.h"

#include <string>

#include "ConfigSystem/ConfigFile.h"
#include "IStage/Core/ISMGSceneInitData.h"
#include "MiniGames/Factory/MiniGameTable.h"
#include "TitlePath.h"
#include "Xui/Core/XuiTrace.h"

namespace {

// A parameter the game cannot start without: given and not empty.
bool Required(MiniGameParams const& params, char const* name, std::string& refusal) {
  std::string const* text = params.text(name);
  if (text && !text->empty()) return true;
  refusal = std::string("it needs the parameter \"") + name + "\"";
  return false;
}

// A configuration file named by a parameter: inside the title and loadable.
bool RequiredFile(MiniGameParams const& params, char const* name, std::string& refusal) {
  if (!Required(params, name, refusal)) return false;
  std::string const& path = *params.text(name);
  std::string inside;
  ConfigFile file;
  if (TitlePath::Resolve(path, inside) && file.load(inside.c_str())) return true;
  refusal = "the file \"" + path + "\" of \"" + name + "\" does not load";
  return false;
}

// The values a round needs, in the file its parameter names, as the game
// reads them: a round that could never end, or is won before it starts, is
// not played.
bool PlayableValues(MiniGameParams const& params, MiniGameDescription const& game, std::string& refusal) {
  if (!Required(params, game.valuesFile, refusal)) return false;
  std::string const& path = *params.text(game.valuesFile);
  std::string inside;
  ConfigFile file;
  if (!TitlePath::Resolve(path, inside) || !file.load(inside.c_str())) {
    refusal = "the file \"" + path + "\" of \"" + game.valuesFile + "\" does not load";
    return false;
  }
  std::string const why = GameParameters::Refusal(file, game.values);
  if (why.empty()) return true;
  refusal = path + ": " + why;
  return false;
}

// The host scene asks the installed factory for its games.
[[maybe_unused]] bool const kInstalled = (IStage::ISMiniGameFactory::Install(&MiniGameFactory::getInstance()), true);

// The engine and the host scene learn from the descriptions which games run
// on the step-by-step monitor of their page.
bool RunsOnPage(std::string const& name) {
  MiniGameDescription const* game = MiniGameFactory::Describe(name);
  return game && game->runsOnPage();
}
[[maybe_unused]] bool const kPageGamesTold = (IStage::GRunsOnPage = &RunsOnPage, true);

}  // namespace

std::vector<MiniGameDescription const*> const& MiniGameFactory::Descriptions() {
  static std::vector<MiniGameDescription const*> const descriptions = [] {
    std::vector<MiniGameDescription const*> all;
    for (MiniGameTableEntry const* describe = kMiniGameTable; *describe; ++describe) all.push_back(&(*describe)());
    return all;
  }();
  return descriptions;
}

MiniGameDescription const* MiniGameFactory::Describe(std::string const& name) {
  for (MiniGameDescription const* d : Descriptions())
    if (d->name && name == d->name) return d;
  return nullptr;
}

MiniGameDescription const* MiniGameFactory::DescribeScene(std::string const& sceneClass) {
  for (MiniGameDescription const* d : Descriptions())
    if (d->sceneClass && sceneClass == d->sceneClass) return d;
  return nullptr;
}

IMiniGameBase* MiniGameFactory::createMiniGame(char const* name, MiniGameParams const& params, void* owner) {
  m_sRefusal.clear();
  IMiniGameBase* const made = make(name, params, owner);
  if (!m_sRefusal.empty())
    Xui::XuiTrace("[MiniGameFactory] Mini-game \"%s\": %s\n", name ? name : "", m_sRefusal.c_str());
  return made;
}

IMiniGameBase* MiniGameFactory::make(char const* name, MiniGameParams const& params, void* owner) {
  if (!name) {
    m_sRefusal = "it has no name";
    return nullptr;
  }
  if (MiniGameDescription const* game = Describe(name)) {
    for (char const* parameter : game->required)
      if (!Required(params, parameter, m_sRefusal)) return nullptr;
    for (char const* parameter : game->files)
      if (!RequiredFile(params, parameter, m_sRefusal)) return nullptr;
    if (game->valuesFile && !PlayableValues(params, *game, m_sRefusal)) return nullptr;
    IMiniGameBase* made = game->make(params, owner);
    if (!made) m_sRefusal = "its game refuses its parameters";
    return made;
  }
  auto const it = m_Creators.find(name);
  if (it != m_Creators.end()) return it->second(params, owner);
  m_sRefusal = "it is not a built-in game";
  return nullptr;
}

bool MiniGameFactory::knows(char const* name) const { return name && (Describe(name) || m_Creators.count(name)); }

int MiniGameFactory::destroyMiniGame(IMiniGameBase* game) {
  delete game;
  return 1;
}

void MiniGameFactory::registerMiniGame(std::string const& name, Creator creator) {
  if (creator) {
    m_Creators[name] = creator;
  } else {
    m_Creators.erase(name);
  }
}
