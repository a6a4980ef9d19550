// The spread monitor's side of the activity's answers: the boxes a pressed
// answer animation opens, the drop containers of a word-order question and
// their judging, the records page elements bind to while the activity runs,
// and the completion records behind the SISI and visual-dictionary badges.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Base/Math/float/tMath.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISShakeDragInfo.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/ISSpreadMonitorCallees.h"
#include "IStage/Core/ISSpreadMonitorKinds.h"
#include "IStage/Core/IStageApiAchievement.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/Core/IStageApiSpread.h"
#include "IStage/Data/ISSpreadActivity.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

namespace {

constexpr unsigned kTraceCategoryMonitor = 4;

// Achievements counted by id when a SISI word or a dictionary entry is done.
constexpr int kAchievementVisualDictionary = 2;
constexpr int kAchievementSisi = 3;

// A null control matches no kind, so a call to this test can come first in a condition and guard
// the field reads after it, as the SISI check below does.
bool is(CommonControlInfo const* c, int kind, int subType) {
  return c && c->m_nControlType == kind && c->m_nSubType == subType;
}

// The word-order popup shown on the popup page, the topmost first (the
// page's children are the boxes; the shake hint may sit above the popup).
_XUIOBJ* shakeAndDragPopup() {
  ISShakeAndDragOps const& row = GApiElementOps.shakeAndDrag;
  _XUIOBJ* page = ISCore_GetPopupPage();
  _XUIOBJ* child = nullptr;
  // The child stays null when there is no popup page or the page has no children, so the loop is
  // skipped and the caller gets null.
  if (page) XuiElementGetLastChild(page, &child);
  while (child) {
    if (ISApiIsInstance(child, row.szClass, row.SetControlId != nullptr)) return child;
    // Starts as null in each round, so the walk ends if the call finds no earlier sibling and
    // leaves it unset.
    _XUIOBJ* previous = nullptr;
    XuiElementGetPrev(child, &previous);
    child = previous;
  }
  return nullptr;
}

}  // namespace

// --- answer animations ---

// 1 started, 0 failed, -1 when there was nothing to ask (the control keeps
// its state).
int ISSpreadMonitor::activeAnswerAnimation(CommonControlInfo* c) {
  ISSpreadActivity* a = m_pActivity;
  const int type = questionType();
  if (type == kQuestionPressed) {
    const std::vector<CommonControlInfo*> answers = a->GetYesNoAnswerId();
    if (answers.empty()) return -1;
    // -1 stands for an answer without a matching record. The first record of each name wins, so a
    // second "Yes" further down the list changes nothing.
    int yes = -1;
    int no = -1;
    for (CommonControlInfo* answer : answers) {
      AnimationControlInfo* record = animationOf(answer);
      if (!record) continue;
      if (yes == -1 && record->m_sSourceName == "Yes") yes = answer->m_nId;
      if (no == -1 && record->m_sSourceName == "No") no = answer->m_nId;
    }
    GMonitorCalls.MessageBox_YesNo(yes, no, ISCore_CurrentScene(IStage::eLayer_Question));
    // Read after the box has been opened, since it is the current box's id that is wanted.
    // closeAnswerBox later finds the box again by this stored id.
    if (AnimationControlInfo* own = animationOf(c)) own->m_nInstanceId = GMonitorCalls.CurrentMessageBoxInstanceId();
  } else if (type == kQuestionDropped) {
    // The first pre-trigger tells two uses of an animation apart: one that follows a container
    // plays inside the popup that is already open, any other opens the popup from the question's
    // text and containers.
    TriggerInfo const* first = c->m_nPreTriggerList.empty() ? nullptr : c->m_nPreTriggerList.front();
    if (first && first->m_nControlType == eControlType_Container) {
      AnimationControlInfo* record = animationOf(c);
      return record && playShakeAndDragTimeline(c, record) ? 1 : 0;
    }
    const std::vector<CommonControlInfo*> next = a->GetNextQuestionControls(c->m_nId, eControlType_Animation);
    TextInfo* text = nullptr;
    for (CommonControlInfo* n : next)
      if (n->m_nControlType == eControlType_Text && (text = textOf(n))) break;
    if (text) {
      ShakeDragInfo info;
      info.m_nControlId = c->m_nId;
      info.m_sText = text->m_sContent;
      // The three lists are parallel: entry i of each describes the same container. A container
      // without a record is left out of all three, and one without accepted answers still adds -1,
      // so the positions stay in step.
      for (CommonControlInfo* k : a->GetContainerTank()) {
        ContainerInfo* container = KindRecord(m_nContainerInfoList, k, eControlType_Container);
        if (!container) continue;
        info.m_nDragIndexList.push_back(std::atoi(container->m_sPositionKey.c_str()));
        info.m_nContainerIdList.push_back(container->m_nId);
        info.m_nAnswerIdList.push_back(container->m_nCorrectIdList.empty() ? -1 : container->m_nCorrectIdList.front());
      }
      GMonitorCalls.ShowShakeAndDrag(c->m_nId, &info);
    }
  }
  return 1;
}

// The open word-order popup plays the record's timeline for the control; a
// failure reports the control's end at once, so what follows it still runs.
int ISSpreadMonitor::playShakeAndDragTimeline(CommonControlInfo* c, AnimationControlInfo* record) {
  _XUIOBJ* popup = shakeAndDragPopup();
  if (popup) GApiElementOps.shakeAndDrag.SetControlId(popup, c->m_nId, c->m_nControlType);
  // A missing popup and a timeline that would not start share the failure path below, so popup may
  // still be null there.
  if (popup && ISSpread_TimelineGoTo(record->m_sStartFrameLabel.c_str(), 1, popup)) return 1;
  {
    TraceCategoryGuard guard(kTraceCategoryMonitor);
    trace(__FILE__, __LINE__, false, false, false,
          "[ISSpreadMonitor] StoryAnim: ISSpread_TimelineGoTo failed: %s, id = %d, eAT_StoryAnim",
          record->m_sStartFrameLabel.c_str(), c->m_nId);
  }
  // The outro is the one kind whose end is reported here. Other animations that fail return 0
  // without a notification.
  if (c->m_nSubType == kAnimOutro) {
    ISMonitorNotify end{popup, 0, c->m_nId, c->m_nControlType, 0};
    OnNotify(&end);
  }
  return 0;
}

void ISSpreadMonitor::closeAnswerBox(AnimationControlInfo* record) {
  if (_XUIOBJ* box = GMonitorCalls.MessageBoxFromInstanceId(record->m_nInstanceId)) GMonitorCalls.Close(box);
}

// --- drop containers ---

ContainerInfo* ISSpreadMonitor::containerRecord(int containerId) {
  return KindRecord(m_nContainerInfoList, m_pActivity->GetContainer(containerId), eControlType_Container);
}

// Fills a container, or empties it for answerId -1, then looks at the whole tank again, so a
// single change can trigger the confirm button or take it back. Judging also calls this to throw
// out wrong answers.
void ISSpreadMonitor::SetContainerAnswer(int containerId, int answerId) {
  ISSpreadActivity* a = m_pActivity;
  ContainerInfo* container = containerRecord(containerId);
  if (!container) return;
  if (answerId == -1) {
    container->m_nAnswerId = -1;
    container->m_nIsEmpty = 1;
  } else {
    container->m_nAnswerId = answerId;
    container->m_nIsEmpty = 0;
    // Sounds that follow the container are triggered on filling, not on emptying.
    const std::vector<CommonControlInfo*> next = a->GetNextQuestionControls(containerId, eControlType_Container);
    for (CommonControlInfo* c : next)
      if (c->m_nControlType == eControlType_Audio) triggerControl(c, nullptr);
  }
  const std::vector<CommonControlInfo*> tank = a->GetContainerTank();
  // An activity without containers does not count as full, and neither does one where a container
  // has no record. With three containers and two filled, full is false; filling the third makes it
  // true and triggers the confirm button.
  bool full = !tank.empty();
  for (CommonControlInfo* k : tank) {
    ContainerInfo* record = KindRecord(m_nContainerInfoList, k, eControlType_Container);
    if (!record || record->m_nIsEmpty) full = false;
  }
  CommonControlInfo* confirm = a->GetConfirmButton();
  if (full) {
    if (confirm) triggerControl(confirm, nullptr);
    a->m_nHintStage = 1;
    a->resetConfirmAudio();
  } else if (confirm && confirm->m_nState == kStateStarted) {
    if (CommonControlInfo* out = a->GetOutConfirmButton()) triggerControl(out, nullptr);
    // Reset by hand, so that emptying a second container finds the confirm button no longer
    // started and does not trigger the out control again.
    confirm->m_nState = kStateIdle;
    a->m_nHintStage = 0;
  }
}

// A container is right when it holds one of its accepted answers; any other
// content is taken out again.
std::vector<ShakeDragAnswerResult> ISSpreadMonitor::GetAnswerResultTank() {
  ISSpreadActivity* a = m_pActivity;
  std::vector<ShakeDragAnswerResult> results;
  // The pairs are gathered before judging, because SetContainerAnswer asks the activity for its
  // tank again while the loop below runs.
  std::vector<std::pair<int, ContainerInfo*>> containers;
  for (CommonControlInfo* k : a->GetContainerTank())
    if (ContainerInfo* record = KindRecord(m_nContainerInfoList, k, eControlType_Container))
      containers.emplace_back(k->m_nId, record);
  int right = 0;
  for (auto const& [id, record] : containers) {
    // The answer id is copied before the container may be emptied, so the result still names the
    // rejected answer. Results keep the order of the containers.
    results.push_back({record->m_nAnswerId, 0});
    std::vector<int> const& accepted = record->m_nCorrectIdList;
    if (!record->m_nIsEmpty && std::find(accepted.begin(), accepted.end(), record->m_nAnswerId) != accepted.end()) {
      results.back().m_nIsRight = 1;
      ++right;
    } else if (!accepted.empty()) {
      SetContainerAnswer(id, -1);
    }
  }
  CommonControlInfo* confirm = a->GetConfirmButton();
  // SetContainerAnswer has usually taken the confirm button back already when it emptied
  // something. This catches the case where the set is not fully right but the button is still
  // started.
  if (right != static_cast<int>(containers.size()) && confirm && confirm->m_nState == kStateStarted) {
    if (CommonControlInfo* out = a->GetOutConfirmButton()) triggerControl(out, nullptr);
    confirm->m_nState = kStateIdle;
  }
  return results;
}

int ISSpreadMonitor::IsContainerEmpty(int containerId) const {
  ContainerInfo const* record =
      KindRecord(m_nContainerInfoList, m_pActivity->GetContainer(containerId), eControlType_Container);
  // An id that leads to no record gives 0, the same value as a filled container.
  return record ? record->m_nIsEmpty : 0;
}

// Judges the containers and returns the control that responds, which may be null. It is more than
// a query: wrong answers are taken out, and the popup or the whole run may be closed before it
// returns. The argument is not used.
CommonControlInfo* ISSpreadMonitor::getActivityAnswerTrigger(CommonControlInfo*) {
  ISSpreadActivity* a = m_pActivity;
  const std::vector<ShakeDragAnswerResult> results = GetAnswerResultTank();
  int right = 0;
  for (ShakeDragAnswerResult const& r : results) right += r.m_nIsRight ? 1 : 0;
  if (right == static_cast<int>(results.size())) {
    a->m_nHintStage = -1;
    // The response is fetched before the restart, while the activity still stands at the question
    // just answered.
    CommonControlInfo* response = a->GetAnswerTriggerControl(eAnswerType_Right);
    a->RestartFromBeginning(0);
    GMonitorCalls.Close(nullptr);
    return response;
  }
  CommonControlInfo* response =
      a->GetAnswerTriggerControl(right == 0 ? eAnswerType_WrongSecondKind : eAnswerType_WrongFirstKind);
  // A wrong answer can still finish the question. Then the popup closes, the story text comes back
  // and the run ends, while the response found above is still returned to the caller.
  if (a->ShouldGoNextQuestion()) {
    a->m_nHintStage = -1;
    GMonitorCalls.Close(nullptr);
    showStoryText(ISCore_CurrentScene(IStage::eLayer_Spread), 1);
    a->endPageShow(1);
    killActivity();
  }
  return response;
}

// --- the records elements bind to ---

std::vector<AnimationControlInfo*>& ISSpreadMonitor::GetAnimationInfoTank() {
  // While the activity runs, the list is refilled from the current question on each call, so
  // entries read from an earlier call may be gone. Outside it, the list of the last run is
  // returned unchanged.
  if (m_nInActivity) {
    m_nNeedIdAnimList.clear();
    for (CommonControlInfo* c : m_pActivity->GetQuestionAnimTank())
      if (AnimationControlInfo* record = animationOf(c)) m_nNeedIdAnimList.push_back(record);
  }
  return m_nNeedIdAnimList;
}

// Works as GetAnimationInfoTank does, for the question's texts: refilled inside the activity, left
// as it was outside. The reference returned is to the member itself.
std::vector<TextInfo*>& ISSpreadMonitor::GetTextInfoTank() {
  if (m_nInActivity) {
    m_nNeedIdTextList.clear();
    for (CommonControlInfo* c : m_pActivity->GetQuestionoTextTank())
      if (TextInfo* record = textOf(c)) m_nNeedIdTextList.push_back(record);
  }
  return m_nNeedIdTextList;
}

// Each call on a page with an activity shuffles the answers anew, so two calls can give different
// orders. Callers that must agree on the order have to share one result.
std::vector<TextInfo*>& ISSpreadMonitor::GetActivitySelectionTextTank() {
  if (!IsActivityEnable()) return m_nSelectionTextList;
  std::vector<TextInfo*> texts;
  for (CommonControlInfo* c : m_pActivity->GetAnswerTextTank())
    if (TextInfo* record = textOf(c)) texts.push_back(record);
  const std::size_t n = texts.size();
  // The cast to unsigned before the modulo keeps a negative random number from giving a negative
  // index. With n at 0 the loop does not run, so nothing is divided by zero.
  for (std::size_t i = 0; i < n; ++i) std::swap(texts[i], texts[static_cast<unsigned>(tMath::iRandom()) % n]);
  m_nSelectionTextList = std::move(texts);
  return m_nSelectionTextList;
}

// Falls back to the visual-dictionary texts when there are no answers to show. It goes through the
// shuffling call above, so the answer order changes here too.
std::vector<TextInfo*>& ISSpreadMonitor::GetTextTankForTextButton() {
  std::vector<TextInfo*>& answers = GetActivitySelectionTextTank();
  return answers.empty() ? GetVDTextTank() : answers;
}

// One control with at least one response is enough. Null entries are skipped and an empty list
// gives 0.
int ISSpreadMonitor::isQuestionValid(const std::vector<CommonControlInfo*>& controls) const {
  for (CommonControlInfo* c : controls)
    if (c && !m_pActivity->GetAnswerResponseControls(c->m_nId, static_cast<CONTROL_TYPE>(c->m_nControlType)).empty())
      return 1;
  return 0;
}

// --- completion records ---

void ISSpreadMonitor::checkForSISICompletionRecord(CommonControlInfo* c, int press) {
  if (!c) return;
  if (press) {
    if (!m_pSISICompletion) m_pSISICompletion = new CompletionRecord;
    // Recorded just for an idle text that is started by its own trigger type 1. Any other press
    // leaves the earlier name and its pending mark untouched.
    TextInfo* record = c->m_nTriggerType == 1 && c->m_nState == kStateIdle && is(c, eControlType_Text, kTextSisi)
                           ? textOf(c)
                           : nullptr;
    if (record) {
      m_pSISICompletion->m_sTextName = record->m_sContent;
      m_pSISICompletion->m_nPending = 1;
    }
    return;
  }
  if (!m_pSISICompletion || !m_pSISICompletion->m_nPending) return;
  auto sisi = [](CommonControlInfo const* k) {
    return is(k, eControlType_Text, kTextSisi) || is(k, eControlType_Audio, kAudioSisi);
  };
  if (!sisi(c)) return;
  // The end of one link is not the end of the chain: if another SISI control on the page is ready
  // and waits for this one, the record stays pending until that control ends in turn.
  for (CommonControlInfo* k : m_nControlList) {
    if (!sisi(k) || k->m_nTriggerReady != 1 || !isOnPage(k)) continue;
    for (TriggerInfo* t : k->m_nPreTriggerList)
      if (t && t->m_nId == c->m_nId && t->m_nControlType == c->m_nControlType) return;
  }
  // Cleared before counting, so a further end without a new press does not count the word again.
  m_pSISICompletion->m_nPending = 0;
  ISCore_CheckCountIdAchievement(kAchievementSisi, m_pSISICompletion->m_sTextName);
}

// Same two steps as the SISI record: a press stores the word, a later end counts it. Here an
// animation may be part of the chain as well.
void ISSpreadMonitor::checkForVDCompletionRecord(CommonControlInfo* c, int press) {
  if (!c) return;
  if (press) {
    if (!m_pVDCompletion) m_pVDCompletion = new CompletionRecord;
    TextInfo* record =
        c->m_nTriggerType == 1 && c->m_nState == kStateIdle && is(c, eControlType_Text, kTextVisualDictionary)
            ? textOf(c)
            : nullptr;
    if (record) {
      m_pVDCompletion->m_sTextName = record->m_sContent;
      m_pVDCompletion->m_nPending = 1;
    }
    return;
  }
  if (!m_pVDCompletion || !m_pVDCompletion->m_nPending) return;
  if (!is(c, eControlType_Text, kTextVisualDictionary) && !is(c, eControlType_Animation, kAnimVisualDictionary) &&
      !is(c, eControlType_Audio, kAudioVisualDictionary))
    return;
  for (CommonControlInfo* k : m_nControlList) {
    // Unlike the SISI check, a ready control of any kind that waits for this one holds the count
    // back.
    if (k->m_nTriggerReady != 1 || !isOnPage(k)) continue;
    for (TriggerInfo* t : k->m_nPreTriggerList)
      if (t && t->m_nId == c->m_nId && t->m_nControlType == c->m_nControlType) return;
  }
  m_pVDCompletion->m_nPending = 0;
  ISCore_CheckCountIdAchievement(kAchievementVisualDictionary, m_pVDCompletion->m_sTextName);
}

}  // namespace IStage
