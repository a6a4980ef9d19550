#pragma once
#include <list>
#include <vector>

#include "IStage/Data/ISAnswerGroup.h"
#include "IStage/Data/ISSpreadRecords.h"

class TiXmlElement;

namespace IStage {

// The activities of the open spread: sets of questions with their controls.
// The spread description reader fills it; the spread monitor owns and runs it.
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
  std::vector<ActivityInfo*> m_nActivityInfoList;
  Question* m_pCurQuestion = nullptr;
  std::vector<CommonControlInfo*> m_nScratchList;
  int m_nAnswerCount = 0;
  int m_nAskedCount = 0;
  int m_nBadgeCheckPending = 0;
  int m_nBadgePopup = 0;
  int m_nCorrectCount = 0;
  std::list<AnswerGroup> m_nAnswerGroupList;
};

}  // namespace IStage
