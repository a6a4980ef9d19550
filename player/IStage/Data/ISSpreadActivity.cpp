#include "IStage/Data/ISSpreadActivity.h"

#include "IStage/Data/ISSpreadData.h"

namespace IStage {

ISSpreadActivity::~ISSpreadActivity() { UnLoad(); }

void ISSpreadActivity::LoadActivity(const TiXmlElement*, int) {}
void ISSpreadActivity::LoadQuestion(const TiXmlElement*) {}
bool ISSpreadActivity::AndControlNodeToCurQuestion(CommonControlInfo*) { return false; }

void ISSpreadActivity::UnLoad() {
  m_nScratchList.clear();
  m_pCurQuestion = nullptr;
  SpreadData::pointer_clear release;
  for (ActivityInfo*& activity : m_nActivityInfoList) release(activity);
  m_nActivityInfoList.clear();
}

void ISSpreadActivity::ReplaceActivities(const std::vector<ActivityInfo*>&) {}

}  // namespace IStage
