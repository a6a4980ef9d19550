/*
 * Writes usage events as records and echoes each written event to stdout, indented by its depth in
 * the nesting. Title, game, area and activity events go to one log and the finer events to the log
 * held by the application manager. The open flags inherited from Logging steer the nested events:
 * a start checks that the levels it needs are open, and an exit does nothing if its own level is
 * closed. Starting a title, game, area or activity while one is open closes the old one first, so
 * their start and exit records stay paired.
 */
#include "BaseFramework/WbLogging.h"

#include <cstdio>
#include <string>

#include "CAppManager.h"
#include "CLogFile.h"
#include "CSystemData.h"
#include "LogData/Quernelle.h"
#include "QVR/CMetaInfo.h"

using namespace LogData::Quernelle;

namespace {

// Texts come from title data through the book engine; a missing one logs as
// empty instead of reaching the record classes as null.
std::string text(const char* value) { return value ? value : ""; }

// Each record is built for one append. Title, game, game area and activity
// records go to the device's usage log.
template <class TRecord, class... TArgs>
void appendToUsageLog(const TArgs&... args) {
  TRecord record(args...);
  CLogFile::Instance()->Append(record);
}

// Create-your-own, level, tutorial, achievement, hint and answer records.
template <class TRecord, class... TArgs>
void appendToAppManagerLog(const TArgs&... args) {
  TRecord record(args...);
  // Without a log file the record is dropped, but the caller still echoes the event.
  if (CLogFile* file = CAppManager::Instance()->GetLogFile()) file->Append(record);
}

// The last field of every title-start record.
const unsigned char kTitleStartFlag = 1;

// By answer type.
const char* const kAnswerRecordNames[] = {"CorrectAnswer",    "CorrectAnswerTimed", "WrongAnswer",
                                          "WrongAnswerTimed", "SemiCorrectAnswer",  "SemiCorrectAnswerTimed"};

// The line is joined before the single write; a depth of 2 puts two tabs in front.
void echo(int depth, const std::string& line) { std::fputs((std::string(depth, '\t') + line + "\n").c_str(), stdout); }

}  // namespace

void WbLogging::logTitleStart() {
  // Comes before the new title is checked, so the old title is closed even when the new one turns
  // out invalid.
  if (mTitleOpen) logTitleExit(eTitleExitRestarted);
  const QVR::CMetaInfo meta(CSystemData::Instance()->GetCurrentTitlePath());
  // An invalid title stays closed, and game, area and activity starts are then ignored until a
  // valid title start.
  if (!meta.IsValid()) return;
  appendToUsageLog<CTitleStart>(meta.GetProductId(), meta.GetPartNumber().raw(), meta.GetPackageVersion().raw(),
                                kTitleStartFlag);
  mTitleOpen = true;
  echo(0, "TitleStart");
}

void WbLogging::logTitleExit(TitleExitReason reason) {
  if (!mTitleOpen) return;
  // Innermost first. An activity needs only an open title, so it can be running with no game or
  // area open; the two exits below would not reach it then. The score of 0 stands in because
  // nobody reported one.
  if (mActivityOpen) logActivityExit(0, eActivityExitClosed);
  if (mGameAreaOpen) logGameAreaExit();
  if (mGameOpen) logGameExit();
  appendToUsageLog<CTitleExit>(static_cast<unsigned char>(reason));
  mTitleOpen = false;
  echo(0, "TitleExit reason: " + std::to_string(static_cast<int>(reason)));
}

void WbLogging::logGameStart(const char* id) {
  if (!mTitleOpen) return;
  // A game left open is ended together with its area and activity, so the new game starts with
  // nothing inside it.
  if (mGameOpen) logGameExit();
  appendToUsageLog<CGameStart>(text(id));
  mGameOpen = true;
  echo(1, "GameStart id: " + text(id));
}

void WbLogging::logGameExit() {
  if (!mGameOpen) return;
  if (mActivityOpen) logActivityExit(0, eActivityExitClosed);
  // The activity is already closed by now, so the area exit adds just its own record.
  if (mGameAreaOpen) logGameAreaExit();
  appendToUsageLog<CGameExit>();
  mGameOpen = false;
  echo(1, "GameExit");
}

void WbLogging::logGameAreaStart(const char* id) {
  if (!mTitleOpen || !mGameOpen) return;
  if (mGameAreaOpen) logGameAreaExit();
  appendToUsageLog<CGameAreaStart>(text(id));
  mGameAreaOpen = true;
  echo(2, "GameAreaStart id: " + text(id));
}

void WbLogging::logGameAreaExit() {
  if (!mGameAreaOpen) return;
  // Puts the activity's exit record ahead of the area's, keeping the records properly nested.
  if (mActivityOpen) logActivityExit(0, eActivityExitClosed);
  appendToUsageLog<CGameAreaExit>();
  mGameAreaOpen = false;
  echo(2, "GameAreaExit");
}

void WbLogging::logActivityStart(const char* activity, const char* mode, const char* level) {
  // Game and area are not required here, unlike for a create-your-own start.
  if (!mTitleOpen) return;
  if (mActivityOpen) logActivityExit(0, eActivityExitClosed);
  appendToUsageLog<CActivityStart>(text(activity), text(mode), text(level));
  mActivityOpen = true;
  echo(3, "ActivityStart activity: " + text(activity) + " mode: " + text(mode) + " level: " + text(level));
}

void WbLogging::logActivityExit(int score, ActivityExitReason reason) {
  if (!mActivityOpen) return;
  // The reason is stored as one byte, while the echo below prints it as a number.
  appendToUsageLog<CActivityExit>(score, static_cast<unsigned char>(reason));
  mActivityOpen = false;
  echo(3, "ActivityExit score: " + std::to_string(score) + " reason: " + std::to_string(static_cast<int>(reason)));
}

void WbLogging::logCyoStart(const char* id, const char* sublevel) {
  // The strictest check of the start events: all four outer levels must be open, or neither a
  // record nor an echo is made.
  if (!mTitleOpen || !mGameOpen || !mGameAreaOpen || !mActivityOpen) return;
  appendToAppManagerLog<CCyoStart>(text(id), text(sublevel));
  mCyoOpen = true;
  echo(4, "CyoStart id: " + text(id) + " sublevel: " + text(sublevel));
}

void WbLogging::logCyoExit(const char* id, const char* sublevel) {
  if (!mCyoOpen) return;
  appendToAppManagerLog<CCyoExit>(text(id), text(sublevel));
  mCyoOpen = false;
  echo(4, "CyoExit id: " + text(id) + " sublevel: " + text(sublevel));
}

// Level, tutorial, hint and answer events do not look at the open flags; they are passed on as
// they come.
void WbLogging::logLevelUp(const char* level) {
  appendToAppManagerLog<CLevelUp>(text(level));
  echo(4, "LevelUp newLevel: " + text(level));
}

void WbLogging::logLevelDown(const char* level) {
  appendToAppManagerLog<CLevelDown>(text(level));
  echo(4, "LevelDown newLevel: " + text(level));
}

void WbLogging::logTutorialStart(const char* id) {
  appendToAppManagerLog<CTutorialStart>(text(id));
  echo(4, "TutorialStart id: " + text(id));
}

void WbLogging::logTutorialExit() {
  appendToAppManagerLog<CTutorialExit>();
  echo(4, "TutorialExit");
}

void WbLogging::logAchievementEarned(unsigned short id, bool badge) {
  // An open title is enough; no game or activity is needed. The echo below appears for badges too,
  // so an echoed line does not mean that a record was appended here.
  if (!mTitleOpen) return;
  // A badge goes into the profile from the title save file, after it
  // (ISCore_KeepBadgesInProfile): the two never disagree.
  if (!badge) appendToAppManagerLog<CAchievementEarned>(id);
  echo(1, "AchievementEarned id: " + std::to_string(id));
}

void WbLogging::logHintRequest(int question, const char* params) {
  // The cast wraps a negative number: -1 becomes the largest unsigned long, while the echo still
  // prints -1.
  appendToAppManagerLog<CHintRequest>(static_cast<unsigned long>(question), text(params));
  echo(4, "HintRequest questionID: " + std::to_string(question) + " params: " + text(params));
}

void WbLogging::logQuestion(AnswerType type, int question, const char* params, const char* answer, int time) {
  const unsigned long questionId = static_cast<unsigned long>(question);
  // Converted once, so that the record and the echoed line share the same null-free text.
  const std::string p = text(params);
  const std::string a = text(answer);
  // The two shorter timed records keep the time's low 16 bits.
  const unsigned short shortTime = static_cast<unsigned short>(time);
  switch (type) {
    case eAnswerCorrect:
      appendToAppManagerLog<CCorrectAnswer>(questionId, p, a);
      break;
    case eAnswerCorrectTimed:
      appendToAppManagerLog<CCorrectAnswerTimed>(questionId, p, a, static_cast<unsigned long>(time));
      break;
    case eAnswerWrong:
      appendToAppManagerLog<CWrongAnswer>(questionId, p, a);
      break;
    case eAnswerWrongTimed:
      // A time of 70000 is stored as 70000 - 65536 = 4464; the echoed line shows the full 70000.
      appendToAppManagerLog<CWrongAnswerTimed>(questionId, p, a, shortTime);
      break;
    case eAnswerPartlyCorrect:
      appendToAppManagerLog<CSemiCorrectAnswer>(questionId, p, a);
      break;
    case eAnswerPartlyCorrectTimed:
      appendToAppManagerLog<CSemiCorrectAnswerTimed>(questionId, p, a, shortTime);
      break;
    default:
      // Leaving here also protects the name lookup below, whose table has entries for the types 0
      // to 5 alone.
      return;
  }
  const bool timed = type == eAnswerCorrectTimed || type == eAnswerWrongTimed || type == eAnswerPartlyCorrectTimed;
  std::string line = std::string(kAnswerRecordNames[type]) + " questionID: " + std::to_string(question) +
                     " params: " + p + " answer: " + a;
  if (timed) line += " time: " + std::to_string(time);
  echo(4, line);
}
