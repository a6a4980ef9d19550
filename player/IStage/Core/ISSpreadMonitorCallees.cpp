#include "IStage/Core/ISSpreadMonitorCallees.h"

#include "IStage/Core/ISStageTypes.h"

__attribute__((weak)) int ISCore_OpenSpread(int, int, int) { return IStage::kISFail; }
__attribute__((weak)) int ISCore_CloseSpread() { return IStage::kISFail; }
__attribute__((weak)) int ISCore_SetPageId(int) { return 0; }
__attribute__((weak)) int ISCore_GetGlossarySpreadId() { return IStage::kISNoSpread; }
__attribute__((weak)) int ISCore_GetRewardSpreadId() { return IStage::kISNoSpread; }

__attribute__((weak)) int ISCore_IsActivityMenuShown() { return 0; }
__attribute__((weak)) int ISCore_ShowActivityMenu(int) { return 0; }
__attribute__((weak)) int ISCore_ShowMenu(int) { return 0; }
__attribute__((weak)) int ISUI_ShowVDBox(int, IStage::VDInfo*) { return -1; }
__attribute__((weak)) int ISUI_MessageBox_ShakeHint(int) { return -1; }
__attribute__((weak)) int ISUI_MessageBox_Branch(IStage::ISSpreadBranchSelectionParams const*) { return -1; }
__attribute__((weak)) int ISUI_Close(_XUIOBJ*) { return 0; }
__attribute__((weak)) int ISUI_IsShakeDlgVisible() { return 0; }
__attribute__((weak)) int ISActivity_EOB_ShowTexts(int, _XUIOBJ*) { return 0; }
__attribute__((weak)) int ISActivity_SD_DropTexts() { return 0; }

namespace IStage {
ISMonitorCalls GMonitorCalls;
}  // namespace IStage
