#include "IStage/Core/ISSpreadMonitorCallees.h"

#include "IStage/Core/ISStageTypes.h"

__attribute__((weak)) int ISCore_OpenSpread(int, int, int) { return IStage::kISFail; }
__attribute__((weak)) int ISCore_CloseSpread() { return IStage::kISFail; }
__attribute__((weak)) int ISCore_SetPageId(int) { return 0; }
__attribute__((weak)) int ISCore_GetGlossarySpreadId() { return IStage::kISNoSpread; }
__attribute__((weak)) int ISCore_GetRewardSpreadId() { return IStage::kISNoSpread; }

namespace IStage {
__attribute__((weak)) std::int32_t ISGetCurrentMessageBoxInstanceId() { return -1; }
__attribute__((weak)) _XUIOBJ* ISGetMessageBoxHandleFromId(std::int32_t) { return nullptr; }
}  // namespace IStage

namespace IStage {
ISMonitorCalls GMonitorCalls;
}  // namespace IStage
