#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "Base/Math/float/tVector.h"
#include "MiniGames/Base/MiniGameCardTally.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectSceneBase.h"
#include "MiniGames/CatchObject/FrameWork/SimpleTimer.h"
#include "Xui/Core/XuiObjectImplBase.h"

class BerryCatchItemFactory;
class CatchObjectEffect;
class CatchObjectItemFrame;
class CatchObjectVehicle;

// The berry catch game ("ISBerryCatchScene"): berries and worms authored on
// a tree ("Berry1"..., "Worm1"...) shake, drop and fall; the child steers
// the basket under them. Berries score, worms take points away, a growing
// score earns up to three praises, and in the second half worms drop too and
// time-bonus items come. The round is decided by time against the goal; the
// best score is kept in the title's save file.
class BerryCatchScene : public CatchObjectSceneBase, public XuiObjectImplBase<BerryCatchScene> {
 public:
  static constexpr char const* kMusic = "Data/Pirrows/MiniGame/Sounds/files/berry_game_music.ogg";
  // The result cues are waited for this long at most.
  static constexpr float kResultCueWait = 10.0f;

  ~BerryCatchScene() override = default;
  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(BerryCatchScene* self, XUIMessage* message) {
    return DispatchGameMessage(self, message);
  }

  std::int32_t OnInitResources(XUIMessage* message);
  std::int32_t OnTimer(XUIMessageTimer* timer, std::int32_t& handled);
  std::int32_t OnDestroy();

  void FirstFrame();
  void InitialExistItem(std::string const& name, int kind);
  void InitialExistItem_(std::string const& key, _XUIOBJ* frame, int kind);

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
  void DoSpeedUp();
  CatchObjectEffect* CreateEffect(std::string const& type, std::string const& layer);
  void PlayBgmSafed() { PlayMusic(kMusic, mMusicId); }
  void StopBgmSafed() { StopMusic(mMusicId); }

  int mScore = 0;
  // What the round caught, each kind apart, for the result cards.
  MiniGameCardTally mCard;
  int mHighScore = 0;
  SimpleTimer mTotalTime;
  SimpleTimer mSpeedUpTime;
  CatchObjectVehicle* mVehicle = nullptr;
  int mFirstFrame = 1;
  BerryCatchItemFactory* mBerryFactory = nullptr;
  int mMusicId = 0;
  int mMilestone = 0;
  std::map<_XUIOBJ*, SimpleTimer> mFlashTimers;
  // How long the result cues may still hold the result screen.
  SimpleTimer mResultWait;
  // The catcher's hot point at the previous ride-along step.
  tMath::tVector<float, 3> mLastVehiclePos;

 private:
  // The praise a score earns given the praises played so far, or null.
  char const* Praise(int score);
};
