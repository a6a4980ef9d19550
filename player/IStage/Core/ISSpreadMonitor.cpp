/*
 * Sets up and tears down the open spread's runtime, changes its page, level and reading mode, and
 * routes what elements and the HUD report. A page or level change stores the new value, then
 * rebuilds the id lists and rebinds elements; a level or mode change may also replay the story. A
 * report is matched to a control of the current page and level, related controls are stopped, and
 * the result decides which others start. Handling may open another spread, which MsgOnNotifyEnd or
 * a changed unload count makes known.
 */
#include "IStage/Core/ISSpreadMonitor.h"

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "IStage/Core/ISBookVocabulary.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISSpreadMonitorKinds.h"
#include "IStage/Core/IStageApiAchievement.h"
#include "IStage/Core/IStageApiActivity.h"
#include "IStage/Core/IStageApiAnim.h"
#include "IStage/Core/IStageApiProgress.h"
#include "IStage/Data/ISSpreadActivity.h"
#include "IStage/Data/ISSpreadActivityCallees.h"
#include "IStage/ISCore_Log.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

namespace {

// Trace category of the monitor's control diagnostics.
constexpr unsigned kMonitorTraceCategory = 4;

// The activities run on the monitor and reach the engine through their
// table, which the monitor's library fills when it is loaded.
bool FillActivityCalls() {
  ISActivityCalls& calls = GActivityCalls;
  calls.SetTimerText = ISActivity_SetTimerText;
  calls.SetCAText = ISActivity_SetCAText;
  calls.GetQuestionID = ISActivity_GetQuestionID;
  calls.SetQuestionID = ISActivity_SetQuestionID;
  calls.GetBookName = ISCore_GetBookName;
  calls.LogActivityStart = ISCore_LogActivityStart;
  calls.LogActivityExit = ISCore_LogActivityExit;
  calls.LogQuestion = ISCore_LogQuestion;
  calls.PlayRightEffect = ISAnim_PlayActivityResponseCA;
  calls.PlayWrongEffect = ISAnim_PlayActivityResponseWA;
  calls.MarkActivityChecked = ISActivity_MarkChecked;
  calls.LevelingAssess = ISCore_LevelingAssess;
  calls.CheckCounterAchievement = ISCore_CheckCounterAchievement;
  calls.CheckCountIdAchievement = ISCore_CheckCountIdAchievement;
  calls.CheckCountInRowAchievement = ISCore_CheckCountInRowAchievement;
  calls.GetAchievementState = ISCore_GetAchievementState;
  calls.GetSpreadIndex = ISCore_GetSpreadIndex;
  calls.GetPageId = ISCore_GetPageId;
  return true;
}
// The constant exists for its initialiser, which runs the fill; nothing reads the value.
[[maybe_unused]] bool const kActivityCallsFilled = FillActivityCalls();

}  // namespace

ISSpreadMonitor::ISSpreadMonitor() : m_pActivity(new ISSpreadActivity) {}

ISSpreadMonitor::~ISSpreadMonitor() {
  // In a destructor this call stays with this class's Unload, even for a derived monitor. The
  // activity is deleted last, so it still exists while the spread unloads.
  Unload();
  if (!m_nPageInfoList.empty()) unloadPageInfo();
  for (MinigameInfo* info : m_nMiniGameInfoList) delete info;
  m_nMiniGameInfoList.clear();
  delete m_pActivity;
  m_pActivity = nullptr;
}

int ISSpreadMonitor::bindTargetObject(_XUIOBJ* target) {
  m_pTargetObject = target;
  return 0;
}

_XUIOBJ* ISSpreadMonitor::getTargetObject() const { return m_pTargetObject; }

std::vector<AudioControlInfo*> const& ISSpreadMonitor::GetAudioInfoTank() const { return m_nAudioInfoList; }
std::vector<ContainerInfo*>& ISSpreadMonitor::GetContainerInfoTank() { return m_nContainerInfoList; }
std::vector<VDInfo*>& ISSpreadMonitor::GetVDInfoTank() { return m_nVDInfoList; }
std::vector<TextInfo*>& ISSpreadMonitor::GetVDTextTank() { return m_nVDTextList; }

int ISSpreadMonitor::IsEnd() const { return 0; }
int ISSpreadMonitor::IsInActivity() const { return m_nInActivity; }
int ISSpreadMonitor::GetCurrentLevel() const { return m_nLevel; }
int ISSpreadMonitor::GetPageId() const { return m_nPageId; }
int ISSpreadMonitor::GetSpreadId() const { return m_nSpreadId; }
int ISSpreadMonitor::GetTotalPageNum() const { return m_nTotalPageNum; }
READ_MODE ISSpreadMonitor::GetReadMode() const { return static_cast<READ_MODE>(m_nReadMode); }

int ISSpreadMonitor::SetReadMode(READ_MODE mode, int notify) {
  // The unsigned cast refuses negative modes together with those above 3.
  if (static_cast<unsigned>(mode) > 3u || mode == m_nReadMode) return 0;
  m_nReadMode = mode;
  // A mode change cancels a waiting automatic turn. Were the pending flag left set, OnNotify would
  // go on refusing every report.
  if (m_nAutoTurnPending) {
    m_nAutoTurnTime = 0;
    m_nPageEndReached = 0;
    m_nAutoTurnPending = 0;
  }
  if (notify) onReadModeChanged();
  return 1;
}

void ISSpreadMonitor::onReadModeChanged() {
  if (m_nReadMode != eReadMode_ReadOnMyOwn) rePlayStoryContent();
}

void ISSpreadMonitor::onLevelChanged() {
  if (m_nReadMode != eReadMode_ReadOnMyOwn) rePlayStoryContent();
}

int ISSpreadMonitor::SetLevel(LEVEL_ID level) {
  if (level == m_nLevel) return 0;
  m_nLevel = level;
  // The lists and bindings are renewed before the replay, so the story restarts on the new level's
  // state.
  reInit();
  onLevelChanged();
  return 1;
}

int ISSpreadMonitor::SetPageId(int page) {
  // A return of 0 means the page stayed, not that nothing happened: the lists are still rebuilt.
  // With 6 pages, asking for 7 keeps the current page.
  if (page > m_nTotalPageNum || page == m_nPageId) {
    reInit();
    return 0;
  }
  m_nPageId = page;
  reInit();
  return 1;
}

void ISSpreadMonitor::reInit() {
  initNeedIdTextNode();
  intiNeedIdAnimNode();
  if (!m_bLoadingSpread) ISCore_RebindMonitorObjects();
}

int ISSpreadMonitor::OnNotify(ISMonitorNotify* notify) {
  // Reports are dropped while a page turn is pending or a mini-game spread is replacing the page.
  if (!notify || m_nAutoTurnPending || m_nOpeningMiniGameSpread) return 0;
  if (notify->m_nControlType == kISMonitorNotifyHUDCommand) {
    try {
      onRecieveHUDNotify(static_cast<HUD_COMMAND>(notify->m_nControlId), notify->m_nValue);
    } catch (MsgOnNotifyEnd const&) {
    }
  } else {
    int kind = notify->m_nControlType;
    // A report with an id but no type counts as an animation: id 12 is looked up as animation 12.
    // With id -1 the type stays invalid.
    if (kind == eControlType_Invalid && notify->m_nControlId != -1) kind = eControlType_Animation;
    // While a branch voice plays, any element's report serves as the confirm command, whatever
    // control it names.
    if (m_nBranchVOPlaying) {
      try {
        onRecieveHUDNotify(eHUD_BranchConfirm, notify->m_nValue);
      } catch (MsgOnNotifyEnd const&) {
      }
    } else if (m_nInActivity) {
      // The corrected type goes into a copy, so the sender's record stays as it was.
      ISMonitorNotify normalised = *notify;
      normalised.m_nControlType = kind;
      onActivityNotify(&normalised);
    } else if (CommonControlInfo* control = findInfoNode(notify->m_nControlId, static_cast<CONTROL_TYPE>(kind))) {
      bool propagate = true;
      // Stopping a control can unload the spread and leave the control pointer dangling. If the
      // count was 3 here and is 4 after the stop, the throw skips every later use of it.
      unsigned const unloads = m_nUnloadCount;
      try {
        if (notify->m_nIsPress == 1) {
          // With answers still pending, a press neither stops nor starts anything.
          if (m_nPendingAnswerCount != 0) {
            propagate = false;
          } else {
            stopWaitingControls();
            stopCurActiveControls(1);
            if (m_nUnloadCount != unloads) throw MsgOnNotifyEnd();
            // From here on the control may be another one than was pressed, or null, hence the
            // test before propagating.
            control = getNextControlIdAsTrigger(control);
            checkForSISICompletionRecord(control, 1);
            checkForVDCompletionRecord(control, 1);
          }
        } else {
          // An outro's end that leaves the mini-game reopens the book's
          // spread even when the navigation's status is not 0.
          stopControlRelateToTrigger(control);
          if (m_nUnloadCount != unloads) throw MsgOnNotifyEnd();
          checkForVDCompletionRecord(control, 0);
          checkForSISICompletionRecord(control, 0);
        }
      } catch (MsgOnNotifyEnd const&) {
        propagate = false;
      }
      // Trigger type 0 lets an animation start others on both press and end, type 1 on the press
      // alone, and other types on neither. Controls that are not animations pass on both.
      if (propagate && control) {
        if (control->m_nControlType == eControlType_Animation)
          propagate = control->m_nTriggerType == 0 || (control->m_nTriggerType == 1 && notify->m_nIsPress == 1);
        if (propagate) {
          try {
            checkAndActiveControls(control);
          } catch (MsgOnNotifyEnd const&) {
          }
        }
      }
    } else if (kind == eControlType_Audio && notify->m_nControlId == static_cast<int>(kBranchSoundCaller)) {
      // A branch prompt heard out, or stopped by a choice's voice before
      // that voice counts as playing: no control of the page played it.
    } else if (notify->m_nControlId == -1) {
      // An element bound to no control, such as a story word without a word
      // text of its own: nothing of the book is missing.
    } else {
      char const* sourceId = nullptr;
      if (notify->m_pSource) XuiElementGetId(notify->m_pSource, &sourceId);
      TraceCategoryGuard guard(kMonitorTraceCategory);
      trace(__FILE__, __LINE__, false, false, false,
            "[ISSpreadMonitor] trigger not found! id = %d, type = %s, sourceId = %s", notify->m_nControlId,
            ControlTypeName(kind), notify->m_pSource ? (sourceId ? sourceId : "") : "<noname>");
    }
  }

  // Checked after every kind of report, since any of the routes above may have reached the page's
  // end. Read-to-me only marks the turn as pending and starts its time at 0; the other modes turn
  // at once.
  if (m_nPageEndReached) {
    if (m_nReadMode == eReadMode_ReadToMe) {
      if (!m_nAutoTurnPending) {
        m_nAutoTurnPending = 1;
        m_nAutoTurnTime = 0;
      }
    } else {
      // Cleared before the command, so the flag does not survive if the command leaves by an
      // exception.
      m_nPageEndReached = 0;
      try {
        onRecieveHUDNotify(eHUD_NextPage, 0);
      } catch (MsgOnNotifyEnd const&) {
      }
    }
  }
  return 0;
}

CommonControlInfo* ISSpreadMonitor::findInfoNode(int id, CONTROL_TYPE kind) {
  // The recording control is tried first and by id and type alone, without the page and level
  // tests below.
  if (m_pRecordVOControl && m_pRecordVOControl->m_nId == id && m_pRecordVOControl->m_nControlType == kind)
    return m_pRecordVOControl;
  for (CommonControlInfo* control : m_nControlList) {
    // Level 0 fits every level. On page 2 at level 3, a page 2 control of level 0 or 3 matches and
    // one of level 1 is passed over; the first match in list order wins.
    if (control->m_nId == id && control->m_nControlType == kind && control->m_nPageId == m_nPageId &&
        (control->m_nLevel == 0 || control->m_nLevel == m_nLevel))
      return control;
  }
  return nullptr;
}

}  // namespace IStage
