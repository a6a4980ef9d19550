#pragma once

struct _XUIOBJ;

// Helpers of other families that the engine's core calls. Each has a weak
// definition here with its "nothing there" answer, which the family's own
// definition replaces when it is linked in.
int ISSnd_StopAll();
int ISCore_CheckCounterAchievement(int achievement);
int ISUI_MessageBox_LevelUp();
int ISUI_IsSpreadBranchSelectePromptingVisible();
int ISSpread_TimelineIsStopped(_XUIOBJ* element);
int ISSpread_TimelineIsPaused(_XUIOBJ* element);
void ISCore_SaveAll();
void ISCore_LogLevelUp(const char* level);
void ISCore_LogLevelDown(const char* level);

// Spreads: no spread data loads or opens until the spread family is there;
// the title page is spread 0 of the open spread.
int ISCore_LoadMDD(int spread, int page);
int ISCore_OpenSpread(int spread, int page, int readMode);
int ISCore_IsOnTitlePage();
// Mini-games: none runs, none can be entered or launched.
int ISCore_IsMiniGameRunning();
char const* ISCore_GetCurrentMiniGameId();
int ISCore_LaunchMiniGame(char const* id);
int ISCore_EnterMiniGame(int index, int fromHUD);
// Shows or hides the HUD of layer 1 (hidden while a mini-game runs); the
// send's status, or kISFail without a HUD scene.
int ISCore_ShowMenu(int show);
