#include "GameState/StoryloomGameState.h"

#include <cstdio>
#include <string>

#include "Base/Trace.h"
#include "ConfigSystem/ConfigFile.h"
#include "GameState/LogoScene.h"
#include "GameState/StoryloomGameScene.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageApiTrackResource.h"
#include "RenderSystem/Tix.h"
#include "StoryloomConfig/StoryloomConfig.h"
#include "TitleFile.h"
#include "Xui/XuiTexture.h"

int (*StoryloomGameState::sStartEngine)(void*) = &ISCore_Init_Storyloom;

namespace {

// The logo keys in the order they show: the title's two, then the book's.
void LogoKey(int index, const char* book, char* key, std::size_t size) {
  if (index < 2)
    std::snprintf(key, size, "Root.%s%d", "Logo", index + 1);
  else
    std::snprintf(key, size, "Book.%s.%s%d", book, "Logo", index - 1);
}

}  // namespace

int StoryloomGameState::PushLogos(const char* book) {
  int pushed = 0;
  for (int i = 0; i < kMaxLogos; ++i) {
    char key[StoryloomConfig::kKeyPathSize] = {};
    LogoKey(i, book, key, sizeof key);
    std::string path;
    if (!StoryloomConfig::GetParam<std::string>(path, key) || path.empty()) continue;
    // The logos are the configuration's references ("Logo1").
    TitleFile::Referrer from(gConfigFile.fileName());
    if (Xui::XuiIsTextureExist(nullptr, path.c_str()) != 1) continue;
    LogoScene* logo = new LogoScene(path.c_str(), this);
    // Only the first logo loads the engine, so it loads once whatever the
    // number of logos (the instance count alone would load it never).
    logo->SetStartsEngine(pushed == 0);
    if (PushScene(logo, eSuspendHidden, 1, nullptr, nullptr))
      ++pushed;
    else
      delete logo;
  }
  return pushed;
}

void StoryloomGameState::OnEnterState() {
  std::string book, tixPath, tixFile;
  StoryloomConfig::GetParam<std::string>(book, "Root.StartBook");
  StoryloomConfig::GetParam<std::string>(tixPath, "Root.TixPath");
  StoryloomConfig::GetParam<std::string>(tixFile, "Root.TixFileName");
  Tix_LoadDataBase(tixPath.c_str(), tixFile.c_str());
  ISCore_SetBookName(book.c_str());
  mLogoCount = isDebuggerPresent() ? 0 : PushLogos(book.c_str());
  if (mLogoCount == 0) StartBookEngine();
  ISCore_InitialTrackResource();
  PushScene(new StoryloomGameScene, eSuspendHidden, 1, nullptr, nullptr);
}

void StoryloomGameState::OnExitState() {
  IGameState::OnExitState();
  ISCore_Uninit();
  Tix_UnloadDataBase();
}
