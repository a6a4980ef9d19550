#include "IStage/Core/ISSpreadMonitorCallees.h"

#include "IStage/Core/ISStageTypes.h"

__attribute__((weak)) int ISCore_OpenSpread(int, int, int) { return IStage::kISFail; }
__attribute__((weak)) int ISCore_CloseSpread() { return IStage::kISFail; }
__attribute__((weak)) int ISCore_SetPageId(int) { return 0; }
__attribute__((weak)) int ISCore_GetGlossarySpreadId() { return IStage::kISNoSpread; }
__attribute__((weak)) int ISCore_GetRewardSpreadId() { return IStage::kISNoSpread; }

namespace IStage {
ISMonitorCalls GMonitorCalls;
}  // namespace IStage
