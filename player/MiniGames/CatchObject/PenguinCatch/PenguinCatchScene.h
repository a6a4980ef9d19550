#pragma once
#include <cstdint>

#include "Base/Math/float/tVector.h"
#include "MiniGames/Base/MiniGameCardTally.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectSceneBase.h"
#include "MiniGames/CatchObject/FrameWork/SimpleTimer.h"
#include "MiniGames/CatchObject/PenguinCatch/PenguinCatchVehicleAddOn.h"
#include "Xui/Core/XuiObjectImplBase.h"

class CatchObjectItemFrame;
class CatchObjectVehicle;

// The penguin catch game ("ISPenguinCatchScene"): penguins and obstacles
// made by the item factory come in and fall; the child steers a boat so that
// they drop in through its opening and land inside. One that hits the boat
// from outside, touches the no-catch zone or falls below the disappear line
// is missed. The round is decided by time against the goal; its time and
// score show on the catch HUD.
class PenguinCatchScene : public CatchObjectSceneBase, public XuiObjectImplBase<PenguinCatchScene> {
 public:
  static constexpr char const* kMusic = "Data/Hobrin/MiniGame/Sounds/files/MUS_VOICE_1_BG.ogg";

  ~PenguinCatchScene() override = default;
  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(PenguinCatchScene* self, XUIMessage* message) {
    return DispatchGameMessage(self, message);
  }

  std::int32_t OnInitResources(XUIMessage* message);
  std::int32_t OnTimer(XUIMessageTimer* timer, std::int32_t& handled);
  std::int32_t OnDestroy();

  int EnterGame() override;
  GameParameters::Values const& RoundValues() const override;
  int ChangeGameState(int state) override;
  int PauseGameElement(int paused) override;
  int ResetGame() override;
  int CleanItem() override { return BaseCleanItem(); }
  int GameEnd() override;

  void CheckCatchObject();
  void ItemCatched(CatchObjectItemFrame* frame);
  void CheckItemEx();
  void AttachObject();
  void UpdateHUDText();
  // The second half changes nothing in this game.
  void DoSpeedUp() {}

  int mScore = 0;
  // What the round caught, each kind apart, for the result cards.
  MiniGameCardTally mCard;
  SimpleTimer mTotalTime;
  SimpleTimer mSpeedUpTime;
  CatchObjectVehicle* mVehicle = nullptr;
  PenguinCatchVehicleAddOn mAddOn;
  int mMusicId = 0;
  // The vehicle's hot point at the previous ride-along step.
  tMath::tVector<float, 3> mLastVehiclePos;
};
