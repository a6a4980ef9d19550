#pragma once

struct _XUIOBJ;

// Helpers of other families that the engine's core calls. Each has a weak
// definition here with its "nothing there" answer, which the family's own
// definition replaces when it is linked in.
int ISSnd_StopAll();
int ISCore_CheckCounterAchievement(int achievement);
int ISSpread_TimelineIsStopped(_XUIOBJ* element);
int ISSpread_TimelineIsPaused(_XUIOBJ* element);
void ISCore_SaveAll();
void ISCore_LogLevelUp(const char* level);
void ISCore_LogLevelDown(const char* level);

// Spreads: no spread data loads until the spread family is there; the title
// page is spread 0 of the open spread. (Opening spreads and entering or
// launching mini-games: ISSpreadMonitorCallees.h.)
int ISCore_LoadMDD(int spread, int page);
int ISCore_IsOnTitlePage();
// Mini-games (ISCore_MiniGame.cpp, declared with the facade in ISCore.h).
int ISCore_IsMiniGameRunning();
char const* ISCore_GetCurrentMiniGameId();
// Showing the open spread again, as the mini-game intro and outro do.
int ISCore_OpenCurrentSpread();
