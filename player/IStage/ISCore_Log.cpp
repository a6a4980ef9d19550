#include "IStage/ISCore_Log.h"

namespace {
TitleExitReason gTitleExitReason = eTitleExitDefault;
}

void ISCore_LogSetTitleExitReason(TitleExitReason reason) { gTitleExitReason = reason; }

TitleExitReason ISCore_LogGetTitleExitReason() { return gTitleExitReason; }
