// The page activity as the spread monitor runs it: the offer and the start,
// the question's opening, the presses and ends that arrive while it runs,
// the responses, the next question, the end of the run and the reader's
// stop. The questions, answers and records themselves are the activity
// runtime's (ISSpreadActivity).
#include <vector>

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISMonitorNotify.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/ISSpreadMonitorCallees.h"
#include "IStage/Core/ISSpreadMonitorKinds.h"
#include "IStage/Core/IStageApiProgress.h"
#include "IStage/Core/IStageApiText.h"
#include "IStage/Data/ISSpreadActivity.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiFocus.h"

namespace IStage {

namespace {

constexpr unsigned kTraceCategoryMonitor = 4;

constexpr CONTROL_USAGE_FLAG kUsageQuestion = 1;
constexpr CONTROL_USAGE_FLAG kUsageResponse = 2;
// The flag bits that mark a sound that must end before presses count again.
constexpr CONTROL_USAGE_FLAG kUsagePendingBits = 3;

// The activity's closing sound.
constexpr int kAudioClosing = 9;

bool isAudio(CommonControlInfo const* c, int subType) {
  return c && c->m_nControlType == eControlType_Audio && c->m_nSubType == subType;
}

}  // namespace

// --- the runtime, as the controls ask it ---

int ISSpreadMonitor::activityOnPage() { return IsActivityEnable(); }

// The null check on the runtime is made here; the short forwarding methods below go straight to
// m_pActivity and rely on it being set.
int ISSpreadMonitor::IsActivityEnable() const {
  return m_pActivity && m_pActivity->HasActivityOnCurrentPage(m_nPageId) ? 1 : 0;
}

// m_nAnsweredRight counts only together with an answered question, so a value left in it before an
// answer is given reads as 0.
int ISSpreadMonitor::activityAnsweredRight() {
  return m_pActivity->HasAnsweredQuestion() && m_pActivity->m_nAnsweredRight ? 1 : 0;
}

CommonControlInfo* ISSpreadMonitor::activityControl(int id, CONTROL_TYPE kind) {
  return m_pActivity->findControl(id, kind);
}

CommonControlInfo* ISSpreadMonitor::activityHintSound() { return m_pActivity->GetCurAudioHint(); }

std::vector<CommonControlInfo*> ISSpreadMonitor::activityRunningControls() {
  return m_pActivity->GetAllActivatingControls();
}

void ISSpreadMonitor::startActivity(int level) { m_pActivity->StartActivity(m_nPageId, level); }

void ISSpreadMonitor::endBadgePopup() { m_pActivity->EndBagePopup(); }

// The activity's part of the frame: its clock, and the question that follows
// once a badge popup has been answered.
void ISSpreadMonitor::updateActivityTimer(int ms) {
  ISSpreadActivity* a = m_pActivity;
  a->UpdateTimer(ms);
  if (a->IsTimeUp()) {
    killActivity();
    // killActivity can refuse to end the run when a new badge has to be shown first. The flag is
    // then still set and the rest of the frame goes on.
    if (!m_nInActivity) return;
  }
  // Past this line a badge popup was up and no badge check is outstanding, so the question it held
  // back may move on.
  if (a->m_nBadgeCheckPending || !a->m_nBadgePopup) return;
  if (a->HasAnsweredQuestion() && a->ShouldGoNextQuestion()) {
    goNextQuestion();
  } else if (m_nPendingAnswerCount == 0) {
    // The popup mark is cleared only if something started. Otherwise the question's sounds are
    // reset and the mark stays, so a later frame tries again.
    if (playQuestionFirstVO())
      a->m_nBadgePopup = 0;
    else
      a->ResetQuestionVO();
  }
}

// --- helpers ---

// Starts each control with the usage flag; the sounds that kept a pending
// bit are counted. 1 when any started.
int ISSpreadMonitor::startActivityControls(std::vector<CommonControlInfo*> const& controls, CONTROL_USAGE_FLAG flag) {
  int any = 0;
  for (CommonControlInfo* c : controls) {
    CONTROL_USAGE_FLAG usage = flag;
    // The control gets a copy of the flag, which triggerControl can change, so one control does
    // not affect the next. With flag 0 a null goes in and nothing is counted as pending.
    if (!triggerControl(c, flag ? &usage : nullptr)) continue;
    any = 1;
    // The end of such a sound lowers the count again in onActivityNotify. Until it is back to 0,
    // presses are ignored outside end-of-book questions.
    if (usage & kUsagePendingBits) ++m_nPendingAnswerCount;
  }
  return any;
}

void ISSpreadMonitor::emptyContainers() {
  // Both fields are reset together: the empty mark decides fullness and judging, while the answer
  // id is what the judging reports.
  for (ContainerInfo* container : m_nContainerInfoList) {
    if (!container) continue;
    container->m_nIsEmpty = 1;
    container->m_nAnswerId = -1;
  }
}

// The story text under root (null: the topmost scene) shown or hidden.
void ISSpreadMonitor::showStoryText(_XUIOBJ* root, int show) {
  if (_XUIOBJ* story = ISText_GetCurrentStory(-1, root)) XuiElementSetShow(story, show);
}

// --- the offer and the beginning ---

void ISSpreadMonitor::playActivityIntro() {
  if (!m_pActivity->m_pCurQuestion) {
    TraceCategoryGuard guard(kTraceCategoryMonitor);
    trace(__FILE__, __LINE__, false, false, false, "[ISSpreadMonitor] activity of page %d has no question", m_nPageId);
    return;
  }
  // The first offer sound that no other offer sound starts.
  CommonControlInfo* offer = nullptr;
  for (CommonControlInfo* c : m_nControlList) {
    if (!isOnPage(c) || !isAudio(c, kAudioOffer)) continue;
    // If offer B has offer A among its pre-triggers, B is chained and passed over. A is the one to
    // start, and B follows from A.
    bool chained = false;
    for (TriggerInfo* t : c->m_nPreTriggerList)
      if (t && isAudio(findInfoNode(t->m_nId, static_cast<CONTROL_TYPE>(t->m_nControlType)), kAudioOffer))
        chained = true;
    if (!chained) {
      offer = c;
      break;
    }
  }
  if (offer && triggerControl(offer, nullptr)) ++m_nPendingAnswerCount;
  // With the activity menu already up, a repeated call plays the offer sound but leaves the menus
  // alone.
  if (GMonitorCalls.IsActivityMenuShown()) return;
  GMonitorCalls.ShowMenu(0);
  GMonitorCalls.ShowActivityMenu(1);
  if (offer) return;
  // Without an offer the activity begins at once; HUD command 4 does that
  // once the menu is up.
  if (GMonitorCalls.IsActivityMenuShown())
    onRecieveHUDNotify(eHUD_Activity, 0);
  else
    beginActivity();
}

void ISSpreadMonitor::beginActivity() {
  ISSpreadActivity* a = m_pActivity;
  // A set that came out empty has nothing to ask.
  if (!a->m_pCurQuestion) {
    TraceCategoryGuard guard(kTraceCategoryMonitor);
    trace(__FILE__, __LINE__, false, false, false, "[ISSpreadMonitor] activity of page %d has no question", m_nPageId);
    return;
  }
  GMonitorCalls.ShowMenu(0);
  // Set before the rebinding and the music: the record tanks refill from the question only while
  // this flag is set, and playActivityMusic returns at once without it.
  m_nInActivity = 1;
  // Drops what the offer sound added. It must come before playQuestionFirstVO, which counts the
  // question's own sounds.
  m_nPendingAnswerCount = 0;
  ISCore_RebindMonitorObjects();
  ISCore_EnableActivityReplay(1);
  const int type = questionType();
  if (type == kQuestionDropped) {
    showStoryText(ISCore_CurrentScene(IStage::eLayer_Spread), 0);
    showStoryText(nullptr, 0);
    for (ContainerInfo* container : m_nContainerInfoList)
      if (container) container->m_nIsEmpty = 1;
  } else if (type == kQuestionEndOfBook) {
    GMonitorCalls.EOB_ResetTexts(nullptr);
    GMonitorCalls.EOB_ShowTexts(1, nullptr);
    GMonitorCalls.EOB_EnableTexts(1, -1, nullptr);
  }
  // Makes the closing sounds idle again, since playActivityOutro starts only idle ones. Without
  // it, a second run on the page could end without them.
  resetActivityOutro();
  playQuestionFirstVO();
  playActivityMusic();
}

// --- the question ---

int ISSpreadMonitor::playQuestionFirstVO() {
  // Returns 1 if at least one intro control started. Callers use a 0 to reset the question's
  // sounds and try later, and the words light up only together with a sound that started.
  const std::vector<CommonControlInfo*> intro = m_pActivity->GetQuestionIntroControl();
  const int started = startActivityControls(intro, kUsageQuestion);
  if (started) lightQuestionWords();
  return started;
}

void ISSpreadMonitor::lightQuestionWords() {
  // Copied: the activity's lists are rebuilt by the next question asked.
  const std::vector<CommonControlInfo*> texts = m_pActivity->GetAnswerTextTank();
  for (CommonControlInfo* c : texts) {
    if (c->m_nSubType != kTextStory) continue;
    TextInfo const* record = textOf(c);
    // Started without a usage flag: the words keep no answer waiting.
    if (record && !record->m_sTimeParam.empty()) triggerControl(c, nullptr);
  }
}

// Returns 1 as soon as something follows the control, even if none of it could be started, so the
// caller stops looking for responses. Follow-ups of a drop question get no usage flag and do not
// block presses.
int ISSpreadMonitor::playActivityQuestion(int id, CONTROL_TYPE kind) {
  const std::vector<CommonControlInfo*> next = m_pActivity->GetNextQuestionControls(id, kind);
  if (next.empty()) return 0;
  startActivityControls(next, questionType() == kQuestionDropped ? 0 : kUsageQuestion);
  return 1;
}

// Triggers whatever responds to the control and counts the sounds that must end first. As with the
// follow-ups, 1 means that responses exist, not that they started.
int ISSpreadMonitor::playActivityAnswerResponse(int id, CONTROL_TYPE kind) {
  const std::vector<CommonControlInfo*> responses = m_pActivity->GetAnswerResponseControls(id, kind);
  if (responses.empty()) return 0;
  if (questionType() == kQuestionDropped) {
    // A copy, because stopping a control may alter the active list during the loop. The music is
    // spared so that it runs on under the response.
    const std::vector<CommonControlInfo*> active = m_nActiveControlList;
    for (CommonControlInfo* c : active)
      if (c->m_nControlType == eControlType_Audio && c->m_nSubType != kAudioMusic && c->m_nState == kStateStarted)
        stopControl(c);
  }
  for (CommonControlInfo* c : responses) {
    CONTROL_USAGE_FLAG usage = kUsageResponse;
    // The running flag is read after the trigger: if starting the response ended the activity, the
    // count stays at the 0 that killActivity left.
    if (triggerControl(c, &usage) && (usage & kUsagePendingBits) && m_nInActivity) ++m_nPendingAnswerCount;
  }
  return 1;
}

// --- presses and ends inside the activity ---

void ISSpreadMonitor::onActivityNotify(ISMonitorNotify* notify) {
  ISSpreadActivity* a = m_pActivity;
  int id = notify->m_nControlId;
  const CONTROL_TYPE kind = static_cast<CONTROL_TYPE>(notify->m_nControlType);
  const int type = questionType();
  // An animation end or press without an id means nothing to a drop question, and is dropped
  // before it can stop waiting controls.
  if (id == -1 && kind == eControlType_Animation && type == kQuestionDropped) return;

  if (notify->m_nIsPress != 1) {
    stopWaitingControls();
    if (CommonControlInfo* c = a->findControl(id, kind)) {
      if (c->m_nControlType == eControlType_Audio && c->m_nSubType != kAudioEffect) c->m_nState = kStateEnded;
      if (c->m_nUsageFlags & kUsagePendingBits) {
        // The usage flags are cleared at the first end, so a second end of the same control cannot
        // lower the count twice. The test for a count above 0 covers an end that arrives after the
        // count was reset.
        c->m_nUsageFlags = 0;
        AudioControlInfo* record = KindRecord(m_nAudioInfoList, c, eControlType_Audio);
        if (record && record->m_nPlayingId != -1 && m_nPendingAnswerCount > 0) --m_nPendingAnswerCount;
      }
    }
  } else {
    // A press counts when answers are accepted, no badge popup is up and no counted sound is still
    // running. End-of-book questions skip the last condition, so the reader may answer over the
    // sound.
    if (!a->m_nAcceptAnswer || a->m_nBadgePopup || (m_nPendingAnswerCount != 0 && type != kQuestionEndOfBook)) return;
    CommonControlInfo* c = a->findControl(id, kind);
    // A press that names nothing of the question is no answer (-1: a press
    // outside every answer, which is one).
    if (!c && id != -1) return;
    stopWaitingControls();
    stopCurActiveControls(0);
    // For a drop question, the press of an animation hands in the answer. From here on the id of
    // the control it triggers is used, and further presses are refused until
    // updateActivityControls has judged the containers.
    if (type == kQuestionDropped && kind == eControlType_Animation) {
      ISCore_EnableActivityReplay(0);
      if (c) {
        id = getNextControlIdAsTrigger(c)->m_nId;
        a->AddAnswerCount(1);
        a->m_nAcceptAnswer = 0;
        a->m_nHintStage = -1;
      }
    } else if (type == kQuestionEndOfBook && kind == eControlType_Text && c && c->m_nSubType == kActivityRight) {
      // One right answer closes an end-of-book question: the texts are disabled, and
      // goNextQuestion enables them and takes answers again.
      a->m_nAcceptAnswer = 0;
      GMonitorCalls.EOB_EnableTexts(0, -1, nullptr);
    }
  }
  updateActivityControls(id, kind);
}

void ISSpreadMonitor::updateActivityControls(int id, CONTROL_TYPE kind) {
  ISSpreadActivity* a = m_pActivity;
  // While a badge popup is up nothing moves on from here; updateActivityTimer picks the question
  // up afterwards.
  if (a->m_nBadgePopup || !a->m_pCurQuestion) return;
  if (questionType() == kQuestionDropped) {
    if (!a->HasAnsweredQuestion()) {
      if (kind == eControlType_Text) a->m_nHintStage = 0;
    } else {
      CommonControlInfo* confirm = kind == eControlType_Text ? a->findControl(id, kind) : nullptr;
      // The confirm control leads to the judging, which returns a response. From there on id and
      // kind name that response, so the lookups below find what follows it rather than the confirm
      // control.
      if (confirm && confirm->m_nSubType == kActivityRight) {
        CommonControlInfo* response = getActivityAnswerTrigger(confirm);
        a->m_nAcceptAnswer = 1;
        a->m_nHintStage = 0;
        // Without its response control the judged answer plays nothing.
        if (!response) return;
        id = response->m_nId;
        kind = static_cast<CONTROL_TYPE>(response->m_nControlType);
      }
    }
    // Follow-ups of the question come first, then responses, then the move towards the end. The
    // first step that finds something ends the call, and the end of what it started brings the
    // next call.
    if (playActivityQuestion(id, kind)) return;
    if (id == eHUD_OverlayClosed && kind == eControlType_HUDButton) {
      showStoryText(nullptr, 1);
      GMonitorCalls.ShowActivityMenu(0);
    }
    if (playActivityAnswerResponse(id, kind) || !a->ShouldGoNextQuestion()) return;
    // The containers are emptied once no response is left to play, for a wrong answer too. Only a
    // right one goes on to end the activity.
    emptyContainers();
    if (!a->m_nAnsweredRight) return;
    // The popup closing after a right answer would end the activity under
    // its right response: the response's own end comes back here.
    if (m_nPendingAnswerCount != 0) return;
    if (CommonControlInfo* end = a->GetActivityEndAudio()) {
      if (!a->IsEndPageShowed()) a->endPageShow(1);
      triggerControl(end, nullptr);
    } else {
      killActivity();
    }
    return;
  }

  // Other question types take the same order: follow-ups, then responses while unanswered. After
  // an answer the next question is preferred over a response if the activity is ready for it.
  if (playActivityQuestion(id, kind)) return;
  if (!a->HasAnsweredQuestion()) {
    playActivityAnswerResponse(id, kind);
    return;
  }
  if (a->ShouldGoNextQuestion()) {
    goNextQuestion();
    return;
  }
  if (playActivityAnswerResponse(id, kind)) return;
  if (questionType() == kQuestionEndOfBook) XuiElementSetFocus(nullptr);
  // Without an open badge check, a question that may not advance is asked again from its intro,
  // which gives the reader another try.
  if (!a->m_nBadgeCheckPending) {
    if (!a->ShouldGoNextQuestion()) {
      playQuestionFirstVO();
      return;
    }
  } else {
    // Counting the row of right answers may bring up a badge popup. In that case the advance waits
    // for updateActivityTimer.
    a->AddCAInARowRecordCount();
    if (a->m_nBadgePopup || !a->ShouldGoNextQuestion()) return;
  }
  // Runs once more without a real control, because the steps since the check above may have made
  // the question ready. That check then leads to goNextQuestion.
  updateActivityControls(-1, eControlType_Audio);
}

// --- the next question and the end ---

void ISSpreadMonitor::goNextQuestion() {
  ISSpreadActivity* a = m_pActivity;
  if (!a->IsLastQuestion()) {
    a->GoNextQuestion();
    // Follows GoNextQuestion, since the record tanks are filled from the question that is current
    // when they are asked for.
    ISCore_RebindMonitorObjects();
    if (questionType() == kQuestionEndOfBook) {
      GMonitorCalls.EOB_ResetTexts(nullptr);
      GMonitorCalls.EOB_EnableTexts(1, -1, nullptr);
      a->m_nAcceptAnswer = 1;
    }
    if (playQuestionFirstVO())
      a->m_nBadgePopup = 0;
    else
      a->ResetQuestionVO();
    return;
  }
  // After the last question the end page is put up once, then the closing audio is triggered.
  // Without such audio there is nothing to wait for, so the run ends right here.
  if (!a->IsEndPageShowed()) a->endPageShow(1);
  if (CommonControlInfo* end = a->GetActivityEndAudio())
    triggerControl(end, nullptr);
  else
    killActivity();
}

// Returns 1 when the run has ended. 0 means that none was running or that a badge popup keeps it
// open, so callers cannot take the end for granted.
int ISSpreadMonitor::killActivity() {
  ISSpreadActivity* a = m_pActivity;
  if (!m_nInActivity) return 0;
  // Read before the runtime is stopped, since the branches below still need the type of the
  // question that was running.
  const int type = questionType();
  if (type == kQuestionDropped && a->m_nBadgeCheckPending && !a->m_nBadgePopup) {
    // A newly earned badge shows first; HUD command 16 ends the run.
    a->AddCAInARowRecordCount();
    if (a->m_nBadgePopup) return 0;
  }
  if (a->IsEndPageShowed()) a->endPageShow(0);
  // Cleared before the controls are stopped, so anything they set off no longer finds a running
  // activity, and a second killActivity returns at once.
  m_nInActivity = 0;
  if (type == kQuestionDropped) {
    for (CommonControlInfo* c : activityRunningControls()) stopControl(c);
  } else {
    // The order matters: the closing sounds are started after everything has been stopped, or they
    // would be cut off at once. A drop question stops its own running controls and plays no
    // closing sound here.
    stopAllControls();
    playActivityOutro();
  }
  a->CheckCANumRecord();
  a->Stop();
  reInit();
  GMonitorCalls.ShowMenu(1);
  GMonitorCalls.ShowActivityMenu(0);
  GMonitorCalls.EOB_ShowTexts(0, nullptr);
  ISCore_ClearPopupPages(IStage::eLayer_Question, nullptr);
  m_nPendingAnswerCount = 0;
  playAmbiAudio();
  return 1;
}

// Ends the run without the closing sounds or the badge counting of killActivity. A nonzero restart
// keeps the ordinary menu hidden, because the activity is about to begin again.
void ISSpreadMonitor::stopActivityByUser(int restart) {
  ISSpreadActivity* a = m_pActivity;
  if (!m_nInActivity) {
    // Not running but with its menu up means the activity has only been offered. The offer is
    // stopped and the ordinary menu comes back, whatever restart says.
    if (GMonitorCalls.IsActivityMenuShown()) {
      stopAllControls();
      GMonitorCalls.ShowMenu(1);
      GMonitorCalls.ShowActivityMenu(0);
      a->RestartFromBeginning(0);
    }
    m_nPendingAnswerCount = 0;
    return;
  }
  const int type = questionType();
  bool finish = false;
  if (type == kQuestionDropped) {
    for (ContainerInfo* container : m_nContainerInfoList)
      if (container) container->m_nIsEmpty = 1;
    GMonitorCalls.Close(nullptr);
    a->m_nUserStopArg = restart;
  }
  // Leaving a drop question for good also restores the story text that beginActivity hid. With
  // restart it takes the other branch, where the text stays hidden for the new run.
  if (type == kQuestionDropped && !restart) {
    showStoryText(ISCore_CurrentScene(IStage::eLayer_Spread), 1);
    stopAllControls();
    m_nInActivity = 0;
    a->RestartFromBeginning(0);
    reInit();
    GMonitorCalls.ShowActivityMenu(0);
    ISCore_ClearPopupPages(IStage::eLayer_Question, nullptr);
    finish = true;
  } else {
    if (type == kQuestionEndOfBook) GMonitorCalls.EOB_ShowTexts(0, nullptr);
    stopAllControls();
    m_nInActivity = 0;
    a->RestartFromBeginning(restart);
    reInit();
    GMonitorCalls.ShowActivityMenu(0);
    ISCore_ClearPopupPages(IStage::eLayer_Question, nullptr);
    // With restart, HUD command 5 starts the activity again.
    finish = !restart;
  }
  // Rebinding comes after m_nInActivity was cleared, so the record tanks are no longer refilled
  // from the question.
  if (finish) {
    ISCore_RebindMonitorObjects();
    GMonitorCalls.ShowMenu(1);
    showStoryText(nullptr, 1);
  }
  m_nPendingAnswerCount = 0;
}

// --- replays, the closing sound and the music ---

void ISSpreadMonitor::replayQuestionVO() {
  if (!m_nInActivity) return;
  stopCurActiveControls(0);
  m_pActivity->ResetQuestionVO();
  // A drop question is not replayed in place: its popup and containers are torn down and the run
  // is stopped for a restart. Other types just play their intro again.
  if (questionType() == kQuestionDropped)
    stopActivityByUser(1);
  else
    playQuestionFirstVO();
}

void ISSpreadMonitor::replayCurVD() {
  // Goes from the word last recorded to its page and then to whatever the page triggers. If no
  // word was recorded, or the word or its page is not found, no control is triggered.
  if (!m_pVDCompletion) return;
  stopWaitingControls();
  stopCurActiveControls(0);
  CommonControlInfo* word = nullptr;
  for (CommonControlInfo* c : m_nControlList) {
    if (!isOnPage(c) || c->m_nControlType != eControlType_Text || c->m_nSubType != kTextVisualDictionary ||
        c->m_nTriggerType != 1)
      continue;
    // The word is recognised by its text, the only thing the completion record keeps. The first
    // match on the page is taken.
    TextInfo* record = textOf(c);
    if (record && record->m_sContent == m_pVDCompletion->m_sTextName) {
      word = c;
      break;
    }
  }
  if (!word) return;
  CommonControlInfo* page = nullptr;
  for (CommonControlInfo* c : m_nControlList) {
    if (isOnPage(c) && c->m_nControlType == eControlType_VDPage &&
        isControlTrigger(c, word->m_nId, eControlType_Text)) {
      page = c;
      break;
    }
  }
  if (!page) return;
  // The page control itself is not triggered, just the controls that follow it directly. Those
  // with a delay are left out.
  for (CommonControlInfo* c : m_nControlList)
    if (isControlTrigger(c, page->m_nId, eControlType_VDPage) && isControlReadyToBeTriggered(c) && c->m_nDelayTime == 0)
      triggerControl(c, nullptr);
  // Marks the record pending again, so the end of the replayed chain is counted as a completion
  // like the first one.
  m_pVDCompletion->m_nPending = 1;
}

// Starts the idle closing sounds of the page that have trigger type 1. resetActivityOutro covers
// the same set, so the two conditions have to stay alike.
void ISSpreadMonitor::playActivityOutro() {
  for (CommonControlInfo* c : m_nControlList)
    if (isOnPage(c) && isAudio(c, kAudioClosing) && c->m_nTriggerType == 1 && c->m_nState == kStateIdle)
      triggerControl(c, nullptr);
}

void ISSpreadMonitor::resetActivityOutro() {
  for (CommonControlInfo* c : m_nControlList)
    if (isOnPage(c) && isAudio(c, kAudioClosing) && c->m_nTriggerType == 1) c->m_nState = kStateIdle;
}

// Plays the music that is tied to an offer sound, although the offer itself is over by now; the
// link serves to find the right music.
void ISSpreadMonitor::playActivityMusic() {
  if (!m_nInActivity) return;
  for (CommonControlInfo* c : m_nControlList) {
    if (!isOnPage(c) || !isAudio(c, kAudioMusic)) continue;
    for (TriggerInfo* t : c->m_nPreTriggerList) {
      if (!t || !isAudio(findInfoNode(t->m_nId, static_cast<CONTROL_TYPE>(t->m_nControlType)), kAudioOffer)) continue;
      // Music that is already playing is stopped first, so it begins from a fresh start with the
      // question.
      if (c->m_nState == kStateStarted) stopControl(c);
      triggerControl(c, nullptr);
    }
  }
}

}  // namespace IStage
