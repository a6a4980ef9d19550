#pragma once

// Passed on, as a byte, to the title-exit record.
enum TitleExitReason {
  eTitleExitNone = 0,      // the device closed the title at rest
  eTitleExitDefault = 1,   // the application set no reason
  eTitleExitRestarted = 3  // a title start found the title still open
};

// Passed on, as a byte, to the activity-exit record.
enum ActivityExitReason {
  eActivityExitClosed = 5  // closed by its parent's exit or by a new activity
};

enum AnswerType {
  eAnswerCorrect = 0,
  eAnswerCorrectTimed = 1,
  eAnswerWrong = 2,
  eAnswerWrongTimed = 3,
  eAnswerPartlyCorrect = 4,
  eAnswerPartlyCorrectTimed = 5
};

// The usage log of what the child does. Events nest title > game > game area
// > activity > create-your-own; an event whose parents are not open is
// dropped, and closing a level closes the levels inside it first.
class Logging {
 public:
  virtual ~Logging() = default;

  virtual void logTitleStart() = 0;
  virtual void logTitleExit(TitleExitReason reason) = 0;
  virtual void logGameStart(const char* id) = 0;
  virtual void logGameExit() = 0;
  virtual void logGameAreaStart(const char* id) = 0;
  virtual void logGameAreaExit() = 0;
  virtual void logActivityStart(const char* activity, const char* mode, const char* level) = 0;
  virtual void logActivityExit(int score, ActivityExitReason reason) = 0;
  virtual void logCyoStart(const char* id, const char* sublevel) = 0;
  virtual void logCyoExit(const char* id, const char* sublevel) = 0;
  virtual void logLevelUp(const char* level) = 0;
  virtual void logLevelDown(const char* level) = 0;
  virtual void logTutorialStart(const char* id) = 0;
  virtual void logTutorialExit() = 0;
  virtual void logAchievementEarned(unsigned short id, bool badge) = 0;
  virtual void logHintRequest(int question, const char* params) = 0;
  virtual void logQuestion(AnswerType type, int question, const char* params, const char* answer, int time) = 0;

  bool isTitleOpen() const { return mTitleOpen; }
  bool isGameOpen() const { return mGameOpen; }
  bool isGameAreaOpen() const { return mGameAreaOpen; }
  bool isActivityOpen() const { return mActivityOpen; }
  bool isCyoOpen() const { return mCyoOpen; }

 protected:
  bool mTitleOpen = false;
  bool mGameOpen = false;
  bool mGameAreaOpen = false;
  bool mActivityOpen = false;
  bool mCyoOpen = false;
};
