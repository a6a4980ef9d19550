/*
 * Handles two messages for the badge scene: init settles which picture of each badge pair stays
 * visible, and a finished arrival may play the tutorial cue. Badge states are read at init, not on
 * later arrivals. That the tutorial plays once rests on a flag in the title archive, not on the
 * scene object.
 */
#include "IStage/Elements/ISRewardScene.h"

#include <cstdio>

#include "IStage/Core/IStageApiAchievement.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/Elements/ISMessageBox.h"
#include "UserArchive/ArchiveTutorial.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

namespace {

ISClassRegistration const kClass(ISRewardScene::BuiltInClass("ISRewardScene", "ISScene"));

constexpr int kTutorialPage = 1;

// Joins stem and number into the child's id, so "F_Badges_" and 7 give "F_Badges_7". A scene
// without that child is left as it is.
void Hide(_XUIOBJ* scene, char const* stem, int n) {
  char id[32];
  std::snprintf(id, sizeof id, "%s%d", stem, n);
  if (_XUIOBJ* element = Xui::XuiFindChildAll(scene, id, nullptr)) XuiElementSetShow(XuiGetOuter(element), 0);
}

}  // namespace

void ISRewardScene::CheckBadgeState() {
  _XUIOBJ* const scene = XuiGetOuter(m_hObj);
  // State 0 hides the T_ picture, any other state the F_ one. Nothing is shown again here, so a
  // picture once hidden stays hidden if this runs twice.
  for (int n = 1; n <= kBadgeCount; ++n) Hide(scene, ISCore_GetAchievementState(n) == 0 ? "T_Badges_" : "F_Badges_", n);
}

std::int32_t ISRewardScene::OnTransitionEnd(XUIMessageTransition const* transition) {
  if (!transition || (transition->dwTransType != kXuiTransitionTo && transition->dwTransType != kXuiTransitionBackTo))
    return XUI_S_OK;
  // A transition that names another scene is ignored; one that names no scene counts as this
  // scene's own.
  if (transition->hScene && XuiGetOuter(transition->hScene) != XuiGetOuter(m_hObj)) return XUI_S_OK;
  if (ISCore_GetPageId() != kTutorialPage) return XUI_S_OK;
  ArchiveTutorial* tutorial = GetTitleArchiver()->data_of<ArchiveTutorial>();
  if (!tutorial || tutorial->IsTutorialChecked(eTutorial_RewardPage)) return XUI_S_OK;
  // Marked before the cue starts, so a cue that is cut short does not play again on the next
  // arrival.
  tutorial->SetTutorialChecked(eTutorial_RewardPage);
  ISPlayPopupCue("All_All_All_Tutorial_RewardPage", false);
  return XUI_S_OK;
}

std::int32_t ISRewardScene::DispatchMessage(ISRewardScene* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_INIT:
      self->CheckBadgeState();
      return XUI_S_OK;
    case XM_TRANSITION_END:
      return self->OnTransitionEnd(static_cast<XUIMessageTransition const*>(message->pvData));
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage
