/*
 * Runs the mole game from loading to result. The first transition hooks the render delegates of
 * three scene groups and configures emitter, hammer and HUD from the game's file; update then
 * drives timed texts, labels and the state machine, and calls play only in the play state. The
 * mole list is the shared centre: play adds, steps and removes its entries, taps search it from
 * the front and drawing walks it from the back. It is kept by falling priority, which makes the
 * mole drawn on top the first to be hit. Exit clears the moles before it undoes the hooks.
 */
#include "MiniGames/WhackAMole/WhackAMole.h"

#include <algorithm>
#include <cstdio>

#include "Base/Math/float/tMath.h"
#include "BaseFramework/FSMMachine.h"
#include "ConfigSystem/ConfigFile.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISUIMessages.h"
#include "IStage/ISSnd.h"
#include "MiniGames/WhackAMole/MoleType.h"
#include "MiniGames/WhackAMole/MoleXui.h"
#include "MiniGames/WhackAMole/WamMiniGame321State.h"
#include "MiniGames/WhackAMole/WamMiniGameExitState.h"
#include "MiniGames/WhackAMole/WamMiniGameOutroState.h"
#include "MiniGames/WhackAMole/WamMiniGameRestartState.h"
#include "MiniGames/WhackAMole/WamMiniGameState.h"
#include "TitlePath.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiGroup.h"
#include "Xui/Class/XuiLabel.h"
#include "Xui/Class/XuiSlider.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"

namespace {

constexpr int kSoundPackage = 2;
constexpr float kRandomMax = 32767.0f;
MiniGameCardTally::Words const kCardWords{"bonus point", "point", "lost", "lost"};

// Draws one picture (a mole's, the hammer's or an effect) with the render
// data the group got.
void DrawVisual(_XUIOBJ* visual, XUIMessageRender const* render) {
  Xui::XuiElement* element = visual ? Xui::XuiElementFromHandle(visual) : nullptr;
  if (!element) return;
  // Brings the transform up to date first, so that the picture is drawn at the position last set.
  element->UpdateXForm();
  XUIMessage message;
  XUIMessageRender payload;
  XuiMessageRender(&message, &payload, render ? render->hDC : nullptr, render ? render->dwColorFactor : 0xFFFFFFFFu,
                   render ? render->nBlendMode : 0);
  XuiInvokeRender(XuiGetOuter(visual), &message);
}

// The group's outer level: the render call starts there.
_XUIOBJ* GroupInScene(char const* id) {
  _XUIOBJ* const group = MoleXui::findInScene(id, Xui::XuiGroup::s_hClass);
  return group ? XuiGetOuter(group) : nullptr;
}

// Replaces a group's render delegate, keeping the one it had.
void TakeRender(_XUIOBJ* group, XuiRenderDelegate const& mine, XuiRenderDelegate& previous) {
  if (!group) return;
  XuiRenderDelegate* had = nullptr;
  // When the group had no delegate, previous keeps its initial value, and that is what
  // GiveBackRender sets again.
  if (XuiGetRenderDelegate(group, &had) >= 0 && had) previous = *had;
  XuiSetRenderDelegate(group, &mine);
}

// Clears the caller's handle as well, so a second call does nothing.
void GiveBackRender(_XUIOBJ*& group, XuiRenderDelegate const& previous) {
  if (group) XuiSetRenderDelegate(group, &previous);
  group = nullptr;
}

}  // namespace

WhackAMole::WhackAMole(MiniGameParams const& params) : IMiniGameBase(params) {
  m_MolesRender = XuiRenderDelegate::Bind<WhackAMole, &WhackAMole::_onMolesRender>(this);
  m_WhackerRender = XuiRenderDelegate::Bind<WhackAMole, &WhackAMole::_onWhackerRender>(this);
  m_EffectsRender = XuiRenderDelegate::Bind<WhackAMole, &WhackAMole::_onEffectRender>(this);
  if (ISSnd_LoadSequencerPackage(kSoundPackage) != 0) WAM_TRACE("[WhackAMole] Load sequence package error");
}

WhackAMole::~WhackAMole() {
  if (ISSnd_UnloadSequencerPackage(kSoundPackage) != 0) WAM_TRACE("[WhackAMole] Unload sequence package error");
  // Cleared only when it still points here, as another game may have entered since and put itself
  // there.
  if (MoleInfo::moleLogic == this) MoleInfo::moleLogic = nullptr;
  delete m_pMachine;
}

bool WhackAMole::loadGameFile(ConfigFile& file) const {
  std::string const& path = m_Params.path;
  std::string inside;
  if (!TitlePath::Resolve(path, inside) || !file.load(inside.c_str())) {
    WAM_TRACE("[WhackAMole] The whack-a-mole file \"%s\" does not load", path.c_str());
    return false;
  }
  return true;
}

int WhackAMole::enter() {
  std::string prefix = m_Params.prefix;
  // The prefix ends in the '.' that joins its keys.
  if (!prefix.empty()) {
    prefix.pop_back();
    gConfigFile.setCurrentPath(prefix.c_str());
  }
  delete m_pMachine;
  m_pMachine = new FSMMachine(0);
  WamMiniGame321State* const countdown = new WamMiniGame321State(this);
  // Kept under its own type because mouseDown asks it whether a tap skips the tutorial. Exit
  // clears it together with the machine.
  m_pCountdown = countdown;
  m_pMachine->addState(countdown);
  m_pMachine->addState(new WamMiniGameOutroState(this));
  m_pMachine->addState(new WamMiniGameExitState(this));
  m_pMachine->addState(new WamMiniGameRestartState(this));
  m_pMachine->addState(new WamMiniGameState(this));
  m_pMachine->setDefaultState(countdown);
  MoleInfo::moleLogic = this;
  m_bPacingReady = false;
  m_bOutroCleaned = false;
  return 0;
}

int WhackAMole::exit() {
  // The Docked texts that clearing runs still reach the game.
  clearMoles();
  MoleInfo::moleLogic = nullptr;
  // The delegates are bound to this object, so the groups must let go of them before it is
  // destroyed.
  GiveBackRender(m_hMoleTypes, m_MoleTypesPrevRender);
  GiveBackRender(m_hWhacker, m_WhackerPrevRender);
  GiveBackRender(m_hEffects, m_EffectsPrevRender);
  delete m_pMachine;
  m_pMachine = nullptr;
  m_pCountdown = nullptr;
  return 0;
}

int WhackAMole::onTransitionStart(XUIMessageTransition*, std::int32_t&) {
  // A later transition would add every mole type a second time.
  if (m_bConfigured) return 0;
  m_bConfigured = true;
  m_hMoleTypes = GroupInScene("MoleTypes");
  TakeRender(m_hMoleTypes, m_MolesRender, m_MoleTypesPrevRender);
  m_hWhacker = GroupInScene("MoleWhacker");
  TakeRender(m_hWhacker, m_WhackerRender, m_WhackerPrevRender);
  m_hEffects = GroupInScene("MoleEffects");
  TakeRender(m_hEffects, m_EffectsRender, m_EffectsPrevRender);

  ConfigFile file;
  if (loadGameFile(file)) {
    m_Emitter.config(file);
    m_Whacker.config(file);
    readHud(file);
  }
  m_bTransitionDone = true;
  return 0;
}

void WhackAMole::readHud(ConfigFile& file) {
  if (!file.getProperty_Real("HUD.MinGenIntervalRate", m_fMinGenIntervalRate))
    WAM_TRACE("[WhackAMole] Requires MinGenIntervalRate option");
  if (!file.getProperty_Real("HUD.MaxGenIntervalRate", m_fMaxGenIntervalRate))
    WAM_TRACE("[WhackAMole] Requires MaxGenIntervalRate option");
  file.getProperty_Int("HUD.MinScore", m_nMinScore);
  file.getProperty_Int("HUD.GoalScore", m_nGoalScore);
  float total = 0;
  if (file.getProperty_Real("HUD.TotalTime", total)) m_fTotalTime = total;
  file.getProperty_Bool("HUD.AsManyAsPossible", m_bAsManyAsPossible);
  file.getProperty_Bool("HUD.ShowGoalScore", m_bShowGoal);
  // Comes after the total has been read, so that the clock starts full.
  m_fTimeLeft = m_fTotalTime;
  m_nScore = 0;
  std::string id;
  if (file.getProperty_String("HUD.TimerObj", id))
    m_hTimeSlider = MoleXui::findInScene(id.c_str(), Xui::XuiSlider::s_hClass);
  if (file.getProperty_String("HUD.ScoreObj", id))
    m_hScoreSlider = MoleXui::findInScene(id.c_str(), Xui::XuiSlider::s_hClass);
}

int WhackAMole::swichState(int id) { return m_pMachine ? m_pMachine->switchState(id) : 0; }

// Reading the flag clears it, so one tap can skip at most once.
int WhackAMole::interruptTutorial() {
  bool const was = m_bTutorialInterrupt;
  m_bTutorialInterrupt = false;
  return was ? 1 : 0;
}

int WhackAMole::currentStateId() const {
  FSMState const* current = m_pMachine ? m_pMachine->getCurrentState() : nullptr;
  return current ? current->getStateID() : -1;
}

void WhackAMole::changeScore(int delta) {
  // A point is a mole whacked, as the cards count them; a change by more or
  // by less is a bonus or a cost, named apart.
  if (delta != 0) m_Card.Take(delta);
  // The score stops at the minimum: with a minimum of 0, a score of 2 and a change of -5 give 0.
  // The card tally above still takes the whole -5.
  m_nScore = std::max(m_nScore + delta, m_nMinScore);
  if (!m_hScoreSlider) return;
  // A goal of 0 is reached from the start.
  float const part = m_nGoalScore > 0 ? static_cast<float>(std::min(m_nGoalScore, m_nScore)) / m_nGoalScore : 1.0f;
  // The slider runs from 0 to 100: a score of 5 towards a goal of 20 shows 25, a score past the
  // goal stays at 100 and a negative one shows 0.
  XuiSliderSetValue(m_hScoreSlider, static_cast<std::int32_t>(std::max(part, 0.0f) * 100.0f));
}

// Keeps the time left between 0 and the total: with 50 of 60 seconds left, a change of 20 gives
// 60. A delta of 0 only brings the slider up to date, which is how play and restart use it.
void WhackAMole::changeTime(int delta) {
  m_fTimeLeft = std::min(std::max(m_fTimeLeft + static_cast<float>(delta), 0.0f), m_fTotalTime);
  if (!m_hTimeSlider) return;
  float const part = m_fTotalTime > 0 ? m_fTimeLeft / m_fTotalTime : 0.0f;
  XuiSliderSetValue(m_hTimeSlider, static_cast<std::int32_t>(part * 100.0f));
}

void WhackAMole::updateHudLabels() {
  _XUIOBJ* const hud = ISCore_CurrentScene(IStage::eLayer_MiniGameHUD);
  // Nothing is written while scenes are still loading, as the labels may not be there yet.
  if (ISCore_GetAsyncLoadingCount() != 0 || !hud) return;
  char text[32];
  std::snprintf(text, sizeof text, "%d", getTime());
  IStage::ISSendControlText(Xui::XuiFindChildAll(hud, "TimeLeft", Xui::XuiLabel::s_hClass), text);
  if (m_bShowGoal) {
    std::snprintf(text, sizeof text, "%d/%d", m_nScore, m_nGoalScore);
  } else {
    std::snprintf(text, sizeof text, "%d", m_nScore);
  }
  IStage::ISSendControlText(Xui::XuiFindChildAll(hud, "Score", Xui::XuiLabel::s_hClass), text);
  // The result cards' count, when the HUD has one: the moles hit, on its
  // own, for a card that says the goal in its words.
  m_Card.Show(kCardWords);
}

int WhackAMole::update(float seconds) {
  m_TimeEvents.update(seconds);
  updateHudLabels();
  if (m_pMachine) m_pMachine->update(seconds);
  // Read after the machine has run, so a change of state takes effect in this same frame.
  int const state = currentStateId();
  if (state == WamMiniGameOutroState::kId) {
    // The flag lets the clean-up run once for each result, and any other state arms it again.
    // Delayed texts go on counting here, since they were updated above.
    if (!m_bOutroCleaned) {
      m_bOutroCleaned = true;
      clearMoles();
      m_Whacker.reset();
    }
    return 0;
  }
  m_bOutroCleaned = false;
  if (state == WamMiniGameState::kId) play(seconds);
  return 0;
}

// Sets the pace on the first frame of play, when play has already added that frame and its dt. If
// 0.03125 seconds is all that has elapsed, the rate is 32 frames a second; with mps 2 the chance
// is 6.25 percent a frame and the mean interval 0.5 seconds. Interval rates of 0.5 and 1.5 then
// allow a mole after 0.25 seconds and force one after 0.75.
void WhackAMole::startPacing() {
  m_bPacingReady = true;
  float const mps = m_Emitter.mps;
  m_nFrameRate = m_fSecondElapsed > 0 ? static_cast<int>(m_nFramesInSecond / m_fSecondElapsed) : 0;
  m_fProbability = mps > 0 && m_nFrameRate > 0 ? mps / m_nFrameRate * 100.0f : 0.0f;
  m_fMeanInterval = mps > 0 ? 1.0f / mps : 0.0f;
  m_fMinInterval = m_fMinGenIntervalRate * m_fMeanInterval;
  m_fMaxInterval = m_fMaxGenIntervalRate * m_fMeanInterval;
  m_fLastGenTime = 0;
}

void WhackAMole::play(float dt) {
  m_fTimeLeft = m_fTimeLeft - dt > 0 ? m_fTimeLeft - dt : 0.0f;
  changeTime(0);
  m_fSecondElapsed += dt;
  m_nFramesInSecond += 1;
  if (!m_bPacingReady) startPacing();

  // The roll is scaled to percent and must fall below the chance. At 6.25 percent, an r of 1000
  // gives about 3.05 and a mole is due, while 3000 gives about 9.16 and none is. The shortest
  // interval blocks a lucky roll, and the longest makes the roll unnecessary.
  int const r = tMath::iRandom();
  float const sinceLast = m_fSecondElapsed - m_fLastGenTime;
  // Without moles per second no mole ever comes.
  bool const due = m_Emitter.mps > 0 && sinceLast >= m_fMinInterval &&
                   (m_fProbability > r / kRandomMax * 100.0f || sinceLast >= m_fMaxInterval);
  // When the emitter refuses, the time of the last mole is left alone, so it is asked again as
  // soon as the next frame is due.
  if (due && m_Emitter.generatable && m_Emitter.generatable(m_Emitter)) generateMole();

  if (m_fSecondElapsed >= 1.0f) {
    // The frames just counted become the rate, which keeps moles per second steady when the speed
    // changes: with mps 3, a fall from 60 to 30 frames raises the chance from 5 to 10 percent a
    // frame.
    m_nFrameRate = m_nFramesInSecond;
    m_fProbability = m_Emitter.mps > 0 && m_nFrameRate > 0 ? m_Emitter.mps / m_nFrameRate * 100.0f : 0.0f;
    m_fLastGenTime = 0;
    m_fSecondElapsed = 0;
    m_nFramesInSecond = 0;
    ++m_nSecond;
  }

  for (auto it = m_Moles.begin(); it != m_Moles.end();) {
    MoleInfo& mole = **it;
    if (mole.typeIndex >= 0 && mole.typeIndex < static_cast<int>(m_Emitter.moleTypes.size()))
      m_Emitter.moleTypes[mole.typeIndex].act(mole, dt);
    if (!mole.finished) {
      ++it;
      continue;
    }
    // Must come before the erase, since the drop handler and the destruction of the picture need
    // the mole alive.
    dropMole(mole);
    it = m_Moles.erase(it);
  }
  m_Whacker.update(dt);
  // Asked on each frame of the second; the entry's spent mark keeps the text from running twice.
  if (m_TimeEvents.hasCommandAt(m_nSecond)) m_TimeEvents.evalCommandAt(m_nSecond);
}

void WhackAMole::generateMole() {
  // Set before a type is picked, so an attempt that yields no type also starts the interval anew.
  m_fLastGenTime = m_fSecondElapsed;
  int const index = m_Emitter.generate ? m_Emitter.generate(m_Emitter) : -1;
  if (index < 0 || index >= static_cast<int>(m_Emitter.moleTypes.size())) return;
  MoleType const& type = m_Emitter.moleTypes[index];
  auto mole = std::make_unique<MoleInfo>();
  mole->typeIndex = index;
  mole->priority = type.priority;
  mole->dropDelayLeft = type.dropDelayTime > 0 ? type.dropDelayTime : -1;
  // The picture of the control that names the type: the group may hold
  // other children before it.
  mole->xuiObj = MoleXui::cloneVisual(MoleXui::childById(m_hMoleTypes, type.name.c_str()));
  // Without a picture the mole still joins the list and is stepped until it finishes, but taps
  // pass over it and drawing skips it.
  if (mole->xuiObj) {
    MoleXui::setPosition(mole->xuiObj, {-100, -100, 0});
    MoleXui::show(mole->xuiObj, true);
    MoleXui::ownByGameScene(mole->xuiObj);
  }
  // Steps back over lower priorities only, so equals stay in order of arrival: a new 3 put into 5,
  // 3, 1 gives 5, 3, 3, 1 with the newcomer third. The older of two equals is drawn on top and hit
  // first.
  auto at = m_Moles.end();
  while (at != m_Moles.begin() && (*std::prev(at))->priority < type.priority) --at;
  m_Moles.insert(at, std::move(mole));
}

// The handler runs while the picture still exists. The handle is cleared afterwards, so that
// nothing draws or destroys it again.
void WhackAMole::dropMole(MoleInfo& mole) {
  if (m_Emitter.onMoleDrop) m_Emitter.onMoleDrop(m_Emitter, mole);
  if (mole.xuiObj) XuiDestroyObject(mole.xuiObj);
  mole.xuiObj = nullptr;
}

void WhackAMole::clearMoles() {
  for (auto& held : m_Moles) {
    MoleInfo& mole = *held;
    if (mole.status == eMolePhase_Docked && mole.typeIndex >= 0 &&
        mole.typeIndex < static_cast<int>(m_Emitter.moleTypes.size())) {
      MoleType const& type = m_Emitter.moleTypes[mole.typeIndex];
      MoleAction const& docked = type.actions[eMolePhase_Docked];
      if (docked.eval) {
        // A docked mole is removed before its phase is over, so both of its texts run here, one
        // straight after the other. Moles in other phases go without running any text of their
        // phase.
        docked.eval(&type, &mole, docked.prevEvent, nullptr);
        docked.eval(&type, &mole, docked.postEvent, nullptr);
      }
    }
    dropMole(mole);
  }
  m_Moles.clear();
}

void WhackAMole::restart() {
  // Goes first because the docked texts it runs may change score or time, and the resets below
  // must have the last word.
  clearMoles();
  m_fTimeLeft = m_fTotalTime;
  m_nScore = 0;
  m_nSecond = 0;
  m_Card.Clear();
  // These two calls only bring the sliders into line with the reset values. A change of 0 leaves
  // the card tally just cleared as it is.
  changeTime(0);
  changeScore(0);
  m_TimeEvents.restart();
}

int WhackAMole::mouseDown(MouseEventArgs& args) {
  if (currentStateId() == WamMiniGame321State::kId) {
    // Each tap during the countdown is noted for the state's next update. One that skips the
    // tutorial is used up here, while the others also go on as play input.
    m_bTutorialInterrupt = true;
    if (m_pCountdown && m_pCountdown->tapSkipsTutorial()) return 0;
  }
  toPlay(InputMessage::Touch(InputMessage::eTouchHit, 0,
                             InputMessage::Point{static_cast<int>(args.x), static_cast<int>(args.y)}));
  return 0;
}

void WhackAMole::playInput(InputMessage const& message) {
  // A tap that the hammer cannot take yet is dropped whole: it hits nothing, and it does not count
  // as a miss either.
  if (message.type != InputMessage::eTouchHit || !m_Whacker.acceptsTap()) return;
  float const x = static_cast<float>(message.TouchPoint().x), y = static_cast<float>(message.TouchPoint().y);
  // Stored before the hammer and the mole react, so that what they run finds the point of this
  // tap.
  m_fLastTapX = x;
  m_fLastTapY = y;
  // The list starts with the highest priority, and the first mole under the point ends the search,
  // so one tap hits one mole at most.
  for (auto& held : m_Moles) {
    MoleInfo& mole = *held;
    if (mole.finished || !mole.xuiObj || mole.typeIndex < 0 ||
        mole.typeIndex >= static_cast<int>(m_Emitter.moleTypes.size()))
      continue;
    MoleType const& type = m_Emitter.moleTypes[mole.typeIndex];
    if (!mole.hitable(type)) continue;
    XUIMessage test;
    XUIMessageHittest hit;
    XuiMessageHittest(&test, &hit, x, y);
    // Cleared before sending, so that a picture that does not answer counts as not hit.
    hit.bHit = 0;
    XuiSendMessage(XuiGetOuter(mole.xuiObj), &test);
    if (!hit.bHit) continue;
    m_Whacker.whack(x, y, type.grabType);
    mole.hit(type);
    return;
  }
  m_Whacker.whack(x, y, std::string());
  m_TimeEvents.evalMissEvent();
}

std::int32_t WhackAMole::_onMolesRender(XUIMessageRender* render, int& handled) {
  handled = 1;
  // Back to front: the highest priority comes out on top.
  for (auto it = m_Moles.rbegin(); it != m_Moles.rend(); ++it) {
    DrawVisual((*it)->xuiObj, render);
    // Effects are drawn here only when the scene has no group for them. Otherwise _onEffectRender
    // draws them, and they would appear twice.
    if (!m_hEffects) (*it)->renderEffect(render);
  }
  if (!m_hEffects) DrawVisual(m_Whacker.tapAnimation, render);
  return 0;
}

std::int32_t WhackAMole::_onWhackerRender(XUIMessageRender* render, int& handled) {
  handled = 1;
  DrawVisual(m_Whacker.xuiObj, render);
  return 0;
}

std::int32_t WhackAMole::_onEffectRender(XUIMessageRender* render, int& handled) {
  handled = 1;
  // Same order as the moles, so that the effects of a higher priority also lie on top; the tap
  // animation comes last and covers them all.
  for (auto it = m_Moles.rbegin(); it != m_Moles.rend(); ++it) (*it)->renderEffect(render);
  DrawVisual(m_Whacker.tapAnimation, render);
  return 0;
}
