/*
 * Forwards the book's log events to one global logger behind free functions. ISCore_CreateLogging
 * has to run first: without a logger, the event functions return without doing or keeping
 * anything. The title's exit reason is kept beside the logger and handed over only when the title
 * exit is logged.
 */
#include "IStage/ISCore_Log.h"

#include "BaseFramework/WbLogging.h"

namespace IStage {
Logging* g_pBookLogging = nullptr;
// Kept outside the logger, so it can be set and read even while there is none.
TitleExitReason g_BookLogTitleExitReason = eTitleExitDefault;
}  // namespace IStage

using IStage::g_pBookLogging;

// A second call changes nothing: the existing logger stays, and so does an exit reason already
// set.
void ISCore_CreateLogging() {
  if (g_pBookLogging) return;
  g_pBookLogging = new WbLogging;
  IStage::g_BookLogTitleExitReason = eTitleExitDefault;
}

void ISCore_DestroyLogging() {
  delete g_pBookLogging;
  // Without this, later log calls would use the deleted logger and a new create would return
  // early.
  g_pBookLogging = nullptr;
}

void ISCore_LogTitleStart() {
  if (g_pBookLogging) g_pBookLogging->logTitleStart();
}

// Sends whatever reason was set last, so ISCore_LogSetTitleExitReason has to come before it;
// otherwise the default is logged.
void ISCore_LogTitleExit() {
  if (g_pBookLogging) g_pBookLogging->logTitleExit(IStage::g_BookLogTitleExitReason);
}

// Only stores the reason; nothing is logged until the title exit.
void ISCore_LogSetTitleExitReason(TitleExitReason reason) { IStage::g_BookLogTitleExitReason = reason; }

TitleExitReason ISCore_LogGetTitleExitReason() { return IStage::g_BookLogTitleExitReason; }

void ISCore_LogGameStart(const char* name) {
  if (g_pBookLogging) g_pBookLogging->logGameStart(name);
}

void ISCore_LogGameExit() {
  if (g_pBookLogging) g_pBookLogging->logGameExit();
}

void ISCore_LogGameAreaStart(const char* name) {
  if (g_pBookLogging) g_pBookLogging->logGameAreaStart(name);
}

void ISCore_LogGameAreaExit() {
  if (g_pBookLogging) g_pBookLogging->logGameAreaExit();
}

void ISCore_LogActivityStart(const char* activity, const char* mode, const char* level) {
  if (g_pBookLogging) g_pBookLogging->logActivityStart(activity, mode, level);
}

void ISCore_LogActivityExit(int score, ActivityExitReason reason) {
  if (g_pBookLogging) g_pBookLogging->logActivityExit(score, reason);
}

void ISCore_LogCyoStart(const char* id, const char* sublevel) {
  if (g_pBookLogging) g_pBookLogging->logCyoStart(id, sublevel);
}

void ISCore_LogCyoExit(const char* id, const char* sublevel) {
  if (g_pBookLogging) g_pBookLogging->logCyoExit(id, sublevel);
}

void ISCore_LogLevelUp(const char* level) {
  if (g_pBookLogging) g_pBookLogging->logLevelUp(level);
}

void ISCore_LogLevelDown(const char* level) {
  if (g_pBookLogging) g_pBookLogging->logLevelDown(level);
}

void ISCore_LogTutorialStart(const char* name) {
  if (g_pBookLogging) g_pBookLogging->logTutorialStart(name);
}

void ISCore_LogTutorialExit() {
  if (g_pBookLogging) g_pBookLogging->logTutorialExit();
}

void ISCore_LogAchievementEarned(unsigned short id, bool shown) {
  if (g_pBookLogging) g_pBookLogging->logAchievementEarned(id, shown);
}

void ISCore_LogHintRequest(int question, const char* params) {
  if (g_pBookLogging) g_pBookLogging->logHintRequest(question, params);
}

// The log does not tell partly correct answers apart: eAnswerPartlyCorrect goes out as
// eAnswerWrong, while other types pass unchanged.
void ISCore_LogQuestion(AnswerType type, int question, const char* params, const char* answer, int time) {
  if (!g_pBookLogging) return;
  if (type == eAnswerPartlyCorrect) type = eAnswerWrong;
  g_pBookLogging->logQuestion(type, question, params, answer, time);
}
