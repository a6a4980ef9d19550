#include "MiniGames/MiniGameFactory.h"

#include <string>

#include "ConfigSystem/ConfigFile.h"
#include "MiniGames/Chase/MiniGameSkelvane.h"
#include "MiniGames/DerUvad/DerUvad.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGame.h"
#include "MiniGames/MGCatchObject.h"
#include "MiniGames/StepByStep/MGStepByStep.h"
#include "MiniGames/StepByStep/MGStepByStep2.h"
#include "MiniGames/Thrumbo/ISThrumboMiniGame.h"
#include "MiniGames/WhackAMole/WhackAMole.h"
#include "TitlePath.h"
#include "Xui/Core/XuiTrace.h"

namespace {

// A parameter the game cannot start without: present and not empty.
bool Required(char const* game, NameValuePairList const& params, char const* name, std::string& value) {
  auto const it = params.find(name);
  if (it == params.end() || it->second.empty()) {
    Xui::XuiTrace("Mini-game %s needs the parameter \"%s\"\n", game, name);
    return false;
  }
  value = it->second;
  return true;
}

// A configuration file named by a parameter: inside the title and loadable.
bool RequiredFile(char const* game, NameValuePairList const& params, char const* name) {
  std::string path, inside;
  if (!Required(game, params, name, path)) return false;
  ConfigFile file;
  if (!TitlePath::Resolve(path, inside) || !file.load(inside.c_str())) {
    Xui::XuiTrace("Mini-game %s: the file \"%s\" of \"%s\" does not load\n", game, path.c_str(), name);
    return false;
  }
  return true;
}

IMiniGameBase* MakeVozozerAderi(NameValuePairList const& params, void*) { return new MiniGameVozozerAderi(params); }

IMiniGameBase* MakeSkelvane(NameValuePairList const& params, void*) { return new MiniGameSkelvane(params); }

IMiniGameBase* MakeHobrinTrainTrip(NameValuePairList const& params, void* host) {
  return new HobrinMiniGame(params, host);
}
IMiniGameBase* MakeDerUvad(NameValuePairList const& params, void*) { return new DerUvad(params); }

IMiniGameBase* MakeStepByStep(NameValuePairList const& params, void*) { return new MGStepByStep(params); }

IMiniGameBase* MakeStepByStep2(NameValuePairList const& params, void* outer) {
  std::string prefix;
  return Required("StepByStep2", params, "ConfigPathPrefix", prefix) ? new MGStepByStep2(params, outer) : nullptr;
}

IMiniGameBase* MakeCatchObject(NameValuePairList const& params, void*) { return new MGCatchObject(params); }

IMiniGameBase* MakeWhackAMole(NameValuePairList const& params, void*) {
  std::string prefix;
  if (!Required("WhackAMole", params, "ConfigPathPrefix", prefix) || !RequiredFile("WhackAMole", params, "Path"))
    return nullptr;
  return new WhackAMole(params);
}

IMiniGameBase* MakeThrumbo(NameValuePairList const& params, void* outer) {
  return RequiredFile("Thrumbo", params, "ConfigFilePath") ? new IStage::ISThrumboMiniGame(params, outer) : nullptr;
}

// The built-in games in the order the names are tried; a null maker is a
// game whose family is not in this player yet.
struct BuiltInGame {
  char const* name;
  MiniGameFactory::Creator make;
};
constexpr BuiltInGame kBuiltInGames[] = {
    {"VozozerAderi", &MakeVozozerAderi}, {"SkelvaneWorld", &MakeSkelvane},       {"StepByStep", &MakeStepByStep},
    {"StepByStep2", &MakeStepByStep2}, {"DerUvad", &MakeDerUvad}, {"CatchObject", &MakeCatchObject},
    {"WhackAMole", &MakeWhackAMole},   {"HobrinTrainTrip", &MakeHobrinTrainTrip}, {"Thrumbo", &MakeThrumbo},
};

// The host scene asks the installed factory for its games.
[[maybe_unused]] bool const kInstalled = (IStage::ISMiniGameFactory::Install(&MiniGameFactory::getInstance()), true);

}  // namespace

IMiniGameBase* MiniGameFactory::createMiniGame(char const* name, NameValuePairList const& params, void* owner) {
  if (!name) return nullptr;
  std::string const wanted = name;
  for (BuiltInGame const& game : kBuiltInGames) {
    if (wanted != game.name) continue;
    if (!game.make) {
      Xui::XuiTrace("Mini-game %s is not built yet\n", name);
      return nullptr;
    }
    return game.make(params, owner);
  }
  auto const it = m_Creators.find(wanted);
  if (it != m_Creators.end()) return it->second(params, owner);
  Xui::XuiTrace("Mini-game \"%s\" is not a built-in game\n", name);
  return nullptr;
}

bool MiniGameFactory::knows(char const* name) const {
  if (!name) return false;
  std::string const wanted = name;
  for (BuiltInGame const& game : kBuiltInGames)
    if (wanted == game.name) return game.make != nullptr;
  return m_Creators.count(wanted) != 0;
}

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
