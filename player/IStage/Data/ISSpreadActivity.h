#pragma once
#include <list>
#include <vector>

#include "IStage/Data/ISStageTypes.h"
#include "IStage/Data/ISAnswerGroup.h"
#include "IStage/Data/ISSpreadRecords.h"

class TiXmlElement;

namespace IStage {

// The activities of the open spread: sets of questions with their controls.
// The spread description reader fills it; the spread monitor owns and runs
// it. The control getters return m_nScratchList by reference: the result
// stays valid until the next getter call.
class ISSpreadActivity {
 public:
  ISSpreadActivity() = default;
  ~ISSpreadActivity();
  ISSpreadActivity(const ISSpreadActivity&) = delete;
  ISSpreadActivity& operator=(const ISSpreadActivity&) = delete;

  // Loading. A new activity of an "eET_Activity" event group becomes the
  // current one; a new question of it becomes the current question.
  void LoadActivity(const TiXmlElement* group, int pageId);
  void LoadQuestion(const TiXmlElement* question);
  // Files a control read inside the current question by its kind and
  // sub-type; false (and traced for a known kind) when it has no place.
  bool AndControlNodeToCurQuestion(CommonControlInfo* control);
  // Frees every activity with its questions and their controls.
  void UnLoad();

  // The spread's activities.
  bool HasActivityOnCurrentPage(int pageId) const;
  // Level 0 takes the page's first activity.
  ActivityInfo* FindActivityInfo(int pageId, int level) const;

  // A run of the current activity.
  void StartActivity(int pageId, int level);
  void RestartFromBeginning(int keepLogging);
  void Stop();
  void Reset();
  void GoNextQuestion();
  void reArrangeQuestionSet(int index);
  // Progress of the current activity under the player's key
  // m_nCurActivity | (id << 4).
  int loadCurQuestionID(int id);
  void saveCurQuestionID(int id);
  bool HasAnsweredQuestion() const;
  bool ShouldGoNextQuestion() const;
  bool IsLastQuestion() const;
  bool IsTimeUp() const;
  void UpdateTimer(int ms);
  void AddAnswerCount(int n);
  void ResetAnswerCount();
  void endPageShow(int shown);
  bool IsEndPageShowed() const;
  void EndBagePopup();

  // Controls of the current question.
  CommonControlInfo* findControl(int id, CONTROL_TYPE type);
  CommonControlInfo* GetContainer(int id);
  std::vector<CommonControlInfo*>& GetContainerTank();
  CommonControlInfo* GetConfirmButton();
  CommonControlInfo* GetOutConfirmButton();
  CommonControlInfo* GetActivityEndAudio();
  std::vector<CommonControlInfo*>& GetAllActivatingControls();
  std::vector<CommonControlInfo*>& GetQuestionAnimTank();
  std::vector<CommonControlInfo*>& GetYesNoAnswerId();
  std::vector<CommonControlInfo*>& GetAnswerTextTank();
  std::vector<CommonControlInfo*>& GetQuestionoTextTank();
  std::vector<CommonControlInfo*>& GetQuestionIntroControl();
  std::vector<CommonControlInfo*>& GetNextQuestionControls(int id, CONTROL_TYPE type);
  CommonControlInfo* GetCurAudioHint();

  // Re-arming the current question's controls.
  void ResetQuestionVO();
  void resetConfirmAudio();
  void ResetCurQuestionState();

  // Answers: judging, responses, records, levelling and achievements.
  bool IsAnswercorrect(const CommonControlInfo* answer) const;
  // Answer id -1 is a press outside every answer.
  std::vector<CommonControlInfo*>& GetAnswerResponseControls(int id, CONTROL_TYPE type);
  CommonControlInfo* GetAnswerTriggerControl(ANSWER_TYPE kind);
  void LoggingAnswer(int answerType);
  int CheckForLeveling();
  void CheckCANumRecord();
  void AddCAInARowRecordCount();
  void ResetCAInARowRecord();

  int m_nCurActivity = 0;
  int m_nStartLogged = 0;
  int m_nEndPageShown = 0;
  int m_nAnsweredRight = 0;
  int m_nAcceptAnswer = 0;
  int m_nUserStopArg = 0;
  int m_nQuestionType = 0;
  int m_nHintStage = -1;
  int m_nTimeLeft = 0;
  int m_nAnswerLogged = 0;
  // A type 1 right answer judged and logged, whose credit response is
  // looked up next: that response must not log it a second time.
  int m_nRightJudged = 0;
  std::vector<ActivityInfo*> m_nActivityInfoList;
  Question* m_pCurQuestion = nullptr;
  std::vector<CommonControlInfo*> m_nScratchList;
  int m_nAnswerCount = 0;
  int m_nAskedCount = 0;
  int m_nBadgeCheckPending = 0;
  int m_nBadgePopup = 0;
  int m_nCorrectCount = 0;
  std::list<AnswerGroup> m_nAnswerGroupList;

 private:
  // How many of a control's pre-triggers are the control (id, type).
  static int matchingTriggers(const CommonControlInfo* control, int id, int type);
  ActivityInfo* currentActivity() const;
  // The scratch list filled with the current question's answer controls
  // that pred takes.
  template <class Pred>
  std::vector<CommonControlInfo*>& answersWhere(Pred pred);
  void checkForHintControls(int id, CONTROL_TYPE type);
  // A type 2 run starts its clock.
  void setTimerForType();
  void addFirstAnswerRecord(int result, int answerType);
  void creditRightAnswer();
};

}  // namespace IStage
