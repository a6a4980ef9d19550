#pragma once
#include "BaseFramework/Logging.h"

// The reason the next title-exit record carries; the title's exit hook writes
// the record. Without a call it is eTitleExitDefault.
void ISCore_LogSetTitleExitReason(TitleExitReason reason);
TitleExitReason ISCore_LogGetTitleExitReason();
