#include "GameState/StoryloomGameState.h"

#include "GameState/StoryloomGameScene.h"

void StoryloomGameState::OnEnterState() {
  PushScene(new StoryloomGameScene, eSuspendHidden, 1, nullptr, nullptr);
}
