#pragma once

// The UI idle timers of the popup roots (timer ids 0..2; others are
// ignored). Until the popup roots run the timers there is nothing to start,
// kill or restart.
void ISCore_UserInteractUICheck();
void ISCore_DisableUserInteractUICheck(int disable);
// Restarts the idle count of UI timer n.
void ISCore_UserTimerUICheck(int n);
// Starts UI timer n on layer 4's popup root (1000 ms ticks) or kills it;
// both restart its idle count.
void ISCore_SetUserTimerUICheck(int n);
void ISCore_KillUserTimerUICheck(int n);
