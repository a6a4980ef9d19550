// The answers of ISSpreadActivity: judging the reader's answers to the
// current question, the responses, the first-answer records for levelling,
// the usage log and the answer achievements.
#include <cstdio>
#include <string>

#include "IStage/Data/ISAchievementName.h"
#include "IStage/Data/ISControlSubTypes.h"
#include "IStage/Data/ISSpreadActivity.h"
#include "IStage/Data/ISSpreadActivityCallees.h"

namespace IStage {

namespace {

// Answer types of the usage log and the records.
constexpr int kLoggedRight = 0;
constexpr int kLoggedWrong = 2;
constexpr int kLoggedWrongFirstKind = 4;
// Both kinds of wrong answer share one result in the records and differ only in their answer type.
constexpr int kResultRight = 1;
constexpr int kResultWrong = 2;
// Answers after which a wrong answer brings no responses any more.
constexpr int kAnswersWithResponses = 4;
// A run's end counts the page towards these.
constexpr int kPageAchievements[] = {4, 5, 6, 7, 8};

}  // namespace

// The kind is tested as well because sounds with the sub-type kActivityRight are filed among the
// answer controls too; they are not answers to be judged. Null is simply not correct.
bool ISSpreadActivity::IsAnswercorrect(const CommonControlInfo* answer) const {
  return answer && (answer->m_nControlType == eControlType_Animation || answer->m_nControlType == eControlType_Text) &&
         answer->m_nSubType == kActivityRight;
}

// Does not check for an earlier record itself: callers test the answer count or m_nAnswerLogged
// first. Without a current question the id is stored as -1.
void ISSpreadActivity::addFirstAnswerRecord(int result, int answerType) {
  m_nAnswerGroupList.push_back(AnswerGroup{result, m_pCurQuestion ? m_pCurQuestion->m_nId : -1, answerType});
}

void ISSpreadActivity::creditRightAnswer() {
  ++m_nCorrectCount;
  m_nBadgeCheckPending = 1;
  addFirstAnswerRecord(kResultRight, kLoggedRight);
}

// Judges an answer and collects the controls it triggers, or, given the id of a sound, just
// collects what follows that sound. For kQuestionDropped nothing is judged here; the credit sound
// among the responses marks the answer as right.
std::vector<CommonControlInfo*>& ISSpreadActivity::GetAnswerResponseControls(int id, CONTROL_TYPE type) {
  m_nScratchList.clear();
  // The flag left by GetAnswerTriggerControl is good for one call, so it is read and cleared
  // before the method can return early.
  const bool judged = m_nRightJudged != 0;
  m_nRightJudged = 0;
  if (!m_pCurQuestion) return m_nScratchList;
  const bool typeOne = m_nQuestionType == kQuestionDropped;
  bool right = false;
  if (id == -1) {
    // A press outside every answer.
    GActivityCalls.PlayWrongEffect();
    LoggingAnswer(kLoggedWrong);
    if (m_nAnswerCount == 0) addFirstAnswerRecord(kResultWrong, kLoggedWrong);
    ++m_nAnswerCount;
    for (CommonControlInfo* control : m_pCurQuestion->m_nAnswerControls) {
      if (control->m_nControlType != eControlType_Audio || control->m_nSubType != kActivityOutside ||
          !control->m_nPreTriggerList.empty()) {
        continue;
      }
      // The count was raised just above, so the first three answers can still bring this sound and
      // the fourth brings none.
      if (m_nAnswerCount < kAnswersWithResponses) m_nScratchList.push_back(control);
      ResetCurQuestionState();
      ResetCAInARowRecord();
      break;
    }
  } else {
    // Sounds skip the judging, so a follow-up lookup is neither logged nor counted as another
    // answer.
    if (!typeOne && type != eControlType_Audio) {
      const CommonControlInfo* answer = findControl(id, type);
      // An answer the question does not have is no answer.
      if (!answer) return m_nScratchList;
      right = IsAnswercorrect(answer);
      if (right) {
        GActivityCalls.PlayRightEffect();
        LoggingAnswer(kLoggedRight);
        // Credit goes only to a right answer on the first try, so this test must come before the
        // count is set to 3. That value satisfies ShouldGoNextQuestion and is still below
        // kAnswersWithResponses.
        if (m_nAnswerCount == 0) creditRightAnswer();
        m_nAnswerCount = 3;
        m_nAnsweredRight = 1;
        // Further answers stay shut out until GoNextQuestion sets the flag back to 1.
        if (m_nQuestionType == kQuestionEndOfBook) m_nAcceptAnswer = 0;
      } else {
        GActivityCalls.PlayWrongEffect();
        const bool firstKind =
            (answer->m_nControlType == eControlType_Animation || answer->m_nControlType == eControlType_Text) &&
            answer->m_nSubType == kActivityWrongFirstKind;
        const int answerType = firstKind ? kLoggedWrongFirstKind : kLoggedWrong;
        LoggingAnswer(answerType);
        if (m_nAnswerCount == 0) addFirstAnswerRecord(kResultWrong, answerType);
        ++m_nAnswerCount;
        // Must follow the increment: with a count above zero ResetCurQuestionState takes its
        // answered branch and leaves the sounds alone.
        ResetCurQuestionState();
        ResetCAInARowRecord();
      }
    }
    for (CommonControlInfo* response : m_pCurQuestion->m_nAnswerControls) {
      const int matches = matchingTriggers(response, id, type);
      if (matches == 0) continue;
      if (!typeOne) {
        if (right || m_nAnswerCount < kAnswersWithResponses || m_nAnsweredRight == 1)
          m_nScratchList.push_back(response);
        continue;
      }
      for (int n = 0; n < matches; ++n) m_nScratchList.push_back(response);
      if (response->m_nControlType == eControlType_Audio && response->m_nSubType == kActivityCredit) {
        if (!judged) LoggingAnswer(kLoggedRight);
        // Answers of this type are counted through AddAnswerCount, so here a count of 1, not 0,
        // marks the first try. Setting it to 3 afterwards keeps another credit sound from
        // crediting again.
        if (m_nAnswerCount == 1) creditRightAnswer();
        m_nAnsweredRight = 1;
        m_nAnswerCount = 3;
      }
    }
  }
  // An empty list means the chain of responses has ended. Dropping the flag while the count stays
  // at 3 is what makes ShouldGoNextQuestion true after a right answer.
  if (!typeOne && m_nScratchList.empty()) m_nAnsweredRight = 0;
  return m_nScratchList;
}

// Judges by the kind the caller passes in and returns the first answer control with the matching
// sub-type, whatever its control type, or null if there is none. A wrong answer breaks the row of
// right answers each time, even when it is not recorded again.
CommonControlInfo* ISSpreadActivity::GetAnswerTriggerControl(ANSWER_TYPE kind) {
  if (!m_pCurQuestion) return nullptr;
  int responseType = kActivityRight;
  if (kind == eAnswerType_Right) {
    LoggingAnswer(kLoggedRight);
    if (m_nAnswerCount == 0) creditRightAnswer();
    m_nAnsweredRight = 1;
    m_nRightJudged = m_nQuestionType == kQuestionDropped ? 1 : 0;
  } else {
    const bool firstKind = kind == eAnswerType_WrongFirstKind;
    const int answerType = firstKind ? kLoggedWrongFirstKind : kLoggedWrong;
    responseType = firstKind ? kActivityWrongFirstKind : kActivityWrongSecondKind;
    ResetCAInARowRecord();
    // One wrong answer recorded per question, however often it is confirmed.
    if (!m_nAnswerLogged) {
      LoggingAnswer(answerType);
      m_nAnswerLogged = 1;
      addFirstAnswerRecord(kResultWrong, answerType);
    }
  }
  for (CommonControlInfo* control : m_pCurQuestion->m_nAnswerControls) {
    if (control->m_nSubType == responseType) return control;
  }
  return nullptr;
}

void ISSpreadActivity::LoggingAnswer(int answerType) {
  GActivityCalls.LogQuestion(static_cast<AnswerType>(answerType), m_pCurQuestion ? m_pCurQuestion->m_nId : -1, "", "",
                             0);
}

// Needs the records of the finished run, so it has to be called before Stop or
// RestartFromBeginning, whose Reset empties the list.
int ISSpreadActivity::CheckForLeveling() {
  if (const ActivityInfo* activity = currentActivity()) GActivityCalls.MarkActivityChecked(activity->m_nId);
  return GActivityCalls.LevelingAssess(m_nAnswerGroupList);
}

void ISSpreadActivity::CheckCANumRecord() {
  CheckForLeveling();
  const ActivityInfo* activity = currentActivity();
  // Without an activity the size is -1, which the correct count cannot equal.
  const int setSize = activity ? static_cast<int>(activity->m_nQuestionSet.size()) : -1;
  // A timed run seldom needs to get through its whole set: 7 questions asked and 7 right count as
  // all right even with 20 in the set. The test against 0 keeps a run in which no question was
  // passed from counting.
  const bool allRight = m_nCorrectCount == setSize || (m_nQuestionType == kQuestionEndOfBook && m_nAskedCount != 0 &&
                                                       m_nAskedCount == m_nCorrectCount);
  if (allRight) GActivityCalls.CheckCounterAchievement(eAchievement_ActivitiesFinished);
  char key[32];
  // Spread 3 and page 12 give the key 3_12. Two ints of up to 11 characters, the underscore and
  // the end mark take 24 of the 32 bytes.
  std::snprintf(key, sizeof key, "%d_%d", GActivityCalls.GetSpreadIndex(), GActivityCalls.GetPageId());
  for (int achievement : kPageAchievements) GActivityCalls.CheckCountIdAchievement(achievement, key);
}

// The state is read before and after each count, so only a change from 0 raises the popup; an
// achievement earned earlier does not raise it again.
void ISSpreadActivity::AddCAInARowRecordCount() {
  // A reward popup is up when the count earned an achievement just now.
  auto counted = [this](int achievement, auto count) {
    const int before = GActivityCalls.GetAchievementState(achievement);
    count();
    if (before == 0 && GActivityCalls.GetAchievementState(achievement) != 0) m_nBadgePopup = 1;
  };
  counted(eAchievement_RightInARow, [] { GActivityCalls.CheckCountInRowAchievement(eAchievement_RightInARow, 1); });
  for (int achievement : {eAchievement_RightAnswers, eAchievement_RightAnswersAfterRun}) {
    counted(achievement, [achievement] { GActivityCalls.CheckCounterAchievement(achievement); });
  }
}

void ISSpreadActivity::ResetCAInARowRecord() { GActivityCalls.CheckCountInRowAchievement(eAchievement_RightInARow, 0); }

}  // namespace IStage
