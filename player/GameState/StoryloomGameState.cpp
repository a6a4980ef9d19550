#include "GameState/StoryloomGameState.h"

#include <string>

#include "GameState/StoryloomGameScene.h"
#include "IStage/Core/ISCore.h"
#include "StoryloomConfig.h"

void StoryloomGameState::OnEnterState() {
  // The book's resources and layer roots load before the main scene shows.
  std::string book;
  StoryloomConfig::GetParam<std::string>(book, "Root.StartBook");
  ISCore_SetBookName(book.c_str());
  ISCore_Init_Storyloom(nullptr);
  PushScene(new StoryloomGameScene, eSuspendHidden, 1, nullptr, nullptr);
}

void StoryloomGameState::OnExitState() {
  IGameState::OnExitState();
  ISCore_Uninit();
}
