/*
 * Writes usage events as log records and console lines while keeping the open levels nested. A
 * start below the title is ignored unless the levels around it are open, and an exit first closes
 * what is still open inside it, so inner records precede outer ones. Level, tutorial, hint and
 * question events neither test nor change the open flags.
 */
#include "BaseFramework/WbLogging.h"

#include <cstdio>
#include <string>

#include "CAppManager.h"
#include "CLogFile.h"
#include "CSystemData.h"
#include "LogData/Quernelle.h"
#include "QVR/CMetaInfo.h"
#include "QVR/CPlayerProfile.h"

using namespace LogData::Quernelle;

namespace {

// The ids of an episode closed by its parent's exit.
const char kUnknown[] = "Unknown";
// The last field of every title-start record.
const unsigned char kTitleStartFlag = 1;

// Texts may come from content data; a missing one logs as empty.
const char* text(const char* value) { return value ? value : ""; }

// Title, game, game area and activity records.
void toUsageLog(CLogData&& record) { CLogFile::Instance()->Append(record); }

// Create-your-own, level, tutorial, hint and answer records.
void toAppManagerLog(CLogData&& record) {
  // Without a log file the record is dropped, while the caller still prints its console line.
  if (CLogFile* file = CAppManager::Instance()->GetLogFile()) file->Append(record);
}

}  // namespace

void WbLogging::closeCyo() {
  // Also reached when a new episode starts over an open one, not only from a parent's exit.
  if (mCyoOpen) logCyoExit(kUnknown, kUnknown);
}

void WbLogging::closeActivity() {
  // A forced exit has no result to report, so it logs score 0 with its own reason.
  if (mActivityOpen) logActivityExit(0, eActivityExitClosed);
}

void WbLogging::logTitleStart() {
  // The running title is ended before the meta data is read, so an invalid new title still closes
  // the old one and leaves none open. The starts below it are then ignored too, as they test
  // mTitleOpen.
  if (mTitleOpen) logTitleExit(eTitleExitRestarted);
  const QVR::CMetaInfo meta(CSystemData::Instance()->GetCurrentTitlePath());
  if (!meta.IsValid()) return;
  toUsageLog(
      CTitleStart(meta.GetProductId(), meta.GetPartNumber().raw(), meta.GetPackageVersion().raw(), kTitleStartFlag));
  mTitleOpen = true;
  printf("TitleStart\n");
}

void WbLogging::logTitleExit(TitleExitReason reason) {
  if (!mTitleOpen) return;
  // With every level open the records run episode, activity, game area, game, title. The exits
  // called here repeat the inner closings for themselves, but the flags are clear by then, so
  // nothing is logged twice.
  closeCyo();
  closeActivity();
  if (mGameAreaOpen) logGameAreaExit();
  if (mGameOpen) logGameExit();
  toUsageLog(CTitleExit(static_cast<unsigned char>(reason)));
  mTitleOpen = false;
  printf("TitleExit reason: %d\n", static_cast<int>(reason));
}

void WbLogging::logGameStart(const char* id) {
  if (!mTitleOpen) return;
  // Exiting the old game also ends its area, activity and episode, so the new game starts with no
  // inner level open.
  if (mGameOpen) logGameExit();
  toUsageLog(CGameStart(text(id)));
  mGameOpen = true;
  printf("\tGameStart id: %s\n", text(id));
}

void WbLogging::logGameExit() {
  if (!mGameOpen) return;
  closeCyo();
  closeActivity();
  if (mGameAreaOpen) logGameAreaExit();
  toUsageLog(CGameExit());
  mGameOpen = false;
  printf("\tGameExit\n");
}

void WbLogging::logGameAreaStart(const char* id) {
  if (!mTitleOpen || !mGameOpen) return;
  if (mGameAreaOpen) logGameAreaExit();
  toUsageLog(CGameAreaStart(text(id)));
  mGameAreaOpen = true;
  printf("\t\tGameAreaStart id: %s\n", text(id));
}

void WbLogging::logGameAreaExit() {
  if (!mGameAreaOpen) return;
  closeCyo();
  closeActivity();
  toUsageLog(CGameAreaExit());
  mGameAreaOpen = false;
  printf("\t\tGameAreaExit\n");
}

void WbLogging::logActivityStart(const char* activity, const char* mode, const char* level) {
  if (!mTitleOpen || !mGameOpen || !mGameAreaOpen) return;
  // No separate closeCyo is needed: an episode requires an open activity, and logActivityExit
  // closes the episode before writing its own record.
  closeActivity();
  toUsageLog(CActivityStart(text(activity), text(mode), text(level)));
  mActivityOpen = true;
  printf("\t\t\tActivityStart activity: %s mode: %s level: %s\n", text(activity), text(mode), text(level));
}

void WbLogging::logActivityExit(int score, ActivityExitReason reason) {
  if (!mActivityOpen) return;
  closeCyo();
  toUsageLog(CActivityExit(score, static_cast<unsigned char>(reason)));
  mActivityOpen = false;
  printf("\t\t\tActivityExit score: %d reason: %d\n", score, static_cast<int>(reason));
}

void WbLogging::logCyoStart(const char* id, const char* sublevel) {
  if (!mTitleOpen || !mGameOpen || !mGameAreaOpen || !mActivityOpen) return;
  closeCyo();
  toAppManagerLog(CCyoStart(text(id), text(sublevel)));
  mCyoOpen = true;
  printf("\t\t\t\tCyoStart id: %s sublevel: %s\n", text(id), text(sublevel));
}

void WbLogging::logCyoExit(const char* id, const char* sublevel) {
  if (!mCyoOpen) return;
  toAppManagerLog(CCyoExit(text(id), text(sublevel)));
  mCyoOpen = false;
  printf("\t\t\t\tCyoExit id: %s sublevel: %s\n", text(id), text(sublevel));
}

void WbLogging::logLevelUp(const char* newLevel) {
  toAppManagerLog(CLevelUp(text(newLevel)));
  printf("\t\t\t\tLevelUp newLevel: %s\n", text(newLevel));
}

void WbLogging::logLevelDown(const char* newLevel) {
  toAppManagerLog(CLevelDown(text(newLevel)));
  printf("\t\t\t\tLevelDown newLevel: %s\n", text(newLevel));
}

void WbLogging::logTutorialStart(const char* id) {
  toAppManagerLog(CTutorialStart(text(id)));
  printf("\t\t\t\tTutorialStart id: %s\n", text(id));
}

void WbLogging::logTutorialExit() {
  toAppManagerLog(CTutorialExit());
  printf("\t\t\t\tTutorialExit\n");
}

void WbLogging::logAchievementEarned(unsigned short id) {
  if (!mTitleOpen) return;
  // This event appends no log record. Save follows AddBadge so that the new badge is in the
  // profile when it is stored.
  QVR::CPlayerProfile profile(CSystemData::Instance()->GetCurrentPlayerID());
  profile.AddBadge(id);
  profile.Save();
  printf("\tAchievementEarned id: %u\n", static_cast<unsigned>(id));
}

void WbLogging::logHintRequest(int questionId, const char* params) {
  // A negative id wraps to a large unsigned value in the record, while the console line prints it
  // as given.
  toAppManagerLog(CHintRequest(static_cast<unsigned long>(questionId), text(params)));
  printf("\t\t\t\tHintRequest questionID: %d params: %s\n", questionId, text(params));
}

void WbLogging::logQuestion(AnswerType type, int questionId, const char* params, const char* answer, int time) {
  const unsigned long question = static_cast<unsigned long>(questionId);
  // The two shorter timed records keep the time's low 16 bits; the line shows it whole.
  const unsigned short shortTime = static_cast<unsigned short>(time);
  const char* name = nullptr;
  switch (type) {
    case eAnswerCorrect:
      toAppManagerLog(CCorrectAnswer(question, text(params), text(answer)));
      name = "CorrectAnswer";
      break;
    case eAnswerCorrectTimed:
      toAppManagerLog(CCorrectAnswerTimed(question, text(params), text(answer), static_cast<unsigned long>(time)));
      name = "CorrectAnswerTimed";
      break;
    case eAnswerWrong:
      toAppManagerLog(CWrongAnswer(question, text(params), text(answer)));
      name = "WrongAnswer";
      break;
    case eAnswerWrongTimed:
      // A time of 70000 is recorded as 4464 (70000 - 65536), though the console line prints 70000.
      toAppManagerLog(CWrongAnswerTimed(question, text(params), text(answer), shortTime));
      name = "WrongAnswerTimed";
      break;
    case eAnswerPartlyCorrect:
      toAppManagerLog(CSemiCorrectAnswer(question, text(params), text(answer)));
      name = "SemiCorrectAnswer";
      break;
    case eAnswerPartlyCorrectTimed:
      toAppManagerLog(CSemiCorrectAnswerTimed(question, text(params), text(answer), shortTime));
      name = "SemiCorrectAnswerTimed";
      break;
    default:
      // An unknown type leaves neither a record nor a console line. Past the switch, name is
      // therefore set, which the printf below relies on.
      return;
  }
  const bool timed = type == eAnswerCorrectTimed || type == eAnswerWrongTimed || type == eAnswerPartlyCorrectTimed;
  printf("\t\t\t\t%s questionID: %d params: %s answer: %s", name, questionId, text(params), text(answer));
  // The untimed types ignore the time argument, in the record as well as on the console.
  if (timed) printf(" time: %d", time);
  printf("\n");
}
