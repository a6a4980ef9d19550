#pragma once
#include <string>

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

}  // namespace IStage
