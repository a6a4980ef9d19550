// The spread monitor stops controls, handles the ends elements report (where
// a page's end is found), restarts the ambience, plays the reader's own
// recording of a page in place of its narration and replays a page.
#include <string>

#include "Base/Math/float/tMath.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "IStage/Core/ISBookVocabulary.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/ISSpreadMonitorCallees.h"
#include "IStage/Core/ISSpreadMonitorKinds.h"
#include "IStage/Core/IStageApiAnim.h"
#include "IStage/Core/IStageApiSnd.h"
#include "IStage/Core/IStageApiSpread.h"
#include "IStage/Core/IStageApiText.h"
#include "IStage/Data/ISSpreadActivity.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

namespace {

// Stopping a control halts the element behind it, marks the control ended and settles the
// activity's count of pending answers; stopControl does this for one control and the bulk stops
// loop over it. When an element has come to its end, stopControlRelateToTrigger also stops the
// companions tied to it and weighs narration, music, outro and reading mode to decide whether
// m_nPageEndReached is set. A stopped narration can trigger the ambience again, so the active list
// may change in the middle of a stop. The reader's recording plays through m_pRecordVOControl, a
// control built on demand whose sound record joins the spread's audio list.
constexpr unsigned kTraceCategoryMonitor = 4;
constexpr int kRecordingVolume = 95;

bool isAudio(CommonControlInfo const* c, int subType) {
  return c->m_nControlType == eControlType_Audio && c->m_nSubType == subType;
}
bool isText(CommonControlInfo const* c, int subType) {
  return c->m_nControlType == eControlType_Text && c->m_nSubType == subType;
}

}  // namespace

// The switch stops the element by its type; the bookkeeping after it is shared, so a control whose
// type has no case still ends. Null also returns 1. A control may pass through here twice in a
// row, as music does in stopControlRelateToTrigger.
int ISSpreadMonitor::stopControl(CommonControlInfo* c) {
  if (!c) return 1;
  switch (c->m_nControlType) {
    case eControlType_Audio: {
      AudioControlInfo* record = audioOf(c);
      if (record) ISSnd_Stop(record->m_nPlayingId, 0);
      if (m_nInActivity && questionType() != kQuestionDropped && c->m_nSubType == kAudioActivityEnd) killActivity();
      // The control of the reader's recording carries the narration subtype as well, so the end of
      // a recording also brings the ambience back here.
      if (m_nHasRecordOnPage && c->m_nSubType == kAudioNarration) playAmbiAudio();
      break;
    }
    case eControlType_Text: {
      TextInfo* record = textOf(c);
      if (c->m_nSubType == kTextStory) {
        ISText_StopStory(-1, nullptr);
      } else if (c->m_nSubType == kTextWord ||
                 ((c->m_nSubType == kTextSisi || c->m_nSubType == kTextVisualDictionary) && c->m_nTriggerType == 1)) {
        // These texts are found by the record's own id and go to ISText_Highlight; the remaining
        // subtypes below are found by m_nLinkedId and go to ISText_StopSisi. Without a current
        // story word stays null, and isActiveText is asked about null.
        _XUIOBJ* story = ISText_GetCurrentStory(-1, nullptr);
        _XUIOBJ* word = nullptr;
        if (story && record) ISText_FindWord(story, record->m_nId, &word);
        if (record && isActiveText(word)) ISText_Highlight(story, record->m_nId, 0, &word, 0);
      } else if (record) {
        _XUIOBJ* story = ISText_GetCurrentStory(-1, nullptr);
        _XUIOBJ* word = nullptr;
        if (story) ISText_FindWord(story, record->m_nLinkedId, &word);
        if (isActiveText(word)) ISText_StopSisi(word);
      }
      break;
    }
    case eControlType_Animation: {
      AnimationControlInfo* record = animationOf(c);
      if ((c->m_nSubType == kAnimTouch || c->m_nSubType == kAnimClue) && record) {
        _XUIOBJ* element = ISCore_FindObject(record->m_sSourceName.c_str(), m_pTargetObject, nullptr);
        // A missing element or one that is no longer playing is passed over silently; the trace is
        // for a playing one that ISAnim_Stop could not stop.
        if (element && ISAnim_IsPlaying(element) && !ISAnim_Stop(element)) {
          TraceCategoryGuard all(kTraceCategoryAll);
          char const* id = nullptr;
          XuiElementGetId(element, &id);
          trace(__FILE__, __LINE__, false, false, false, "[ISSpreadMonitor] ISAnim_Stop failed: %s, %s",
                id ? id : "<noname>", record->m_sStartFrameLabel.c_str());
        }
      } else if (c->m_nSubType == kAnimAnswer && m_nInActivity) {
        if (questionType() == kQuestionPressed && record) closeAnswerBox(record);
      } else if (c->m_nSubType == kAnimStory) {
        initClueVisual();
      }
      break;
    }
    default:
      break;
  }
  if (c->m_nTriggerType == 1) c->m_nTriggerReady = 0;
  c->m_nState = kStateEnded;
  // Clearing the flags keeps a second stop from counting the same answer again: flags of 2 pass
  // the test once and become 0, and the next call skips the block. The count drops just for a
  // control whose sound record exists and has a playing id other than -1.
  if (m_nInActivity && (c->m_nUsageFlags & 3u)) {
    c->m_nUsageFlags = 0;
    if (c->m_nInfoIndex >= 0 && c->m_nInfoIndex < static_cast<int>(m_nAudioInfoList.size()) &&
        m_nAudioInfoList[c->m_nInfoIndex] && m_nAudioInfoList[c->m_nInfoIndex]->m_nPlayingId != -1)
      --m_nPendingAnswerCount;
  }
  return 1;
}

int ISSpreadMonitor::stopCurActiveControls(int keepMusic) {
  // A copy: a stopped narration may restart the ambience, which joins the list.
  const std::vector<CommonControlInfo*> active = m_nActiveControlList;
  for (CommonControlInfo* c : active) {
    // Kept music never reaches stopControl, so its state is left as it was although the list is
    // cleared below.
    if (keepMusic && isAudio(c, kAudioMusic)) continue;
    stopControl(c);
  }
  // A kept music plays on but is forgotten: a later stop leaves it alone.
  m_nActiveControlList.clear();
  return 0;
}

int ISSpreadMonitor::stopAllControls() {
  stopWaitingControls();
  stopCurActiveControls(0);
  if (m_nInActivity)
    for (CommonControlInfo* c : activityRunningControls()) stopControl(c);
  // This pass goes by state and not by the active list, so it also finds started controls the list
  // has lost, such as music kept by an earlier stopCurActiveControls(1) or ambience triggered
  // while the active controls were being stopped.
  for (CommonControlInfo* c : m_nControlList) {
    if (c->m_nState == kStateStarted) {
      stopControl(c);
      c->m_nState = kStateIdle;
    } else if (c->m_nState == kStateEnded && c->m_nReadModeRelate) {
      // Controls the earlier steps stopped are already ended here. Those tied to the reading mode
      // return to idle; the others stay ended.
      c->m_nState = kStateIdle;
    }
  }
  m_nActiveControlList.clear();
  return 0;
}

// Stops the active, not ended controls that `match` picks.
template <class Match>
void ISSpreadMonitor::stopActive(Match match) {
  // A copy: stopping may restart the ambience, which adds to the list.
  const std::vector<CommonControlInfo*> active = m_nActiveControlList;
  // The state is read as the loop reaches each control, so one that an earlier stop in this pass
  // has ended is not stopped again.
  for (CommonControlInfo* a : active)
    if (a->m_nState != kStateEnded && match(a)) stopControl(a);
}

bool ISSpreadMonitor::narrationPending() const {
  // While a recording control exists it alone decides, and the page's narrations are not asked.
  // Anything short of ended counts as pending, so a narration that has not started yet also holds
  // the page end back.
  if (m_pRecordVOControl) return m_pRecordVOControl->m_nState != kStateEnded;
  for (CommonControlInfo* c : m_nControlList)
    if (isOnPage(c) && c->m_nReadModeRelate && c->m_nControlType == eControlType_Audio &&
        (c->m_nSubType == kAudioNarration || c->m_nSubType == kAudioNarrationLike) && c->m_nState != kStateEnded)
      return true;
  return false;
}

// Companions are stopped first and the control itself last, except for an outro, which outroEnded
// handles without stopControl. For narration and music in read-to-me mode, the one that finishes
// last sets m_nPageEndReached.
void ISSpreadMonitor::stopControlRelateToTrigger(CommonControlInfo* c) {
  if (!c) return;
  if (c->m_nControlType == eControlType_Audio) {
    switch (c->m_nSubType) {
      case kAudioSisi:
        stopActive([](CommonControlInfo* a) { return isText(a, kTextSisi); });
        break;
      case kAudioVisualDictionary:
        stopActive([](CommonControlInfo* a) { return isText(a, kTextVisualDictionary); });
        break;
      case kAudioNarrationLike:
        stopActive([](CommonControlInfo* a) {
          return (a->m_nControlType == eControlType_Animation && a->m_nSubType == kAnimTouch) || isText(a, kTextWord) ||
                 isText(a, kTextSisi) || isText(a, kTextVisualDictionary);
        });
        break;
      case kAudioNarration:
        stopActive([](CommonControlInfo* a) { return isText(a, kTextStory); });
        // Music still playing puts the decision off to its own end. By then this narration has
        // been ended by the stopControl at the bottom, so narrationPending no longer counts it.
        if (activeMusicPlaying()) break;
        if (m_nReadMode == eReadMode_ReadToMe) {
          m_nPageEndReached = 1;
        } else {
          playAmbiAudio();
        }
        break;
      case kAudioMusic:
        if (m_nReadMode == eReadMode_ReadOnMyOwn) {
          // The music is ended before the ambience is triggered. The stopControl at the bottom
          // then runs a second time for it, which is harmless to the answer count because the
          // usage flags are already 0.
          stopControl(c);
          playAmbiAudio();
          break;
        }
        if (narrationPending()) break;
        if (m_nReadMode == eReadMode_ReadToMe) {
          m_nPageEndReached = 1;
        } else {
          stopControl(c);
          playAmbiAudio();
        }
        break;
      default:
        break;
    }
    stopControl(c);
    return;
  }
  if (c->m_nControlType != eControlType_Animation) {
    stopControl(c);
    return;
  }
  if (c->m_nSubType != kAnimOutro) {
    const bool touch = c->m_nSubType == kAnimTouch;
    // Read once before the loop, so stopping a control cannot change the answer for the ones after
    // it. Without a completion object, or while it is pending, sisi texts are left running.
    const bool sisiSettled = m_pSISICompletion && !m_pSISICompletion->m_nPending;
    stopActive([touch, sisiSettled](CommonControlInfo* a) {
      if (isAudio(a, kAudioLoopedEffect)) return true;
      if (!touch) return false;
      return isText(a, kTextWord) || (isText(a, kTextSisi) && sisiSettled);
    });
    stopControl(c);
    return;
  }
  outroEnded(c);
}

// The end of an outro animation: its followers start, or the page ends, or on
// a mini-game spread the game starts or is left.
void ISSpreadMonitor::outroEnded(CommonControlInfo* c) {
  // The outro does not pass through stopControl, so its state has to be set here.
  c->m_nState = kStateEnded;
  int none = 1;
  std::vector<CommonControlInfo*> followers = getOutroControls(none, c->m_nId, eControlType_Animation);
  for (CommonControlInfo* f : followers) triggerControl(f, nullptr);
  // When getOutroControls has cleared none, the followers carry the page on and its end is not
  // signalled yet.
  if (!none) return;
  if (!m_nIsMiniGameSpread) {
    m_nPageEndReached = 1;
    return;
  }
  stopAllControls();
  MinigameInfo* game = currentMiniGame();
  // On page 1 the outro leads into the game; on another page it leads out of it. Where launching
  // or leaving returns 0, the mini-game flag is already down and MsgOnNotifyEnd is thrown, so
  // nothing after this call runs in the callers up to the handler.
  if (m_nPageId == 1) {
    if (GMonitorCalls.LaunchMiniGame(game ? game->m_sName.c_str() : "")) return;
    m_nIsMiniGameSpread = 0;
    throw MsgOnNotifyEnd();
  }
  PlayerProfile* archive = GetTitleArchiver();
  ArchiveMess* mess = archive->data_of<ArchiveMess>();
  const int returnSpread = GMonitorCalls.GetSpreadIdForMiniGameReturn();
  const int returnPage = GMonitorCalls.GetSpreadPageIdForMiniGameReturn();
  // A game opened from the HUD, or a reader whose archived position is not the return page, goes
  // back to that page. Otherwise the code below moves on from the return page instead.
  if (GMonitorCalls.IsMiniGameFromHUD() || mess->GetLatestSpreadId() != returnSpread ||
      mess->GetLatestPageId() != returnPage) {
    m_nIsMiniGameSpread = 0;
    if (GMonitorCalls.ExitMiniGame(IStage::eMiniGameExit_ToReturnPage)) return;
    if (game) game->m_nPlayed = 1;
    throw MsgOnNotifyEnd();
  }
  loadAllPageInfoFromXML(returnSpread, returnPage);
  // Page ids count from 1, so page 3 is entry 2. An id outside the list gives null, which skips
  // the branch case and ends in the plain next-page command.
  PageInfo* page = returnPage >= 1 && returnPage <= static_cast<int>(m_nPageInfoList.size())
                       ? m_nPageInfoList[returnPage - 1]
                       : nullptr;
  if (page && page->m_nType == kPageBranch && page->m_nNextPageId != -1) {
    m_nIsMiniGameSpread = 0;
    // The return page is a branch with a known target, so that target is opened directly.
    // OpenSpread has to come before the throw, which ends the function.
    if (GMonitorCalls.ExitMiniGame(IStage::eMiniGameExit_KeepSpread) == 0) {
      if (game) game->m_nPlayed = 1;
      GMonitorCalls.OpenSpread(page->m_nNextSpreadId, page->m_nNextPageId, eReadMode_AsItIs);
      throw MsgOnNotifyEnd();
    }
    return;
  }
  onRecieveHUDNotify(eHUD_NextPage, 0);
}

int ISSpreadMonitor::playAmbiAudio() {
  for (CommonControlInfo* c : m_nControlList)
    if (isOnPage(c) && isAudio(c, kAudioAmbient)) triggerControl(c, nullptr);
  return 0;
}

int ISSpreadMonitor::stopAmbiAudio() {
  stopActive([](CommonControlInfo* a) { return isAudio(a, kAudioAmbient); });
  return 0;
}

std::string ISSpreadMonitor::recordingPath() const {
  return ISCore_GetAudioPathByPlatform() + ISCore_GetAudioNameBySpread();
}

int ISSpreadMonitor::checkIfHasRecordOnCurPage() {
  // The result is kept because playRecordVO and stopControl read the flag instead of asking for
  // the file again; after a page change it is stale until this runs.
  m_nHasRecordOnPage = ISCore_IsFileExisted(recordingPath()) && ISCore_IsUserRecordEnable() ? 1 : 0;
  return m_nHasRecordOnPage;
}

int ISSpreadMonitor::shouldPlayRecordVONow(CommonControlInfo* c) {
  return c && isText(c, kTextStory) && ISCore_IsUserRecordEnable() ? 1 : 0;
}

void ISSpreadMonitor::playRecordVO() {
  if (!m_nHasRecordOnPage) return;
  if (!m_pRecordVOControl) {
    // An id no sound record of the spread has.
    const int n = static_cast<int>(m_nAudioInfoList.size());
    auto taken = [this](int id) {
      for (AudioControlInfo* a : m_nAudioInfoList)
        if (a && a->m_nId == id) return true;
      return false;
    };
    int id;
    do {
      // The id falls in n to 2n, which is n + 1 candidates for at most n records, so a free one
      // exists and the loop can end. With 3 records the ids are 3 to 6. The unsigned casts keep a
      // negative random number from giving a negative remainder.
      id = n + static_cast<int>(static_cast<unsigned>(tMath::iRandom()) % static_cast<unsigned>(n + 1));
    } while (taken(id));
    AudioControlInfo* record = new AudioControlInfo;
    record->m_nId = id;
    record->m_nVolume = kRecordingVolume;
    record->m_nPlayingId = -1;
    m_nAudioInfoList.push_back(record);
    CommonControlInfo* c = new CommonControlInfo;
    c->m_nId = id;
    c->m_nPageId = 0;
    c->m_nLevel = 0;
    c->m_nControlType = eControlType_Audio;
    c->m_nSubType = kAudioNarration;
    c->m_nTriggerType = 0;
    c->m_nReadModeRelate = 1;
    // n is the list's size before the push_back, so it is the index of the new record: with 3
    // records there, index 3. The control is not put into m_nControlList here, which is why
    // narrationPending asks for it separately.
    c->m_nInfoIndex = n;
    m_pRecordVOControl = c;
  } else if (m_pRecordVOControl->m_nState == kStateStarted) {
    return;
  }
  AudioControlInfo* record = audioOf(m_pRecordVOControl);
  if (!record) return;
  // The control is reused from page to page, so the path is worked out again for each playing.
  record->m_sFilePath = recordingPath();
  m_pRecordVOControl->m_nTriggerReady = 1;
  triggerControl(m_pRecordVOControl, nullptr);
  if (_XUIOBJ* story = ISText_GetCurrentStory(-1, ISCore_GetSpread())) XuiElementSetShow(story, 1);
}

void ISSpreadMonitor::resetRecordVO() {
  if (!m_pRecordVOControl) return;
  // The record is found through the control's id, so this must come before the control is deleted.
  // Other controls hold indexes into this list; the record was appended at the end, so erasing it
  // leaves the indexes before it valid.
  for (auto it = m_nAudioInfoList.begin(); it != m_nAudioInfoList.end(); ++it) {
    if (*it && (*it)->m_nId == m_pRecordVOControl->m_nId) {
      delete *it;
      m_nAudioInfoList.erase(it);
      break;
    }
  }
  // Nothing active may point at it any more.
  for (auto it = m_nActiveControlList.begin(); it != m_nActiveControlList.end();)
    it = *it == m_pRecordVOControl ? m_nActiveControlList.erase(it) : it + 1;
  for (TriggerInfo* t : m_pRecordVOControl->m_nPreTriggerList) delete t;
  delete m_pRecordVOControl;
  m_pRecordVOControl = nullptr;
}

// Everything waiting or active is stopped first, so no leftover runs beside the replay. A
// recording then replaces the whole narration; without one, just the controls that begin a chain
// are started, and the others are left to their triggers.
void ISSpreadMonitor::rePlayStoryContent() {
  stopWaitingControls();
  stopCurActiveControls(0);
  if (checkIfHasRecordOnCurPage()) {
    playRecordVO();
    return;
  }
  // Whether one of c's pre-triggers is a control of the page without the
  // read-mode flag; a pre-trigger naming no control is traced.
  auto triggeredByPlainControl = [this](CommonControlInfo* c) {
    bool found = false;
    for (TriggerInfo* t : c->m_nPreTriggerList) {
      if (!t) continue;
      CommonControlInfo* trigger = findInfoNode(t->m_nId, static_cast<CONTROL_TYPE>(t->m_nControlType));
      if (!trigger) {
        TraceCategoryGuard guard(kTraceCategoryMonitor);
        trace(__FILE__, __LINE__, false, false, false, "[ISSpreadMonitorStop] trigger not found! id = %d, type = %s",
              t->m_nId, ControlTypeName(t->m_nControlType));
        continue;
      }
      // The loop goes on after a hit so that each pre-trigger naming no control is still traced.
      if (!trigger->m_nReadModeRelate) found = true;
    }
    return found;
  };
  // Walking by index and reading the size each round stays valid even if triggering a control
  // lengthens the list.
  for (std::size_t i = 0; i < m_nControlList.size(); ++i) {
    CommonControlInfo* c = m_nControlList[i];
    if (!isOnPage(c) || !c->m_nReadModeRelate) continue;
    bool start = false;
    // A story text triggered by a narration with the read-mode flag is not started here, since
    // that narration will bring it in. One triggered by a plain control is, because this loop does
    // not replay plain controls. Narration without pre-triggers starts at once.
    if (isText(c, kTextStory) && !c->m_nPreTriggerList.empty()) {
      start = triggeredByPlainControl(c);
    } else if (isAudio(c, kAudioNarration) || isAudio(c, kAudioNarrationLike)) {
      start = c->m_nPreTriggerList.empty() || triggeredByPlainControl(c);
    } else if (c->m_nControlType == eControlType_Animation && c->m_nSubType == kAnimTouch &&
               !c->m_nPreTriggerList.empty()) {
      start = triggeredByPlainControl(c);
    }
    if (start) triggerControl(c, nullptr);
  }
}

}  // namespace IStage
