/*
 * Answers the save file's questions by forwarding each one to the engine's facade, with no state
 * of its own, so one constant instance is enough. Int flags become bool through != 0, while ids
 * pass unchanged, including the -1 that means no monitor.
 */
#include "IStage/Core/ISArchiveEngineState.h"

#include "IStage/Core/ISCore.h"

namespace IStage {

int ISArchiveEngineState::GetReadMode() const { return ISCore_GetReadMode(); }
bool ISArchiveEngineState::IsReadToMeEnable() const { return ISCore_IsReadToMeEnable() != 0; }
bool ISArchiveEngineState::IsUserRecordEnable() const { return ISCore_IsUserRecordEnable() != 0; }
bool ISArchiveEngineState::IsMiniGameRunning() const { return ISCore_IsMiniGameRunning() != 0; }
int ISArchiveEngineState::GetSpreadIdForMiniGameReturn() const { return ISCore_GetSpreadIdForMiniGameReturn(); }
int ISArchiveEngineState::GetSpreadPageIdForMiniGameReturn() const { return ISCore_GetSpreadPageIdForMiniGameReturn(); }
int ISArchiveEngineState::GetSpreadIndex() const { return ISCore_GetSpreadIndex(); }
int ISArchiveEngineState::GetPageId() const { return ISCore_GetPageId(); }

}  // namespace IStage
