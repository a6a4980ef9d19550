#include "IStage/Data/ISSpreadActivity.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "IStage/Data/ISSpreadData.h"

namespace IStage {

namespace {

constexpr unsigned kActivityTraceCategory = 4;

#define ACTIVITY_TRACE(...)                                      \
  do {                                                           \
    TraceCategoryGuard guard(kActivityTraceCategory);            \
    trace(__FILE__, __LINE__, false, false, false, __VA_ARGS__); \
  } while (0)

int intAttribute(const TiXmlElement* element, const char* name, int absent) {
  const char* text = element ? element->Attribute(name) : nullptr;
  if (!text) return absent;
  const long value = std::strtol(text, nullptr, 10);
  return static_cast<int>(std::max<long>(INT_MIN, std::min<long>(INT_MAX, value)));
}

bool oneOf(int subType, std::initializer_list<int> values) {
  return std::find(values.begin(), values.end(), subType) != values.end();
}

}  // namespace

ISSpreadActivity::~ISSpreadActivity() { UnLoad(); }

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
  question->m_nType = std::max(0, intAttribute(element, "Type", 0));
  m_nActivityInfoList.back()->m_nQuestionList.push_back(question);
  m_pCurQuestion = question;
}

bool ISSpreadActivity::AndControlNodeToCurQuestion(CommonControlInfo* control) {
  if (!control || !m_pCurQuestion) return false;
  const int sub = control->m_nSubType;
  std::vector<CommonControlInfo*>* list = nullptr;
  switch (control->m_nControlType) {
    case 0:
      if (oneOf(sub, {0, 5, 9})) list = &m_pCurQuestion->m_nQuestionControls;
      else if (oneOf(sub, {6, 7, 8})) list = &m_pCurQuestion->m_nAnswerControls;
      else ACTIVITY_TRACE("unknown animation type = %d", sub);
      break;
    case 1:
      if (oneOf(sub, {4, 5, 8})) list = &m_pCurQuestion->m_nQuestionControls;
      else if (oneOf(sub, {0, 6, 9})) list = &m_pCurQuestion->m_nAnswerControls;
      else if (sub == 10) list = &m_pCurQuestion->m_nHintControls;
      else ACTIVITY_TRACE("unknown audio type = %d", sub);
      break;
    case 2:
      if (sub == 5) list = &m_pCurQuestion->m_nQuestionControls;
      else if (oneOf(sub, {0, 6, 7, 8})) list = &m_pCurQuestion->m_nAnswerControls;
      else ACTIVITY_TRACE("unknown text type = %d", sub);
      break;
    case 6:
      list = &m_pCurQuestion->m_nAnswerControls;
      break;
    default:
      break;
  }
  if (!list) return false;
  list->push_back(control);
  return true;
}

void ISSpreadActivity::UnLoad() {
  m_nScratchList.clear();
  m_pCurQuestion = nullptr;
  SpreadData::pointer_clear release;
  for (ActivityInfo*& activity : m_nActivityInfoList) release(activity);
  m_nActivityInfoList.clear();
}

}  // namespace IStage
