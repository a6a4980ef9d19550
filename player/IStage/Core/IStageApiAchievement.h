#pragma once
#include <string>

#include "IStage/Data/ISAchievementName.h"

// The achievement section of the title save file, created on first use.
// When an event completes an achievement, the achievement is logged and,
// when the book gives it badge texts, the badge page is queued on layer 8.
// Numbers are ints, as the engine's callers pass them. All give 0 but the
// state query.
int ISCore_CheckCounterAchievement(int n);
int ISCore_CheckCountIdAchievement(int n, std::string id);
// hit 0 resets the run.
int ISCore_CheckCountInRowAchievement(int n, int hit);
// Non-zero once earned, 0 for a number the book does not configure.
int ISCore_GetAchievementState(int n);
int ISCore_ResetAchievementCount(int n);
int ISCore_ClearAllAchievement();
// Puts into the player's profile ("badges") every badge the title save file
// holds earned and the profile was not yet given in this run: the profile
// follows the title save file, written first, so that after any stop the
// two agree once the book starts again.
void ISCore_KeepBadgesInProfile();
