#pragma once

namespace IStage {
// The book's achievements 1 to 20 and the events the engine counts for them.
// The engine keeps them; the spread activities, below it, name those their
// answers count for.
enum ACHIEVEMENT_NAME : int {
  eAchievement_PagesSeen = 1,
  eAchievement_VisualDictionary = 2,
  eAchievement_LetterHighlight = 3,
  eAchievement_LevelUp = 9,
  eAchievement_RightAnswers = 10,
  eAchievement_RightInARow = 11,
  eAchievement_ActivitiesFinished = 12,
  eAchievement_RightAnswersAfterRun = 13,
  eAchievement_MiniGame1 = 14,
  eAchievement_MiniGame2 = 15,
  eAchievement_MiniGame3 = 16,
  eAchievement_LevelUpTo2 = 17,
  eAchievement_LevelDownTo1 = 18,
  eAchievement_LevelUpTo3 = 19,
  eAchievement_LevelDownTo2 = 20,
  eAchievement_Count = 20,
};
}  // namespace IStage
