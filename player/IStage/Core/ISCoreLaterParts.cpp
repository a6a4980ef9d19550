#include "IStage/Core/ISCoreLaterParts.h"

#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISStageTypes.h"
#include "IStage/Core/IStageContext.h"

// No engine sound plays, no achievement exists and no timeline runs until
// the families are there.
__attribute__((weak)) int ISSnd_StopAll() { return 0; }
__attribute__((weak)) int ISCore_CheckCounterAchievement(int) { return 0; }
__attribute__((weak)) int ISSpread_TimelineIsStopped(_XUIOBJ*) { return 1; }
__attribute__((weak)) int ISSpread_TimelineIsPaused(_XUIOBJ*) { return 1; }
__attribute__((weak)) void ISCore_LogLevelUp(const char*) {}
__attribute__((weak)) void ISCore_LogLevelDown(const char*) {}
// Without the progress records, saving is the context's saving step.
__attribute__((weak)) void ISCore_SaveAll() {
  if (IStage::g_pIStageContext) IStage::g_pIStageContext->SaveAll();
}

__attribute__((weak)) int ISCore_LoadMDD(int, int) { return IStage::kISFail; }
__attribute__((weak)) int ISCore_IsOnTitlePage() { return ISCore_GetSpreadIndex() == 0 ? 1 : 0; }
// No HUD command reaches a monitor and no page is there to turn to until the
// spread family is linked in.
__attribute__((weak)) void ISCore_HUDEventNotify(int) {}
__attribute__((weak)) int ISCore_IsPrevValid() { return 0; }
__attribute__((weak)) int ISCore_IsNextValid() { return 0; }
__attribute__((weak)) int ISCore_IsGlossarySpread() { return 0; }
__attribute__((weak)) int ISCore_IsRewardSpread() { return 0; }
// No spread is shown again until the spread family is there.
__attribute__((weak)) int ISCore_OpenCurrentSpread() { return IStage::kISFail; }
