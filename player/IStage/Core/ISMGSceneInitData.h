#pragma once
#include <string>
#include <vector>

namespace IStage {

// The inner spread's scene of a step-by-step mini-game: folder, scene file,
// skin file, sound folder.
struct ISMGSceneInitData {
  std::string m_sBasePath;
  std::string m_sXuiFile;
  std::string m_sXuiSkinFile;
  std::string m_sAudioFolderPath;
};

// Reads the scene that a step-by-step game's own description names, for the
// spread and page of a book folder; non-zero when it was found. The
// step-by-step monitor, above the engine core, sets it when its library is
// loaded; until then no step-by-step game starts.
typedef int (*ISLoadStepByStepScene)(std::string const& bookFolder, int spread, int page, ISMGSceneInitData& out);
extern ISLoadStepByStepScene GLoadStepByStepScene;

// Whether the game of that factory name runs on the step-by-step monitor of
// the page its entry names, as its description says. The mini-game factory
// sets it when its library is loaded; until then no game does.
typedef bool (*ISRunsOnPage)(std::string const& name);
extern ISRunsOnPage GRunsOnPage;
inline bool ISGameRunsOnPage(std::string const& name) { return GRunsOnPage && GRunsOnPage(name); }

// The picture files of the map that a world game's keys name, read at the
// configuration's current path (the game's node), which the launcher
// decodes while the game's intro shows. The world games' library sets it
// when it is loaded; until then no map is read ahead.
typedef std::vector<std::string> (*ISWorldPictures)();
extern ISWorldPictures GWorldPictures;

}  // namespace IStage
