#pragma once
#include "BaseFramework/Logging.h"

// The widget's usage log over the device: one platform record per event
// (title, game, game area and activity records to the device's usage log, the
// others to the application manager's log) and one console line indented by
// the event's depth. Unlike the player's, closing any level first closes an
// open create-your-own episode, an activity needs its game area open, and an
// achievement is always a badge of the current player's profile.
class WbLogging : public Logging {
 public:
  void logTitleStart() override;
  void logTitleExit(TitleExitReason reason) override;
  void logGameStart(const char* id) override;
  void logGameExit() override;
  void logGameAreaStart(const char* id) override;
  void logGameAreaExit() override;
  void logActivityStart(const char* activity, const char* mode, const char* level) override;
  void logActivityExit(int score, ActivityExitReason reason) override;
  void logCyoStart(const char* id, const char* sublevel) override;
  void logCyoExit(const char* id, const char* sublevel) override;
  void logLevelUp(const char* newLevel) override;
  void logLevelDown(const char* newLevel) override;
  void logTutorialStart(const char* id) override;
  void logTutorialExit() override;
  void logAchievementEarned(unsigned short id) override;
  void logHintRequest(int questionId, const char* params) override;
  void logQuestion(AnswerType type, int questionId, const char* params, const char* answer, int time) override;

 private:
  // The inner levels a closing level ends first, innermost first.
  void closeCyo();
  void closeActivity();
};
