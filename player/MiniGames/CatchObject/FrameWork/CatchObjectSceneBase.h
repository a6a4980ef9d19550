#pragma once
#include <cstdint>
#include <list>
#include <string>

#include "MiniGames/CatchObject/FrameWork/HudScene.h"

struct _XUIOBJ;
struct XUIMessage;
struct XUIMessageInit;
struct XUIMessageInput;
struct XUIMessageMouse;
struct XUIMessageTimer;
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

  int BaseEnterGame() { return ChangeGameState(eGameState_Tutorial); }
  int BaseChangeGameState(int state);
  int BasePauseGameElement(int paused);
  int BaseResetGame();
  int BaseCleanItem();
  int GetGameState() const { return mGameState; }

  _XUIOBJ** mHandle = nullptr;
  std::string mSkin;
  std::string mSkin2;
  CatchObjectItemFactory* mFactory = nullptr;
  std::list<_XUIOBJ*> mItems;
  int mEnterCounter = 0;
  std::string mConfigPath;
  int mGameState = eGameState_Idle;
  int mNextState = 0;

 protected:
  _XUIOBJ* Scene() const { return mHandle ? *mHandle : nullptr; }
  // Unlinks and queues every item for destruction.
  void DestroyItems();
};
