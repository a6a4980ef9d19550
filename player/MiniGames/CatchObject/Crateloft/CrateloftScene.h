#pragma once
#include <cstdint>

#include "MiniGames/CatchObject/FrameWork/CatchObjectSceneBase.h"
#include "MiniGames/CatchObject/FrameWork/SimpleTimer.h"
#include "Xui/Core/XuiObjectImplBase.h"

class CatchObjectEffect;
class CatchObjectItemFrame;
class CatchObjectVehicle;

// The conveyor game ("ISCrateloftScene"): letter crates roll in along the
// belt and drop at its "Fall" boxes; the child drives the vehicle under them.
// Each caught crate counts one, a lost one splashes below the line. Bonus
// items bounce between two lines and add time and a speed-up when caught;
// after the first half everything runs faster. The round is decided by time
// against the goal; the HUD texts live in the game's own scene.
class CrateloftScene : public CatchObjectSceneBase, public XuiObjectImplBase<CrateloftScene> {
 public:
  static constexpr char const* kMusic = "Data/Pomberly/MiniGame/Sounds/MUS_conveyor_belt_game.ogg";
  static constexpr char const* kDriving = "Data/Pomberly/MiniGame/Sounds/skel_vane_driving.wav";
  // Seconds a caught bonus item adds to the clock.
  static constexpr float kBonusTime = 3.0f;

  ~CrateloftScene() override = default;
  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(CrateloftScene* self, XUIMessage* message);

  std::int32_t OnInitResources(XUIMessage* message);
  std::int32_t OnTimer(XUIMessageTimer* timer, std::int32_t& handled);
  std::int32_t OnDestroy();

  int EnterGame() override;
  GameParameters::Values const& RoundValues() const override;
  int ChangeGameState(int state) override;
  int PauseGameElement(int paused) override;
  int ResetGame() override;
  int CleanItem() override;
  int GameEnd() override;

  // Whether a crate is still coming onto the belt, or a bonus item still
  // stands on it left of the complete-appear line: no new item comes then.
  bool BeltBusy() const;
  void CheckCatchObject();
  void ItemCatched(CatchObjectItemFrame* frame, int scoring);
  void CheckItemEx();
  void TatchObject();
  void DoSpeedUp();
  void UpdateHUDText();
  void UpdateDrivingSound();
  // The effect riding on the vehicle while it is listed, else null (its
  // range may have ended and the clean-up destroyed it).
  CatchObjectEffect* SpeedUpEffect();

  // The frame of the effect that rides on the vehicle; null for none.
  _XUIOBJ* mSpeedUpEffect = nullptr;
  int mScore = 0;
  SimpleTimer mTotalTime;
  SimpleTimer mFirstHalfTime;
  CatchObjectVehicle* mVehicle = nullptr;
  int mDrivingId = 0;
  int mMusicId = 0;
  // The direction the driving sound was last started for, 1 right, -1
  // left, 0 none; per scene, so that a new game starts it afresh.
  int mMovingDirection = 0;
};
