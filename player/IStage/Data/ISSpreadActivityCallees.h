#pragma once
// What the spread activities call in the engine's helper families: the
// activity overlay's texts, the per-player progress and levelling records,
// the usage log, the answer effects and the achievements. The activities
// make these calls through one table, which starts with the functions
// themselves; a test puts recorders in its place.
#include <list>
#include <string>

#include "BaseFramework/Logging.h"
#include "IStage/Core/IStageApiActivity.h"
#include "IStage/Data/ISAnswerGroup.h"

namespace IStage {

// Marks an activity as checked in the title save file's level section;
// ids outside its table write nothing and are traced.
void ISActivity_MarkChecked(int id);

struct ISActivityCalls {
  int (*SetTimerText)(int ms);
  int (*SetCAText)(int n);
  int (*GetQuestionID)(int key);
  void (*SetQuestionID)(int key, int index);
  char const* (*GetBookName)();
  void (*LogActivityStart)(const char* activity, const char* mode, const char* level);
  void (*LogActivityExit)(int score, ActivityExitReason reason);
  void (*LogQuestion)(AnswerType type, int question, const char* params, const char* answer, int time);
  int (*PlayRightEffect)();
  int (*PlayWrongEffect)();
  void (*MarkActivityChecked)(int id);
  int (*LevelingAssess)(std::list<AnswerGroup> const& answers);
  int (*CheckCounterAchievement)(int n);
  int (*CheckCountIdAchievement)(int n, std::string id);
  int (*CheckCountInRowAchievement)(int n, int hit);
  int (*GetAchievementState)(int n);
  int (*GetSpreadIndex)();
  int (*GetPageId)();

  // The engine's own functions.
  ISActivityCalls();
};
extern ISActivityCalls GActivityCalls;

}  // namespace IStage
