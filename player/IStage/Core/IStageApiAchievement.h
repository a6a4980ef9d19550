#pragma once
#include <string>

namespace IStage {
// The book's achievements 1 to 20 and the events the engine counts for them.
enum ACHIEVEMENT_NAME : int {
  eAchievement_PagesSeen = 1,
  eAchievement_VisualDictionary = 2,
  eAchievement_LetterHighlight = 3,
  eAchievement_RightAnswers = 10,
  eAchievement_RightInARow = 11,
  eAchievement_ActivitiesFinished = 12,
  eAchievement_RightAnswersAfterRun = 13,
  eAchievement_MiniGame1 = 14,
  eAchievement_MiniGame2 = 15,
  eAchievement_MiniGame3 = 16,
  eAchievement_Count = 20,
};
}  // namespace IStage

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
