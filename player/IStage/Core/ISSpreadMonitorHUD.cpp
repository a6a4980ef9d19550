// The HUD commands the spread monitor answers: page turns, replay, the
// activity and its overlay, the shake of the device and the badge popup.
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/ISSpreadMonitorCallees.h"
#include "IStage/Core/ISSpreadMonitorKinds.h"
#include "IStage/Core/IStageApiProgress.h"
#include "IStage/Core/IStageApiSnd.h"
#include "IStage/Data/ISSpreadActivity.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "UserArchive/TitleArchiver.h"

namespace IStage {

namespace {
// The largest page number stands for a spread's last page.
constexpr int kLastPage = 2147483647;
}  // namespace

// The automatic turn in updateWaitingControls comes through here as eHUD_NextPage, so it follows
// the same route as any other turn. `value` matters only to eHUD_BranchChoice, and commands
// without a case are ignored.
void ISSpreadMonitor::onRecieveHUDNotify(HUD_COMMAND command, int value) {
  switch (command) {
    case eHUD_PrevPage:
      previousPage();
      break;
    case eHUD_NextPage:
      nextPage();
      break;
    case eHUD_ReplayPage:
      rePlayStoryContent();
      break;
    case eHUD_Activity:
      startPageActivity();
      break;
    case eHUD_OverlayClosed:
      if (m_nInActivity) {
        updateActivityControls(eHUD_OverlayClosed, eControlType_HUDButton);
      } else if (m_pActivity && m_pActivity->m_nUserStopArg) {
        // The mark is cleared before the activity restarts, so closing a later overlay does not
        // start it again.
        m_pActivity->m_nUserStopArg = 0;
        onRecieveHUDNotify(eHUD_Activity, 0);
      } else {
        stopAllControls();
        playAmbiAudio();
      }
      break;
    case eHUD_MenuClosed:
      playAmbiAudio();
      break;
    case eHUD_DeviceShaken:
      deviceShaken();
      break;
    case eHUD_StopDelayedTriggers:
      stopWaitingControls();
      break;
    case eHUD_LeaveActivity:
      // A leave command can come before the activity runs; it is started first so that
      // stopActivityByUser below has one to stop.
      if (!m_nInActivity && activityOnPage()) {
        stopAllControls();
        startActivity(m_nLevel);
      }
      if (m_nInActivity && questionType() == kQuestionDropped && activityAnsweredRight()) break;
      stopActivityByUser(0);
      playAmbiAudio();
      break;
    case eHUD_ReplayQuestion:
      if (m_nPendingAnswerCount != 0) break;
      if (m_nInActivity && questionType() == kQuestionDropped && activityAnsweredRight()) break;
      replayQuestionVO();
      break;
    case eHUD_ReplayVD:
      replayCurVD();
      break;
    case eHUD_BranchShown:
      branchPrompt();
      break;
    case eHUD_BranchChoice:
      branchChoice(value);
      break;
    case eHUD_BranchConfirm:
      branchContinue();
      break;
    case eHUD_BranchCancel:
      branchCancelled();
      break;
    case eHUD_BadgeClosed:
      badgeClosed();
      break;
    default:
      break;
  }
}

PageInfo* ISSpreadMonitor::pageRecord(int page) const {
  // Pages count from 1 and the list from 0, so page 1 is record 0. Page 0, negative numbers and
  // numbers past the list give null, which callers have to test.
  if (page < 1 || page > static_cast<int>(m_nPageInfoList.size())) return nullptr;
  return m_nPageInfoList[page - 1];
}

void ISSpreadMonitor::showPage(int page) {
  GMonitorCalls.SetPageId(page);
  TriggerEnterSceneControls();
}

void ISSpreadMonitor::previousPage() {
  if (m_nInActivity || GMonitorCalls.IsActivityMenuShown()) return;
  stopAllControls();
  resetRecordVO();
  if (!hasPrePage()) {
    // No earlier page here: the archived reading path names the previous spread, which need not be
    // the one numbered before it. -1 leads to the title spread; another id opens with kLastPage,
    // which Load turns into the last page it can reach.
    m_nPrevSpreadId = GetTitleArchiver()->data_of<ArchiveReadingPath>()->getPreviousSpreadId(m_nSpreadId);
    if (m_nPrevSpreadId == -1)
      GMonitorCalls.OpenSpread(0, 1, eReadMode_AsItIs);
    else
      GMonitorCalls.OpenSpread(m_nPrevSpreadId, kLastPage, eReadMode_AsItIs);
    return;
  }
  // A 0 means that the pages before this one offer none to show, and the spread numbered one lower
  // is opened instead.
  const int page = getPrePageId();
  if (page) {
    showPage(page);
    return;
  }
  if (HasPreSpread()) {
    GMonitorCalls.OpenSpread(m_nSpreadId - 1, kLastPage, eReadMode_AsItIs);
    getPrePageId();
  } else {
    GMonitorCalls.OpenSpread(0, 1, eReadMode_AsItIs);
  }
}

bool ISSpreadMonitor::needsChoice(int page) const {
  PageInfo const* record = pageRecord(page);
  // -1 stands for no choice yet. loadPageInfo fills the target in at once when a page has a single
  // choice, so such a page is passed without asking.
  return record && record->m_nType == kPageBranch && record->m_nNextSpreadId == -1;
}

// Read-to-me leaves the book: back to the title spread's first page in
// reading mode 1.
void ISSpreadMonitor::endBookForReadToMe() {
  ISCore_EnableReadToMe(0);
  GMonitorCalls.OpenSpread(0, 1, eReadMode_ReadWithMe);
}

void ISSpreadMonitor::openBranchTarget(PageInfo* page) {
  if (page->m_nNextSpreadId == m_nSpreadId) {
    showPage(page->m_nNextPageId);
    return;
  }
  // Taken before the reset, which would otherwise replace the target with -1.
  const int spread = page->m_nNextSpreadId;
  // Coming back shows the box again.
  page->m_nNextSpreadId = -1;
  GMonitorCalls.OpenSpread(spread, page->m_nNextPageId, eReadMode_AsItIs);
}

// `hadNextPage` tells the two calls from nextPage apart: false when the current page is the last
// one, true when a following page was expected but getNextPageId gave none that can be shown. Only
// the first case may follow a branch page's choice from here.
void ISSpreadMonitor::nextSpread(int page, bool hadNextPage) {
  const bool readToMe = m_nReadMode == eReadMode_ReadToMe || ISCore_IsReadToMeEnable();
  if (!HasNextSpread()) {
    GMonitorCalls.CloseSpread();
    return;
  }
  if (GMonitorCalls.GetGlossarySpreadId() == m_nSpreadId + 1 && readToMe) {
    endBookForReadToMe();
    return;
  }
  if (page == m_nPageId && !hadNextPage) {
    PageInfo* record = pageRecord(page);
    if (record && record->m_nType == kPageBranch) {
      openBranchTarget(record);
      return;
    }
  }
  GMonitorCalls.SetPageId(1);
  const int next = GetTitleArchiver()->data_of<ArchiveReadingPath>()->getNextSpreadId(m_nSpreadId);
  if (next < m_nSpreadCount) {
    GMonitorCalls.OpenSpread(next, 1, eReadMode_AsItIs);
  } else if (!hadNextPage) {
    endBookForReadToMe();
  } else {
    GMonitorCalls.CloseSpread();
  }
}

void ISSpreadMonitor::nextPage() {
  if (m_nInActivity || GMonitorCalls.IsActivityMenuShown()) return;
  stopWaitingControls();
  stopCurActiveControls(1);
  resetRecordVO();
  const bool readToMe = ISCore_IsReadToMeEnable() != 0;
  // 1. A branch page without a choice asks for one.
  if (m_nIsMiniGameSpread && !GMonitorCalls.IsMiniGameFromHUD() &&
      needsChoice(GMonitorCalls.GetSpreadPageIdForMiniGameReturn())) {
    showBranchPopup();
    return;
  }
  if (needsChoice(m_nPageId) && !nextPageEntersMiniGame()) {
    showBranchPopup();
    return;
  }
  // 2. Outro controls play first; the page turns when they have ended.
  ISSnd_FadeOutAmbient();
  // getOutroControls clears `none` when there are outro controls. This call then ends with them
  // running and the page unchanged; a control that is not idle is not started a second time.
  int none = 1;
  std::vector<CommonControlInfo*> outro = getOutroControls(none, eHUD_NextPage, eControlType_HUDButton);
  if (!none) {
    stopWaitingControls();
    stopCurActiveControls(0);
    for (CommonControlInfo* c : outro)
      if (c->m_nState == kStateIdle) triggerControl(c, nullptr);
    return;
  }
  // 3.
  stopAllControls();
  resetOutroAnim();
  if (nextPageEntersMiniGame()) {
    GMonitorCalls.EnterMiniGame(getMinigameId(m_nSpreadId, m_nPageId), 0);
    return;
  }
  // 4. and 5.
  if (!hasNextPage()) {
    nextSpread(m_nPageId, false);
    return;
  }
  if (hasEOB(getNextPageId(m_nPageId)) && (m_nReadMode == eReadMode_ReadToMe || readToMe)) {
    endBookForReadToMe();
    return;
  }
  PageInfo* current = pageRecord(m_nPageId);
  if (current && current->m_nType == kPageBranch) {
    openBranchTarget(current);
    return;
  }
  const int page = getNextPageId();
  // The next page may lie past the spread's pages or have no record; both lead on to the next
  // spread.
  if (page <= m_nTotalPageNum && pageRecord(page)) {
    GMonitorCalls.SetPageId(page);
    TriggerEnterSceneControls();
    ISCore_SetPageVisited(m_nSpreadId, page - 1);
    return;
  }
  nextSpread(page, true);
}

void ISSpreadMonitor::startPageActivity() {
  if (!activityOnPage()) return;
  stopAllControls();
  const int type = questionType();
  // An end-of-book activity is played at the player's level, others at m_nLevel, which Load took
  // from the manual level.
  startActivity(type == kQuestionEndOfBook || hasEOB(m_nPageId) ? ISCore_GetPlayerLevel() : m_nLevel);
  if (!GMonitorCalls.IsActivityMenuShown() && type != kQuestionDropped) {
    playActivityIntro();
    if (type == kQuestionEndOfBook) GMonitorCalls.EOB_ShowTexts(0, nullptr);
  } else {
    beginActivity();
  }
}

void ISSpreadMonitor::deviceShaken() {
  if (!m_nInActivity) {
    stopWaitingControls();
    stopCurActiveControls(0);
    // The index goes along with the control because a delayed one is queued by its position in
    // m_nControlList.
    for (std::size_t i = 0; i < m_nControlList.size(); ++i) {
      CommonControlInfo* c = m_nControlList[i];
      if (isControlTrigger(c, eHUD_DeviceShaken, eControlType_HUDButton) && isControlReadyToBeTriggered(c))
        waitOrTrigger(c, static_cast<int>(i));
    }
    return;
  }
  if (!GMonitorCalls.IsShakeDlgVisible() || questionType() != kQuestionDropped || GMonitorCalls.IsActivityMenuShown() ||
      activityAnsweredRight())
    return;
  stopWaitingControls();
  stopCurActiveControls(0);
  // The containers are marked empty before the texts drop and the controls hear of the shake, so
  // neither step meets an old answer.
  for (ContainerInfo* container : m_nContainerInfoList)
    if (container) container->m_nIsEmpty = 1;
  GMonitorCalls.SD_DropTexts();
  updateActivityControls(eHUD_DeviceShaken, eControlType_HUDButton);
  GMonitorCalls.ShowActivityMenu(1);
  ISCore_EnableActivityReplay(1);
}

void ISSpreadMonitor::badgeClosed() {
  endBadgePopup();
  // A dropped question ends with its badge; another kind plays its outro only if the popup was due
  // and the activity is over.
  if (questionType() == kQuestionDropped) {
    killActivity();
  } else if (m_pActivity && m_pActivity->m_nBadgePopup && !m_nInActivity) {
    playActivityOutro();
  }
}

}  // namespace IStage
