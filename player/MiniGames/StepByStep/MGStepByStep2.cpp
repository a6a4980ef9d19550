/*
 * Runs the cake game inside a host scene: a state machine supplies the phases, while button, drag
 * and timeline notifications become changes of the cake model. Entering builds the machine and
 * caches the scene's elements, and the handlers recognise their sources by comparing them with
 * those cached handles. Tiers and decorations are applied as they are dropped. A cream is queued
 * instead, with input masked, and is applied when its pour animation ends. Edits are accepted only
 * in the play state with an empty queue.
 */
#include "MiniGames/StepByStep/MGStepByStep2.h"

#include "MiniGames/StepByStep/StepByStepDescriptions.h"
#include <cstdio>
#include <string>

#include "AudioSystem/WembSoundInterface.h"
#include "BaseFramework/FSMMachine.h"
#include "BaseFramework/InputManager.h"
#include "ConfigSystem/ConfigFile.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISUIMessages.h"
#include "IStage/Elements/ISTimelineStateChanged.h"
#include "IStage/Elements/ISTouchAnimation.h"
#include "IStage/ISSnd.h"
#include "MiniGames/Base/MiniGameRound.h"
#include "MiniGames/StepByStep/MakingCake_PutCake.h"
#include "MiniGames/StepByStep/MakingCake_PutDecorateAndCream.h"
#include "MiniGames/StepByStep/SbsMiniGame321State.h"
#include "MiniGames/StepByStep/SbsMiniGameExitState.h"
#include "MiniGames/StepByStep/SbsMiniGameOutroState.h"
#include "MiniGames/StepByStep/SbsMiniGameRestartState.h"
#include "MiniGames/StepByStep/SbsMiniGameState.h"
#include "Xui/Class/XuiButton.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiDragDropMessages.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiTrace.h"
#include "Xui/XuiElementFunctions.h"

std::int32_t MGStepByStep2::musicId = -1;

namespace {

// Measured from the last touch or the last updateUI call, since both set the idle count back to
// zero.
constexpr std::int32_t kIdlePromptMs = 10000;
// The position in this list is the cup value carried by the cream command and kept in the history.
// move_cream turns index 0 into <Cup_1>Use, so the order has to match the pour animations.
constexpr char const* kCupIds[MGStepByStep2::kCupCount] = {"D_Cup_01", "D_Cup_02", "D_Cup_03", "D_Cup_04",
                                                           "D_Cup_05", "D_Cup_06", "D_Cup_07", "D_Cup_08"};
// The position is the decoration value stored in the model. decorate_visual_ids is indexed by the
// same value, so the two lists must be changed together.
constexpr char const* kDecorateIds[MGStepByStep2::kDecorateCount] = {"D_Strawberry", "D_Blueness", "D_Cherry",
                                                                     "D_Flower01", "D_Flower02"};
constexpr char const* kCakePaths[MGStepByStep2::kMaxCakes] = {"Cakes/DishCake1/Cake1", "Cakes/DishCake2/Cake2",
                                                              "Cakes/DishCake3/Cake3"};
constexpr char const* kCreamPaths[MGStepByStep2::kMaxCakes] = {"Cakes/DishCake1/Cream", "Cakes/DishCake2/Cream",
                                                               "Cakes/DishCake3/Cream"};
// Filled with the tier, the number of decorations in the layout and the place within it: 1, 3, 2
// gives Cakes/DishCake1/Decorates/Decorate3_2.
constexpr char const* decoratesVisual_path = "Cakes/DishCake%d/Decorates/Decorate%d_%d";
constexpr char const* decorateGroupsVisual_path = "Cakes/DishCake%d/Decorates";

// Handles pass through here both when they are cached and when a message arrives, so that
// comparing two pointers is enough to recognise an element. Null stays null.
_XUIOBJ* Outer(_XUIOBJ* h) { return h ? XuiGetOuter(h) : nullptr; }

// An element that exists but is not a touch animation also gives null, so a cached entry is either
// of the right class or empty.
_XUIOBJ* TouchAnimationAt(_XUIOBJ* scene, char const* path) {
  _XUIOBJ* found = Xui::XuiFindChild(scene, path, nullptr);
  return found && IStage::ISTouchAnimation::FromHandle(found) ? Outer(found) : nullptr;
}

template <std::size_t N>
int IndexOf(_XUIOBJ* const (&list)[N], _XUIOBJ* h) {
  // Elements not found in the scene leave null entries in the list, and a null handle would
  // otherwise match the first of them.
  if (!h) return -1;
  for (std::size_t i = 0; i < N; ++i)
    if (list[i] == h) return static_cast<int>(i);
  return -1;
}

bool IdIs(_XUIOBJ* h, char const* id) {
  char const* own = h ? Xui::XuiObjectId(h) : nullptr;
  return own && std::string(own) == id;
}

}  // namespace

MGStepByStep2::MGStepByStep2(MiniGameParams const& params, void* scene)
    : IMiniGameBase(params, scene), m_pScene(static_cast<_XUIOBJ*>(scene)) {
  // A failed load is only traced; the game is constructed all the same.
  if (ISSnd_LoadSequencerPackage(kSoundPackage) != 0) Xui::XuiTrace("[MGStepByStep2] Load sequence package error");
}

MGStepByStep2::~MGStepByStep2() {
  if (ISSnd_UnloadSequencerPackage(kSoundPackage) != 0) Xui::XuiTrace("[MGStepByStep2] Unload sequence package error");
  // Null when exit has already run, so this frees the machine of a game destroyed without it.
  delete m_pMachine;
  m_pMachine = nullptr;
}

// Creates an element by class name and returns its outer handle, or null when creation fails. It
// is attached to its parent before the two initialisation messages are sent, first init and then
// resources, and gets its size last. With a null parent it stays unattached.
_XUIOBJ* MGStepByStep2::makeElement(char const* className, _XUIOBJ* parent, float width, float height) {
  _XUIOBJ* made = nullptr;
  if (XuiCreateObject(className, &made) < 0 || !made) return nullptr;
  if (parent) XuiElementAddChild(parent, made);
  XUIMessage init;
  XuiMessage(&init, XM_INIT);
  XUIMessageInit data{nullptr};
  init.pvData = &data;
  init.cbData = 4;
  XuiSendMessage(Outer(made), &init);
  XUIMessage resources;
  XuiMessage(&resources, XM_INIT_RESOURCES);
  XuiSendMessage(Outer(made), &resources);
  XuiElementSetBounds(made, width, height);
  return Outer(made);
}

// Fills the element table by id and path. A lookup that fails leaves a null entry, so code using
// the table must expect one.
void MGStepByStep2::findElements() {
  _XUICLASS* const control = Xui::XuiControl::s_hClass;
  _XUICLASS* const button = Xui::XuiButton::s_hClass;
  for (int i = 0; i < kCupCount; ++i) m_UI.cups[i] = Outer(Xui::XuiFindChildAll(m_pScene, kCupIds[i], control));
  for (int i = 0; i < kDecorateCount; ++i)
    m_UI.decorates[i] = Outer(Xui::XuiFindChild(m_pScene, kDecorateIds[i], control));
  char path[128];
  for (int t = 0; t < kMaxCakes; ++t) {
    m_UI.cakes[t] = TouchAnimationAt(m_pScene, kCakePaths[t]);
    m_UI.creams[t] = TouchAnimationAt(m_pScene, kCreamPaths[t]);
    // The layouts for one, two and three decorations lie one after another: 1 + 2 + 3 = 6 slots,
    // which is kSlotsPerCake. Decorate2_1 lands in slot 1 and Decorate3_1 in slot 3, the same
    // starts that decorateVisualOffsets holds.
    int slot = 0;
    for (int k = 1; k <= kMaxDecorates; ++k) {
      for (int j = 1; j <= k; ++j) {
        std::snprintf(path, sizeof path, decoratesVisual_path, t + 1, k, j);
        m_UI.decorateSlots[t][slot++] = TouchAnimationAt(m_pScene, path);
      }
    }
    std::snprintf(path, sizeof path, decorateGroupsVisual_path, t + 1);
    m_UI.decorateGroups[t] = Outer(Xui::XuiFindChild(m_pScene, path, nullptr));
  }
  m_UI.cakeItem = Outer(Xui::XuiFindChildAll(m_pScene, "D_Cake", control));
  m_UI.undo = Outer(Xui::XuiFindChild(m_pScene, "Undo", button));
  m_UI.clear = Outer(Xui::XuiFindChild(m_pScene, "Clear", button));
  m_UI.ok = Outer(Xui::XuiFindChild(m_pScene, "OK", button));
}

int MGStepByStep2::enter() {
  m_OpInfo.mpOwner = this;
  std::string prefix = m_Params.prefix;
  // Without a prefix the configuration's path stays: the game reads no key.
  if (!prefix.empty()) {
    // The prefix's last character is not part of the path. The test for an empty prefix also
    // protects this call, since pop_back on an empty string is undefined.
    prefix.pop_back();
    gConfigFile.setCurrentPath(prefix.c_str());
  }

  // Entering again without an exit in between must not leak the earlier machine.
  delete m_pMachine;
  m_pMachine = new FSMMachine(0);
  FSMState* const countdown = new SbsMiniGame321State(this);
  m_pMachine->addState(countdown);
  m_pMachine->addState(new SbsMiniGameOutroState(this));
  m_pMachine->addState(new SbsMiniGameExitState(this));
  m_pMachine->addState(new SbsMiniGameRestartState(this));
  m_pMachine->addState(new SbsMiniGameState(this));
  m_pMachine->setDefaultState(countdown);

  _XUIOBJ* mask = nullptr;
  if (m_pScene && XuiElementGetChildById(m_pScene, "InputMask", &mask) >= 0) m_pInputMask = Outer(mask);
  // Masks input until something enables it. The mask has to be looked up first, because
  // enableInput does nothing without one.
  enableInput(false);

  // The machine is already in place here, so a game without a scene still updates; only the
  // element lookups and the effect elements are skipped.
  if (!m_pScene) return 0;
  findElements();

  _XUIOBJ* parent = Outer(Xui::XuiFindChild(m_pScene, "Cakes", nullptr));
  if (!parent) parent = m_pScene;
  _XUIOBJ* table = Outer(Xui::XuiFindChild(m_pScene, "Table", nullptr));
  // A scene that does not tell its size gets the screen's.
  float width = 480.0f, height = 272.0f;
  XUIMessage bounds;
  XUIMessageGetBounds size{};
  XuiMessageGetBounds(&bounds, &size);
  if (XuiSendMessage(m_pScene, &bounds) >= 0 && bounds.bHandled) {
    width = size.cx;
    height = size.cy;
  }
  // These four are created here, not found in the scene file. The timeline handler depends on
  // them: it knows the pour by its handle and a one-time effect by having one of the two groups as
  // its parent.
  m_UI.pourAnim = makeElement("ISTouchAnimation", parent, 10.0f, 10.0f);
  m_UI.vfxGroup = makeElement("XuiGroup", parent, width, height);
  m_UI.tableVfxGroup = makeElement("XuiGroup", table ? table : parent, width, height);
  m_UI.sharedVfx = makeElement("ISTouchAnimation", parent, 10.0f, 10.0f);
  return 0;
}

int MGStepByStep2::exit() {
  if (!m_pMachine) return 0;
  // The machine gets its own exit call before it is deleted. Clearing the pointer afterwards makes
  // a second exit return early and stateId report -1.
  m_pMachine->exit();
  delete m_pMachine;
  m_pMachine = nullptr;
  return 0;
}

// Gives -1 both without a machine and while the machine has no current state.
int MGStepByStep2::stateId() const {
  FSMState const* current = m_pMachine ? m_pMachine->getCurrentState() : nullptr;
  return current ? current->getStateID() : -1;
}

int MGStepByStep2::update(float seconds) {
  if (!m_pMachine) return 0;
  // The machine moves first, so the tests below see the state it is in after this step.
  m_pMachine->update(seconds);
  TouchScreen const& screen = InputManager::instance().getTouchScreen();
  bool const touched = screen.isPointerHit();
  // The scene takes a touch in play itself; before and after it, the one
  // rule of every game keeps it for play's start or lets it go unheard.
  if (touched && stateId() != SbsMiniGameState::kId)
    toPlay(
        InputMessage::Touch(InputMessage::eTouchHit, 0, InputMessage::Point{screen.current().x, screen.current().y}));
  switch (stateId()) {
    case SbsMiniGame321State::kId:
      // Stays set until interruptTutorial collects it, so the state may ask in a later frame than
      // the touch.
      if (touched) m_bTutorialInterrupt = true;
      break;
    case SbsMiniGameState::kId:
      if (touched) m_OpInfo.mIdleTime = 0;
      // A child who has not begun is prompted too: on an empty plate, where
      // OK does nothing, the rule is said again and the cake item blinks;
      // over a tier the idle prompt is said and OK blinks.
      m_OpInfo.mIdleTime += m_IdleMs.Step(seconds);
      if (m_OpInfo.mIdleTime > kIdlePromptMs) {
        // Restarted even when speech is playing, so a prompt held back by speech waits for another
        // full interval instead of following right after it.
        m_OpInfo.mIdleTime = 0;
        if (!WembSound::sndIsPlayingSpeech()) {
          bool const tier = hasCakeBase();
          ISSnd_PlaySequence(tier ? CakeCues::kIdle : CakeCues::kRule, 0, WembSound::eSoundType_Speech, kSoundPackage,
                             0, nullptr, 0);
          if (tier)
            XuiControlPlayVisualRangeEx(m_UI.ok, "Blink", "Blink", "EndBlink", 1);
          else
            XuiControlPlayVisualRangeEx(m_UI.cakeItem, "BlinkLoop", "BlinkLoop", "EndBlink", 0);
        }
      }
      break;
    case SbsMiniGameOutroState::kId:
      // The result card waits for the child's touch, as every game's does.
      if (touched && m_bOutroShown) swichState(SbsMiniGameExitState::kId);
      break;
    default:
      break;
  }
  return 0;
}

int MGStepByStep2::swichState(int id) { return m_pMachine ? m_pMachine->switchState(id) : 0; }

int MGStepByStep2::interruptTutorial() {
  bool const was = m_bTutorialInterrupt;
  m_bTutorialInterrupt = false;
  return was ? 1 : 0;
}

void MGStepByStep2::playInput(InputMessage const& message) {
  // Only a fresh touch is replayed; other message types are dropped.
  if (message.type != InputMessage::eTouchHit) return;
  // Through the player's own input, as the device's touches come: the
  // element under the touch takes it, and a finger still held drags on.
  ISInput_Process(&message);
  if (InputManager::instance().getTouchScreen().current().pressed) return;
  // The finger is already up, so the replayed hit gets its release here, at the same point.
  InputMessage const released = InputMessage::Touch(InputMessage::eTouchReleased, 0, message.TouchPoint());
  ISInput_Process(&released);
}

// A press only plays sounds. What a button does waits for its release, and what an item does waits
// for its drop.
int MGStepByStep2::onNotifyPress(XUINotify* notify, std::int32_t& handled) {
  handled = 1;
  _XUIOBJ* const source = Outer(notify ? notify->hObjSource : nullptr);
  if (!source) return 0;
  if (IdIs(source, "Quit")) {
    ISSnd_PlaySequence(CakeCues::kQuit, 0, -1, 0, 0, nullptr, 0);
    return 0;
  }
  if (commandInQueue()) return 0;
  if (source == m_UI.undo || source == m_UI.clear || source == m_UI.ok) {
    MC_PlaySFX(CakeCues::kButton);
  } else if (IndexOf(m_UI.decorates, source) >= 0 || IndexOf(m_UI.cups, source) >= 0 || source == m_UI.cakeItem) {
    MC_PlaySFX(CakeCues::kItem);
  }
  return 0;
}

int MGStepByStep2::onNotifyPressRelease(XUINotify* notify, std::int32_t& handled) {
  handled = 1;
  _XUIOBJ* const source = Outer(notify ? notify->hObjSource : nullptr);
  if (!source) return 0;
  // Tested ahead of the queue and the state, so Quit works in any phase, even while a cream waits
  // for its pour.
  if (IdIs(source, "Quit")) {
    swichState(SbsMiniGameExitState::kId);
    return 0;
  }
  // A waiting cream goes to whatever tier is on top when its command runs. If Clear were let
  // through during the pour, the cream would find no tier and be lost; an Undo could put it on the
  // tier below.
  if (commandInQueue() || stateId() != SbsMiniGameState::kId) return 0;
  if (source == m_UI.undo) {
    MC_Undo(m_OpInfo);
  } else if (source == m_UI.clear) {
    MC_Clear(m_OpInfo);
  } else if (source == m_UI.ok && hasCakeBase()) {
    if (musicId != -1) WembSound::fadeGlobalSoundVolume(WembSound::eSoundType_Music, 0, 1000, true);
    swichState(SbsMiniGameOutroState::kId);
    // The cake is done: beside its card no button may look as if it still
    // did something (a touch there goes on, as anywhere on the card).
    for (_XUIOBJ* button : {m_UI.undo, m_UI.clear, m_UI.ok}) IStage::ISSendEnableState(button, 0);
    // The stars are placed by the history's tier entries, so the model must still hold the
    // finished cake here.
    play_cake_vsf();
    MC_PlaySFX(CakeCues::kTouched);
    m_nFinished = 1;
    // The badge is the child's as the won card shows, whatever stops the
    // game on it.
    MiniGameRound::CountBadge();
  }
  return 0;
}

// Recognises the dropped item by its handle and applies it when the drop mask has its bit. A
// decoration or a tier changes the model at once, while a cup only starts its pour and queues the
// cream. An item that is not in the table does nothing.
int MGStepByStep2::onDragDrop(XUIMessageDragDrop* drop, std::int32_t& handled) {
  handled = 1;
  if (!drop || commandInQueue() || stateId() != SbsMiniGameState::kId) return 0;
  _XUIOBJ* const item = Outer(drop->hItem);
  if (!item) return 0;
  int const decorate = IndexOf(m_UI.decorates, item);
  int const cup = IndexOf(m_UI.cups, item);
  if (decorate >= 0 && (m_nDropMask & kDropDecorate)) {
    if (!hasCakeBase()) {
      Xui::XuiTrace("[MGStepByStep2] MC_AddDecorate %d\n", decorate);
      return 0;
    }
    MC_AddDecorate(m_OpInfo, decorate);
    MC_PlaySFX(CakeCues::kTopper);
    int const t = m_OpInfo.mCakeCount;
    if (t >= 1 && t <= kMaxCakes) add_vfx("EffectStar_Fruit Press", "Show", m_UI.decorateGroups[t - 1], 0);
  } else if (item == m_UI.cakeItem && (m_nDropMask & kDropCake)) {
    // updateUI already clears the cake bit at three tiers, but setDropMask can set it again, so
    // the count is tested too.
    if (m_OpInfo.mCakeCount >= kMaxCakes) return 0;
    move_cake(0);
    MC_PlaySFX(CakeCues::kPlacement);
    MC_AddCake(m_OpInfo);
    // Read after the tier was added, so it is the new tier's number: the first tier gives 1 and
    // its effect goes to cakes[0].
    int const t = m_OpInfo.mCakeCount;
    if (t >= 1 && t <= kMaxCakes) add_vfx("EffectStar2", "Show", m_UI.cakes[t - 1], 0);
  } else if (cup >= 0 && (m_nDropMask & kDropCup) && hasCakeBase()) {
    bool const pouring = move_cream(cup);
    // The cup must be written as a CreamType, because executeCommand reads the payload back as
    // that type.
    addCommand(kCommandCream) << static_cast<CreamType>(cup);
    add_vfx("EffectStar1", "Show", item, 0);
    // A cup whose pour cannot play sends no end: the cream would wait for
    // ever behind a shown input mask.
    if (!pouring) executeCommand();
  }
  return 0;
}

int MGStepByStep2::onNotifyTimelineStateChanged(XUINotify* notify, std::int32_t& handled) {
  handled = 1;
  if (!notify || !notify->pvData) return 0;
  auto const* change = static_cast<IStage::ISTimelineStateChanged const*>(notify->pvData);
  _XUIOBJ* const source = Outer(notify->hObjSource);
  if (!source) return 0;
  // The pour is the one animation that steers input and the queue: its start masks the scene, its
  // end runs the waiting cream.
  if (source == m_UI.pourAnim) {
    if (change->mState == IStage::kISTimelineStarted) {
      enableInput(false);
    } else if (change->mState == IStage::kISTimelineFinished) {
      // Needed even though removeCommand unmasks as well: that happens only when a command was
      // queued, and a pour ending with an empty queue would leave the mask up.
      enableInput(true);
      if (commandInQueue()) executeCommand();
    }
    return 0;
  }
  // The shared effect element is kept for add_vfx to use again, so its end must not remove it.
  if (change->mState != IStage::kISTimelineFinished || source == m_UI.sharedVfx) return 0;
  _XUIOBJ* parent = nullptr;
  XuiElementGetParent(source, &parent);
  parent = Outer(parent);
  // Elements directly under these two groups are the one-time effects made by add_vfx. Tiers,
  // creams and decorations finish their animations here too, but they have other parents and must
  // stay in the scene.
  if (parent && (parent == m_UI.vfxGroup || parent == m_UI.tableVfxGroup)) {
    char const* id = Xui::XuiObjectId(source);
    Xui::XuiTrace("%s", id ? id : "");
    XuiElementUnlink(source);
    // It is still sending this notification: it goes at the end of the frame.
    Xui::XuiPutObjectInDestroyQueue(source);
  }
  return 0;
}

int MGStepByStep2::onTimelineEnd(_XUIOBJ* obj, std::int32_t& handled) {
  handled = 1;
  // Only the end of the scene's own timeline counts, and only during the outro. From then on
  // update lets a touch lead to the exit state.
  if (obj && m_pScene && Outer(obj) == Outer(m_pScene) && stateId() == SbsMiniGameOutroState::kId) m_bOutroShown = true;
  return 0;
}
