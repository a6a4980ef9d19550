/*
 * Turns the final score into a result on entry: win() picks both the text and the HUD page, and
 * the text runs before the page plays.
 */
#include "MiniGames/WhackAMole/WamMiniGameOutroState.h"

#include "IStage/Core/ISCore.h"
#include "MiniGames/Base/MiniGameHud.h"
#include "MiniGames/WhackAMole/WhackAMole.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/XuiFocus.h"

WamMiniGameOutroState::WamMiniGameOutroState(WhackAMole* game) : MiniGameOutroState(game), m_pGame(game) {}

void WamMiniGameOutroState::enter() {
  TimeEvents* const events = m_pGame->getTimeEvents();
  if (m_pGame->win()) {
    events->evalCommandAtWin();
    MiniGameHud_PlayPage("WinPage", "EndWinPage");
  } else {
    events->evalCommandAtLose();
    MiniGameHud_PlayPage("LosePage", "EndLosePage");
  }
  // The HUD takes the focus because the result is left from there.
  if (_XUIOBJ* hud = ISCore_CurrentScene(IStage::eLayer_MiniGameHUD)) XuiElementSetUserFocus(hud, XuiGetMouseUser());
}
