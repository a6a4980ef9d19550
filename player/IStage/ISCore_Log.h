#pragma once
#include "BaseFramework/Logging.h"

// The player's one usage logger and the flat functions the rest of the
// player logs through. Each forwards to the logger's operation of the same
// name; without a logger a call does nothing.
namespace IStage {
extern Logging* g_pBookLogging;
// The reason the next title-exit record carries.
extern TitleExitReason g_BookLogTitleExitReason;
}  // namespace IStage

// Creates the logger when there is none, and only then resets the exit reason.
void ISCore_CreateLogging();
void ISCore_DestroyLogging();

void ISCore_LogTitleStart();
void ISCore_LogTitleExit();
// Logs nothing; the title's exit hook writes the record.
void ISCore_LogSetTitleExitReason(TitleExitReason reason);
TitleExitReason ISCore_LogGetTitleExitReason();
void ISCore_LogGameStart(const char* name);
void ISCore_LogGameExit();
void ISCore_LogGameAreaStart(const char* name);
void ISCore_LogGameAreaExit();
void ISCore_LogActivityStart(const char* activity, const char* mode, const char* level);
void ISCore_LogActivityExit(int score, ActivityExitReason reason);
void ISCore_LogCyoStart(const char* id, const char* sublevel);
void ISCore_LogCyoExit(const char* id, const char* sublevel);
void ISCore_LogLevelUp(const char* level);
void ISCore_LogLevelDown(const char* level);
void ISCore_LogTutorialStart(const char* name);
void ISCore_LogTutorialExit();
void ISCore_LogAchievementEarned(unsigned short id, bool shown);
void ISCore_LogHintRequest(int question, const char* params);
// A partly correct answer is logged as a wrong one.
void ISCore_LogQuestion(AnswerType type, int question, const char* params, const char* answer, int time);
