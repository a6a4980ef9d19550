// The step machine of a step-by-step mini-game: starting and chaining its
// controls, presses and drops, recorded choices, voice-over responses, input
// holding and the end of the game.
#include "IStage/StepByStep/ISStepByStepMGMonitor.h"

#include <algorithm>
#include <cstdlib>

#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageApiAnim.h"
#include "IStage/Core/IStageApiProgress.h"
#include "IStage/Core/IStageApiSnd.h"
#include "IStage/Core/IStageApiSpread.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/Data/ISControlSubTypes.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "UserArchive/TitleArchiver.h"
#include "UserProfile/PlayerProfile.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiTrace.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

namespace {

// Runs the game as a graph of controls, each naming the controls that trigger it. Presses, drops
// and the ends of animations and sounds arrive in OnNotify, which finds the control and starts its
// followers through triggerControl. A press first stops what is on the active list, and is refused
// while the game is complete, an effect runs or input is held. Drops go to playContainerResponse,
// and two filled containers lead to triggerOKResponse. These methods share the control states, the
// active list and the effect and hold counts. Once the end is flagged, updateWaitingControls asks
// to leave the game.
constexpr int kIdle = 0;
constexpr int kRunning = 2;
// The header's isDone compares the state with a literal 3, so the two values must change together.
constexpr int kDone = 3;
// Passed as the kind, this makes findInfoNode match on the id alone.
constexpr int kAnyKind = 7;

// Effect animations: counted apart, so a press does not stop them.
bool IsEffect(int type) { return type >= kStepAnimEffectFirst && type <= kStepAnimEffectLast; }

// Voice-overs that must be heard to the end: they hold input.
bool HoldsInput(int type) { return type >= kStepAudioHeldFirst && type <= kStepAudioHeldLast; }

// Audio types a press stops: the closing voice-over and plain speech.
bool IsStoppableAudio(int type) {
  return type != kAudioMusic && type != kAudioEffect && !HoldsInput(type) && type != kAudioAmbient;
}

// The result is dereferenced at once, so the title archiver must exist before the first call,
// which the monitor's constructor already makes through recordChoice.
ArchiveReadingPath& ReadingPath() { return *GetTitleArchiver()->data_of<ArchiveReadingPath>(); }

bool IsClass(_XUIOBJ* object, char const* name) {
  // The class table registers every page element class by its name.
  _XUICLASS* cls = XuiFindClass(name);
  // A null object or an unregistered class name counts as no match, so callers can pass the result
  // of a failed element lookup directly.
  return object && cls && XuiIsInstanceOf(object, cls);
}

void SetBoundControlId(_XUIOBJ* object, int id) {
  // The hook stays null until something assigns it; until then the binding is skipped and the
  // animation still plays.
  if (ISStepbyStepMGMonitor::s_pBindControlId) ISStepbyStepMGMonitor::s_pBindControlId(object, id);
}

void PlayNormal(_XUIOBJ* root, char const* id) {
  if (_XUIOBJ* element = ISCore_FindObject(id, root, nullptr)) ISAnim_Play(element, "Normal", nullptr);
}

// Gives trace calls a string for their %s even when the object or its id is null.
char const* ObjectId(_XUIOBJ* object) {
  char const* id = object ? Xui::XuiObjectId(object) : nullptr;
  return id ? id : "<INVALID_HANDLE>";
}

}  // namespace

void (*ISStepbyStepMGMonitor::s_pBindControlId)(_XUIOBJ*, int) = nullptr;

// The sequencer.

void ISStepbyStepMGMonitor::AudioSequencer::load(std::vector<CommonControlInfo*> const& list) {
  // A list that is still playing is kept and the new one ignored. Loading does not start anything:
  // play must follow to set the cursor.
  if (!isDone()) return;
  m_nSequence = list;
  for (CommonControlInfo* control : m_nSequence) {
    // States left from an earlier run would be read by update as already finished and the control
    // skipped, so each one starts from idle.
    control->m_nState = kIdle;
    control->m_nTriggerReady = 1;
  }
}

void ISStepbyStepMGMonitor::AudioSequencer::play() {
  if (m_nSequence.empty()) {
    m_nCursor = -1;
    return;
  }
  m_nCursor = 0;
  m_nWaitMs = m_nSequence[0]->m_nDelayTime;
}

// Works on one control at a time according to its state: idle counts down the delay and then
// starts it, running waits, done moves the cursor on. The done state is set elsewhere, for
// instance by stopControl, by OnNotify or by a sound that fails to start.
void ISStepbyStepMGMonitor::AudioSequencer::update(int ms) {
  if (m_nCursor < 0 || static_cast<std::size_t>(m_nCursor) >= m_nSequence.size()) {
    m_nCursor = -1;
    return;
  }
  CommonControlInfo* control = m_nSequence[m_nCursor];
  if (control->m_nState == kIdle) {
    // With a delay of 500 and calls of 200 ms, the wait goes 300, 100, -100 and the control starts
    // on the third call. A delay of 0 starts it on the first.
    if (m_nWaitMs > 0) m_nWaitMs -= ms;
    if (m_nWaitMs <= 0) m_pOwner->triggerControl(control);
  } else if (control->m_nState == kDone) {
    ++m_nCursor;
    if (static_cast<std::size_t>(m_nCursor) < m_nSequence.size()) {
      // The next delay is loaded here but counted down from the following call, so the time of
      // this frame is not taken off it.
      m_nWaitMs = m_nSequence[m_nCursor]->m_nDelayTime;
    } else {
      m_nCursor = -1;
    }
  }
}

// The sequence holds borrowed pointers, so it has to be emptied when the monitor releases its
// controls.
void ISStepbyStepMGMonitor::AudioSequencer::reset() {
  m_nCursor = -1;
  m_nSequence.clear();
}

// Records of a control.

namespace {
// The kind record of a control of that kind, by its index into the list.
template <class Record>
Record* RecordOf(CommonControlInfo const* control, int kind, std::vector<Record*> const& list) {
  // The index is meaningful only within the list of the control's own kind: index 0 of an audio
  // control must not fetch the first animation. A control without a record keeps index -1 and
  // gives null here.
  if (!control || control->m_nControlType != kind || control->m_nInfoIndex < 0 ||
      static_cast<std::size_t>(control->m_nInfoIndex) >= list.size())
    return nullptr;
  return list[control->m_nInfoIndex];
}
}  // namespace

AnimationControlInfo* ISStepbyStepMGMonitor::animationOf(CommonControlInfo const* control) const {
  return RecordOf(control, eControlType_Animation, m_nStepAnimationInfoList);
}

AudioControlInfo* ISStepbyStepMGMonitor::audioOf(CommonControlInfo const* control) const {
  return RecordOf(control, eControlType_Audio, m_nStepAudioInfoList);
}

TextInfo* ISStepbyStepMGMonitor::textOf(CommonControlInfo const* control) const {
  return RecordOf(control, eControlType_Text, m_nStepTextInfoList);
}

// Only animation controls name an element, so any other kind gives null, as does a monitor without
// its target object. Callers must check the result.
_XUIOBJ* ISStepbyStepMGMonitor::elementOf(CommonControlInfo const* control) const {
  AnimationControlInfo const* record = animationOf(control);
  if (!record || !m_pTargetObject) return nullptr;
  return ISCore_FindObject(record->m_sSourceName.c_str(), m_pTargetObject, nullptr);
}

int ISStepbyStepMGMonitor::containerPreTriggers(CommonControlInfo const* control) const {
  return static_cast<int>(
      std::count_if(control->m_nPreTriggerList.begin(), control->m_nPreTriggerList.end(),
                    [](TriggerInfo const* t) { return t->m_nControlType == eControlType_Container; }));
}

// The kind is part of the key because controls of different kinds may carry the same id. The first
// match in list order wins.
CommonControlInfo* ISStepbyStepMGMonitor::findInfoNode(int id, int kind) {
  for (CommonControlInfo* control : m_nStepControlList)
    if (control->m_nId == id && (kind == kAnyKind || control->m_nControlType == kind)) return control;
  return nullptr;
}

// Starting and stopping.

int ISStepbyStepMGMonitor::TriggerEnterSceneControls() {
  for (CommonControlInfo* control : m_nStepControlList) {
    // Only controls that start by themselves (trigger type 0) and wait for nothing begin with the
    // scene. Those with pre-triggers are reached later, through the ends and presses handled in
    // OnNotify.
    bool const entry =
        (control->m_nControlType == eControlType_Animation && control->m_nSubType == kStepAnimTimeline) ||
        control->m_nControlType == eControlType_Audio;
    if (entry && control->m_nTriggerType == 0 && control->m_nPreTriggerList.empty()) triggerControl(control);
  }
  return 0;
}

int ISStepbyStepMGMonitor::triggerControl(CommonControlInfo* control) {
  if (!control) return 0;
  if (control->m_nControlType == eControlType_Animation) return activeAnimation(control);
  if (control->m_nControlType == eControlType_Audio) return activeAudio(control);
  return 0;
}

// Plays the control's label on its element or, for a timeline control, on the scene, then books it
// as running. An effect goes into a count and everything else onto the active list that a press
// stops. An empty label skips both playing and booking.
int ISStepbyStepMGMonitor::activeAnimation(CommonControlInfo* c) {
  int const type = c->m_nSubType;
  // One effect at a time: a second one is refused, not queued, and its state stays unchanged.
  if (IsEffect(type) && m_nActiveEffectCount != 0) return 0;
  AnimationControlInfo* a = animationOf(c);
  if (a && !a->m_sStartFrameLabel.empty()) {
    char const* label = a->m_sStartFrameLabel.c_str();
    if (type == kStepAnimFinish) {
      _XUIOBJ* element = elementOf(c);
      // A finish control already marked done is not played here. A pressed one arrives in that
      // state, since checkAndActiveControls marks it before starting it, yet it still completes
      // the game below.
      if (element && !isDone(c) && IsClass(element, "ISTouchAnimation")) {
        // The id is bound before playing, so that the end of this animation is reported for this
        // control and not for one that used the same element earlier.
        SetBoundControlId(element, c->m_nId);
        if (!ISAnim_Play(element, label, nullptr))
          Xui::XuiTrace("[ISStepbyStepMGMonitor] ISAnim_Play failed: %s, %s", ObjectId(element), label);
      }
    } else if (type == kStepAnimTimeline) {
      _XUIOBJ* scene = m_pTargetObject ? m_pTargetObject : ISCore_GetSpread();
      if (IsClass(scene, "ISMiniGameScene")) {
        SetBoundControlId(scene, c->m_nId);
        if (ISSpread_TimelineGoTo(label, 1, scene) < 0)
          Xui::XuiTrace("[ISStepbyStepMGMonitor] ISSpread_TimelineGoTo failed: %s", label);
      }
    } else if (type != kStepAnimUnplayed) {
      _XUIOBJ* element = elementOf(c);
      if (element && IsClass(element, "ISTouchAnimation")) {
        SetBoundControlId(element, c->m_nId);
        if (!ISAnim_Play(element, label, nullptr))
          Xui::XuiTrace("[ISStepbyStepMGMonitor] ISAnim_Play failed: %s, %s", ObjectId(element), label);
      }
      if (a->m_sSourceName == "left arrow") {
        // Using either arrow ends the hint: drops no longer make the arrows blink, and the
        // opposite arrow goes back to its normal look.
        m_nArrowHintOn = 0;
        PlayNormal(m_pTargetObject, "right arrow");
      } else if (a->m_sSourceName == "right arrow") {
        m_nArrowHintOn = 0;
        PlayNormal(m_pTargetObject, "left arrow");
      }
    }
    c->m_nState = kRunning;
    if (IsEffect(type)) {
      ++m_nActiveEffectCount;
    } else {
      m_nStepActiveControlList.push_back(c);
    }
  }
  // This lies outside the label check, so a pressed finish control completes the game even when it
  // has nothing to play.
  if (type == kStepAnimFinish && c->m_nTriggerType == 1) m_nIsComplete = 1;
  return 1;
}

// Chooses the sound channel by subtype, with speech as the default, and marks the control running.
// It then either joins the list a press can stop or takes an input hold; the two sets of types do
// not overlap.
int ISStepbyStepMGMonitor::activeAudio(CommonControlInfo* c) {
  AudioControlInfo* r = audioOf(c);
  if (!r) return 1;
  int const type = c->m_nSubType;
  ISSndPlayPayload payload;
  payload.dwCallerId = static_cast<std::uint32_t>(c->m_nId);
  // The records' 255 is the full volume of the engine's 0..100.
  payload.nVolume = std::min(std::max(r->m_nVolume, 0), 100);
  // Only music loops. The other types are played through once.
  payload.bLoop = type == kAudioMusic ? 1 : 0;
  payload.hObj = m_pTargetObject;
  std::string const file = m_SceneInitData.m_sAudioFolderPath + r->m_sFilePath;
  switch (type) {
    case kAudioMusic:
      r->m_nPlayingId = ISSnd_PlayMusic(file.c_str(), &payload);
      break;
    case kAudioEffect:
      r->m_nPlayingId = ISSnd_PlaySFX(file.c_str(), &payload);
      break;
    case kAudioAmbient:
      r->m_nPlayingId = ISSnd_PlayAmbient(file.c_str(), &payload);
      break;
    default:
      r->m_nPlayingId = ISSnd_PlaySpeech(file.c_str(), &payload);
      break;
  }
  // A sound that did not start will not report an end. The control is therefore done at once,
  // without joining the active list or holding input, and its auxiliary name is spoken instead.
  if (r->m_nPlayingId == -1) {
    ISSnd_Speak(r->m_sAuxName.c_str());
    c->m_nState = kDone;
    return 1;
  }
  c->m_nState = kRunning;
  if (IsStoppableAudio(type)) m_nStepActiveControlList.push_back(c);
  if (HoldsInput(type)) addHaltInputCount();
  return 1;
}

// Ends a control's bookkeeping by kind. An animation is not halted on its element here; only a
// sound is really stopped. A timeline control also advances the step counter.
int ISStepbyStepMGMonitor::stopControl(CommonControlInfo* c) {
  if (c->m_nControlType == eControlType_Animation) {
    if (IsEffect(c->m_nSubType)) {
      if (m_nActiveEffectCount > 0) --m_nActiveEffectCount;
    } else if (c->m_nSubType == kStepAnimTimeline && c->m_nTriggerType == 0) {
      for (TriggerInfo const* pre : c->m_nPreTriggerList) {
        if (pre->m_nControlType != eControlType_Text) continue;
        TextInfo const* text = textOf(findInfoNode(pre->m_nId, eControlType_Text));
        // The step moves on by the first sub id of the text that triggered the timeline. From step
        // 0 with sub id 1 it becomes 1, which then matches controls waiting on the text "2".
        if (text && !text->m_nSubIdList.empty()) m_nCurrentStep += text->m_nSubIdList[0];
      }
    }
  } else if (c->m_nControlType == eControlType_Audio) {
    if (AudioControlInfo* r = audioOf(c)) ISSnd_Stop(r->m_nPlayingId, 0);
    if (c->m_nSubType == kStepAudioClosing) {
      m_nIsComplete = 1;
      if (m_nAchievementChecked && !m_nIsEnd) {
        m_nIsEnd = eEnd_Over;
        addHaltInputCount();
      }
    }
  }
  c->m_nState = kDone;
  return 1;
}

int ISStepbyStepMGMonitor::stopCurActiveControls() {
  std::vector<CommonControlInfo*> active;
  // The member list is emptied first, so the loop runs over its own copy and whatever starts
  // afterwards enters a fresh list.
  active.swap(m_nStepActiveControlList);
  for (CommonControlInfo* control : active) stopControl(control);
  return 0;
}

// Chaining.

int ISStepbyStepMGMonitor::isControlTrigger(CommonControlInfo* t, int id, int kind) {
  for (TriggerInfo const* pre : t->m_nPreTriggerList) {
    if (pre->m_nId != id || pre->m_nControlType != kind) continue;
    if (t->m_nTriggerType == 0) t->m_nTriggerReady = 1;
    return 1;
  }
  return 0;
}

// Decides whether a control may start by itself. A press control may not. An audio control may,
// unless a container triggers it, as playContainerResponse handles those. An animation needs
// either a text that names the current step or pre-triggers that are all animations.
int ISStepbyStepMGMonitor::isControlReadyToBeTriggered(CommonControlInfo* t) {
  if (t->m_nTriggerType == 1) return 0;
  bool allAnimations = true;
  for (TriggerInfo const* pre : t->m_nPreTriggerList) {
    if (pre->m_nControlType != eControlType_Animation) allAnimations = false;
    CommonControlInfo* p = findInfoNode(pre->m_nId, pre->m_nControlType);
    if (!p) continue;
    if (t->m_nControlType == eControlType_Animation && p->m_nControlType == eControlType_Text) {
      // Step texts count from 1 and the counter from 0: the text "3" matches when m_nCurrentStep
      // is 2.
      TextInfo const* text = textOf(p);
      if (text && std::atoi(text->m_sContent.c_str()) - 1 == m_nCurrentStep && t->m_nTriggerReady) return 1;
    } else if (t->m_nControlType == eControlType_Audio && p->m_nControlType == eControlType_Container) {
      return 0;
    }
  }
  if (t->m_nControlType == eControlType_Audio) return 1;
  if (t->m_nControlType == eControlType_Animation) return allAnimations ? 1 : 0;
  return 0;
}

// Nothing is tested: the control is marked done and the answer is 1. activeAnimation sets it back
// to running if it has a label to play.
int ISStepbyStepMGMonitor::isTriggerAbleToActive(CommonControlInfo* c) {
  c->m_nState = kDone;
  return 1;
}

// Several press controls can share one element through the same source name, one for each stage of
// the game, while the press reports a single id. This finds the control that is currently ready.
// Without one it falls back to the first press control on that element, and then to the given
// control.
CommonControlInfo* ISStepbyStepMGMonitor::getNextControlIdAsTrigger(CommonControlInfo* c) {
  AnimationControlInfo const* own = animationOf(c);
  if (!own) return c;
  CommonControlInfo* first = nullptr;
  for (AnimationControlInfo const* record : m_nStepAnimationInfoList) {
    if (record->m_sSourceName != own->m_sSourceName) continue;
    for (CommonControlInfo* candidate : m_nStepControlList) {
      if (candidate->m_nControlType != eControlType_Animation || candidate->m_nTriggerType != 1 ||
          animationOf(candidate) != record)
        continue;
      if (candidate->m_nTriggerReady) return candidate;
      if (!first) first = candidate;
    }
  }
  return first ? first : c;
}

// Starts the pressed control and its followers, and moves the offer of presses on. In one pass
// over all controls, each is either the pressed one, a follower of it, or a press animation that
// is now closed.
void ISStepbyStepMGMonitor::checkAndActiveControls(CommonControlInfo* c) {
  for (CommonControlInfo* t : m_nStepControlList) {
    if (t == c && c->m_nTriggerType == 1) {
      isTriggerAbleToActive(c);
      triggerControl(c);
    } else if (isControlTrigger(t, c->m_nId, c->m_nControlType)) {
      if (isControlReadyToBeTriggered(t)) {
        triggerControl(t);
      } else if (t->m_nPreTriggerList.size() == 1) {
        // With a single pre-trigger there is nothing else to wait for, so a self-starting
        // animation begins even when the ready test refused it, while a press control is only
        // opened for a later press.
        if (t->m_nControlType == eControlType_Animation && t->m_nTriggerType == 0) {
          triggerControl(t);
        } else if (t->m_nTriggerType == 1) {
          t->m_nTriggerReady = 1;
        }
      }
    } else if (c->m_nControlType == eControlType_Animation && c->m_nTriggerType == 1 &&
               c->m_nSubType != kStepAnimContainerEffect && t->m_nControlType == eControlType_Animation &&
               t->m_nTriggerType == 1 && t->m_nTriggerReady) {
      // Only the presses that follow c stay offered.
      t->m_nTriggerReady = 0;
    }
  }
}

// The notification entry.

int ISStepbyStepMGMonitor::OnNotify(ISMonitorNotify* n) {
  if (!n) return 0;
  // A sender that gives no kind reports -1, which is taken as an animation.
  int const kind = n->m_nControlType == -1 ? eControlType_Animation : n->m_nControlType;
  CommonControlInfo* c = findInfoNode(n->m_nControlId, kind);
  if (!c) {
    Xui::XuiTrace("[ISStepbyStepMGMonitor] : OnNotify failed: sourceId = %s", ObjectId(n->m_pSource));
    return 0;
  }
  // Effects and held voice-overs are settled before anything else, because the press check below
  // reads both counts. The done test keeps a repeated report from lowering a count twice.
  if (c->m_nControlType == eControlType_Animation && IsEffect(c->m_nSubType) && !isDone(c)) {
    c->m_nState = kDone;
    if (m_nActiveEffectCount > 0) --m_nActiveEffectCount;
  } else if (c->m_nControlType == eControlType_Audio && HoldsInput(c->m_nSubType) && !isDone(c)) {
    c->m_nState = kDone;
    releaseHaltInputCount();
  }
  if (!n->m_nIsPress) {
    // The end of a press control starts no followers: checkAndActiveControls already dealt with
    // them at the press.
    if (c->m_nTriggerType == 1) return 0;
    if (c->m_nControlType == eControlType_Audio && c->m_nSubType == kStepAudioClosing) {
      m_nIsComplete = 1;
      // The achievement flag is set at the bottom of this method, so the end is flagged only if an
      // earlier notification completed the game and ran the check.
      if (m_nAchievementChecked && !m_nIsEnd) {
        m_nIsEnd = eEnd_Over;
        // Ending a voice-over releases only the hold it took itself, so this extra one keeps the
        // mask up while the game is being left.
        addHaltInputCount();
      }
    }
    for (CommonControlInfo* t : m_nStepControlList) {
      if (!isControlTrigger(t, c->m_nId, c->m_nControlType)) continue;
      bool const startable = (t->m_nControlType == eControlType_Animation || t->m_nControlType == eControlType_Audio) &&
                             t->m_nTriggerType == 0;
      // A single pre-trigger has just been met, so the control can start. With several,
      // isControlReadyToBeTriggered has to agree.
      if (t->m_nPreTriggerList.size() == 1) {
        if (startable) triggerControl(t);
      } else if (isControlReadyToBeTriggered(t)) {
        triggerControl(t);
      }
    }
  } else {
    if (m_nIsComplete || m_nActiveEffectCount != 0 || m_nHaltInputCount != 0) return 0;
    // Stopping comes before chaining for two reasons: speech from the last choice must not run
    // into the next, and stopControl may advance m_nCurrentStep, which the followers are compared
    // with.
    stopCurActiveControls();
    if (kind == eControlType_Container) {
      // A drop: the host scene checked that a picture was dropped and passes
      // its bound control id (a handle does not fit the word here).
      playContainerResponse(n->m_nControlId, n->m_nValue);
    } else {
      CommonControlInfo* next = getNextControlIdAsTrigger(c);
      AnimationControlInfo const* record = animationOf(next);
      if (record && next->m_nSubType == kStepAnimChoice && next->m_nTriggerType == 1 &&
          !record->m_sStartFrameLabel.empty()) {
        // For a choice control the start label is a number, which serves as the choice id. It is
        // kept in m_nLastChoice as well, to select the voice-over responses that fit it.
        int const choice = std::atoi(record->m_sStartFrameLabel.c_str());
        recordChoice(eChoice_Pressed, choice, 0);
        m_nLastChoice = choice;
      }
      checkAndActiveControls(next);
    }
    if (allContainerFilled()) triggerOKResponse();
  }
  // The flag limits the achievement check to one run, however many notifications follow
  // completion.
  if (m_nIsComplete && !m_nAchievementChecked) {
    m_nAchievementChecked = 1;
    ISCore_CheckMiniGameAchievement();
  }
  return 0;
}

void ISStepbyStepMGMonitor::updateWaitingControls(int ms) {
  ISSpreadMonitor::updateWaitingControls(ms);
  // One request is enough: it clears layer 6, and this monitor goes with it.
  if (m_nIsEnd == eEnd_Over) {
    // The state changes before the request, since this object may not outlive the call.
    m_nIsEnd = eEnd_Leaving;
    ISCore_ExitMiniGame(IStage::eMiniGameExit_ToOutro);
  }
}

// Drops and responses.

void ISStepbyStepMGMonitor::playContainerResponse(int containerId, int itemId) {
  for (CommonControlInfo* t : m_nStepControlList) {
    std::vector<TriggerInfo*> const& pre = t->m_nPreTriggerList;
    auto names = [&pre](int id, int kind) {
      return std::any_of(pre.begin(), pre.end(),
                         [id, kind](TriggerInfo const* p) { return p->m_nId == id && p->m_nControlType == kind; });
    };
    if (t->m_nControlType == eControlType_Container && t->m_nId == containerId) {
      t->m_nState = kDone;
      continue;
    }
    if (t->m_nControlType != eControlType_Animation && t->m_nControlType != eControlType_Audio) continue;
    if (pre.size() == 1 && names(containerId, eControlType_Container)) {
      triggerControl(t);
    } else if (pre.size() == 2 && names(containerId, eControlType_Container) &&
               t->m_nControlType == eControlType_Animation) {
      _XUIOBJ* element = elementOf(t);
      if (names(itemId, eControlType_Animation)) {
        // Only the first n container records are searched for the one to receive the answer: with
        // two press-type containers, records 0 and 1. The size test also limits the loop, since
        // repeated ids can make n larger than the list.
        int const n = GetContainerNumForTrigger();
        for (int i = 0; i < n && static_cast<std::size_t>(i) < m_nStepContainerInfoList.size(); ++i)
          if (m_nStepContainerInfoList[i]->m_nId == containerId) m_nStepContainerInfoList[i]->m_nAnswerId = itemId;
        if (element && XuiElementIsShown(element)) {
          AnimationControlInfo const* item = animationOf(findInfoNode(itemId, eControlType_Animation));
          if (item && !item->m_sStartFrameLabel.empty())
            recordChoice(containerId + 1, std::atoi(item->m_sStartFrameLabel.c_str()) - 1, 0);
          XuiElementSetOpacity(element, 1.0f);
          triggerControl(t);
          playEffectAnim(containerId);
        }
        if (m_nArrowHintOn) {
          for (char const* arrow : {"left arrow", "right arrow"})
            if (_XUIOBJ* a = ISCore_FindObject(arrow, m_pTargetObject, nullptr)) ISAnim_Play(a, "Blink", nullptr);
        }
      } else if (element && XuiElementIsShown(element)) {
        XuiElementSetOpacity(element, 0.0f);
      }
    }
  }
}

// Counts containers marked done by a drop, and the count must be exactly 2. Dropping again into a
// filled container does not raise it.
int ISStepbyStepMGMonitor::allContainerFilled() const {
  int const filled = static_cast<int>(std::count_if(
      m_nStepControlList.begin(), m_nStepControlList.end(),
      [](CommonControlInfo const* c) { return c->m_nControlType == eControlType_Container && c->m_nState == kDone; }));
  return filled == 2 ? 1 : 0;
}

int ISStepbyStepMGMonitor::GetContainerNumForTrigger() const {
  int count = 0;
  for (ContainerInfo const* record : m_nStepContainerInfoList)
    for (CommonControlInfo const* c : m_nStepControlList)
      if (c->m_nControlType == eControlType_Container && c->m_nId == record->m_nId && c->m_nTriggerType == 1) ++count;
  return count;
}

// Starts the animations whose number of container pre-triggers equals the number of press-type
// containers. The played flag stops later calls, but within this one pass more than one animation
// can start.
void ISStepbyStepMGMonitor::triggerOKResponse() {
  if (m_nOKResponsePlayed) return;
  int const n = GetContainerNumForTrigger();
  for (CommonControlInfo* t : m_nStepControlList) {
    if (t->m_nControlType != eControlType_Animation) continue;
    int const containers = containerPreTriggers(t);
    if (containers != n) continue;
    bool others = false, otherDone = false;
    for (TriggerInfo const* pre : t->m_nPreTriggerList) {
      if (pre->m_nControlType == eControlType_Container) continue;
      others = true;
      CommonControlInfo const* p = findInfoNode(pre->m_nId, pre->m_nControlType);
      if (p && p->m_nState == kDone) otherDone = true;
    }
    // Of the pre-triggers that are not containers, one finished control is enough; they need not
    // all be done.
    if (others && !otherDone) continue;
    triggerControl(t);
    playAllEffect();
    m_nOKResponsePlayed = 1;
  }
}

void ISStepbyStepMGMonitor::playEffectAnim(int containerId) {
  for (CommonControlInfo* t : m_nStepControlList)
    if (t->m_nControlType == eControlType_Animation && t->m_nSubType == kStepAnimContainerEffect &&
        t->m_nPreTriggerList.size() == 1 && t->m_nPreTriggerList[0]->m_nControlType == eControlType_Container &&
        t->m_nPreTriggerList[0]->m_nId == containerId)
      triggerControl(t);
}

void ISStepbyStepMGMonitor::playAllEffect() {
  for (CommonControlInfo* t : m_nStepControlList)
    if (t->m_nControlType == eControlType_Animation && t->m_nSubType == kStepAnimContainerEffect &&
        t->m_nPreTriggerList.size() == 1 && t->m_nPreTriggerList[0]->m_nControlType == eControlType_Container)
      triggerControl(t);
}

// A forced write stores the value and stops there. A normal one also counts drops, and each third
// drop plays a voice-over: the count goes 1, 2, then 3, which resets it to 0. Pressed choices are
// stored without counting. Slots outside 0 to 7 are ignored.
void ISStepbyStepMGMonitor::recordChoice(int slot, int id, int force) {
  if (slot < 0 || slot >= eChoice_Count) return;
  auto const type = static_cast<ArchiveReadingPath::MINIGAME_CHOICE_TYPE>(slot);
  if (force) {
    ReadingPath().setMinigameChoiceIdForce(type, id);
    return;
  }
  ReadingPath().setMinigameChoiceId(type, id);
  if (slot == eChoice_Pressed) return;
  if (++m_nChoiceCount >= 3) {
    m_nChoiceCount = 0;
    playRandomVOResponse();
  }
}

int ISStepbyStepMGMonitor::getChoice(int slot) const {
  return ReadingPath().getMinigameChoiceId(static_cast<ArchiveReadingPath::MINIGAME_CHOICE_TYPE>(slot));
}

// Picks among the voice-overs whose text carries the last pressed choice as its first sub id,
// preferring those not yet done. When all of them are done, they are set back to idle and the
// round starts again.
void ISStepbyStepMGMonitor::playRandomVOResponse() {
  std::vector<CommonControlInfo*> unheard, all;
  for (CommonControlInfo* control : m_nResponseAudioList) {
    // initQuestionAudios lists only controls with exactly one pre-trigger, so the first entry
    // exists.
    int const textId = control->m_nPreTriggerList[0]->m_nId;
    for (TextInfo const* text : m_nStepTextInfoList) {
      if (text->m_nId != textId || text->m_nSubIdList.empty() || text->m_nSubIdList[0] != m_nLastChoice) continue;
      all.push_back(control);
      if (!isDone(control)) unheard.push_back(control);
    }
  }
  std::vector<CommonControlInfo*>* pick = &unheard;
  if (unheard.empty()) {
    for (CommonControlInfo* control : all) control->m_nState = kIdle;
    pick = &all;
  }
  if (pick->empty()) return;
  // The count minus one, as the game always chose.
  double const r = static_cast<double>(std::rand()) / 2147483648.0;
  std::size_t const index = static_cast<std::size_t>(r * static_cast<double>(pick->size() - 1));
  triggerControl((*pick)[index]);
}

// Input holding.

void ISStepbyStepMGMonitor::addHaltInputCount() {
  ++m_nHaltInputCount;
  if (_XUIOBJ* mask = ISCore_FindObject("InputMask", m_pTargetObject, nullptr)) XuiElementSetShow(mask, 1);
}

void ISStepbyStepMGMonitor::releaseHaltInputCount() {
  // A surplus release must not push the count below zero, since any value other than zero refuses
  // presses.
  if (m_nHaltInputCount == 0) return;
  if (--m_nHaltInputCount == 0) {
    if (_XUIOBJ* mask = ISCore_FindObject("InputMask", m_pTargetObject, nullptr)) XuiElementSetShow(mask, 0);
  }
  // A touch held through the voice-over is not a new press.
  ISInput_SkipOneFrame();
}

int ISStepbyStepMGMonitor::GetTriggerType(int containerId) const {
  for (CommonControlInfo const* c : m_nStepControlList)
    if (c->m_nControlType == eControlType_Container && c->m_nId == containerId) return c->m_nTriggerType;
  // An unknown container gives 2, which is neither the self-starting 0 nor the press type 1.
  return 2;
}

int ISStepbyStepMGMonitor::isQuestionVOControl(CommonControlInfo const* c) const {
  return c->m_nControlType == eControlType_Audio &&
         (c->m_nSubType == kAudioNarration || c->m_nSubType == kAudioNarrationLike ||
          c->m_nSubType == kStepAudioHeldFirst);
}

// Only state and readiness go back to their start. The active list, the counts and the step number
// are not touched.
void ISStepbyStepMGMonitor::resetAllControls() {
  for (CommonControlInfo* control : m_nStepControlList) {
    control->m_nState = kIdle;
    control->m_nTriggerReady = 1;
  }
}

void ISStepbyStepMGMonitor::hideAnim(CommonControlInfo* c) {
  _XUIOBJ* element = elementOf(c);
  if (element && XuiElementIsShown(element)) XuiElementSetOpacity(element, 0.0f);
}

void ISStepbyStepMGMonitor::showAnim(CommonControlInfo* c) {
  _XUIOBJ* element = elementOf(c);
  if (element && XuiElementIsShown(element)) XuiElementSetOpacity(element, 1.0f);
}

}  // namespace IStage
