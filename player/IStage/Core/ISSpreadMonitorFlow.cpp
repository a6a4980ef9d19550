// The spread monitor's per-frame work (delayed triggers, the activity timer,
// the automatic page turn of read-to-me) and the page-flow questions the HUD
// asks.
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/ISSpreadMonitorCallees.h"
#include "IStage/Core/ISSpreadMonitorKinds.h"
#include "IStage/Core/IStageApiProgress.h"
#include "IStage/Data/ISSpreadActivity.h"

namespace IStage {

namespace {
// The automatic page turn follows the page end by this much.
constexpr int kAutoTurnDelayMs = 1000;
}  // namespace

// A return of 1 means the control is queued and the caller must leave it alone; 0, for a null
// control or no delay, leaves the triggering to the caller. The queue owns the new record until
// updateWaitingControls, stopWaitingControls or Unload deletes it.
int ISSpreadMonitor::shouldControlWait(CommonControlInfo* c, int index) {
  if (!c || c->m_nDelayTime == 0) return 0;
  WaitControlInfo* wait = new WaitControlInfo;
  wait->m_nDelay = c->m_nDelayTime;
  wait->m_nElapsed = 0;
  wait->m_nControlIndex = index;
  m_nWaitControlList.push_back(wait);
  c->m_nState = kStateWaiting;
  return 1;
}

void ISSpreadMonitor::updateWaitingControls(int ms) {
  if (m_nInActivity) updateActivityTimer(ms);

  // Expired indices are collected first and triggered after the walk, so the iterator stays valid
  // even when a started control changes the queue.
  std::vector<int> fire;
  CommonControlInfo* hint = nullptr;
  for (auto it = m_nWaitControlList.begin(); it != m_nWaitControlList.end();) {
    WaitControlInfo* wait = *it;
    // With a delay of 210 and steps of 100 ms the sums are 100, 200 and 300, so the control fires
    // on the third call.
    wait->m_nElapsed += ms;
    if (wait->m_nElapsed < wait->m_nDelay) {
      ++it;
      continue;
    }
    const int index = wait->m_nControlIndex;
    delete wait;
    it = m_nWaitControlList.erase(it);
    // Inside an activity the stored index is not used: the hint is looked up anew, and several
    // waits that expire together still give one. While an answer is pending no hint is taken.
    if (!m_nInActivity || m_nPendingAnswerCount != 0)
      fire.push_back(index);
    else
      hint = activityHintSound();
  }
  if (hint) triggerControl(hint, nullptr);

  if (!m_nInActivity) {
    for (int index : fire) {
      if (index < 0 || index >= static_cast<int>(m_nControlList.size())) continue;
      CommonControlInfo* c = m_nControlList[index];
      // Stopped while it waited: it does not start, and starts normally next time.
      if (c->m_nState == kStateEnded) {
        c->m_nState = kStateIdle;
        continue;
      }
      triggerControl(c, nullptr);
    }
  } else if (m_nWaitControlList.empty()) {
    // An empty queue in an activity takes up the next hint. It is queued as -1 because its wait
    // ends in the lookup above, not in an index into m_nControlList.
    if (CommonControlInfo* next = activityHintSound())
      if (!shouldControlWait(next, -1)) triggerControl(next, nullptr);
  }

  if (m_nAutoTurnPending && m_nReadMode == eReadMode_ReadToMe) {
    m_nAutoTurnTime += ms;
    if (m_nAutoTurnTime >= kAutoTurnDelayMs) {
      // The flags fall before the command goes out, so one page end asks for one turn.
      m_nAutoTurnPending = 0;
      m_nPageEndReached = 0;
      onRecieveHUDNotify(eHUD_NextPage, 0);
    }
  }
}

int ISSpreadMonitor::stopWaitingControls() {
  for (WaitControlInfo* wait : m_nWaitControlList) {
    const int index = wait->m_nControlIndex;
    if (!m_nInActivity && index >= 0 && index < static_cast<int>(m_nControlList.size()))
      m_nControlList[index]->m_nState = kStateEnded;
    delete wait;
  }
  m_nWaitControlList.clear();
  return 0;
}

int ISSpreadMonitor::hasPrePage() const { return m_nPageId > 1 ? 1 : 0; }

int ISSpreadMonitor::HasPreSpread() const { return m_nSpreadId != 0 ? 1 : 0; }

int ISSpreadMonitor::hasNextPage() const {
  // During a mini-game the page to return to is tested, against records that Unload keeps for that
  // time.
  if (m_nIsMiniGameSpread)
    return GMonitorCalls.GetSpreadPageIdForMiniGameReturn() < static_cast<int>(m_nPageInfoList.size()) ? 1 : 0;
  return m_nPageId < m_nTotalPageNum ? 1 : 0;
}

int ISSpreadMonitor::HasNextSpread() const {
  // Of five spreads the last has id 4 when numbering starts at 0 and id 5 otherwise.
  if (m_nSpreadIdFromZero) return m_nSpreadId != m_nSpreadCount - 1 ? 1 : 0;
  const int pages = static_cast<int>(m_nPageInfoList.size());
  if (m_nPageId >= 1 && m_nPageId < pages && m_nPageInfoList[m_nPageId - 1] &&
      m_nPageInfoList[m_nPageId - 1]->m_nType == kPageBranch)
    return m_nPageInfoList[m_nPageId - 1]->m_nNextSpreadId != m_nSpreadCount ? 1 : 0;
  return m_nSpreadId != m_nSpreadCount ? 1 : 0;
}

int ISSpreadMonitor::hasEOB(int page) const {
  if (!m_pActivity) return 0;
  // The page's activity: one whose first question is an end-of-book one.
  for (ActivityInfo* activity : m_pActivity->m_nActivityInfoList) {
    // The first activity of the page decides, whatever follows it in the list.
    if (!activity || activity->m_nPageId != page) continue;
    std::vector<Question*> const& questions =
        activity->m_nQuestionList.empty() ? activity->m_nQuestionSet : activity->m_nQuestionList;
    return !questions.empty() && questions.front() && questions.front()->m_nType == kQuestionEndOfBook ? 1 : 0;
  }
  return 0;
}

int ISSpreadMonitor::GotoPage(int page) {
  if (page > m_nTotalPageNum || page == m_nPageId) return 0;
  stopAllControls();
  GMonitorCalls.SetPageId(page);
  ISCore_SetPageVisited(m_nSpreadId, m_nPageId - 1);
  TriggerEnterSceneControls();
  return 1;
}

}  // namespace IStage
