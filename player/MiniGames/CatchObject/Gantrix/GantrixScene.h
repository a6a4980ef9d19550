#pragma once
#include <cstdint>

#include "MiniGames/Base/MiniGameCardTally.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectSceneBase.h"
#include "MiniGames/CatchObject/FrameWork/SimpleTimer.h"
#include "Xui/Core/XuiObjectImplBase.h"

class CatchObjectItemFrame;
class GantrixItemFactory;
class GantrixVehicle;

// The turnstile game ("ISGantrixScene"): stars, targets and obstacles come
// along tracks toward the turnstile's entry point. At its track's gate an
// item rides through when the turnstile faces that track and is not
// stunned, else it turns back; a target scores at the entry, a star sends a
// flying score effect that scores on crossing the appear line, an obstacle
// that meets the open turnstile costs its points, stuns it and sends the
// others on its track back. The round is decided by time against the goal;
// its time and score show on the catch HUD.
class GantrixScene : public CatchObjectSceneBase, public XuiObjectImplBase<GantrixScene> {
 public:
  static constexpr char const* kMusic = "Data/Hobrin/MiniGame/Sounds/files/MUS_HOBRIN_7_IDEA.ogg";

  ~GantrixScene() override = default;
  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(GantrixScene* self, XUIMessage* message) {
    return DispatchGameMessage(self, message);
  }

  std::int32_t OnInitResources(XUIMessage* message);
  std::int32_t OnTimer(XUIMessageTimer* timer, std::int32_t& handled);
  std::int32_t OnDestroy();

  int EnterGame() override;
  int ChangeGameState(int state) override;
  int PauseGameElement(int paused) override;
  int ResetGame() override;
  int CleanItem() override;
  int GameEnd() override;

  void CheckCatchObject();
  void ItemCatched(CatchObjectItemFrame* frame, int gate);
  void ItemEntered(CatchObjectItemFrame* frame, int scoring);
  void CheckItemEx();
  void UpdateHUDText();
  void TatchObject() {}
  void DoSpeedUp() {}

  int mScore = 0;
  // What the round let in, each kind apart: the cards count the presents
  // and name the stars and rocks beside them (the score mixes them).
  MiniGameCardTally mCard;
  SimpleTimer mTotalTime;
  GantrixVehicle* mVehicle = nullptr;
  GantrixItemFactory* mGantrixFactory = nullptr;
  int mMusicId = 0;

 private:
  // An effect at (x, y) plus its delta, before "EffectLayer".
  void Effect(char const* type, float x, float y);
  // Drops riders that turned back or whose frame went.
  void ForgetLostRiders();
};
