/*
 * Turns the XML of a spread into activities, each with questions whose controls are sorted into
 * question, answer and hint lists, and runs one activity at a time. Loading goes from LoadActivity
 * to LoadQuestion to AndControlNodeToCurQuestion, each filling what the one before made current.
 * StartActivity restores the saved progress and picks the set of questions to ask, GoNextQuestion
 * steps through it, and Stop or RestartFromBeginning saves where to go on. The getters search the
 * current question and mostly share one scratch list, while the answer count and the
 * answered-right flag decide when to move on.
 */
#include "IStage/Data/ISSpreadActivity.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "IStage/Data/ISControlSubTypes.h"
#include "IStage/Data/ISSpreadActivityCallees.h"
#include "IStage/Data/ISSpreadData.h"

namespace IStage {

namespace {

constexpr unsigned kActivityTraceCategory = 4;

// The do/while makes the macro a single statement, which the unbraced else branches below depend
// on, and limits the category guard to this one trace call.
#define ACTIVITY_TRACE(...)                                      \
  do {                                                           \
    TraceCategoryGuard guard(kActivityTraceCategory);            \
    trace(__FILE__, __LINE__, false, false, false, __VA_ARGS__); \
  } while (0)

// A null element or a missing attribute gives absent, but text without a leading number gives 0,
// since strtol finds nothing to convert. The clamp matters where long is wider than int:
// 3000000000 becomes INT_MAX instead of being cut to a negative number.
int intAttribute(const TiXmlElement* element, const char* name, int absent) {
  const char* text = element ? element->Attribute(name) : nullptr;
  if (!text) return absent;
  const long value = std::strtol(text, nullptr, 10);
  return static_cast<int>(std::max<long>(INT_MIN, std::min<long>(INT_MAX, value)));
}

// A type 2 set runs against this clock.
constexpr int kTimedRunMs = 51000;
// Progress keys are m_nCurActivity | (id << 4) in a table of 256: both halves
// must fit their four bits, or two activities would share a key.
constexpr int kKeyHalf = 16;
// A hint sound waits at least this long.
constexpr int kMinHintDelayMs = 15000;

bool oneOf(int subType, std::initializer_list<int> values) {
  return std::find(values.begin(), values.end(), subType) != values.end();
}

// The usage log's code of an activity of the book "Pirrows", by the id of
// its first question; null for ids the book does not have.
char const* pirrowsCode(int questionId) {
  // The limits are upper bounds tested in rising order, so 43 fails the test for 42 and gets the
  // code of the one for 45. Zero and below take a code too, including the -1 of a question without
  // an Id; ids above 168 reach the null.
  if (questionId <= 0) return "RCA2";
  if (questionId <= 21) return "RCA1";
  if (questionId <= 42) return "RCA2";
  if (questionId <= 45) return "SOA1";
  if (questionId <= 66) return "RCA3";
  if (questionId <= 144) return "DA1";
  if (questionId <= 162) return "RCA4";
  if (questionId <= 168) return "SOA1";
  return nullptr;
}

}  // namespace

ISSpreadActivity::~ISSpreadActivity() { UnLoad(); }

// The appended activity becomes current, and the current question is cleared so that a control
// read before the new activity's first question is refused rather than filed under the previous
// activity. A missing Id stays -1, which progressKey rejects, so such an activity never has its
// progress stored.
void ISSpreadActivity::LoadActivity(const TiXmlElement* group, int pageId) {
  ActivityInfo* activity = new ActivityInfo;
  activity->m_nPageId = pageId;
  activity->m_nLevel = intAttribute(group, "Level", -1);
  activity->m_nId = intAttribute(group, "Id", -1);
  activity->m_nProgressIndex = 0;
  m_nActivityInfoList.push_back(activity);
  m_nCurActivity = static_cast<int>(m_nActivityInfoList.size()) - 1;
  m_pCurQuestion = nullptr;
}

void ISSpreadActivity::LoadQuestion(const TiXmlElement* element) {
  // A question outside an activity group has nowhere to go.
  if (m_nActivityInfoList.empty()) return;
  Question* question = new Question;
  question->m_nId = intAttribute(element, "Id", -1);
  // A missing or negative Type counts as 0.
  question->m_nType = std::max(0, intAttribute(element, "Type", 0));
  m_nActivityInfoList.back()->m_nQuestionList.push_back(question);
  m_pCurQuestion = question;
}

// The same sub-type can lead to different lists depending on the kind of control, so both are
// needed to find the place. On false the control is in no list and the caller still holds it; that
// also happens for null, before the first question, and without a trace for kinds the switch does
// not name.
bool ISSpreadActivity::AndControlNodeToCurQuestion(CommonControlInfo* control) {
  if (!control || !m_pCurQuestion) return false;
  const int sub = control->m_nSubType;
  std::vector<CommonControlInfo*>* list = nullptr;
  switch (control->m_nControlType) {
    case eControlType_Animation:
      if (oneOf(sub, {kAnimStory, kActivityVoice, kActivityConfirmAway}))
        list = &m_pCurQuestion->m_nQuestionControls;
      else if (oneOf(sub, {kActivityRight, kActivityWrongFirstKind, kActivityWrongSecondKind}))
        list = &m_pCurQuestion->m_nAnswerControls;
      else
        ACTIVITY_TRACE("[ISSpreadActivity] unknown animation type = %d", sub);
      break;
    case eControlType_Audio:
      if (oneOf(sub, {kAudioMusic, kActivityVoice, kActivityConfirmPrompt}))
        list = &m_pCurQuestion->m_nQuestionControls;
      else if (oneOf(sub, {kActivityCredit, kActivityRight, kActivityOutside}))
        list = &m_pCurQuestion->m_nAnswerControls;
      else if (sub == kActivityHint)
        list = &m_pCurQuestion->m_nHintControls;
      else
        ACTIVITY_TRACE("[ISSpreadActivity] unknown audio type = %d", sub);
      break;
    case eControlType_Text:
      if (sub == kActivityVoice)
        list = &m_pCurQuestion->m_nQuestionControls;
      else if (oneOf(sub, {kActivityCredit, kActivityRight, kActivityWrongFirstKind, kActivityWrongSecondKind}))
        list = &m_pCurQuestion->m_nAnswerControls;
      else
        ACTIVITY_TRACE("[ISSpreadActivity] unknown text type = %d", sub);
      break;
    case eControlType_Container:
      list = &m_pCurQuestion->m_nAnswerControls;
      break;
    default:
      break;
  }
  if (!list) return false;
  list->push_back(control);
  return true;
}

// Counts repeats instead of stopping at the first match, because some callers return the control
// once for each matching trigger. Null entries are skipped.
int ISSpreadActivity::matchingTriggers(const CommonControlInfo* control, int id, int type) {
  int count = 0;
  for (const TriggerInfo* trigger : control->m_nPreTriggerList) {
    if (trigger && trigger->m_nId == id && trigger->m_nControlType == type) ++count;
  }
  return count;
}

ActivityInfo* ISSpreadActivity::currentActivity() const {
  // The index is checked on each call because it can outlast the list: UnLoad empties the list but
  // leaves m_nCurActivity as it was.
  if (m_nCurActivity < 0 || m_nCurActivity >= static_cast<int>(m_nActivityInfoList.size())) return nullptr;
  return m_nActivityInfoList[static_cast<size_t>(m_nCurActivity)];
}

bool ISSpreadActivity::HasActivityOnCurrentPage(int pageId) const {
  for (const ActivityInfo* activity : m_nActivityInfoList) {
    if (activity->m_nPageId == pageId) return true;
  }
  return false;
}

ActivityInfo* ISSpreadActivity::FindActivityInfo(int pageId, int level) const {
  for (ActivityInfo* activity : m_nActivityInfoList) {
    if (activity->m_nPageId == pageId && (level == 0 || activity->m_nLevel == level)) return activity;
  }
  return nullptr;
}

// The level must match exactly here; 0 is no wildcard as it is in FindActivityInfo. With no match
// the activity already current stays untouched.
void ISSpreadActivity::StartActivity(int pageId, int level) {
  int index = -1;
  for (size_t i = 0; i < m_nActivityInfoList.size(); ++i) {
    const ActivityInfo* activity = m_nActivityInfoList[i];
    if (activity->m_nPageId == pageId && activity->m_nLevel == level) {
      index = static_cast<int>(i);
      break;
    }
  }
  if (index < 0) return;
  m_nCurActivity = index;
  ActivityInfo* activity = m_nActivityInfoList[static_cast<size_t>(index)];
  // Order matters: the progress key is built from m_nCurActivity, set just above, and
  // reArrangeQuestionSet starts the set at the progress index loaded here.
  loadCurQuestionID(activity->m_nId);
  reArrangeQuestionSet(index);
  // Every run operation needs a question of the set: without one the
  // activity does not start.
  if (activity->m_nQuestionSet.empty()) {
    m_pCurQuestion = nullptr;
    ACTIVITY_TRACE("[ISSpreadActivity] activity %d on page %d has no questions to ask", activity->m_nId, pageId);
    return;
  }
  activity->m_nSetIndex = 0;
  m_pCurQuestion = activity->m_nQuestionSet.front();
  m_nEndPageShown = 0;
  m_nQuestionType = m_pCurQuestion->m_nType;
  // Reset leaves the clock alone, so the time set here is still full when the run begins.
  setTimerForType();
  Reset();
  m_nBadgePopup = 0;
  m_nBadgeCheckPending = 0;
  // The start is logged once per run: the flag stays set until Stop, or a restart that does not
  // keep logging, clears it.
  if (!m_nStartLogged) {
    char code[16];
    std::snprintf(code, sizeof code, "%d", activity->m_nId);
    char const* bookName = GActivityCalls.GetBookName();
    if (bookName && std::string(bookName) == "Pirrows") {
      if (char const* named = pirrowsCode(m_pCurQuestion->m_nId)) {
        std::snprintf(code, sizeof code, "%s", named);
      } else {
        TraceCategoryGuard guard(kTraceCategoryAll);
        trace(__FILE__, __LINE__, false, false, false, "[ISSpreadActivity] Invalide Question ID!");
      }
    }
    char const* levelName = level >= 0 && level < 4 ? StrLevelToString[level] : "";
    GActivityCalls.LogActivityStart(code, "", levelName);
  }
  m_nStartLogged = 1;
}

void ISSpreadActivity::setTimerForType() {
  if (m_nQuestionType == kQuestionEndOfBook) m_nTimeLeft = kTimedRunMs;
}

// Keeps the set chosen by StartActivity and only moves within it: an answered question is left
// behind, an unanswered one is asked again and the row of right answers is broken.
// HasAnsweredQuestion has to be asked before Reset, which clears the count it reads.
void ISSpreadActivity::RestartFromBeginning(int keepLogging) {
  if (!keepLogging) {
    GActivityCalls.LogActivityExit(0, static_cast<ActivityExitReason>(3));
    m_nStartLogged = 0;
  }
  if (HasAnsweredQuestion()) {
    Reset();
    GoNextQuestion();
  } else {
    ResetCAInARowRecord();
    Reset();
  }
  ActivityInfo* activity = currentActivity();
  if (!activity) return;
  saveCurQuestionID(activity->m_nId);
  if (activity->m_nSetIndex < 0 || activity->m_nSetIndex >= static_cast<int>(activity->m_nQuestionSet.size())) return;
  m_pCurQuestion = activity->m_nQuestionSet[static_cast<size_t>(activity->m_nSetIndex)];
  m_nEndPageShown = 0;
  m_nQuestionType = m_pCurQuestion->m_nType;
  setTimerForType();
}

// Saves where the next run begins. With the progress index at 4, an answered question stores 5 and
// an unanswered one stores 4, so the reader gets it again. GoNextQuestion must therefore come
// before the save.
void ISSpreadActivity::Stop() {
  GActivityCalls.LogActivityExit(0, static_cast<ActivityExitReason>(1));
  ActivityInfo* activity = currentActivity();
  if (HasAnsweredQuestion()) {
    // The next run starts after the answered question.
    Reset();
    GoNextQuestion();
    if (activity) saveCurQuestionID(activity->m_nId);
  } else {
    if (activity) saveCurQuestionID(activity->m_nId);
    Reset();
  }
  m_nEndPageShown = 0;
  m_nStartLogged = 0;
  setTimerForType();
}

// Re-arms the controls of the whole set, not just the current question, by putting their state
// back to 0, and clears the run's counters and answer records. The set index, the clock and the
// logged flag are not touched, so callers handle those themselves.
void ISSpreadActivity::Reset() {
  if (ActivityInfo* activity = currentActivity()) {
    for (Question* question : activity->m_nQuestionSet) {
      if (!question) continue;
      for (auto* list : {&question->m_nQuestionControls, &question->m_nAnswerControls, &question->m_nHintControls}) {
        for (CommonControlInfo* control : *list) control->m_nState = 0;
      }
    }
  }
  ResetAnswerCount();
  m_nHintStage = -1;
  m_nAcceptAnswer = 1;
  m_nAnswerLogged = 0;
  m_nAnswerGroupList.clear();
  m_nCorrectCount = 0;
  m_nAskedCount = 0;
  m_nAnsweredRight = 0;
}

// The answer count is cleared first, so ResetCurQuestionState sees an unanswered question and
// re-arms all of its question controls without deleting their pre-triggers.
void ISSpreadActivity::GoNextQuestion() {
  ResetAnswerCount();
  ResetCurQuestionState();
  ++m_nAskedCount;
  ActivityInfo* activity = currentActivity();
  if (!activity || activity->m_nQuestionSet.empty()) return;
  const int setSize = static_cast<int>(activity->m_nQuestionSet.size());
  // Two indexes advance side by side and wrap at different sizes. With 10 questions loaded and a
  // set of 8, 9, 0, the set index runs 0, 1, 2, 0 while the progress index runs 8, 9, 0, 1. The
  // set repeats itself, but the next StartActivity begins with question 1.
  activity->m_nSetIndex =
      activity->m_nSetIndex + 1 >= setSize || activity->m_nSetIndex < 0 ? 0 : activity->m_nSetIndex + 1;
  const int loaded = static_cast<int>(activity->m_nQuestionList.size());
  activity->m_nProgressIndex =
      activity->m_nProgressIndex + 1 >= loaded || activity->m_nProgressIndex < 0 ? 0 : activity->m_nProgressIndex + 1;
  m_nAcceptAnswer = 1;
  m_pCurQuestion = activity->m_nQuestionSet[static_cast<size_t>(activity->m_nSetIndex)];
}

// Rebuilds the set from the loaded questions, starting at the progress index or at 0 when the
// stored value is out of range. Freed copies may include the question m_pCurQuestion points to, so
// the caller has to assign it anew, as StartActivity does.
void ISSpreadActivity::reArrangeQuestionSet(int index) {
  if (index < 0 || index >= static_cast<int>(m_nActivityInfoList.size())) return;
  ActivityInfo* activity = m_nActivityInfoList[static_cast<size_t>(index)];
  std::vector<Question*>& set = activity->m_nQuestionSet;
  const std::vector<Question*>& list = activity->m_nQuestionList;
  // A compiled twin's set holds copies of its own: they are freed here, each
  // once; the loaded questions are only borrowed.
  std::vector<Question*> copies;
  for (Question* question : set) {
    const bool borrowed = std::find(list.begin(), list.end(), question) != list.end();
    if (question && !borrowed && std::find(copies.begin(), copies.end(), question) == copies.end()) {
      copies.push_back(question);
    }
  }
  for (Question*& copy : copies) SpreadData::pointer_clear()(copy);
  set.clear();
  if (list.empty()) return;
  // The first loaded question decides the type for the whole activity. A type the switch does not
  // know leaves the set empty, and StartActivity then refuses to run it.
  m_nQuestionType = list.front()->m_nType;
  const int loaded = static_cast<int>(list.size());
  const int start =
      activity->m_nProgressIndex >= 0 && activity->m_nProgressIndex < loaded ? activity->m_nProgressIndex : 0;
  int count = 0;
  switch (m_nQuestionType) {
    case kQuestionPressed:
      count = 3;
      break;
    case kQuestionDropped:
      count = 1;
      break;
    case kQuestionEndOfBook:
      count = loaded;
      break;
    default:
      break;
  }
  // The modulo wraps past the end of the list and repeats questions when there are fewer than
  // asked for: two loaded questions with a start of 1 give the set 1, 0, 1.
  for (int k = 0; k < count; ++k) set.push_back(list[static_cast<size_t>((start + k) % loaded)]);
}

namespace {

// The progress key of activity `cur` with id `id`; -1 when it lies outside
// the stored table.
int progressKey(int cur, int id) {
  if (cur < 0 || cur >= kKeyHalf || id < 0 || id >= kKeyHalf) {
    ACTIVITY_TRACE("[ISSpreadActivity] activity %d with id %d has no progress key", cur, id);
    return -1;
  }
  // Activity 2 with id 3 gives 2 | 48 = 50; the largest pair, 15 and 15, gives 255, the last entry
  // of the table.
  return cur | (id << 4);
}

}  // namespace

int ISSpreadActivity::loadCurQuestionID(int id) {
  ActivityInfo* activity = currentActivity();
  if (!activity) return 0;
  const int key = progressKey(m_nCurActivity, id);
  // Without a valid key the progress index in memory is kept, so it still carries over between
  // runs until the activity is unloaded.
  if (key >= 0) activity->m_nProgressIndex = GActivityCalls.GetQuestionID(key);
  return activity->m_nProgressIndex;
}

void ISSpreadActivity::saveCurQuestionID(int id) {
  ActivityInfo* activity = currentActivity();
  if (!activity) return;
  const int key = progressKey(m_nCurActivity, id);
  if (key >= 0) GActivityCalls.SetQuestionID(key, activity->m_nProgressIndex);
}

bool ISSpreadActivity::HasAnsweredQuestion() const { return m_nAnswerCount != 0; }

// For kQuestionDropped a right answer or a third answer is enough. For the other types a right
// answer sets the count to 3 and the flag to 1, which holds the question back while responses
// follow. Once GetAnswerResponseControls finds no further response it clears the flag, and 3 > 2
// then lets the question go. Three wrong answers pass at once.
bool ISSpreadActivity::ShouldGoNextQuestion() const {
  if (m_nQuestionType == kQuestionDropped) return m_nAnswerCount > 2 || m_nAnsweredRight;
  return m_nAnswerCount > 2 && !m_nAnsweredRight;
}

bool ISSpreadActivity::IsLastQuestion() const {
  const ActivityInfo* activity = currentActivity();
  return activity && !activity->m_nQuestionSet.empty() &&
         activity->m_nSetIndex == static_cast<int>(activity->m_nQuestionSet.size()) - 1;
}

bool ISSpreadActivity::IsTimeUp() const { return m_nQuestionType == kQuestionEndOfBook && m_nTimeLeft == 0; }

void ISSpreadActivity::UpdateTimer(int ms) {
  if (m_nQuestionType != kQuestionEndOfBook) return;
  // The subtraction is done in long long so that an extreme ms cannot overflow. The text gets the
  // value before it is raised to zero: 40 left minus 100 passes -60 and stores 0, the exact value
  // IsTimeUp tests for.
  const long long left = static_cast<long long>(m_nTimeLeft) - ms;
  m_nTimeLeft = static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, left)));
  GActivityCalls.SetTimerText(m_nTimeLeft);
  GActivityCalls.SetCAText(m_nCorrectCount);
  if (m_nTimeLeft < 0) m_nTimeLeft = 0;
}

// Only kQuestionDropped answers are counted here; GetAnswerResponseControls counts those of the
// other types itself. Clearing m_nAnswerLogged lets GetAnswerTriggerControl record the next wrong
// answer.
void ISSpreadActivity::AddAnswerCount(int n) {
  if (m_nQuestionType != kQuestionDropped) return;
  m_nAnswerCount += n;
  m_nAnswerLogged = 0;
}

void ISSpreadActivity::ResetAnswerCount() {
  m_nAnswerCount = 0;
  m_nAnswerLogged = 0;
}

void ISSpreadActivity::endPageShow(int shown) { m_nEndPageShown = shown; }

bool ISSpreadActivity::IsEndPageShowed() const { return m_nEndPageShown != 0; }

void ISSpreadActivity::EndBagePopup() { m_nBadgeCheckPending = 0; }

// An id is looked up together with its kind, since an animation and a sound may carry the same
// number. If a pair occurs twice, the answer list wins over the question list, and that over the
// hints.
CommonControlInfo* ISSpreadActivity::findControl(int id, CONTROL_TYPE type) {
  if (!m_pCurQuestion) return nullptr;
  for (auto* list :
       {&m_pCurQuestion->m_nAnswerControls, &m_pCurQuestion->m_nQuestionControls, &m_pCurQuestion->m_nHintControls}) {
    for (CommonControlInfo* control : *list) {
      if (control->m_nId == id && control->m_nControlType == type) return control;
    }
  }
  return nullptr;
}

// The template body lives in this source file, so getters built on it have to be defined here too;
// a use from another source file would not link.
template <class Pred>
std::vector<CommonControlInfo*>& ISSpreadActivity::answersWhere(Pred pred) {
  m_nScratchList.clear();
  if (!m_pCurQuestion) return m_nScratchList;
  for (CommonControlInfo* control : m_pCurQuestion->m_nAnswerControls) {
    if (pred(control)) m_nScratchList.push_back(control);
  }
  return m_nScratchList;
}

CommonControlInfo* ISSpreadActivity::GetContainer(int id) { return findControl(id, eControlType_Container); }

std::vector<CommonControlInfo*>& ISSpreadActivity::GetContainerTank() {
  return answersWhere([](const CommonControlInfo* c) { return c->m_nControlType == eControlType_Container; });
}

// The button is recognised by its trigger count: with three containers it is the first question
// control that has three pre-triggers. With no containers, the first control without pre-triggers
// is taken.
CommonControlInfo* ISSpreadActivity::GetConfirmButton() {
  if (!m_pCurQuestion) return nullptr;
  size_t containers = 0;
  for (const CommonControlInfo* control : m_pCurQuestion->m_nAnswerControls) {
    if (control->m_nControlType == eControlType_Container) ++containers;
  }
  for (CommonControlInfo* control : m_pCurQuestion->m_nQuestionControls) {
    if (control->m_nPreTriggerList.size() == containers) return control;
  }
  return nullptr;
}

CommonControlInfo* ISSpreadActivity::GetOutConfirmButton() {
  if (!m_pCurQuestion) return nullptr;
  for (CommonControlInfo* control : m_pCurQuestion->m_nQuestionControls) {
    if (control->m_nSubType == kActivityConfirmAway) return control;
  }
  return nullptr;
}

// Only a sound in state 0 is returned, so one that has left that state is not offered again until
// Reset or ResetCurQuestionState re-arms it.
CommonControlInfo* ISSpreadActivity::GetActivityEndAudio() {
  if (!m_pCurQuestion) return nullptr;
  for (CommonControlInfo* control : m_pCurQuestion->m_nAnswerControls) {
    if (control->m_nControlType == eControlType_Audio && control->m_nSubType == kAudioActivityEnd &&
        control->m_nState == 0)
      return control;
  }
  return nullptr;
}

std::vector<CommonControlInfo*>& ISSpreadActivity::GetAllActivatingControls() {
  m_nScratchList.clear();
  if (!m_pCurQuestion) return m_nScratchList;
  for (auto* list :
       {&m_pCurQuestion->m_nAnswerControls, &m_pCurQuestion->m_nQuestionControls, &m_pCurQuestion->m_nHintControls}) {
    for (CommonControlInfo* control : *list) {
      if (control->m_nState == 2) m_nScratchList.push_back(control);
    }
  }
  return m_nScratchList;
}

std::vector<CommonControlInfo*>& ISSpreadActivity::GetQuestionAnimTank() {
  return answersWhere(
      [](const CommonControlInfo* c) { return c->m_nControlType == eControlType_Animation && c->m_nTriggerType == 1; });
}

std::vector<CommonControlInfo*>& ISSpreadActivity::GetYesNoAnswerId() { return GetQuestionAnimTank(); }

std::vector<CommonControlInfo*>& ISSpreadActivity::GetAnswerTextTank() {
  return answersWhere(
      [](const CommonControlInfo* c) { return c->m_nControlType == eControlType_Text && c->m_nTriggerType == 1; });
}

std::vector<CommonControlInfo*>& ISSpreadActivity::GetQuestionoTextTank() {
  if (m_nQuestionType != kQuestionDropped) return GetAnswerTextTank();
  return answersWhere([](const CommonControlInfo* c) {
    return c->m_nControlType == eControlType_Text && c->m_nSubType == kActivityCredit;
  });
}

// Collects the controls that open the question, those without pre-triggers. Outside
// kQuestionDropped they must also be in state 0, the first sound ends the search, and of several
// animations before it only the last is kept.
std::vector<CommonControlInfo*>& ISSpreadActivity::GetQuestionIntroControl() {
  m_nScratchList.clear();
  if (!m_pCurQuestion) return m_nScratchList;
  if (m_nQuestionType == kQuestionDropped) {
    for (CommonControlInfo* control : m_pCurQuestion->m_nQuestionControls) {
      if (control->m_nControlType == eControlType_Audio && control->m_nTriggerType == 1 &&
          control->m_nPreTriggerList.empty()) {
        m_nScratchList.push_back(control);
      }
    }
    return m_nScratchList;
  }
  CommonControlInfo* lastAnimation = nullptr;
  for (CommonControlInfo* control : m_pCurQuestion->m_nQuestionControls) {
    if (control->m_nTriggerType != 0 || control->m_nState != 0 || !control->m_nPreTriggerList.empty()) continue;
    if (control->m_nControlType == eControlType_Animation) {
      lastAnimation = control;
    } else if (control->m_nControlType == eControlType_Audio) {
      m_nScratchList.push_back(control);
      // An id of -1 cannot be named by a trigger, so in that case sound and animation are returned
      // together. Otherwise the trigger added here stays in the animation's list: later calls no
      // longer see it as an opening control, and GetNextQuestionControls delivers it when asked
      // with the sound's id.
      if (lastAnimation && control->m_nId != -1) {
        // The animation waits for the opening sound to end.
        lastAnimation->m_nPreTriggerList.push_back(new TriggerInfo{control->m_nId, eControlType_Audio});
        return m_nScratchList;
      }
      break;
    } else {
      m_nScratchList.push_back(control);
    }
  }
  if (lastAnimation) m_nScratchList.push_back(lastAnimation);
  return m_nScratchList;
}

// Finds what follows the control (id, type). Other controls must be in state 0, but a voice sound
// is taken in whatever state it is, so it can be repeated. A control naming the same trigger twice
// appears twice in the result.
std::vector<CommonControlInfo*>& ISSpreadActivity::GetNextQuestionControls(int id, CONTROL_TYPE type) {
  m_nScratchList.clear();
  if (!m_pCurQuestion) return m_nScratchList;
  for (CommonControlInfo* control : m_pCurQuestion->m_nQuestionControls) {
    const bool idle = !control->m_nPreTriggerList.empty() && control->m_nState == 0;
    const bool voice = control->m_nControlType == eControlType_Audio && control->m_nSubType == kActivityVoice;
    if (!idle && !voice) continue;
    for (int n = matchingTriggers(control, id, type); n > 0; --n) m_nScratchList.push_back(control);
  }
  checkForHintControls(id, type);
  return m_nScratchList;
}

// Relies on the caller having checked m_pCurQuestion. The ready hint is looked up in a pass of its
// own, before new ones are marked; in a single pass a hint marked just now could be mistaken for
// the old one.
void ISSpreadActivity::checkForHintControls(int id, CONTROL_TYPE type) {
  CommonControlInfo* lastReady = nullptr;
  CommonControlInfo* lastMatch = nullptr;
  for (CommonControlInfo* hint : m_pCurQuestion->m_nHintControls) {
    if (hint->m_nTriggerReady) lastReady = hint;
  }
  for (CommonControlInfo* hint : m_pCurQuestion->m_nHintControls) {
    if (matchingTriggers(hint, id, type) == 0) continue;
    hint->m_nTriggerReady = 1;
    lastMatch = hint;
  }
  // Only the newest hint stays ready.
  if (lastMatch && lastReady && lastReady != lastMatch) lastReady->m_nTriggerReady = 0;
}

// The hint stage is used as an index into the hint list, so the -1 set by Reset means no hint. The
// longer delay is written into the control itself: 5000 becomes 15000, while 20000 stays.
CommonControlInfo* ISSpreadActivity::GetCurAudioHint() {
  if (!m_pCurQuestion || m_nQuestionType != kQuestionDropped) return nullptr;
  if (m_nHintStage != 0 && m_nHintStage != 1) return nullptr;
  const std::vector<CommonControlInfo*>& hints = m_pCurQuestion->m_nHintControls;
  if (static_cast<size_t>(m_nHintStage) >= hints.size()) return nullptr;
  CommonControlInfo* hint = hints[static_cast<size_t>(m_nHintStage)];
  hint->m_nDelayTime = std::max(hint->m_nDelayTime, kMinHintDelayMs);
  return hint;
}

// Makes the spoken part of the question playable again without touching the rest. For
// kQuestionDropped that is only a sound whose first pre-trigger is a text.
void ISSpreadActivity::ResetQuestionVO() {
  if (!m_pCurQuestion) return;
  for (CommonControlInfo* control : m_pCurQuestion->m_nQuestionControls) {
    if (m_nQuestionType == kQuestionDropped) {
      const bool afterText = control->m_nControlType == eControlType_Audio && !control->m_nPreTriggerList.empty() &&
                             control->m_nPreTriggerList.front() &&
                             control->m_nPreTriggerList.front()->m_nControlType == eControlType_Text;
      if (afterText) control->m_nState = 0;
    } else if (control->m_nControlType == eControlType_Audio ||
               (control->m_nControlType == eControlType_Animation && control->m_nSubType == kActivityVoice)) {
      control->m_nState = 0;
    }
  }
}

void ISSpreadActivity::resetConfirmAudio() {
  if (!m_pCurQuestion || m_nQuestionType != kQuestionDropped) return;
  for (CommonControlInfo* control : m_pCurQuestion->m_nQuestionControls) {
    if (control->m_nControlType != eControlType_Audio || control->m_nSubType != kActivityConfirmPrompt) continue;
    for (const TriggerInfo* trigger : control->m_nPreTriggerList) {
      if (trigger && trigger->m_nControlType == eControlType_Animation) {
        control->m_nState = 0;
        break;
      }
    }
  }
}

// Works in two ways, depending on the answer count. Unanswered, all question controls and the end
// sound are re-armed. Answered, sounds keep their state, so the question is not spoken again
// unless ResetQuestionVO asks for it, and the badge flags are cleared.
void ISSpreadActivity::ResetCurQuestionState() {
  if (!m_pCurQuestion) return;
  if (!HasAnsweredQuestion()) {
    for (CommonControlInfo* control : m_pCurQuestion->m_nQuestionControls) control->m_nState = 0;
    for (CommonControlInfo* control : m_pCurQuestion->m_nAnswerControls) {
      if (control->m_nControlType == eControlType_Audio && control->m_nSubType == kAudioActivityEnd)
        control->m_nState = 0;
    }
    return;
  }
  for (CommonControlInfo* control : m_pCurQuestion->m_nQuestionControls) {
    if (control->m_nControlType == eControlType_Audio) continue;
    control->m_nState = 0;
    // A type 0 question's controls start at once on its next opening.
    if (m_nQuestionType == kQuestionPressed) {
      // The control owns its triggers, so they are deleted before the list is emptied. With no
      // pre-triggers left, GetQuestionIntroControl can pick the control up directly.
      for (TriggerInfo*& trigger : control->m_nPreTriggerList) {
        delete trigger;
        trigger = nullptr;
      }
      control->m_nPreTriggerList.clear();
    }
  }
  m_nBadgePopup = 0;
  m_nBadgeCheckPending = 0;
}

// The scratch list and the current question only borrow pointers into the activities, so they are
// dropped before the owners are released. A second call, such as the destructor's after an
// explicit unload, finds an empty list and does nothing.
void ISSpreadActivity::UnLoad() {
  m_nScratchList.clear();
  m_pCurQuestion = nullptr;
  SpreadData::pointer_clear release;
  for (ActivityInfo*& activity : m_nActivityInfoList) release(activity);
  m_nActivityInfoList.clear();
}

}  // namespace IStage
