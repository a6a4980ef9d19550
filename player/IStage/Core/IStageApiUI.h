#pragma once

// The UI idle timers of the popup roots, as the sound helpers use them.
// Until the popup roots run the timers there is nothing to restart.
void ISCore_UserInteractUICheck();
// Restarts the idle count of UI timer n (0..2).
void ISCore_UserTimerUICheck(int n);
