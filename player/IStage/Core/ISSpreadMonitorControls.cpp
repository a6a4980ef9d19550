// The spread monitor's controls and triggers: when a page's controls start
// (page entry, pre-triggers, presses, delays) and what starting one does for
// each kind and sub-type.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISMonitorNotify.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/ISSpreadMonitorCallees.h"
#include "IStage/Core/ISSpreadMonitorKinds.h"
#include "IStage/Core/IStageApiAnim.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/Core/IStageApiProgress.h"
#include "IStage/Core/IStageApiSnd.h"
#include "IStage/Core/IStageApiSpread.h"
#include "IStage/Core/IStageApiText.h"
#include "IStage/Data/ISSpreadActivity.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

namespace {

constexpr unsigned kTraceCategoryMonitor = 4;

// The do/while makes the macro a single statement, so it can follow an if without braces, and the
// category guard lasts for just this one trace.
#define MONITOR_TRACE(category, ...)                             \
  do {                                                           \
    TraceCategoryGuard guard(category);                          \
    trace(__FILE__, __LINE__, false, false, false, __VA_ARGS__); \
  } while (0)

bool isTouchAnimation(_XUIOBJ* obj) {
  return ISApiIsInstance(obj, GApiElementOps.touchAnimation.szClass, GApiElementOps.touchAnimation.PlayAnimation);
}

bool isScene(_XUIOBJ* obj) {
  return ISApiIsInstance(obj, GApiElementOps.scene.szClass, GApiElementOps.scene.SetControlId);
}

void recordControl(_XUIOBJ* obj, CommonControlInfo const* c) {
  if (isTouchAnimation(obj) && GApiElementOps.touchAnimation.SetControlId)
    GApiElementOps.touchAnimation.SetControlId(obj, c->m_nId);
}

// Returns a printable name even for a null or unnamed object, so the result can go straight into a
// %s.
char const* objectId(_XUIOBJ* obj) {
  char const* id = nullptr;
  if (obj) XuiElementGetId(obj, &id);
  return id ? id : "<noname>";
}

}  // namespace

// --- lookups shared by the control machinery ---

bool ISSpreadMonitor::isOnPage(CommonControlInfo const* c) const {
  // Level 0 belongs to every level of its page: at level 2, controls of level 0 and 2 pass and one
  // of level 1 does not.
  return c && c->m_nPageId == m_nPageId && (c->m_nLevel == 0 || c->m_nLevel == m_nLevel);
}

// The three lookups below can give null for a control of another kind, and their callers test for
// it.
AnimationControlInfo* ISSpreadMonitor::animationOf(CommonControlInfo const* c) const {
  return KindRecord(m_nAnimationInfoList, c, eControlType_Animation);
}
AudioControlInfo* ISSpreadMonitor::audioOf(CommonControlInfo const* c) const {
  return KindRecord(m_nAudioInfoList, c, eControlType_Audio);
}
TextInfo* ISSpreadMonitor::textOf(CommonControlInfo const* c) const {
  return KindRecord(m_nTextInfoList, c, eControlType_Text);
}

int ISSpreadMonitor::questionType() const { return m_pActivity ? m_pActivity->m_nQuestionType : 0; }

void ISSpreadMonitor::addActive(CommonControlInfo* c) { m_nActiveControlList.push_back(c); }

// --- starting ---

int ISSpreadMonitor::triggerControl(CommonControlInfo* c, CONTROL_USAGE_FLAG* flags) {
  if (!c) return 0;
  // The flags go both ways: the caller's value is copied in here, and what is left after the start
  // is written back at the end.
  if (flags) c->m_nUsageFlags = *flags;
  int result = 0;
  switch (c->m_nControlType) {
    case eControlType_Animation:
      // An animation keeps only the high byte and a sound other than music only the low byte:
      // 0x0102 becomes 0x0100 for the one and 0x0002 for the other. Music keeps both.
      c->m_nUsageFlags &= 0xFF00u;
      result = activeAnimation(c);
      break;
    case eControlType_Audio:
      if (c->m_nSubType != kAudioMusic) c->m_nUsageFlags &= 0xFFu;
      result = activeAudio(c);
      break;
    case eControlType_Text:
      result = activeText(c);
      break;
    case eControlType_VDPage: {
      VDInfo* record = KindRecord(m_nVDInfoList, c, eControlType_VDPage);
      // A negative result means that no box came up; the control then stays out of the active list
      // and its state is not changed.
      if (record && GMonitorCalls.ShowVDBox(c->m_nId, record) >= 0) {
        c->m_nState = kStateStarted;
        addActive(c);
        result = 1;
      }
      break;
    }
    default:
      break;
  }
  // A control that reports no start holds no flags, so the caller reads back 0.
  if (!result) c->m_nUsageFlags = 0;
  if (flags) *flags = c->m_nUsageFlags;
  return result;
}

int ISSpreadMonitor::activeAudio(CommonControlInfo* c) {
  AudioControlInfo* record = audioOf(c);
  if (!record) {
    // The state moves on even without a record, so getOutroControls, which takes only idle
    // controls, passes it over.
    c->m_nState = kStateStarted;
    return 0;
  }
  // The recorded voice's path is used as it stands; other sounds are looked up under the spread's
  // audio folder.
  const std::string path =
      c == m_pRecordVOControl ? record->m_sFilePath : m_nSpreadResource.m_sAudioFolderPath + record->m_sFilePath;
  trace(nullptr, 0, false, false, false, "[ISSpreadMonitorControls] Audio File Name: %s\n",
        record->m_sFilePath.c_str());
  ISSndPlayPayload request;
  request.dwCallerId = static_cast<std::uint32_t>(c->m_nId);
  request.nVolume = record->m_nVolume;
  request.hObj = m_pTargetObject;
  const bool activity = m_nInActivity != 0;
  int instance = -1;
  switch (c->m_nSubType) {
    case kAudioMusic:
      if (activity) request.bLoop = 1;
      instance = ISSnd_PlayMusic(path.c_str(), &request);
      // Story music joins the active list, where activeMusicPlaying looks for it. In an activity
      // it loops and stays off the list.
      if (!activity) addActive(c);
      break;
    case kAudioEffect:
      // Outside an activity a started effect is not played a second time until its state changes.
      if (c->m_nState == kStateStarted && !activity) return 0;
      instance = ISSnd_PlaySFX(path.c_str(), &request);
      break;
    case kAudioAmbient:
      if (activity) {
        instance = ISSnd_PlaySpeech(path.c_str(), &request);
        addActive(c);
        break;
      }
      // Ambient sound gives way to story music. Returning here leaves the state as it was, so the
      // control can be tried again later.
      if (activeMusicPlaying()) return 0;
      request.bLoop = 1;
      // Ambient plays at nine tenths of its volume, for example 72 for 80. In Read to Me it is
      // started at volume 0 rather than skipped.
      request.nVolume = m_nReadMode == eReadMode_ReadToMe ? 0 : record->m_nVolume * 9 / 10;
      instance = ISSnd_PlayAmbient(path.c_str(), &request);
      break;
    case kAudioLoopedEffect:
      request.bLoop = 1;
      instance = ISSnd_PlaySFX(path.c_str(), &request);
      addActive(c);
      break;
    default:
      // Narration sync is never switched on: the story text keeps the clock.
      instance = ISSnd_PlaySpeech(path.c_str(), &request);
      addActive(c);
      break;
  }
  // The id is stored even when the play failed, and the state still becomes started; only the
  // return value tells the caller about the -1.
  record->m_nPlayingId = instance;
  c->m_nState = kStateStarted;
  // Looping activity music reports 0 although it plays, since there is no end to wait for;
  // triggerControl then clears its flags.
  if (c->m_nSubType == kAudioMusic && activity) return 0;
  return instance != -1 ? 1 : 0;
}

bool ISSpreadMonitor::activeMusicPlaying() const {
  for (CommonControlInfo* a : m_nActiveControlList)
    if (a->m_nControlType == eControlType_Audio && a->m_nSubType == kAudioMusic && a->m_nState != kStateEnded)
      return true;
  return false;
}

// Plays the animation of the element named by the record under the spread's
// scene: 1 started (or nothing there to play), 0 when the play failed.
int ISSpreadMonitor::playElementAnimation(CommonControlInfo* c, AnimationControlInfo* record) {
  _XUIOBJ* element = ISCore_FindObject(record->m_sSourceName.c_str(), m_pTargetObject, nullptr);
  // A missing element counts as started, so activeAnimation still puts the control on the active
  // list.
  if (!element) return 1;
  // The element gets the control's id before it plays, so the id is already in place when the
  // animation begins.
  recordControl(element, c);
  if (ISAnim_Play(element, record->m_sStartFrameLabel.c_str(), nullptr)) return 1;
  MONITOR_TRACE(kTraceCategoryAll, "[ISSpreadMonitor] ISAnim_Play failed: %s, %s", objectId(element),
                record->m_sStartFrameLabel.c_str());
  return 0;
}

// The spread scene's (or the given scene's) timeline to the record's frame;
// a failure reports the end at once when asked, so dependants still run.
int ISSpreadMonitor::playSceneTimeline(CommonControlInfo* c, AnimationControlInfo* record, _XUIOBJ* scene,
                                       bool reportFailure) {
  // Without a given scene the monitor's target object is used, and the current spread only when
  // that is missing too.
  if (!scene) scene = m_pTargetObject ? m_pTargetObject : ISCore_GetSpread();
  if (isScene(scene)) GApiElementOps.scene.SetControlId(scene, c->m_nId, c->m_nControlType);
  if (ISSpread_TimelineGoTo(record->m_sStartFrameLabel.c_str(), 1, scene)) return 1;
  MONITOR_TRACE(kTraceCategoryMonitor,
                "[ISSpreadMonitor] StoryAnim: ISSpread_TimelineGoTo failed: %s, id = %d, eAT_StoryAnim",
                record->m_sStartFrameLabel.c_str(), c->m_nId);
  if (reportFailure) {
    // The end is reported from inside this call, before it returns 0. Dependent controls may
    // therefore already have started, and states may have changed, by the time the caller goes on.
    ISMonitorNotify end{scene, 0, c->m_nId, c->m_nControlType, 0};
    OnNotify(&end);
  }
  return 0;
}

// Marks the control started first, then plays according to its sub-type, and puts it on the active
// list only when the start succeeded. A failed start leaves the state at started, except for an
// answer that asks nothing.
int ISSpreadMonitor::activeAnimation(CommonControlInfo* c) {
  AnimationControlInfo* record = animationOf(c);
  // Needed only for the answer case below, which has to undo the change of state.
  const int previous = c->m_nState;
  c->m_nState = kStateStarted;
  if (!record) return 0;
  int started = 0;
  switch (c->m_nSubType) {
    case kAnimNothing:
      c->m_nUsageFlags = 0;
      return 0;
    case kAnimStory:
      // In an activity with this question type a hint box takes the place of the timeline, and an
      // instance number of 0 or more counts as started.
      if (m_nInActivity && questionType() == kQuestionDropped) {
        started = GMonitorCalls.MessageBox_ShakeHint(c->m_nId) >= 0;
        break;
      }
      started = playSceneTimeline(c, record, nullptr, true);
      break;
    case kAnimVisualDictionary: {
      _XUIOBJ* popup = ISCore_GetCurrentPopupPage(nullptr);
      if (!popup) {
        // With no popup open there is nothing to animate, yet the control counts as started and
        // goes on the active list.
        started = 1;
        break;
      }
      // The class is looked up only when its play function is registered; otherwise the element
      // stays null and the branch below handles it.
      _XUIOBJ* element =
          GApiElementOps.touchAnimation.PlayAnimation
              ? ISCore_FindFirstOfObject("Animation", popup, XuiFindClass(GApiElementOps.touchAnimation.szClass))
              : nullptr;
      if (!isTouchAnimation(element)) {
        MONITOR_TRACE(kTraceCategoryMonitor, "[ISSpreadMonitor] VDItem : Animation control\"%s\" not found! path = %s",
                      "Animation", objectId(popup));
        started = 1;
        break;
      }
      recordControl(element, c);
      started = ISAnim_Play(element, record->m_sStartFrameLabel.c_str(), nullptr);
      if (!started)
        MONITOR_TRACE(kTraceCategoryMonitor, "[ISSpreadMonitor] VDItem : ISAnim_Play failed: %s, %s", objectId(element),
                      record->m_sStartFrameLabel.c_str());
      break;
    }
    case kAnimAnswer:
      started = activeAnswerAnimation(c);
      // A yes/no question without answers asks nothing.
      if (started < 0) {
        c->m_nState = previous;
        return 0;
      }
      break;
    case kAnimOutro:
      // An outro runs in one of three ways: the shake-and-drag timeline in an activity of this
      // question type, the element's own animation on a mini-game spread, or the spread's timeline
      // elsewhere.
      if (m_nInActivity && questionType() == kQuestionDropped) {
        started = playShakeAndDragTimeline(c, record);
      } else if (m_nIsMiniGameSpread) {
        // An empty label on a mini-game spread plays nothing but still counts as started.
        started = record->m_sStartFrameLabel.empty() ? 1 : playElementAnimation(c, record);
      } else {
        started = playSceneTimeline(c, record, nullptr, false);
      }
      break;
    case kAnimClue: {
      // Without a label the clue only starts its dependent controls and does not become active
      // itself. With one, the element's animation must start first, or the clue controls are not
      // started.
      if (record->m_sStartFrameLabel.empty()) {
        startClueControls(record);
        return 0;
      }
      if (!playElementAnimation(c, record)) return 0;
      startClueControls(record);
      started = 1;
      break;
    }
    default:
      if (record->m_sStartFrameLabel.empty()) return 0;
      started = playElementAnimation(c, record);
      break;
  }
  if (!started) return 0;
  addActive(c);
  return 1;
}

// The clue controls of the record's element for the story's clue index.
void ISSpreadMonitor::startClueControls(AnimationControlInfo const* record) {
  // The clue index counts from 0 while the ids in the settings count from 1, so index 0 matches a
  // setting that lists id 1.
  const int clue = ISCore_GetClueIndex();
  for (PageClueSetting* page : m_nPageClueList) {
    if (!page || page->m_sSourceName != record->m_sSourceName) continue;
    for (ClueSetting* setting : page->m_nClueList) {
      if (!setting || setting->m_nAudioIdList.empty()) continue;
      bool listed = false;
      for (int id : setting->m_nClueIdList) listed = listed || id == clue + 1;
      if (!listed) continue;
      // Only the first audio entry is used, and it is a position in the control list rather than a
      // control id, hence the range check.
      const int index = setting->m_nAudioIdList.front();
      if (index < 0 || index >= static_cast<int>(m_nControlList.size())) continue;
      CommonControlInfo* control = m_nControlList[index];
      // A control that has to wait is not started here; shouldControlWait decides that.
      if (!shouldControlWait(control, index)) triggerControl(control, nullptr);
    }
  }
}

int ISSpreadMonitor::activeText(CommonControlInfo* c) {
  TextInfo* record = textOf(c);
  if (!record) {
    c->m_nState = kStateStarted;
    return 0;
  }
  switch (c->m_nSubType) {
    case kTextStory: {
      // Refreshes m_nHasRecordOnPage, which the test below relies on.
      checkIfHasRecordOnCurPage();
      c->m_nState = kStateStarted;
      // The story text does not play when the page has a recording or user recording is enabled.
      // The state is already started by then, so the control no longer looks idle.
      if (m_nHasRecordOnPage || ISCore_IsUserRecordEnable()) return 0;
      if (!ISText_PlayStory(-1, nullptr)) return 0;
      addActive(c);
      return 1;
    }
    case kTextVisualDictionary:
      // With trigger type 1 this returns without touching the state; other trigger types play like
      // the sub-type below.
      if (c->m_nTriggerType == 1) return 0;
      [[fallthrough]];
    case kTextSisi:
      return playSisiText(c, record);
    case kTextNothing:
      c->m_nState = kStateStarted;
      return 0;
    default:
      return highlightText(c, record);
  }
}

// A word element for the record: its own linked word, else the word of
// another text record of the page with the same letters and content.
_XUIOBJ* ISSpreadMonitor::findSisiWord(_XUIOBJ* story, TextInfo const* record) {
  // Tries the directly linked word first and searches for a twin only when that word is not an
  // active text element.
  _XUIOBJ* word = nullptr;
  ISText_FindWord(story, record->m_nLinkedId, &word);
  if (isActiveText(word)) return word;
  // Holds the content of the linked word's record, for comparing words by their letters when the
  // ids differ.
  std::string linkedContent;
  for (TextInfo* t : m_nTextInfoList)
    if (t && t->m_nId == record->m_nLinkedId) linkedContent = t->m_sContent;
  for (CommonControlInfo* other : m_nControlList) {
    if (!isOnPage(other) || other->m_nControlType != eControlType_Text) continue;
    TextInfo* t = textOf(other);
    if (!t || t == record || t->m_nSubIdList != record->m_nSubIdList || t->m_sContent != record->m_sContent) continue;
    // The twin's linked word may have another id if its content is the same: a record linked to
    // word 12 matches one linked to word 40 when both words read "cat".
    bool sameWord = t->m_nLinkedId == record->m_nLinkedId;
    if (!sameWord && !linkedContent.empty())
      for (TextInfo* w : m_nTextInfoList)
        if (w && w->m_nId == t->m_nLinkedId && w->m_sContent == linkedContent) sameWord = true;
    if (!sameWord) continue;
    _XUIOBJ* candidate = nullptr;
    ISText_FindWord(story, t->m_nLinkedId, &candidate);
    if (isActiveText(candidate)) return candidate;
  }
  return nullptr;
}

int ISSpreadMonitor::playSisiText(CommonControlInfo* c, TextInfo* record) {
  c->m_nState = kStateStarted;
  _XUIOBJ* story = ISText_GetCurrentStory(-1, nullptr);
  if (!story) return 0;
  _XUIOBJ* word = findSisiWord(story, record);
  if (!word) return 0;
  // Turns the comma-separated content into letter positions, taking each part's first position
  // from the sub-id list. "sh, op" with sub-ids 5 and 9 gives 5, 6, 9, 10.
  std::vector<int> letters;
  std::size_t start = 0;
  for (std::size_t part = 0; start <= record->m_sContent.size(); ++part) {
    std::size_t comma = record->m_sContent.find(',', start);
    if (comma == std::string::npos) comma = record->m_sContent.size();
    std::size_t from = start;
    // Skips one space after a comma. The bound keeps an empty part from reading past its end and
    // the subtraction below from wrapping.
    if (from < comma && record->m_sContent[from] == ' ') ++from;
    // A part without a sub-id of its own counts from 0.
    const int first = part < record->m_nSubIdList.size() ? record->m_nSubIdList[part] : 0;
    for (std::size_t k = 0; k < comma - from; ++k) letters.push_back(first + static_cast<int>(k));
    // After the last part this lands one past the size, which ends the loop; a trailing comma
    // gives one more, empty part.
    start = comma + 1;
  }
  if (!ISText_PlaySisi(word, letters.data(), static_cast<int>(letters.size()))) return 0;
  addActive(c);
  return 1;
}

int ISSpreadMonitor::highlightText(CommonControlInfo* c, TextInfo* record) {
  c->m_nState = kStateStarted;
  _XUIOBJ* story = ISText_GetCurrentStory(-1, nullptr);
  if (!story) return 0;
  _XUIOBJ* word = nullptr;
  // A control with a nonzero trigger type highlights its own word or fails. Only type 0 goes on to
  // look for a twin on the page.
  if (c->m_nTriggerType != 0) {
    if (!ISText_Highlight(story, record->m_nId, 1, &word, 0)) return 0;
    addActive(c);
    return 1;
  }
  ISText_FindWord(story, record->m_nId, &word);
  if (isActiveText(word)) {
    ISText_Highlight(story, record->m_nId, 1, &word, 0);
    addActive(c);
    return 1;
  }
  // -1 stands for an empty list, so two records without sub-ids match each other.
  const int firstSub = record->m_nSubIdList.empty() ? -1 : record->m_nSubIdList.front();
  for (CommonControlInfo* other : m_nControlList) {
    if (!isOnPage(other) || other->m_nTriggerType != 1 || other->m_nControlType != eControlType_Text) continue;
    TextInfo* t = textOf(other);
    if (!t || t->m_nId == record->m_nId || t->m_sContent != record->m_sContent) continue;
    if ((t->m_nSubIdList.empty() ? -1 : t->m_nSubIdList.front()) != firstSub) continue;
    ISText_Highlight(story, t->m_nId, 1, &word, 0);
    // The twin is marked started and listed as active in place of the control asked for, so later
    // handling of the active list meets the twin.
    other->m_nState = kStateStarted;
    addActive(other);
    return 1;
  }
  return 0;
}

bool ISSpreadMonitor::isActiveText(_XUIOBJ* obj) {
  return ISApiIsInstance(obj, GApiElementOps.activeText.szClass, GApiElementOps.activeText.BeginHighlight);
}

// --- triggers ---

int ISSpreadMonitor::isControlTrigger(CommonControlInfo* c, int id, CONTROL_TYPE kind) {
  // Tells whether the given id and kind are among the control's pre-triggers. A match also makes a
  // control of trigger type 0 ready, so the call changes state and has to come before a readiness
  // test.
  if (!c) return 0;
  for (TriggerInfo* t : c->m_nPreTriggerList) {
    if (!t || t->m_nId != id || t->m_nControlType != kind) continue;
    if (c->m_nTriggerType == 0) c->m_nTriggerReady = 1;
    return 1;
  }
  return 0;
}

int ISSpreadMonitor::isControlReadyToBeTriggered(CommonControlInfo* c) {
  if (!isOnPage(c) || c->m_nTriggerReady != 1) return 0;
  // A control tied to the read mode starts only outside Read on My Own, and only when the page has
  // no recording.
  if (!c->m_nReadModeRelate) return 1;
  return m_nReadMode != eReadMode_ReadOnMyOwn && !m_nHasRecordOnPage ? 1 : 0;
}

int ISSpreadMonitor::isTriggerAbleToActive(CommonControlInfo* c) {
  switch (c->m_nControlType) {
    case eControlType_Animation: {
      AnimationControlInfo* record = animationOf(c);
      // An animation without a label has nothing to play, so it ends at once and loses its
      // readiness. Its dependants can still run, because checkAndActiveControls goes on through
      // the list.
      if (record && record->m_sStartFrameLabel.empty()) {
        c->m_nState = kStateEnded;
        c->m_nTriggerReady = 0;
        return 0;
      }
      return 1;
    }
    case eControlType_Text:
      if (c->m_nSubType == kTextSisi) {
        c->m_nTriggerReady = 0;
        return 0;
      }
      return 1;
    case eControlType_Audio:
      // A sound never starts itself on a press.
      if (c->m_nState == kStateStarted) {
        c->m_nState = kStateEnded;
        c->m_nTriggerReady = 0;
      }
      return 0;
    default:
      return 1;
  }
}

void ISSpreadMonitor::waitOrTrigger(CommonControlInfo* c, int index) {
  if (!shouldControlWait(c, index)) triggerControl(c, nullptr);
}

// Carries an event from one control through the whole list: the source may start itself if its
// trigger type is 1, and controls naming it as a pre-trigger are started or made ready. The list
// order is the order in which they start.
void ISSpreadMonitor::checkAndActiveControls(CommonControlInfo* source) {
  if (!source) return;
  // Records whether a dependent control was handed on; an offer sound uses it after the loop to
  // decide what follows.
  int fired = 0;
  for (std::size_t i = 0; i < m_nControlList.size(); ++i) {
    CommonControlInfo* c = m_nControlList[i];
    const int index = static_cast<int>(i);
    // This branch does not pass through the pre-trigger test, so a source listed among its own
    // pre-triggers is not handled twice.
    if (c == source && source->m_nTriggerType == 1) {
      if (isTriggerAbleToActive(source)) {
        waitOrTrigger(source, index);
      } else if (m_nIsMiniGameSpread && source->m_nControlType == eControlType_Animation &&
                 source->m_nSubType == kAnimOutro) {
        // True ends the pass, as the mini-game is being launched or left and the rest of the list
        // must not start. The call can also leave by an exception.
        if (leaveMiniGameFromOutro()) return;
      }
      continue;
    }
    if (!isControlTrigger(c, source->m_nId, static_cast<CONTROL_TYPE>(source->m_nControlType))) {
      // A pressed animation takes readiness away from other ready press controls of kind animation
      // or text that do not depend on it, so an earlier offer to press does not linger.
      if (source->m_nControlType == eControlType_Animation && source->m_nTriggerType == 1 &&
          source->m_nSubType != kAnimNothing && c->m_nTriggerReady == 1 && c->m_nTriggerType == 1 &&
          (c->m_nControlType == eControlType_Animation || c->m_nControlType == eControlType_Text))
        c->m_nTriggerReady = 0;
      continue;
    }
    // The isControlTrigger call above has already made a dependant of trigger type 0 ready, so it
    // can start right here.
    if (isControlReadyToBeTriggered(c)) {
      waitOrTrigger(c, index);
      fired = 1;
      continue;
    }
    // A sound that follows a source tied to the read mode starts without being ready. It counts as
    // fired even when it is not on the current page.
    if (source->m_nReadModeRelate && c->m_nControlType == eControlType_Audio) {
      if (isOnPage(c)) waitOrTrigger(c, index);
      fired = 1;
    } else if (m_nReadMode != eReadMode_ReadOnMyOwn && m_nHasRecordOnPage && shouldPlayRecordVONow(c)) {
      playRecordVO();
    } else if (c->m_nTriggerType == 1) {
      // A press control is only made ready here; it starts when it is itself the source of a later
      // call.
      c->m_nTriggerReady = 1;
    }
  }
  // The rest concerns only an offer sound outside mini-games.
  if (m_nIsMiniGameSpread || source->m_nControlType != eControlType_Audio || source->m_nSubType != kAudioOffer) return;
  // If something followed the offer, the activity menu is shown unless it is already up. If
  // nothing did, the pending answers are dropped and the activity notification is sent instead.
  if (fired) {
    if (!GMonitorCalls.IsActivityMenuShown()) {
      GMonitorCalls.ShowMenu(0);
      GMonitorCalls.ShowActivityMenu(1);
    }
  } else {
    m_nPendingAnswerCount = 0;
    onRecieveHUDNotify(eHUD_Activity, 0);
  }
}

// A pressed mini-game outro that cannot start itself: the mini-game is
// launched from its intro, left from its outro, or the branch page follows.
// True when the propagation ends here.
bool ISSpreadMonitor::leaveMiniGameFromOutro() {
  // The controls are stopped before any of the ways out, since each of them moves away from this
  // page.
  stopAllControls();
  MinigameInfo* game = currentMiniGame();
  int status;
  // On page 1 the outro launches the game. A nonzero result means it was taken up; on zero the
  // spread stops counting as a mini-game and the exception ends the notification.
  if (m_nPageId == 1) {
    status = GMonitorCalls.LaunchMiniGame(game ? game->m_sName.c_str() : "");
    if (status) return true;
    m_nIsMiniGameSpread = 0;
    throw MsgOnNotifyEnd();
  }
  // The branch page follows only when the return spread has a previous spread in the reading path
  // and the last page record is a branch. The total is checked before it is used to index the
  // list.
  ArchiveReadingPath* path = GetTitleArchiver()->data_of<ArchiveReadingPath>();
  const int total = static_cast<int>(m_nPageInfoList.size());
  if (path->getPreviousSpreadId(GMonitorCalls.GetSpreadIdForMiniGameReturn()) != -1 && total > 0 &&
      m_nPageInfoList[total - 1] && m_nPageInfoList[total - 1]->m_nType == kPageBranch) {
    onRecieveHUDNotify(eHUD_NextPage, 0);
    return true;
  }
  status = GMonitorCalls.ExitMiniGame(IStage::eMiniGameExit_ToReturnPage);
  if (status) return true;
  m_nIsMiniGameSpread = 0;
  // Reached only when the exit call returned 0, so the game is marked as played just on that path.
  if (game) game->m_nPlayed = 1;
  throw MsgOnNotifyEnd();
}

MinigameInfo* ISSpreadMonitor::currentMiniGame() const {
  // The index may lie outside the list, so callers must expect null.
  if (m_nMiniGameIndex < 0 || m_nMiniGameIndex >= static_cast<int>(m_nMiniGameInfoList.size())) return nullptr;
  return m_nMiniGameInfoList[m_nMiniGameIndex];
}

// Finds the press control that should answer for the same element or word as the given one. A
// ready candidate wins at once; otherwise the first collected one without pre-triggers is made
// ready. If none fits, the given control itself comes back.
CommonControlInfo* ISSpreadMonitor::getNextControlIdAsTrigger(CommonControlInfo* c) {
  if (!c) return c;
  std::vector<CommonControlInfo*> collected;
  if (c->m_nControlType == eControlType_Animation) {
    AnimationControlInfo* own = animationOf(c);
    if (!own) return c;
    for (AnimationControlInfo* record : m_nAnimationInfoList) {
      if (!record || record->m_sSourceName != own->m_sSourceName) continue;
      if (m_nInActivity) {
        // In an activity the first control of trigger type 1 is taken, whether it is ready or not.
        CommonControlInfo* found = activityControl(record->m_nId, eControlType_Animation);
        if (found && found->m_nTriggerType == 1) return found;
        continue;
      }
      CommonControlInfo* candidate = findInfoNode(record->m_nId, eControlType_Animation);
      if (!candidate || candidate->m_nTriggerType != 1) continue;
      if (candidate->m_nTriggerReady != 1) {
        collected.push_back(candidate);
      } else {
        // Back to idle, so that a control which has already run can be started again.
        candidate->m_nState = kStateIdle;
        return candidate;
      }
    }
  } else if (c->m_nControlType == eControlType_Text) {
    TextInfo* own = textOf(c);
    if (!own) return c;
    const int firstSub = own->m_nSubIdList.empty() ? -1 : own->m_nSubIdList.front();
    for (std::size_t i = 0; i < m_nTextInfoList.size(); ++i) {
      TextInfo* record = m_nTextInfoList[i];
      if (!record || record->m_sContent != own->m_sContent) continue;
      if ((record->m_nSubIdList.empty() ? -1 : record->m_nSubIdList.front()) != firstSub) continue;
      CommonControlInfo* candidate = findInfoNode(record->m_nId, eControlType_Text);
      // The lookup goes by id alone, so the node must also point back to this very record;
      // otherwise another record with the same id would be taken for it.
      if (!candidate || candidate->m_nInfoIndex != static_cast<int>(i) || candidate->m_nTriggerType != 1) continue;
      if (candidate->m_nTriggerReady == 1) return candidate;
      collected.push_back(candidate);
    }
  }
  for (CommonControlInfo* candidate : collected) {
    // Without pre-triggers nothing else would make this control ready again, so it is done here.
    if (candidate->m_nPreTriggerList.empty()) {
      candidate->m_nState = kStateIdle;
      candidate->m_nTriggerReady = 1;
      return candidate;
    }
    if (candidate->m_nTriggerReady == 1) {
      candidate->m_nState = kStateIdle;
      return candidate;
    }
  }
  return c;
}

// --- page entry ---

int ISSpreadMonitor::TriggerEnterSceneControls() {
  ArchiveReadingPath* path = GetTitleArchiver()->data_of<ArchiveReadingPath>();
  if (m_nIsMiniGameSpread) {
    // Entering page 1 sets choice 5 to 1, the value triggerChoicePageControls reads on page 2
    // unless it is changed in between.
    if (m_nPageId == 1) path->setMinigameChoiceId(static_cast<ArchiveReadingPath::MINIGAME_CHOICE_TYPE>(5), 1);
    if (m_nPageId == 2) {
      triggerChoicePageControls();
      return 0;
    }
  }
  // Has to run before the loop, because the readiness test reads whether the page has a recording.
  checkIfHasRecordOnCurPage();
  initClueVisual();
  const int endOfBook = hasEOB(m_nPageId);
  for (std::size_t i = 0; i < m_nControlList.size(); ++i) {
    CommonControlInfo* c = m_nControlList[i];
    // Controls with pre-triggers are left for checkAndActiveControls, which starts them when their
    // source reports.
    if (!c->m_nPreTriggerList.empty() || !isControlReadyToBeTriggered(c)) continue;
    if (shouldControlWait(c, static_cast<int>(i))) continue;
    // On a page with the end of the book, offer sounds are not started on entry.
    if (endOfBook && c->m_nControlType == eControlType_Audio && c->m_nSubType == kAudioOffer) continue;
    triggerControl(c, nullptr);
  }
  if (IsActivityEnable()) GMonitorCalls.EOB_ShowTexts(0, nullptr);
  // The mode changes after the loop, so the controls started above were still judged by Read to
  // Me, including the ambient volume.
  if (endOfBook && m_nReadMode == eReadMode_ReadToMe)
    ISCore_SetReadMode(eReadMode_ReadOnMyOwn, IStage::eReadToMeWish_Keep);
  return 0;
}

// Page 2 of a mini-game spread: the reader's earlier choices pick which
// story animation runs and which of its grouped answers show.
void ISSpreadMonitor::triggerChoicePageControls() {
  ArchiveReadingPath* path = GetTitleArchiver()->data_of<ArchiveReadingPath>();
  std::vector<CommonControlInfo*> story;
  std::vector<CommonControlInfo*> offers;
  for (std::size_t i = 0; i < m_nControlList.size(); ++i) {
    CommonControlInfo* c = m_nControlList[i];
    // Story animations are held back until the choice is known; other ready controls without
    // pre-triggers start right away.
    if (c->m_nPreTriggerList.empty() && isControlReadyToBeTriggered(c)) {
      if (c->m_nControlType == eControlType_Animation && c->m_nSubType == kAnimStory)
        story.push_back(c);
      else
        waitOrTrigger(c, static_cast<int>(i));
    }
    // The size test guarantees the single pre-trigger that the last loop reads by index 0.
    if (c->m_nControlType == eControlType_Audio && c->m_nSubType == kAudioOffer && c->m_nPreTriggerList.size() == 1)
      offers.push_back(c);
  }
  if (story.size() >= 2) {
    const int choice = path->getMinigameChoiceId(static_cast<ArchiveReadingPath::MINIGAME_CHOICE_TYPE>(0));
    // A stored choice outside the list starts no story animation and leaves its dependent controls
    // alone.
    if (choice >= 0 && choice < static_cast<int>(story.size())) {
      CommonControlInfo* selected = story[choice];
      triggerControl(selected, nullptr);
      int group = -1;
      int k = 0;
      for (CommonControlInfo* c : m_nControlList) {
        // Only controls that have the selected animation as their single pre-trigger go on.
        if (c->m_nPreTriggerList.size() != 1 || !c->m_nPreTriggerList[0] ||
            c->m_nPreTriggerList[0]->m_nId != selected->m_nId ||
            c->m_nPreTriggerList[0]->m_nControlType != selected->m_nControlType)
          continue;
        if (c->m_nControlType == eControlType_Animation && c->m_nSubType == kAnimAnswer && c->m_nTriggerType == 1) {
          AnimationControlInfo* record = animationOf(c);
          if (!record || record->m_sStartFrameLabel.empty()) continue;
          // The label's number names the group, and k counts positions within a run of equal
          // numbers: labels 3, 3, 3, 4, 4 give 0, 1, 2, 0, 1. Answers of one group must therefore
          // follow each other in the control list.
          const int g = std::atoi(record->m_sStartFrameLabel.c_str());
          k = g == group ? k + 1 : 0;
          group = g;
          _XUIOBJ* element = ISCore_FindObject(record->m_sSourceName.c_str(), m_pTargetObject, nullptr);
          // The group number is also the choice type to look up. If the stored choice for 3 is 1,
          // only the second answer of group 3 is shown; a number out of range gives -1, which
          // hides the whole group.
          const int wanted = g >= 0 && g < ArchiveReadingPath::eMiniGameChoice_Count
                                 ? path->getMinigameChoiceId(static_cast<ArchiveReadingPath::MINIGAME_CHOICE_TYPE>(g))
                                 : -1;
          if (element) XuiElementSetShow(element, k == wanted ? 1 : 0);
          continue;
        }
        // Dependants of other kinds start at once, without being asked whether they have to wait.
        triggerControl(c, nullptr);
      }
    }
  } else if (!story.empty()) {
    // A single story animation runs whatever choice is stored.
    triggerControl(story.front(), nullptr);
  }
  const int choice5 = path->getMinigameChoiceId(static_cast<ArchiveReadingPath::MINIGAME_CHOICE_TYPE>(5));
  if (offers.empty() || choice5 < 0 || choice5 >= static_cast<int>(offers.size())) return;
  for (CommonControlInfo* offer : offers) {
    CommonControlInfo* trigger = findInfoNode(offer->m_nPreTriggerList[0]->m_nId,
                                              static_cast<CONTROL_TYPE>(offer->m_nPreTriggerList[0]->m_nControlType));
    if (!trigger || trigger->m_nControlType != eControlType_Text) continue;
    TextInfo* text = textOf(trigger);
    // The offer is picked by its trigger text, whose content is read as a number: with a stored
    // choice of 2, the first offer whose text begins with 2 is started and the search ends.
    if (!text || text->m_sContent.empty() || std::atoi(text->m_sContent.c_str()) != choice5) continue;
    triggerControl(offer, nullptr);
    return;
  }
}

// --- outro ---

std::vector<CommonControlInfo*> ISSpreadMonitor::getOutroControls(int& none, int id, CONTROL_TYPE kind) {
  std::vector<CommonControlInfo*> found;
  for (std::size_t i = 0; i < m_nControlList.size(); ++i) {
    CommonControlInfo* c = m_nControlList[i];
    // The order matters: isControlTrigger may make the control ready, and only then can the
    // readiness test pass. Controls that have already run are left out by the idle test.
    if (!isControlTrigger(c, id, kind) || !isControlReadyToBeTriggered(c) || c->m_nState != kStateIdle) continue;
    if (shouldControlWait(c, static_cast<int>(i))) continue;
    found.push_back(c);
  }
  // Tells the caller in a flag that nothing was found, the opposite of the list having entries.
  none = found.empty() ? 1 : 0;
  return found;
}

// Gives the first outro animation of the current page and level, whatever its state, or null.
CommonControlInfo* ISSpreadMonitor::getOutroAnim() {
  for (CommonControlInfo* c : m_nControlList)
    if (isOnPage(c) && c->m_nControlType == eControlType_Animation && c->m_nSubType == kAnimOutro) return c;
  return nullptr;
}

void ISSpreadMonitor::resetOutroAnim() {
  for (CommonControlInfo* c : m_nControlList) {
    if (!isOnPage(c)) continue;
    if (c->m_nControlType == eControlType_Animation && c->m_nSubType == kAnimOutro) {
      c->m_nState = kStateIdle;
      // Idle and ready together let the outro be started once more.
      c->m_nTriggerReady = 1;
    }
    // Controls waiting for the next-page button only go back to idle; isControlTrigger deals with
    // their readiness when the button is pressed, and getOutroControls can then pick them again.
    for (TriggerInfo* t : c->m_nPreTriggerList)
      if (t && t->m_nId == eHUD_NextPage && t->m_nControlType == eControlType_HUDButton) c->m_nState = kStateIdle;
  }
}

}  // namespace IStage
