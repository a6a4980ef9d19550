/*
 * Gates badges and bests on the input manager's count of active frames having moved since the
 * round began. The starting count is one global, so a new Begin replaces the round before it.
 */
#include "MiniGames/Base/MiniGameRound.h"

#include "BaseFramework/InputManager.h"
#include "IStage/Core/IStageApiProgress.h"
#include "UserArchive/TitleArchiver.h"

namespace {
unsigned long gBegun = 0;  // the active frames counted when the round began
}  // namespace

void MiniGameRound::Begin() { gBegun = InputManager::instance().activeFrames(); }

bool MiniGameRound::Played() { return InputManager::instance().activeFrames() != gBegun; }

void MiniGameRound::CountBadge() {
  if (Played()) ISCore_CheckMiniGameAchievement();
}

void MiniGameRound::KeepBest(int word, int value) {
  if (Played()) KeepTitleBest(word, value);
}
