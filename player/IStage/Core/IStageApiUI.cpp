#include "IStage/Core/IStageApiUI.h"

// Weak, so that the popup roots' own definitions replace them when linked in.
__attribute__((weak)) void ISCore_UserInteractUICheck() {}
__attribute__((weak)) void ISCore_DisableUserInteractUICheck(int) {}
__attribute__((weak)) void ISCore_UserTimerUICheck(int) {}
__attribute__((weak)) void ISCore_SetUserTimerUICheck(int) {}
__attribute__((weak)) void ISCore_KillUserTimerUICheck(int) {}
