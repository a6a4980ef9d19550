#pragma once
#include "BaseFramework/Logging.h"

// The usage log over the device: one platform record per event (title, game,
// game area and activity records to the device's usage log, the others to the
// application manager's log), and one echo line on standard output indented
// by the event's depth. A badge goes to the player's profile instead of the log.
// The book engine creates the one instance when the book starts.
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
  void logLevelUp(const char* level) override;
  void logLevelDown(const char* level) override;
  void logTutorialStart(const char* id) override;
  void logTutorialExit() override;
  void logAchievementEarned(unsigned short id, bool badge) override;
  void logHintRequest(int question, const char* params) override;
  void logQuestion(AnswerType type, int question, const char* params, const char* answer, int time) override;
};
