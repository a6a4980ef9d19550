/*
 * Carries the state machine and the resources that the catch games have in common. The parameter
 * message stores the configuration path and opens the HUD, OnBaseInitResources loads the
 * parameters and starts the timer, and the first tick with the scene on top enters the game. From
 * there ends of timelines lead from tutorial to countdown to running, EndRound picks won or lost,
 * and the next timeline end finishes the round. Steps go through the virtual ChangeGameState, so a
 * game can add its own to the base's. Problems found while loading are only recorded, and that
 * first tick then leaves instead of entering.
 */
#include "MiniGames/CatchObject/FrameWork/CatchObjectSceneBase.h"

#include <cstdio>
#include <iterator>

#include "AudioSystem/PlayParams.h"
#include "AudioSystem/WembSoundInterface.h"
#include "Base/sys.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/ISUIMessages.h"
#include "IStage/Core/IStageApiProgress.h"
#include "IStage/ISSnd.h"
#include "MiniGames/Base/IMiniGameBase.h"
#include "MiniGames/Base/MiniGameRound.h"
#include "MiniGames/Base/MiniGameSkins.h"
#include "MiniGames/CatchObject/CatchDescriptions.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectBlocker.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectItemFactory.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectVehicle.h"
#include "MiniGames/CatchObject/Item/CatchObjectEffect.h"
#include "MiniGames/CatchObject/Item/CatchObjectItemFrame.h"
#include "TitleFile.h"
#include "TitlePath.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiLabel.h"
#include "Xui/Class/XuiSlider.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiTimer.h"
#include "Xui/Core/XuiTrace.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiElementTimeline.h"
#include "Xui/XuiFocus.h"

namespace {
constexpr std::uint32_t kFrameTimer = 0;
// PlayCue's default package in the header is a literal 2, so the two have to change together.
constexpr int kMiniGamePackage = 2;
constexpr int kKeyLeave = 1;
constexpr int kKeyRetry = 2;
}  // namespace

// Keeps the address of the handle, not its value: Scene() reads through it on each call. The
// sequencer package loaded here is given back in OnBaseDestroy.
std::int32_t CatchObjectSceneBase::OnBaseCreate(_XUIOBJ** handle) {
  mHandle = handle;
  mGameState = eGameState_Idle;
  mEnterCounter = 0;
  mFactory = nullptr;
  mNextState = 0;
  ISSnd_LoadSequencerPackage(kMiniGamePackage);
  return 0;
}

std::int32_t CatchObjectSceneBase::OnBaseInit(XUIMessageInit* init, std::int32_t&) {
  return LoadMiniGameSkins(XuiGetOuter(Scene()), init, mSkin, mSkin2);
}

// Has to come before OnBaseInitResources: LoadParams needs the path stored here and refuses the
// game when it is empty.
std::int32_t CatchObjectSceneBase::OnBaseSetMiniGameParams(XUIMessage* message) {
  IStage::ISMessageMiniGameParams const* params = IStage::ISMiniGameParamsOf(message);
  if (!params) return 0;
  mConfigPath = params->m_Params.configFile;
  MiniGameParams::Hud const& hud = params->m_Params.hud;
  return NavigateForward(IStage::eLayer_MiniGameHUD, hud.path.c_str(), hud.scene.c_str(), hud.skin.c_str(),
                         hud.skin2.c_str(), nullptr);
}

std::int32_t CatchObjectSceneBase::OnBaseInitResources(XUIMessage*) {
  // A game may have made its own factory (and loaded the parameters) first.
  if (!mFactory) {
    LoadParams();
    mFactory = new CatchObjectItemFactory;
    mFactory->Initial(Scene(), &mItems);
  }
  // Started for a refused game too, because it is OnBaseTimer that takes such a game off the
  // screen.
  XuiSetTimer(Scene(), kFrameTimer, 0);
  return 0;
}

// While a round runs, a tick only updates the factory. In the other states it checks whether the
// game is still to be entered.
std::int32_t CatchObjectSceneBase::OnBaseTimer(XUIMessageTimer*, std::int32_t&) {
  if (mGameState == eGameState_Running) {
    if (mFactory) mFactory->Update();
    return 0;
  }
  // Set once a refused game has left. Without this test later ticks would count -1 up to 0 and
  // then 1, and leave a second time.
  if (mEnterCounter == -1) return 0;
  _XUIOBJ* current = ISCore_CurrentScene(IStage::eLayer_MiniGame);
  // Entered on the first tick as the current scene of layer 6, and only once.
  if (!current || !Scene() || XuiGetOuter(current) != XuiGetOuter(Scene()) || ++mEnterCounter != 1) return 0;
  // The counter goes up only when the tests before it pass, so ticks before the scene is current
  // do not use up the entry. The first match makes it 1 and gets here; the next makes it 2 and
  // returns above.
  if (mRefusal.empty()) return EnterGame();
  mEnterCounter = -1;
  NavigateBack();
  ISCore_ExitMiniGame(IStage::eMiniGameExit_ToOutro);
  return 0;
}

// Runs on each timer message ahead of the game's own OnTimer, so it sees the state as it was
// before that tick's work.
void CatchObjectSceneBase::OnBaseFrame() {
  // Counted while a round runs, from its start: the tutorial says the rule
  // itself and a result card waits for the child's choice.
  if (mGameState == eGameState_Running) {
    mRulePrompt.Update(sys::getElapsedTime());
  } else {
    mRulePrompt.Restart();
  }
}

// Stops nothing by itself: the caller goes on, and the scene must bear being set up with what is
// missing until OnBaseTimer leaves.
void CatchObjectSceneBase::Refuse(std::string const& why) {
  Xui::XuiTrace("[CatchObject] the game cannot run: %s\n", why.c_str());
  if (mRefusal.empty()) mRefusal = why;
}

GameParameters::Values const& CatchObjectSceneBase::RoundValues() const { return CatchValues(); }

void CatchObjectSceneBase::LoadParams() {
  CatchObjectParamReader& reader = CatchObjectParamReader::Get();
  std::string path;
  // At most one of these reasons is recorded, tested in the order in which each step needs the one
  // before. A reader that already holds a tree, as when a game loaded its parameters first, is not
  // loaded again.
  if (mConfigPath.empty()) {
    Refuse("no \"ConfigFilePath\"");
  } else if (!TitlePath::Resolve(mConfigPath, path)) {
    Refuse("\"ConfigFilePath\" " + mConfigPath + " is outside the title");
  } else if (!reader.isLoaded() && !reader.load(path.c_str())) {
    Refuse("\"ConfigFilePath\" " + mConfigPath + " does not load");
  }
  // An unloaded reader still reads every record, as defaults.
  reader.Load(nullptr);
  // A value the round cannot be played with is the title's fault: its
  // author hears it, and the child goes on with the book.
  const std::string refused = reader.isLoaded() ? GameParameters::Refusal(reader, RoundValues()) : std::string();
  // Empty for an unloaded reader as well, whose reason was recorded above; its default values are
  // not reported as the title's mistakes.
  if (!refused.empty()) {
    TitleFile::Report(path, refused + "; the game does not start");
    Refuse(refused);
  }
}

// Still returns null after refusing, so callers have to check the result before they use it.
_XUIOBJ* CatchObjectSceneBase::Require(char const* id, _XUICLASS* cls) {
  _XUIOBJ* found = FindChild(id, cls);
  if (!found) Refuse(std::string("the scene has no \"") + id + "\"");
  return found;
}

CatchObjectSceneBase::CueListener CatchObjectSceneBase::sCueListener = nullptr;

void CatchObjectSceneBase::PlayCue(std::string const& name, int package) {
  if (sCueListener && !name.empty()) sCueListener(name, package);
  if (!name.empty()) ISSnd_PlaySequence(name.c_str(), 0, -1, package, 0, nullptr, 0);
}

void CatchObjectSceneBase::PlayMusic(char const* file, int& id) {
  // The id is both the guard and the result: any value but 0 counts as playing, so StopMusic has
  // to reset it before music can start again.
  if (id != 0) return;
  WembSound::PlayParams params;
  params.playType = 1;
  params.volume = 255;
  params.priority = 128;
  params.soundType = 0;
  params.restorable = 1;
  int const started = WembSound::sndPlayByFileName(file, &params, nullptr, 0, 0, 0, 0, -1, nullptr);
  // A negative result is stored as 0. Kept as it is, -1 would count as playing and block each
  // later try.
  id = started < 0 ? 0 : started;
}

void CatchObjectSceneBase::StopMusic(int& id) {
  if (id != 0) WembSound::sndStopSound(id);
  id = 0;
}

void CatchObjectSceneBase::MoveInto(_XUIOBJ* element, char const* id) const {
  _XUIOBJ* parent = Scene() ? Xui::XuiFindChildAll(Scene(), id, nullptr) : nullptr;
  // Unlinked without a new parent the element would be lost from the tree.
  if (!element || !parent) return;
  XuiElementUnlink(element);
  XuiElementAddChild(parent, element);
}

// The id is searched among all descendants, but the insert works on the scene's own children, so
// the parent is checked first. An id found deeper down, or not at all, puts the element at the
// end.
void CatchObjectSceneBase::MoveBefore(_XUIOBJ* element, char const* id) const {
  if (!element || !Scene()) return;
  _XUIOBJ* next = Xui::XuiFindChildAll(Scene(), id, nullptr);
  _XUIOBJ* parent = nullptr;
  if (next) XuiElementGetParent(next, &parent);
  XuiElementUnlink(element);
  if (next && parent && XuiGetOuter(parent) == XuiGetOuter(Scene())) {
    XuiElementInsertChild(Scene(), element, nullptr, next);
  } else {
    XuiElementAddChild(Scene(), element);
  }
}

void CatchObjectSceneBase::LinkForwarder(char const* id, _XUIOBJ* catcher) const {
  _XUIOBJ* pad = Scene() ? Xui::XuiFindChildAll(Scene(), id, CatchObjectBlocker::s_hClass) : nullptr;
  CatchObjectBlocker* blocker = pad ? CatchObjectBlocker::FromHandle(pad) : nullptr;
  if (!blocker) return;
  // Emptied first, so linking again replaces the old target; a null catcher leaves the forwarder
  // with none.
  blocker->clearAll();
  if (catcher) blocker->addTargetObject(catcher);
}

_XUIOBJ* CatchObjectSceneBase::Label(_XUIOBJ* scene, char const* id) {
  return scene ? Xui::XuiFindChildAll(scene, id, Xui::XuiLabel::s_hClass) : nullptr;
}

_XUIOBJ* CatchObjectSceneBase::Slider(_XUIOBJ* scene, char const* id) {
  return scene ? Xui::XuiFindChildAll(scene, id, Xui::XuiSlider::s_hClass) : nullptr;
}

// A press skips the tutorial only when the seen word is set, which happens once a tutorial has
// played to its end. With no seen word there is no skipping.
std::int32_t CatchObjectSceneBase::OnBaseMouseDown(XUIMessageMouse*, std::int32_t& handled) {
  handled = 1;
  if (mGameState != eGameState_Tutorial) return 0;
  int const* seen = MiniGameTutorialSeenWord();
  if (seen && *seen != 0) ChangeGameState(eGameState_Countdown);
  return 0;
}

// Which timeline ended is not looked at; the state alone decides the step. States not listed, such
// as running or finished, ignore the message.
std::int32_t CatchObjectSceneBase::OnBaseTimelineEnd(_XUIOBJ*, std::int32_t& handled) {
  handled = 1;
  switch (mGameState) {
    case eGameState_Won:
    case eGameState_Lost:
      ChangeGameState(eGameState_Finished);
      break;
    case eGameState_Countdown:
      ChangeGameState(eGameState_Running);
      break;
    case eGameState_Tutorial:
      // Marked before the countdown starts, so the tutorial that a retry brings back can be
      // skipped with a press.
      if (int* seen = MiniGameTutorialSeenWord()) *seen = 1;
      ChangeGameState(eGameState_Countdown);
      break;
    default:
      break;
  }
  return 0;
}

std::int32_t CatchObjectSceneBase::OnBaseMiniGameStateChanged(IStage::ISMessageMiniGameState* state, std::int32_t&) {
  int const value = state ? state->mState : 0;
  // Only these three may be set from outside. A missing message gives 0, the value of
  // eGameState_Running, which is not among them and so does nothing.
  if (value == eGameState_Leave || value == eGameState_Retry || value == eGameState_Continue) ChangeGameState(value);
  return 0;
}

// Keys count only on a finished or idle game, so they cannot break off a round, its tutorial or
// its countdown. A null input becomes key 0, which matches neither.
std::int32_t CatchObjectSceneBase::OnBaseKeyDown(XUIMessageInput* input, std::int32_t&) {
  if (mGameState != eGameState_Finished && mGameState != eGameState_Idle) return 0;
  std::uint32_t const key = input ? input->dwKeyCode : 0;
  if (key == kKeyLeave) {
    // Played from package 0, not from the mini-game package that PlayCue uses by default.
    ISSnd_PlaySequence(CatchCues::kLeave, 0, -1, 0, 0, nullptr, 0);
    ChangeGameState(eGameState_Continue);
  } else if (key == kKeyRetry) {
    ISSnd_PlaySequence(CatchCues::kRetry, 0, -1, 0, 0, nullptr, 0);
    ChangeGameState(eGameState_Retry);
  }
  return 0;
}

// States that last are stored in mGameState before their other steps, so the virtual calls made
// from here already see the new state. Leave, Continue and Retry are commands and are not stored.
int CatchObjectSceneBase::BaseChangeGameState(int state) {
  switch (state) {
    case eGameState_Running:
      mGameState = state;
      PlayTimeline("HudPage", "EndHudPage");
      Xui::XuiElementPlayTimelineB(Scene(), "GameRunning", "EndGameRunning", 0, 1);
      PauseGameElement(0);
      if (CatchObjectVehicle* vehicle = FindVehicle<CatchObjectVehicle>()) vehicle->StartPlay();
      break;
    case eGameState_Won:
    case eGameState_Lost:
      mGameState = state;
      if (state == eGameState_Won) {
        PlayTimeline("WinPage", "EndWinPage");
      } else {
        PlayTimeline("LosePage", "EndLosePage");
      }
      // Items are paused before the game's GameEnd hook runs and before HideItems moves them away.
      PauseGameElement(1);
      GameEnd();
      HideItems();
      ShowGoal(state == eGameState_Lost);
      break;
    case eGameState_Countdown:
      mGameState = state;
      // The round begins with the countdown, so each retry begins a new one after its tutorial.
      MiniGameRound::Begin();
      PlayTimeline("321Page", "End321Page");
      PauseGameElement(1);
      ShowGoal(true);
      break;
    case eGameState_Finished:
    case eGameState_ResultCue:
      mGameState = state;
      break;
    case eGameState_Idle:
      mGameState = state;
      PauseGameElement(1);
      break;
    case eGameState_Leave:
    case eGameState_Continue:
      NavigateBack();
      ISCore_ExitMiniGame(IStage::eMiniGameExit_ToOutro);
      break;
    case eGameState_Retry:
      // Where the game's ResetGame uses BaseResetGame, this comes back into ChangeGameState for
      // the tutorial before it returns. mGameState is then eGameState_Tutorial, and the code below
      // sets the waiting phase.
      ResetGame();
      break;
    case eGameState_Tutorial:
      mGameState = state;
      PlayTimeline("Tutorial", "EndTutorial");
      PauseGameElement(1);
      break;
    default:
      break;
  }
  // The catcher takes the child's touches by the one rule of every game.
  if (CatchObjectVehicle* vehicle = FindVehicle<CatchObjectVehicle>()) {
    // Chosen from mGameState, not from the argument, because the commands above do not store
    // themselves. Running gives playing, tutorial and countdown give waiting, and the rest give
    // not playing.
    vehicle->SetInputPhase(mGameState == eGameState_Running ? MiniGameKeptInput::ePlaying
                           : mGameState == eGameState_Tutorial || mGameState == eGameState_Countdown
                               ? MiniGameKeptInput::eWaiting
                               : MiniGameKeptInput::eNotPlaying);
  }
  return 0;
}

int CatchObjectSceneBase::BasePauseGameElement(int paused) {
  for (_XUIOBJ* item : mItems)
    if (CatchObjectItemFrame* frame = CatchObjectItemFrame::FromHandle(item)) frame->Pause(paused);
  return 0;
}

// The elements stay in mItems and are destroyed later. The walk is over the list itself, so
// MoveAway must not take its own element out of it; ListedItems gives a copy for such cases.
void CatchObjectSceneBase::HideItems() {
  for (_XUIOBJ* element : mItems) {
    CatchObjectItemFrame* frame = CatchObjectItemFrame::FromHandle(element);
    if (frame && frame->mItem) frame->mItem->MoveAway();
  }
}

void CatchObjectSceneBase::ShowGoal(bool shown) const {
  // Label gives null for a null scene, so a HUD layer with no current scene is passed over.
  for (_XUIOBJ* scene : {Scene(), ISCore_CurrentScene(IStage::eLayer_MiniGameHUD)})
    if (_XUIOBJ* goal = Label(scene, "Goal")) XuiElementSetShow(XuiGetOuter(goal), shown ? 1 : 0);
}

// Focus is dropped and the element unlinked before it is destroyed. The list is emptied last,
// since its handles are of no use after that.
void CatchObjectSceneBase::DestroyItems() {
  for (_XUIOBJ* item : mItems) {
    XuiElementSetUserFocus(nullptr, 0);
    XuiElementUnlink(item);
    XuiDestroyObject(item);
  }
  mItems.clear();
}

int CatchObjectSceneBase::BaseResetGame() {
  // These are the states in which the cues of a result may still be sounding.
  if (mGameState == eGameState_Won || mGameState == eGameState_Lost || mGameState == eGameState_Finished)
    ISSnd_StopSequence(1, 0, kMiniGamePackage);
  // Idle while the items go, so that nothing takes the old round for a running one; the tutorial
  // then starts the new one.
  mGameState = eGameState_Idle;
  DestroyItems();
  ChangeGameState(eGameState_Tutorial);
  return 0;
}

// Removes the items that have left the play area. Despite the names of its limits, the band is
// measured along x. With limits 0 and 800 and a border of 50 it runs from -50 to 850: x = 900
// gives 950 * 50, above 0, and the item goes, while x = 400 gives 450 * -450 and it stays.
int CatchObjectSceneBase::BaseCleanItem() {
  CatchObjectParamGame const& game = CatchObjectParamReader::Get().mGame;
  float const low = static_cast<float>(game.mScreenBottom - game.mCleanBorder);
  float const high = static_cast<float>(game.mScreenTop + game.mCleanBorder);
  for (auto it = mItems.begin(); it != mItems.end();) {
    CatchObjectItemFrame* frame = CatchObjectItemFrame::FromHandle(*it);
    float const x = frame ? frame->GetHotPoint().x : 0;
    // Outside the band when x lies beyond both ends' side; on an edge it stays.
    if (!frame || !((x - low) * (x - high) > 0)) {
      // Elements that are not item frames are kept too, as they have no hot point to judge by.
      ++it;
      continue;
    }
    if (XuiElementGetUserFocus(XuiGetMouseUser()) == *it) XuiElementSetUserFocus(nullptr, 0);
    XuiElementUnlink(*it);
    XuiDestroyObject(*it);
    // erase returns the following item, which is why the loop's header does not advance.
    it = mItems.erase(it);
  }
  return 0;
}

// Undoes OnBaseCreate, OnBaseInit and OnBaseInitResources. Items go first, while the scene, the
// parameters and the factory still exist. The reader is deleted as well, so no reference to its
// values may be kept past this call.
std::int32_t CatchObjectSceneBase::OnBaseDestroy() {
  DestroyItems();
  FreeMiniGameSkins(XuiGetOuter(Scene()), mSkin, mSkin2);
  XuiKillTimer(Scene(), kFrameTimer);
  CatchObjectParamReader::Destroy();
  delete mFactory;
  mFactory = nullptr;
  ISSnd_UnloadSequencerPackage(kMiniGamePackage);
  return 0;
}

std::string CatchObjectSceneBase::VisualName(_XUIOBJ* element) {
  Xui::XuiControl const* control = element ? Xui::XuiControlFromHandle(element) : nullptr;
  // A control without a visual gives "", because a std::string must not be built from a null
  // pointer.
  return control && control->Visual ? control->Visual : "";
}

void CatchObjectSceneBase::ShowNumber(_XUIOBJ* label, int value) {
  if (!label) return;
  // Enough for any 32-bit int: "-2147483648" takes 11 characters and the terminator.
  char text[16];
  std::snprintf(text, sizeof(text), "%d", value);
  IStage::ISSendControlText(label, text);
}

void CatchObjectSceneBase::PlaceEffect(CatchObjectEffect* effect, float x, float y) {
  if (!effect) return;
  // The hot point and the element's position are stored apart, so both are set to keep the effect
  // where it is drawn.
  effect->mHotPoint = CatchObjectItemBase::Vec3(x, y, 0);
  float const p[3] = {x, y, 0};
  XuiElementSetPosition(effect->mObject, p);
}

// The item must not be null. A step of (5, 0, 0) takes a hot point at x = 100 to 105 and shifts
// the element by the same step, so the two stay together.
void CatchObjectSceneBase::MoveBy(CatchObjectItemBase* item, _XUIOBJ* element, tMath::tVector<float, 3> const& step) {
  item->mHotPoint =
      CatchObjectItemBase::Vec3(item->mHotPoint.x + step.x, item->mHotPoint.y + step.y, item->mHotPoint.z + step.z);
  CatchObjectItemBase::ShiftElement(element, step);
}

_XUIOBJ* CatchObjectSceneBase::FindChild(char const* id, _XUICLASS* cls) const {
  return Scene() ? Xui::XuiFindChildAll(Scene(), id, cls) : nullptr;
}

void CatchObjectSceneBase::EndRound(int score) {
  // Reaching the goal is enough: with a goal of 3, a score of 2 loses and 3 wins. The badge is
  // counted after the change to won.
  if (score < CatchObjectParamReader::Get().mGame.mGoal) {
    ChangeGameState(eGameState_Lost);
  } else {
    ChangeGameState(eGameState_Won);
    MiniGameRound::CountBadge();
  }
}

// The percentage is cut to a whole number: 20 of 60 seconds left shows 33. A total of 0, as when
// the key is missing, shows 0 instead of dividing by it.
void CatchObjectSceneBase::ShowTimeLeft(_XUIOBJ* scene, float left) {
  float const total = CatchObjectParamReader::Get().mGame.mTotalTime;
  if (_XUIOBJ* slider = Slider(scene, "Time"))
    XuiSliderSetValue(slider, total != 0 ? static_cast<std::int32_t>(left / total * 100) : 0);
}

void CatchObjectSceneBase::ShowCardCount(int score) {
  ShowNumber(Label(ISCore_CurrentScene(IStage::eLayer_MiniGameHUD), "CardCount"), score);
}

void CatchObjectSceneBase::ShowTimeAndScore(_XUIOBJ* scene, float left, int& score) {
  ShowTimeLeft(scene, left);
  // Changes the caller's own score before it is shown: -2 becomes 0, so the next point makes 1 and
  // not -1.
  if (score < 0) score = 0;
  ShowNumber(Label(scene, "Score"), score);
}
