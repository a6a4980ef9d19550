#pragma once
// What the spread activities call in the engine's helper families: the
// activity overlay's texts, the per-player progress and levelling records,
// the usage log, the answer effects and the achievements. The engine sits
// above the activities: the spread monitor they run on fills this table
// with the engine's functions when it is loaded; a test puts recorders in
// their place.
#include <list>
#include <string>

#include "BaseFramework/Logging.h"
#include "IStage/Data/ISAnswerGroup.h"

namespace IStage {

struct ISActivityCalls {
  int (*SetTimerText)(int ms) = nullptr;
  int (*SetCAText)(int n) = nullptr;
  int (*GetQuestionID)(int key) = nullptr;
  void (*SetQuestionID)(int key, int index) = nullptr;
  char const* (*GetBookName)() = nullptr;
  void (*LogActivityStart)(const char* activity, const char* mode, const char* level) = nullptr;
  void (*LogActivityExit)(int score, ActivityExitReason reason) = nullptr;
  void (*LogQuestion)(AnswerType type, int question, const char* params, const char* answer, int time) = nullptr;
  int (*PlayRightEffect)() = nullptr;
  int (*PlayWrongEffect)() = nullptr;
  void (*MarkActivityChecked)(int id) = nullptr;
  int (*LevelingAssess)(std::list<AnswerGroup> const& answers) = nullptr;
  int (*CheckCounterAchievement)(int n) = nullptr;
  int (*CheckCountIdAchievement)(int n, std::string id) = nullptr;
  int (*CheckCountInRowAchievement)(int n, int hit) = nullptr;
  int (*GetAchievementState)(int n) = nullptr;
  int (*GetSpreadIndex)() = nullptr;
  int (*GetPageId)() = nullptr;
};
extern ISActivityCalls GActivityCalls;

// Level names for the usage log, indexed by level: "", "2.0", "3.0", "4.0",
// or "1.0" to "3.0" in a book of level type 1, which the engine sets when
// it loads the levels.
extern char const* StrLevelToString[4];

}  // namespace IStage
