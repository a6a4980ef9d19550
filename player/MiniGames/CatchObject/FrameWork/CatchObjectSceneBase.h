#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Base/Math/float/tVector.h"
#include "IStage/Core/ISEngineMessages.h"
#include "MiniGames/CatchObject/FrameWork/HudScene.h"
#include "MiniGames/Base/GameParameters.h"
#include "MiniGames/Base/MiniGameRulePrompt.h"
#include "Xui/Core/XUIMessage.h"

struct _XUIOBJ;
struct XUIMessage;
struct XUIMessageInit;
struct XUIMessageInput;
struct XUIMessageMouse;
struct XUIMessageTimer;
class CatchObjectItemBase;
class CatchObjectItemFactory;
namespace IStage {
struct ISMessageMiniGameState;
}

// What the four catch games' scenes share: the game state and its steps,
// the HUD pages on layer 7, the skins, the live items with their factory,
// the catch parameters, the tutorial skip, the common keys and the clean-up.
// The games call the Base operations from their own handlers.
class CatchObjectSceneBase : public HudScene {
 public:
  enum eGameState {
    eGameState_Running = 0,
    eGameState_Won = 1,
    eGameState_Lost = 2,
    eGameState_Countdown = 3,
    eGameState_Finished = 4,
    eGameState_Idle = 5,
    eGameState_Leave = 6,
    eGameState_Retry = 7,
    eGameState_Continue = 8,
    eGameState_Tutorial = 9,
    eGameState_ResultCue = 10,
  };

  static constexpr std::uint32_t kNotifyPressRelease = 18;

  ~CatchObjectSceneBase() override = default;
  virtual int EnterGame() = 0;
  virtual int ChangeGameState(int state) = 0;
  virtual int PauseGameElement(int paused) = 0;
  virtual int ResetGame() = 0;
  virtual int CleanItem() = 0;
  virtual int GameEnd() { return 0; }

  std::int32_t OnBaseCreate(_XUIOBJ** handle);
  std::int32_t OnBaseInit(XUIMessageInit* init, std::int32_t& handled);
  std::int32_t OnBaseSetMiniGameParams(XUIMessage* message);
  std::int32_t OnBaseInitResources(XUIMessage* message);
  std::int32_t OnBaseTimer(XUIMessageTimer* timer, std::int32_t& handled);
  std::int32_t OnBaseMouseDown(XUIMessageMouse* mouse, std::int32_t& handled);
  std::int32_t OnBaseKeyDown(XUIMessageInput* input, std::int32_t& handled);
  std::int32_t OnBaseTimelineEnd(_XUIOBJ* owner, std::int32_t& handled);
  std::int32_t OnBaseMiniGameStateChanged(IStage::ISMessageMiniGameState* state, std::int32_t& handled);
  std::int32_t OnBaseNotifyPress(_XUIOBJ*, std::int32_t& handled) {
    handled = 1;
    return 0;
  }
  std::int32_t OnBaseNotifyPressRelease(_XUIOBJ*, std::int32_t&) { return 0; }
  std::int32_t OnBaseDestroy();
  // Each frame: a round left alone hears its rule again (the HUD's "Rule").
  void OnBaseFrame();

  int BaseEnterGame() { return ChangeGameState(eGameState_Tutorial); }
  int BaseChangeGameState(int state);
  int BasePauseGameElement(int paused);
  int BaseResetGame();
  int BaseCleanItem();
  int GetGameState() const { return mGameState; }

  // The message map the catch games share: a game supplies OnTimer,
  // OnInitResources and OnDestroy, everything else is the base's. Messages
  // it leaves alone go on to "XuiScene".
  template <class Game>
  static std::int32_t DispatchGameMessage(Game* self, XUIMessage* m);
  // A cue of the mini-game package, from caller 0, unowned and unnotified.
  static void PlayCue(std::string const& name, int package = 2);
  // Told of every cue a catch game asks for, played or not (tests listen).
  typedef void (*CueListener)(std::string const& name, int package);
  static CueListener sCueListener;
  // Why this game cannot run, empty while it can. A refused game leaves the
  // book's mini-game on the tick it would have been entered.
  std::string const& Refusal() const { return mRefusal; }

  _XUIOBJ** mHandle = nullptr;
  std::string mSkin;
  std::string mSkin2;
  CatchObjectItemFactory* mFactory = nullptr;
  std::list<_XUIOBJ*> mItems;
  // The listed items as they are now, for a walk during which items are
  // added to the list or taken from it: in one block, not a node each.
  std::vector<_XUIOBJ*> ListedItems() const { return std::vector<_XUIOBJ*>(mItems.begin(), mItems.end()); }
  int mEnterCounter = 0;
  std::string mConfigPath;
  int mGameState = eGameState_Idle;
  int mNextState = 0;

 protected:
  _XUIOBJ* Scene() const { return mHandle ? *mHandle : nullptr; }
  // Unlinks and queues every item for destruction.
  void DestroyItems();
  // Every thing of the round gone from under the card: a crate or present
  // fading or riding, a splash, a shine, a star riding the catcher. Paused,
  // none would play its range to its end and each would stay on the card.
  void HideItems();
  // The goal after the bar's count ("0/3"), whichever scene holds it: a goal
  // passed is praised over the won card ("4"), as the card's line does, not
  // counted against it ("4/3").
  void ShowGoal(bool shown) const;
  // Traces why the game cannot run; the first reason is kept.
  void Refuse(std::string const& why);
  // Loads the configuration "ConfigFilePath" names, inside the title folder;
  // refuses the game when there is none, it does not load or one of the
  // round's values cannot be played.
  void LoadParams();
  // The values its round cannot do without, as its game's description
  // lists them: the time and the goal unless told.
  virtual GameParameters::Values const& RoundValues() const;
  // Refuses the game when the scene lacks the descendant of that id (and of
  // that class when one is given); the descendant otherwise.
  _XUIOBJ* Require(char const* id, struct _XUICLASS* cls);
  // Starts the looping music unless it plays; an id of 0 means none, and a
  // failed start stays 0 so that the next state that wants music tries again.
  static void PlayMusic(char const* file, int& id);
  static void StopMusic(int& id);
  // Moves an element to the end of the children of the descendant with that
  // id; without it the element stays where it is.
  void MoveInto(_XUIOBJ* element, char const* id) const;
  // Moves an element into the scene's children just before the descendant
  // with that id, or to their end when that is no child of the scene.
  void MoveBefore(_XUIOBJ* element, char const* id) const;
  // Makes the catcher the only target of the game's input forwarder of
  // that id; nothing when the scene has none.
  void LinkForwarder(char const* id, _XUIOBJ* catcher) const;
  // The label or slider of that id in a scene, null when it has none.
  static _XUIOBJ* Label(_XUIOBJ* scene, char const* id);
  static _XUIOBJ* Slider(_XUIOBJ* scene, char const* id);
  // The name of the visual a control shows, empty for none.
  static std::string VisualName(_XUIOBJ* element);
  // A whole number as a label's text ("%d").
  static void ShowNumber(_XUIOBJ* label, int value);
  // An effect's element and its hot point at (x, y), depth 0.
  static void PlaceEffect(class CatchObjectEffect* effect, float x, float y);
  // An item riding along with the catcher: its hot point and its element
  // moved by the catcher's step.
  static void MoveBy(CatchObjectItemBase* item, _XUIOBJ* element, tMath::tVector<float, 3> const& step);
  // The descendant of that id and class, null without one (or a scene).
  _XUIOBJ* FindChild(char const* id, struct _XUICLASS* cls) const;
  // The game's catcher, "Vehicle" of the game's catcher class.
  template <class Vehicle>
  Vehicle* FindVehicle() const {
    _XUIOBJ* vehicle = FindChild("Vehicle", Vehicle::s_hClass);
    return vehicle ? Vehicle::FromHandle(vehicle) : nullptr;
  }
  // The round's end when its time is up: lost below the goal, else won, and
  // the book then checks the game's badge.
  void EndRound(int score);
  // The "Time" slider of a scene: the part of the round's time left, in
  // per cent.
  static void ShowTimeLeft(_XUIOBJ* scene, float left);
  // The time left and the score, a negative score shown (and kept) as 0.
  static void ShowTimeAndScore(_XUIOBJ* scene, float left, int& score);
  // The round's count on the HUD's result cards, the label "CardCount" of
  // the HUD scene, whichever scene holds the game's bar.
  static void ShowCardCount(int score);
  // The cues of a round's end, two for a win and two for a loss.
  struct ResultCues {
    char const* mWon[2];
    char const* mLost[2];
  };
  // The steps of a game whose catcher lights up for the tutorial, after the
  // base's: the light, the catcher back at its start for the countdown and
  // the end, the music while running and the result's cues.
  template <class Vehicle>
  void LitCatcherState(int state, Vehicle* vehicle, char const* music, int& musicId, ResultCues const& cues);

  std::string mRefusal;
  MiniGameRulePrompt mRulePrompt;
};

template <class Game>
std::int32_t CatchObjectSceneBase::DispatchGameMessage(Game* self, XUIMessage* m) {
  std::int32_t& handled = m->bHandled;
  switch (m->dwMessage) {
    case IStage::XM_SET_MINI_GAME_PARAMS:
      return self->OnBaseSetMiniGameParams(m);
    case XM_DESTROY:
      return self->OnDestroy();
    case XM_TIMER:
      self->OnBaseFrame();
      return self->OnTimer(static_cast<XUIMessageTimer*>(m->pvData), handled);
    case XM_INIT:
      return self->OnBaseInit(static_cast<XUIMessageInit*>(m->pvData), handled);
    case XM_INIT_RESOURCES:
      return self->OnInitResources(m);
    case XM_NOTIFY: {
      XUINotify const* notify = static_cast<XUINotify const*>(m->pvData);
      if (!notify) return 0;
      if (notify->dwNotify == XUI_NOTIFY_PRESS) return self->OnBaseNotifyPress(notify->hObjSource, handled);
      if (notify->dwNotify == kNotifyPressRelease) return self->OnBaseNotifyPressRelease(notify->hObjSource, handled);
      return 0;
    }
    case XM_TIMELINE_END:
      return self->OnBaseTimelineEnd(m->pvData ? *static_cast<_XUIOBJ**>(m->pvData) : nullptr, handled);
    case XM_PLAY_VISUAL:
      handled = 1;
      return 0;
    case IStage::XM_MINI_GAME_STATE_CHANGED:
      return self->OnBaseMiniGameStateChanged(static_cast<IStage::ISMessageMiniGameState*>(m->pvData), handled);
    case XM_MOUSE_DOWN:
      return self->OnBaseMouseDown(static_cast<XUIMessageMouse*>(m->pvData), handled);
    default:
      return 0;
  }
}

template <class Vehicle>
void CatchObjectSceneBase::LitCatcherState(int state, Vehicle* vehicle, char const* music, int& musicId,
                                           ResultCues const& cues) {
  switch (state) {
    case eGameState_Tutorial:
      if (vehicle) vehicle->DoAction(Vehicle::eAction_LightLeft);
      break;
    case eGameState_Countdown:
    case eGameState_Finished:
      if (vehicle) vehicle->Reset();
      break;
    case eGameState_Running:
      PlayMusic(music, musicId);
      break;
    case eGameState_Won:
    case eGameState_Lost: {
      char const* const* played = state == eGameState_Won ? cues.mWon : cues.mLost;
      PlayCue(played[0]);
      PlayCue(played[1]);
      break;
    }
    default:
      break;
  }
}
