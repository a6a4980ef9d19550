/*
 * Connects a HUD to the scene running on the mini-game layer: the start of a HUD timeline makes
 * that scene the target of the HUD's touch blocker, and the end of one is passed to the scene as a
 * message.
 */
#include "MiniGames/CatchObject/FrameWork/CatchObjectHUD.h"

#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageClassTable.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectBlocker.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

namespace {
ISClassRegistration const kClass(CatchObjectHUD::BuiltInClass("CatchObjectHUD", "MiniGameHUD"));
}  // namespace

std::int32_t CatchObjectHUD::OnCreate() {
  m_pBlocker = nullptr;
  return 0;
}

std::int32_t CatchObjectHUD::OnTimelineStart() {
  if (m_pBlocker) return 0;
  // Looked for again at the next start while the HUD has none.
  m_pBlocker = CatchObjectBlocker::FromHandle(Xui::XuiFindChildAll(m_hObj, "HUDBlocker", nullptr));
  if (!m_pBlocker) return 0;
  // Emptied first because the blocker sends to a target once for each time it was added, so a
  // leftover entry would double the touches.
  m_pBlocker->clearAll();
  if (_XUIOBJ* game = ISCore_CurrentScene(IStage::eLayer_MiniGame)) m_pBlocker->addTargetObject(XuiGetOuter(game));
  return 0;
}

std::int32_t CatchObjectHUD::OnTimelineEnd() {
  if (_XUIOBJ* game = ISCore_CurrentScene(IStage::eLayer_MiniGame))
    Xui::XuiSendHandleMessage(XuiGetOuter(game), XM_TIMELINE_END, game);
  return 0;
}

std::int32_t CatchObjectHUD::DispatchMessage(CatchObjectHUD* self, XUIMessage* message) {
  if (message->dwMessage == XM_TIMELINE_START) return self->OnTimelineStart();
  if (message->dwMessage == XM_TIMELINE_END) return self->OnTimelineEnd();
  return 0;
}

}  // namespace IStage
